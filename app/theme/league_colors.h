#pragma once

#include "theme/colors.h"

// The colours of the league screens that no other screen shares.
namespace kestrova::league_colors {

inline constexpr QColor cardFill = palette::background;         // league cards
inline constexpr QColor badgeBox = argb(0x99000000);            // the status badge over a cover
inline constexpr QColor stepActive = palette::currentStage;     // the form's current step
inline constexpr QColor stepIdle = palette::mutedLabel;         // the form's other step
inline constexpr QColor dialogFill = palette::darkBox;          // the publish dialog
inline constexpr QColor dialogNo = palette::declineFill;        // its "Não"
inline constexpr QColor dialogYes = palette::payLink;           // its "Sim"
inline constexpr QColor imageOutline = palette::slate;          // the picture box's dashes
inline constexpr QColor imageFill = palette::fieldFill;         // the picture box
inline constexpr QColor required = feedback_colors::formError;  // the "* " of required fields
inline constexpr QColor ticked = palette::accentGreen;          // ticked filter boxes, the FAQ's marker

}  // namespace kestrova::league_colors
