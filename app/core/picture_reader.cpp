/*
 * Reads a PNG's or JPEG's own header, checks it against size budgets before any decoding, then
 * decodes only the asked part at the asked size. readHeader tries PNG and then JPEG, and applies
 * the budgets. read clamps the clip to the picture and passes it on. PNG rows stream from libpng
 * through Shrink, a box averager that holds one row of sums. JPEGs go to Qt's reader with the clip
 * and scaled size set. A result that is not exactly the asked size is then smoothly rescaled.
 */
#include "core/picture_reader.h"

#include <QBuffer>
#include <QImageReader>

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kestrova::picture {

namespace {

// Byte order is most significant first, as PNG and JPEG store their sizes.
quint32 bigEndian32(const uchar* at) {
    return quint32(at[0]) << 24 | quint32(at[1]) << 16 | quint32(at[2]) << 8 | quint32(at[3]);
}

int bigEndian16(const uchar* at) {
    return int(at[0]) << 8 | int(at[1]);
}

// Sides and area are taken as qint64 so that 65535×65535 cannot overflow. A progressive JPEG with
// 3 components counts 6 bytes a pixel, so 2000×2000 needs 24 000 000 bytes and fits under
// kMaxLayeredBytes.
bool withinBudget(const Header& header) {
    const qint64 width = header.size.width();
    const qint64 height = header.size.height();
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || width * height > kMaxSourcePixels)
        return false;
    if (!header.layered)
        return true;
    const qint64 heldPerPixel = header.format == Format::jpeg ? qint64(header.components) * 2 : 4;
    return width * height * heldPerPixel <= kMaxLayeredBytes;
}

std::optional<Header> pngHeader(const QByteArray& bytes) {
    // The signature, then IHDR first, as the format demands.
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // The 33 bytes cover the 8-byte signature and the whole IHDR chunk: length, type, 13 data
    // bytes and CRC.
    if (bytes.size() < 33 || std::memcmp(bytes.constData(), kSignature, 8) != 0)
        return std::nullopt;
    const auto* at = reinterpret_cast<const uchar*>(bytes.constData()) + 8;
    if (bigEndian32(at) != 13 || std::memcmp(at + 4, "IHDR", 4) != 0)
        return std::nullopt;
    // Offsets count from the chunk's length field: width at 8, height at 12, depth at 16, colour
    // type at 17, and interlace method at 20.
    const quint32 width = bigEndian32(at + 8);
    const quint32 height = bigEndian32(at + 12);
    const int depth = at[16];
    const int colour = at[17];
    const int interlace = at[20];
    int components = 0;
    // Samples stored per pixel for each PNG colour type: grey 1, RGB 3, palette index 1, grey with
    // alpha 2, RGBA 4. Any other type is refused.
    switch (colour) {
        case 0:
            components = 1;
            break;
        case 2:
            components = 3;
            break;
        case 3:
            components = 1;
            break;
        case 4:
            components = 2;
            break;
        case 6:
            components = 4;
            break;
        default:
            return std::nullopt;
    }
    const bool depthFits = colour == 0   ? (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)
                           : colour == 3 ? (depth == 1 || depth == 2 || depth == 4 || depth == 8)
                                         : (depth == 8 || depth == 16);
    // The sides are checked against kMaxSide while still unsigned, so a value above the int range
    // cannot turn negative in the casts below.
    if (!depthFits || interlace > 1 || width > quint32(kMaxSide) || height > quint32(kMaxSide))
        return std::nullopt;
    return Header{Format::png, QSize(int(width), int(height)), components, interlace == 1};
}

std::optional<Header> jpegHeader(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return std::nullopt;
    // Walks the marker segments that follow the start-of-image marker until a frame header turns
    // up.
    qsizetype at = 2;
    while (at + 1 < size) {
        if (data[at] != 0xFF)
            return std::nullopt;
        // Fill bytes before a marker.
        while (at < size && data[at] == 0xFF)
            ++at;
        if (at >= size)
            return std::nullopt;
        const uchar marker = data[at++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;  // no length
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA || marker == 0x00)
            return std::nullopt;  // the frame's size must come before any scan
        if (at + 2 > size)
            return std::nullopt;
        const int length = bigEndian16(data + at);
        // The length counts its own two bytes, so one below 2 is malformed, and a segment that
        // runs past the data ends the search.
        if (length < 2 || at + length > size)
            return std::nullopt;
        // Frame markers are C0 to CF, leaving out C4, C8 and CC, which are not frame headers.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 8)
                return std::nullopt;
            // After the length field comes one precision byte, then a two-byte height, a two-byte
            // width and the component count. Length 8 is the least that holds them.
            const int height = bigEndian16(data + at + 3);
            const int width = bigEndian16(data + at + 5);
            const int components = data[at + 7];
            // A height of 0 is given later (DNL): nothing to budget by, so not read.
            if (width == 0 || height == 0 || components < 1 || components > 4)
                return std::nullopt;
            const bool progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            return Header{Format::jpeg, QSize(width, height), components, progressive};
        }
        // Skips the whole segment, length field included, to reach the next marker.
        at += length;
    }
    return std::nullopt;
}

