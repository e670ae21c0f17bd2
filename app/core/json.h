#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace kestrova {

// Every wire format and window message: key order kept, integers and decimals apart.
using Json = nlohmann::ordered_json;

inline QString jsonText(const Json& value) {
    return QString::fromStdString(value.get<std::string>());
}

inline Json jsonFrom(const QString& text) {
    return Json(text.toStdString());
}

// Parses `text` as JSON; none when it is not JSON at all.
std::optional<Json> parseJson(const QString& text);
std::optional<Json> parseJson(const QByteArray& utf8);

}  // namespace kestrova
