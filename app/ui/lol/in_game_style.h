#pragma once

#include "theme/colors.h"
#include "theme/page_panel_style.h"
#include "theme/text_style.h"
#include "theme/vantor_aura/theme.h"

#include <QMargins>

// The look of the live-match page of developer mode.
namespace kestrova::in_game_style {

inline constexpr PagePanelStyle kPanel = kNarrowPagePanel;
inline constexpr QMargins kColumnPadding(48, 32, 48, 24);
inline constexpr int kRowGap = 6;

inline constexpr QColor divider = palette::slate;

inline TextStyle rowLabel() {
    return vantorAura().bodyMedium.withSize(18).withColor(palette::settingsText);
}
// The values, in the large display style.
inline TextStyle valueText() {
    return vantorAura().displayMedium.withSize(30).withColor(palette::white);
}
inline TextStyle notInGame() {
    return vantorAura().bodyMedium.withSize(18).withColor(palette::settingsText);
}

}  // namespace kestrova::in_game_style