// Rows of RGBA as they come, averaged into `out` box by box: only one row of the source and one
// of sums are ever held.
struct Shrink {
    QRect clip;
    QImage* out = nullptr;
    bool alpha = false;
    std::vector<std::uint64_t> sums;  // r, g, b, a, count per column of `out`
    // The output row whose sums are being gathered, or -1 when none are pending.
    int sumRow = -1;

    // With alpha, the alpha-weighted sums divided by count×255 give premultiplied colour. For
    // example, red 200 at alpha 255 plus red 200 at alpha 0 sums to 51000 red and 255 alpha. That
    // makes alpha 127 and red 51000/510 = 100.
    void flush() {
        if (sumRow < 0)
            return;
        auto* line = reinterpret_cast<std::uint32_t*>(out->scanLine(sumRow));
        for (int x = 0; x < out->width(); ++x) {
            std::uint64_t* cell = &sums[std::size_t(x) * 5];
            const std::uint64_t count = std::max<std::uint64_t>(1, cell[4]);
            const std::uint64_t a = alpha ? cell[3] / count : 255;
            // Premultiplied when there is alpha: the sums are already weighted by it.
            const std::uint64_t scale = alpha ? count * 255 : count;
            uchar pixel[4] = {uchar(cell[0] / scale), uchar(cell[1] / scale), uchar(cell[2] / scale), uchar(a)};
            std::memcpy(&line[x], pixel, 4);
        }
        std::fill(sums.begin(), sums.end(), 0);
        sumRow = -1;
    }

    // Rows come top down in both PNG paths, so each output row is flushed once, when the first row
    // of the next output row arrives.
    void take(int y, const uchar* row) {
        if (y < clip.top() || y > clip.bottom())
            return;
        // Source rows map by proportion. With a clip 10 rows tall and 4 output rows, rows 0–2 go
        // to 0, 3–4 to 1, 5–7 to 2 and 8–9 to 3.
        const int outRow = int(qint64(y - clip.top()) * out->height() / clip.height());
        if (outRow != sumRow) {
            flush();
            sumRow = outRow;
        }
        const int width = out->width();
        const qint64 clipWidth = clip.width();
        int column = 0;
        // The first source column of the next output column.
        qint64 next = (clipWidth + width - 1) / width;
        for (qint64 x = 0; x < clipWidth; ++x) {
            while (x >= next && column + 1 < width) {
                ++column;
                next = ((column + 1) * clipWidth + width - 1) / width;
            }
            const uchar* pixel = row + (clip.left() + x) * 4;
            std::uint64_t* cell = &sums[std::size_t(column) * 5];
            const std::uint64_t a = pixel[3];
            const std::uint64_t weight = alpha ? a : 1;
            cell[0] += pixel[0] * weight;
            cell[1] += pixel[1] * weight;
            cell[2] += pixel[2] * weight;
            cell[3] += a;
            cell[4] += 1;
        }
    }
};

struct Source {
    const uchar* data;
    std::size_t size;
    std::size_t at;
};

// Serves libpng the next bytes. When the data ends early it raises a libpng error, which longjmps
// out of the read.
void readFromSource(png_structp png, png_bytep into, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->size - source->at)
        png_error(png, "cut short");
    std::memcpy(into, source->data + source->at, length);
    source->at += length;
}

void quietWarning(png_structp, png_const_charp) {}

