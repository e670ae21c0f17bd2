#pragma once

#include <QByteArray>

namespace kestrova::testing {

// A PNG of `width` × `height` transparent pixels (RGBA): a few hundred kilobytes at most, however
// large it says it is, as a hostile back end would send.
QByteArray plainPng(int width, int height);

}  // namespace kestrova::testing
