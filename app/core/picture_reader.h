#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>

#include <optional>

namespace kestrova::picture {

// The formats a picture from outside may come in; anything else (SVG above all, whose drawing
// has no bound) is refused, whatever its address or content type says.
enum class Format { png, jpeg };

// What a picture's first bytes say of it, before any decoding.
struct Header {
    Format format = Format::png;
    QSize size;
    int components = 0;    // samples per pixel as stored
    bool layered = false;  // a progressive JPEG or an interlaced PNG: read whole, not row by row
};

// Pixels a picture may have, however it is read: an 8190×4090 picture fits.
inline constexpr int kMaxSide = 65535;
inline constexpr qint64 kMaxSourcePixels = qint64(64) * 1024 * 1024;
// A layered picture is held whole while it is read (a progressive JPEG's coefficients, two bytes
// a sample; an interlaced PNG's rows, four bytes a pixel): at most this much.
inline constexpr qint64 kMaxLayeredBytes = qint64(32) * 1024 * 1024;
// Bytes of the picture handed back: a view of 2560×1440 is covered.
inline constexpr qint64 kMaxImageBytes = qint64(32) * 1024 * 1024;

// The header of `bytes` when they are a picture of an allowed format within the budgets above;
// none otherwise.
std::optional<Header> readHeader(const QByteArray& bytes);

// The part `clip` (in the picture's pixels; all of it when empty) decoded at `size`, with memory
// bounded by the budgets above whatever the picture says; null when it cannot be, or would pass
// them. Safe on any thread.
QImage read(const QByteArray& bytes, QSize size, QRect clip = {});

}  // namespace kestrova::picture
