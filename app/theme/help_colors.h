#pragma once

#include "theme/colors.h"

// The colours of the help pages, the inbox and the Steam link that no other screen shares.
namespace kestrova::help_colors {

inline constexpr QColor readerBox = palette::darkBox;    // the inbox's message box
inline constexpr QColor messageLink = argb(0xFF2390FF);  // links inside a message
inline constexpr QColor stepBoxFill = argb(0x0AFFFFFF);  // a Steam link step's description box
inline constexpr QColor stepBoxSide = argb(0x3CFFFFFF);

}  // namespace kestrova::help_colors
