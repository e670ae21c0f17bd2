#pragma once

// What every fuzz target shares. Each target is one file that defines LLVMFuzzerTestOneInput.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <utility>

namespace kestrova::fuzz {

// The input, without a copy; it lives as long as the call.
inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input as text, as Qt reads outside text: bad UTF-8 becomes replacement characters.
inline QString textOf(const std::uint8_t* data, std::size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Splits off the first line: (the line without its "\n", the rest). No "\n": (everything, empty).
inline std::pair<QByteArray, QByteArray> firstLine(const QByteArray& bytes) {
    const qsizetype end = bytes.indexOf('\n');
    if (end < 0)
        return {bytes, QByteArray()};
    return {bytes.left(end), bytes.mid(end + 1)};
}

// An invariant of the reader broke: print it and abort, so libFuzzer keeps the input.
[[noreturn]] void fail(const char* what, const QString& detail = QString());

}  // namespace kestrova::fuzz
