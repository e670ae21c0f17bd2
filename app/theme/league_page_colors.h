#pragma once

#include "theme/colors.h"

// The colours of the league page that the shared palette does not hold.
namespace kestrova::league_page_colors {
inline constexpr QColor currentRound = argb(0xFFFFE0C7);     // the chip of the running round
inline constexpr QColor chipFill = argb(0xB3141416);         // round chips, 70 %
inline constexpr QColor declineFill = palette::declineFill;  // "Não" of the join confirmation
inline constexpr QColor confirmFill = palette::payLink;      // "Sim"
inline constexpr QColor pillEnd = argb(0xF2000000);          // bottom of the position badge's pill
inline constexpr QColor dimmedTab = argb(0x8CFFFFFF);        // a tab that is not selected
inline constexpr QColor ownRow = argb(0x0DFFFFFF);           // the signed-in player's standings row
inline constexpr QColor bestBlock = argb(0x1A55FB24);        // the best matches
inline constexpr QColor otherBlock = argb(0x0DFFFFFF);       // the other matches
inline constexpr QColor divider = argb(0x46FFFFFF);          // under the rounds strip
inline constexpr QColor pillOutline = argb(0x32FFFFFF);      // the summary pill of the matches tab
inline constexpr QColor bodyText = argb(0xCCFFFFFF);         // description and rules
inline constexpr QColor heading = argb(0x7FFFFFFF);          // headings of the match blocks
inline constexpr QColor note = argb(0x80D3D3D3);             // "(você)"
inline constexpr QColor finishedGrey = argb(0xFF9E9E9E);     // a finished round's chip
}  // namespace kestrova::league_page_colors