// Everything it touches is made before it runs: a libpng failure jumps out of it, past any
// destructor.
bool readPngRows(const QByteArray& bytes, const Header& header, Shrink& shrink, std::vector<uchar>& rows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, quietWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    Source source{reinterpret_cast<const uchar*>(bytes.constData()), std::size_t(bytes.size()), 0};
    // libpng's errors land here through longjmp. The structs are destroyed and the read reports
    // failure.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, readFromSource);
    // Limited to the header's own size, so libpng refuses a picture it reads as larger.
    png_set_user_limits(png, png_uint_32(header.size.width()), png_uint_32(header.size.height()));
    // Text, colour profiles and the like are not needed; their compressed forms could grow.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    static const png_byte kIgnored[] = "zTXt\0iTXt\0tEXt\0iCCP\0sPLT\0eXIf\0";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kIgnored, 6);
    png_set_chunk_malloc_max(png, 1024 * 1024);
    png_read_info(png, info);
    const int colour = png_get_color_type(png, info);
    // Together these turn every PNG into 8-bit RGB or RGBA: palettes and low depths are expanded,
    // 16-bit samples are cut to 8, and grey becomes RGB.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    shrink.alpha = (colour & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    // Without alpha, a 255 filler byte follows each pixel, so rows are 4 bytes a pixel either way.
    if (!shrink.alpha)
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    // This must come before png_read_update_info. It gives 7 passes for an Adam7 picture and 1
    // otherwise.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // rows and Shrink were sized from the header, so the transformed picture must match it
    // exactly, at 4 bytes a pixel.
    if (width != png_uint_32(header.size.width()) || height != png_uint_32(header.size.height()) ||
        png_get_rowbytes(png, info) != png_size_t(width) * 4)
        png_error(png, "not the header's picture");
    const std::size_t rowBytes = std::size_t(width) * 4;
    if (passes == 1) {
        // Reading stops after the clip's last row. Rows above the clip must still be read in
        // order, and Shrink ignores them.
        for (png_uint_32 y = 0; y < height && int(y) <= shrink.clip.bottom(); ++y) {
            png_read_row(png, rows.data(), nullptr);
            shrink.take(int(y), rows.data());
        }
    } else {
        // Interlaced: the passes fill the whole picture in turn.
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < height; ++y)
                png_read_row(png, rows.data() + y * rowBytes, nullptr);
        for (png_uint_32 y = 0; y < height; ++y)
            shrink.take(int(y), rows.data() + y * rowBytes);
    }
    // The last output row has no later row to flush it.
    shrink.flush();
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

QImage readPng(const QByteArray& bytes, const Header& header, QSize size, QRect clip) {
    // Averaged down to at most the part's own size; a larger view scales that up.
    const QSize reading = size.boundedTo(clip.size());
    Shrink shrink;
    shrink.clip = clip;
    QImage out(reading, QImage::Format_RGBA8888_Premultiplied);
    // A null image here means the allocation failed.
    if (out.isNull())
        return {};
    out.fill(Qt::transparent);
    shrink.out = &out;
    shrink.sums.assign(std::size_t(reading.width()) * 5, 0);
    const std::size_t rowBytes = std::size_t(header.size.width()) * 4;
    // A layered picture needs all its rows at once. Otherwise one row buffer is reused for every
    // row.
    std::vector<uchar> rows(header.layered ? rowBytes * std::size_t(header.size.height()) : rowBytes);
    if (!readPngRows(bytes, header, shrink, rows))
        return {};
    rows = {};
    // Every pixel of a picture without alpha came out opaque: the same bytes, told so.
    if (!shrink.alpha)
        out.reinterpretAsFormat(QImage::Format_RGBX8888);
    return out;
}

QImage readJpeg(const QByteArray& bytes, QSize size, QRect clip) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoDetectImageFormat(false);
    // Qt's allocation limit is given in megabytes, so kMaxImageBytes gives 32.
    reader.setAllocationLimit(int(kMaxImageBytes / (1024 * 1024)));
    // A clip that covers the whole picture is left unset.
    if (clip != QRect(QPoint(), reader.size()))
        reader.setClipRect(clip);
    // Scaled as it is read: libjpeg leaves out what the smaller size does not need.
    reader.setScaledSize(size);
    return reader.read();
}

}  // namespace

// A picture that matches neither format, or that passes a budget, gives none.
std::optional<Header> readHeader(const QByteArray& bytes) {
    std::optional<Header> header = pngHeader(bytes);
    if (!header)
        header = jpegHeader(bytes);
    if (!header || !withinBudget(*header))
        return std::nullopt;
    return header;
}

QImage read(const QByteArray& bytes, QSize size, QRect clip) {
    const std::optional<Header> header = readHeader(bytes);
    // The asked size, at 4 bytes a pixel, must fit kMaxImageBytes: 2560×1440 needs 14 745 600
    // bytes.
    if (!header || size.isEmpty() || qint64(size.width()) * size.height() * 4 > kMaxImageBytes)
        return {};
    const QRect whole(QPoint(), header->size);
    // An empty clip stands for the whole picture. Otherwise only the clip's overlap with the
    // picture is kept, and a clip wholly outside it gives null.
    clip = clip.isEmpty() ? whole : clip & whole;
    if (clip.isEmpty())
        return {};
    QImage image = header->format == Format::png ? readPng(bytes, *header, size, clip) : readJpeg(bytes, size, clip);
    if (image.isNull())
        return {};
    // A PNG comes back at no more than the clip's size, so it may still need scaling up to the
    // asked size.
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

}  // namespace kestrova::picture
