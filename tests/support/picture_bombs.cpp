/*
 * Builds image files in memory whose headers promise far more than their bytes cost, for testing
 * how the client copes with such pictures. The PNG builders share one path: pngStart writes the
 * signature and the IHDR chunk, deflatedRows streams the rows through zlib so that even a huge
 * image never exists uncompressed, and appendChunk frames each chunk; the IDAT chunk comes next
 * and IEND last. The JPEG and SVG builders write their bytes directly.
 */
#include "picture_bombs.h"

#include <QtEndian>

#include <stdexcept>
#include <vector>

#include <zlib.h>

namespace kestrova::testing {

namespace {

// Frames a PNG chunk: a big-endian length of the data alone, the four-byte type, the data, then a
// CRC-32 over type and data but not the length, as PNG requires.
void appendChunk(QByteArray& png, const char* type, const QByteArray& data) {
    char length[4];
    qToBigEndian<quint32>(quint32(data.size()), length);
    png.append(length, 4);
    const QByteArray typed = QByteArray(type, 4) + data;
    png.append(typed);
    char crc[4];
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))),
                          crc);
    png.append(crc, 4);
}

}  // namespace

namespace {

// Deflates the rows `rowOf(y)` gives, one at a time: the whole image is never held.
template <typename RowOf>
QByteArray deflatedRows(int height, RowOf rowOf) {
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("deflateInit");
    std::vector<Bytef> out(64 * 1024);
    QByteArray compressed;
    // Feeds one row per pass of the loop; the extra pass at y == height gives no input and asks
    // for Z_FINISH, which writes out the end of the stream.
    for (int y = 0; y <= height; ++y) {
        const bool last = y == height;
        // The pointer is used only until the next call of rowOf, because deflate has taken in the
        // whole row before the inner loop ends; a caller may therefore refill one buffer for every
        // row.
        const std::vector<Bytef>* row = last ? nullptr : &rowOf(y);
        stream.next_in = last ? nullptr : const_cast<Bytef*>(row->data());
        stream.avail_in = last ? 0 : uInt(row->size());
        int result;
        // Keeps calling deflate while the 64 KiB buffer comes back full, since more output may be
        // waiting, and on the last pass until deflate reports Z_STREAM_END.
        do {
            stream.next_out = out.data();
            stream.avail_out = uInt(out.size());
            result = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(reinterpret_cast<const char*>(out.data()), qsizetype(out.size() - stream.avail_out));
        } while (stream.avail_out == 0 || (last && result != Z_STREAM_END));
    }
    deflateEnd(&stream);
    return compressed;
}

QByteArray pngStart(int width, int height, int colourType, bool interlaced = false) {
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // IHDR's 13 bytes are the width, the height, the bit depth, the colour type, then the
    // compression and filter methods, both left at zero, and the interlace flag.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(width), header.data());
    qToBigEndian<quint32>(quint32(height), header.data() + 4);
    header[8] = 8;  // bits per sample
    header[9] = char(colourType);
    header[12] = interlaced ? 1 : 0;
    appendChunk(png, "IHDR", header);
    return png;
}

}  // namespace

QByteArray plainPng(int width, int height) {
    QByteArray png = pngStart(width, height, 6);  // RGBA
    // Each row is a zero filter byte (none) followed by four zero bytes per pixel, so every pixel
    // is transparent black and the identical rows compress to almost nothing.
    std::vector<Bytef> row(std::size_t(width) * 4 + 1, 0);
    appendChunk(png, "IDAT", deflatedRows(height, [&row](int) -> const std::vector<Bytef>& { return row; }));
    appendChunk(png, "IEND", {});
    return png;
}

QByteArray bandedPng(int width, int height, QRgb top, QRgb bottom, bool interlaced) {
    QByteArray png = pngStart(width, height, 2, interlaced);  // RGB
    // The rows as they are stored: the seven passes' rows one after another when interlaced.
    struct Row {
        int columns;
        int y;
    };
    std::vector<Row> rows;
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back({width, y});
    } else {
        // Adam7 gives each pass its first column, its first row, its column step and its row step.
        static const int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& pass : kPasses) {
            // The columns this pass covers, rounded up: width 10 in pass {4, 0, 8, 8} gives (10 −
            // 4 + 7) / 8 = 1, the column at x = 4; width 3 gives 0, so the pass has no rows.
            const int columns = (width - pass[0] + pass[2] - 1) / pass[2];
            if (columns <= 0)
                continue;
            for (int y = pass[1]; y < height; y += pass[3])
                rows.push_back({columns, y});
        }
    }
    std::vector<Bytef> row;
    appendChunk(png, "IDAT", deflatedRows(int(rows.size()), [&](int i) -> const std::vector<Bytef>& {
                    // The colour goes by the stored row's y in the image: height 5 gives height /
                    // 2 = 2, so rows 0 and 1 are top and rows 2 to 4 are bottom.
                    const QRgb colour = rows[std::size_t(i)].y < height / 2 ? top : bottom;
                    // One buffer, refilled for each row: a zero filter byte, then three bytes per
                    // column.
                    row.assign(std::size_t(rows[std::size_t(i)].columns) * 3 + 1, 0);
                    for (int x = 0; x < rows[std::size_t(i)].columns; ++x) {
                        row[std::size_t(x) * 3 + 1] = Bytef(qRed(colour));
                        row[std::size_t(x) * 3 + 2] = Bytef(qGreen(colour));
                        row[std::size_t(x) * 3 + 3] = Bytef(qBlue(colour));
                    }
                    return row;
                }));
    appendChunk(png, "IEND", {});
    return png;
}

QByteArray pngHeaderOnly(int width, int height, bool interlaced) {
    QByteArray png = pngStart(width, height, 6, interlaced);
    // Sixteen zero bytes stand where compressed rows would be, so a reader learns the size from
    // IHDR before it can read any pixel data.
    appendChunk(png, "IDAT", QByteArray(16, '\0'));
    appendChunk(png, "IEND", {});
    return png;
}

QByteArray progressiveJpegHeader(int width, int height, int components) {
    // Start-of-image, then a start-of-frame marker for a progressive frame.
    QByteArray jpeg("\xFF\xD8\xFF\xC2", 4);
    // The segment length counts itself (2), the precision (1), the height and the width (2 each)
    // and the component count (1), plus 3 per component: 3 components give 17.
    const int length = 8 + 3 * components;
    jpeg.append(char(length >> 8)).append(char(length & 0xFF)).append(char(8));
    // Height and width are 16-bit big-endian values; a larger value keeps only its low 16 bits.
    jpeg.append(char(height >> 8)).append(char(height & 0xFF)).append(char(width >> 8)).append(char(width & 0xFF));
    jpeg.append(char(components));
    for (int i = 0; i < components; ++i)
        jpeg.append(char(i + 1)).append(char(0x11)).append(char(0));
    // End-of-image follows at once, with no tables and no scans.
    jpeg.append("\xFF\xD9", 2);
    return jpeg;
}

QByteArray dashedSvg() {
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4096\" height=\"4096\">";
    svg += "<path stroke=\"#000\" stroke-width=\"4000\" stroke-dasharray=\"0.001\" fill=\"none\" d=\"M0 0";
    // Adds 400 line segments that jump across the canvas: i = 1 goes to (37, 91) and i = 200 to
    // (3304, 1816).
    for (int i = 0; i < 400; ++i)
        svg += " L" + QByteArray::number((i * 37) % 4096) + " " + QByteArray::number((i * 91) % 4096);
    svg += "\"/></svg>";
    return svg;
}

}  // namespace kestrova::testing
