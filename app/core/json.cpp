#include "core/json.h"

#include <QByteArray>

namespace kestrova {

std::optional<Json> parseJson(const QByteArray& utf8) {
    Json value = Json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

std::optional<Json> parseJson(const QString& text) {
    return parseJson(text.toUtf8());
}

}  // namespace kestrova
