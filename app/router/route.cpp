/*
 * Derives a route's matched path from its name, and reads path and query parameters for page
 * builders. Any required parameter that is missing or malformed raises NavigationError.
 */
#include "router/route.h"

namespace kestrova {

// A hyphen goes before each capital after the first, so runs of capitals split letter by letter:
// "XRoute" gives "x-route" and "ABC" gives "a-b-c".
QString kebabCase(const QString& name) {
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isUpper() && i > 0)
            out += QLatin1Char('-');
        out += c.toLower();
    }
    return out;
}

QString RouteDef::effectivePath(bool topLevel) const {
    if (!path.isEmpty())
        return path;
    // Only top-level routes get a leading slash: "LoginRoute" gives "/login-route" at the top and
    // "login-route" as a child.
    return (topLevel ? QStringLiteral("/") : QString()) + kebabCase(name);
}

int RouteData::intParam(const QString& name) const {
    bool ok = false;
    // An absent parameter reads as an empty string, which also fails toInt, so both absent and
    // non-numeric values throw; "12" gives 12.
    const int value = pathParams.value(name).toInt(&ok);
    if (!ok)
        throw NavigationError("Missing or invalid path parameter \"" + name.toStdString() + "\"");
    return value;
}

QString RouteData::stringParam(const QString& name) const {
    const QString value = pathParams.value(name);
    // An empty value counts as missing.
    if (value.isEmpty())
        throw NavigationError("Missing path parameter \"" + name.toStdString() + "\"");
    return value;
}

std::optional<QString> RouteData::optionalParam(const QString& name) const {
    const QString value = pathParams.value(name);
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

QString RouteData::queryValue(const QString& name) const {
    // A key that is not present gives an empty string, and a value of "%20" comes back as a space.
    return route.query.queryItemValue(name, QUrl::FullyDecoded);
}

}  // namespace kestrova
