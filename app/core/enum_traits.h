#pragma once

#include "core/decode_error.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstddef>

namespace kestrova {

template <class E>
struct EnumValue {
    E value;
    const char* name;  // the value's name in the code and in the text form
    const char* wire;  // the JSON string that stands for it
};

// Specialised once per enumeration: `name` and `values`, in declaration order.
template <class E>
struct EnumTraits;

template <class E>
QString wireText(E value) {
    for (const auto& entry : EnumTraits<E>::values) {
        if (entry.value == value)
            return QString::fromUtf8(entry.wire);
    }
    return QString();
}

// The text form: the enumeration's name, "." and the value's name (FriendStatus.online).
template <class E>
QString enumText(E value) {
    for (const auto& entry : EnumTraits<E>::values) {
        if (entry.value == value)
            return QString::fromUtf8(EnumTraits<E>::name) + QLatin1Char('.') + QString::fromUtf8(entry.name);
    }
    return QString();
}

// The first value whose wire text equals `text`; a DecodeError naming the text and listing every
// wire text otherwise.
template <class E>
E enumFromWireText(QStringView text) {
    QStringList wires;
    for (const auto& entry : EnumTraits<E>::values) {
        const QString wire = QString::fromUtf8(entry.wire);
        if (wire == text)
            return entry.value;
        wires << wire;
    }
    throw DecodeError(DecodeError::Kind::BadEnumValue, QStringLiteral("\"%1\" is not one of the values of %2: %3")
                                                           .arg(text.toString(), QString::fromUtf8(EnumTraits<E>::name),
                                                                wires.join(QStringLiteral(", "))));
}

}  // namespace kestrova
