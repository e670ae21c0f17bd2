/*
 * Draws text as a greyscale QR code. Each module of libqrencode's matrix becomes a square block of
 * pixels, and a blank quiet zone frames the symbol.
 */
#include "core/qr_code.h"

#include <qrencode.h>

#include <cstring>
#include <memory>

namespace kestrova {

namespace {
// Grey levels, not theme colours: a scanner needs black on white whatever the theme says.
constexpr uchar kDark = 0;
constexpr uchar kLight = 255;
}  // namespace

QImage qrCodeImage(const QByteArray& text, int moduleSize, int quietModules) {
    if (moduleSize < 1 || quietModules < 0)
        return {};
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(text.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code)
        return {};
    const int width = code->width;
    // A code 21 modules wide, with 4 quiet modules a side and a module size of 3, gives (21 + 8) ×
    // 3 = 87 pixels a side.
    const int side = (width + 2 * quietModules) * moduleSize;
    QImage image(side, side, QImage::Format_Grayscale8);
    for (int row = 0; row < side; ++row) {
        uchar* line = image.scanLine(row);
        std::memset(line, kLight, size_t(side));
        // Each row starts all light. Rows that fall in the quiet zone above or below the code stay
        // that way.
        const int y = row / moduleSize - quietModules;
        if (y < 0 || y >= width)
            continue;
        for (int x = 0; x < width; ++x)
            if (code->data[y * width + x] & 1)
                std::memset(line + (x + quietModules) * moduleSize, kDark, size_t(moduleSize));
    }
    return image;
}

}  // namespace kestrova
