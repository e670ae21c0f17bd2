#pragma once

#include <QByteArray>
#include <QRgb>

namespace kestrova::testing {

// A PNG of `width` × `height` transparent pixels (RGBA): a few hundred kilobytes at most, however
// large it says it is, as a hostile back end would send.
QByteArray plainPng(int width, int height);
// An opaque PNG (RGB) of `width` × `height`, its upper half `top` and its lower half `bottom`:
// small whatever its size, and what part of it shows can be told by its colour; interlaced, its
// rows in the seven passes of Adam7.
QByteArray bandedPng(int width, int height, QRgb top, QRgb bottom, bool interlaced = false);
// A PNG whose header says `width` × `height` and that holds no pixels: enough to be refused by it.
QByteArray pngHeaderOnly(int width, int height, bool interlaced = false);
// A JPEG's start that says it is progressive, `width` × `height` with `components` samples.
QByteArray progressiveJpegHeader(int width, int height, int components);
// An SVG of a few kilobytes whose drawing takes minutes: a long path dashed into millions of
// pieces under a wide stroke.
QByteArray dashedSvg();

}  // namespace kestrova::testing
