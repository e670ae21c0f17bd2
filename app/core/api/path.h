#pragma once

#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <stdexcept>

namespace kestrova {

// One value placed in a request path, percent-encoded so it stays one segment. "." and ".." would
// still climb the path (the URL decodes an encoded dot), so they are refused.
inline QString pathSegment(const QString& value) {
    if (value == QLatin1String(".") || value == QLatin1String(".."))
        throw std::invalid_argument("A path value cannot be \".\" or \"..\"");
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

inline QString pathSegment(qint64 value) {
    return QString::number(value);
}

// A query with one parameter, its value percent-encoded whole: a "+" left as it is would reach
// the server as a blank, and "&" or "=" would split the value.
inline QUrlQuery queryParam(const QString& key, const QString& value) {
    QUrlQuery query;
    query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    return query;
}

}  // namespace kestrova
