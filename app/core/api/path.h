#pragma once

#include <QString>
#include <QUrl>

namespace kestrova {

// One value placed in a request path, percent-encoded so it stays one segment.
inline QString pathSegment(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

inline QString pathSegment(qint64 value) {
    return QString::number(value);
}

}  // namespace kestrova
