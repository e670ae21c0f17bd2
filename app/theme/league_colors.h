#pragma once

#include "theme/colors.h"

// The colours of the league screens that no other screen shares.
namespace kestrova::league_colors {

inline constexpr QColor listPanel = palette::pagePanel;   // the league list's panel
inline constexpr QColor cardFill = argb(0xFF09041B);      // league cards
inline constexpr QColor badgeBox = argb(0x99000000);      // the status badge over a cover
inline constexpr QColor stepActive = argb(0xFF5B58EE);    // the form's current step
inline constexpr QColor stepIdle = argb(0xFF777E90);      // the form's other step
inline constexpr QColor dialogFill = argb(0xFF141416);    // the publish dialog
inline constexpr QColor dialogNo = argb(0xFF292867);      // its "Não"
inline constexpr QColor dialogYes = argb(0xFF4845E2);     // its "Sim"
inline constexpr QColor imageOutline = argb(0xFF353945);  // the picture box's dashes
inline constexpr QColor imageFill = argb(0xFF23262F);     // the picture box
inline constexpr QColor required = argb(0xFFFE1A59);      // the "* " of required fields
inline constexpr QColor ticked = argb(0xFF55FB24);        // ticked filter boxes, the FAQ's marker

}  // namespace kestrova::league_colors
