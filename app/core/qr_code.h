#pragma once

#include <QByteArray>
#include <QImage>

namespace kestrova {

// `text` as a QR code (error correction M): black modules of `moduleSize` pixels on white, with
// `quietModules` blank modules around them. A null image when the text cannot be encoded.
QImage qrCodeImage(const QByteArray& text, int moduleSize, int quietModules);

}  // namespace kestrova
