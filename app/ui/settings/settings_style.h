#pragma once

#include "theme/colors.h"
#include "theme/page_panel_style.h"
#include "theme/text_style.h"
#include "theme/vantor_aura/theme.h"

#include <QMargins>
#include <QSize>

// The look of the settings page.
namespace kestrova::settings_style {

inline constexpr int kSidePadding = 160;
inline constexpr int kTopPadding = 48;
inline constexpr int kItemGap = 40;
// Developer mode adds a row that the panel has no room for at the usual gaps; closer rows keep the
// update button whole instead of cutting it at the panel's edge.
inline constexpr int kDevModeItemGap = 32;
inline constexpr PagePanelStyle kPanel = kNarrowPagePanel;
inline constexpr int kHintIconSize = 16;
inline constexpr QSize kUpdateButton(220, 42);
inline constexpr qreal kUpdateLabelSize = 16;

inline constexpr QColor text = palette::settingsText;
inline constexpr QColor hintIcon = palette::white;
inline constexpr QColor accent = palette::accentGreen;  // switches, the update and developer buttons
inline constexpr QColor onAccent = palette::background;
inline constexpr QColor updateText = palette::deepPurple;
inline QColor scrollHandle() {
    return withAlpha(palette::white, 0x55);
}

inline TextStyle label(qreal size) {
    return vantorAura().bodyMedium.withSize(size).withColor(text);
}
inline TextStyle switchLabel() {
    return label(18);
}
inline TextStyle hint() {
    return label(14);
}
inline TextStyle version() {
    return label(18);
}

}  // namespace kestrova::settings_style
