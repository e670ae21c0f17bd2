#pragma once

#include "theme/colors.h"

#include <QMargins>

#include <limits>

namespace kestrova {

// The look of the titled panel a dashboard page draws its content in (`pagePanel`,
// `pagePanelParams`): the page's whole width, 40 px from the page's sides and bottom and 128 px from
// its top, 32 px of room inside, on the pages' dark fill. A page whose panel sits differently
// names only what differs, so the difference shows where it is written.
struct PagePanelStyle {
    qreal width = std::numeric_limits<qreal>::infinity();  // infinity fills the page
    QMargins margin{40, 128, 40, 40};
    QMargins padding{32, 32, 32, 32};
    QColor fill = palette::pagePanel;
};

// The narrow column of the settings and in-game pages: 680 px wide, centred, no room inside (the
// column keeps its own), on the app's background.
inline constexpr PagePanelStyle kNarrowPagePanel{
    .width = 680, .margin = {300, 144, 300, 40}, .padding = {}, .fill = palette::background};

}  // namespace kestrova
