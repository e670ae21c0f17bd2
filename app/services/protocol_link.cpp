#include "services/protocol_link.h"

namespace kestrova {

namespace {
const QLatin1String kPrefix("kestrova://");
}  // namespace

std::optional<QString> linkPathFromUrl(const QString& url) {
    const qsizetype at = url.indexOf(kPrefix);
    if (at < 0)
        return std::nullopt;
    QString path = url;
    return path.replace(at, kPrefix.size(), QLatin1Char('/'));
}

std::optional<QString> linkPathFromArguments(const QStringList& arguments) {
    for (const QString& argument : arguments)
        if (argument.startsWith(kPrefix))
            return QLatin1Char('/') + argument.mid(kPrefix.size());
    return std::nullopt;
}

}  // namespace kestrova
