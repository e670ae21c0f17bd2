#pragma once

class QLayout;
class QScrollArea;
class QWidget;

namespace kestrova {

// A vertical scroll area on the page's own background: no frame, no sideways bar, the thin bar.
QScrollArea* transparentScrollArea();
// Puts `content` in `area` without the fill that setWidget turns on, so the page shows through.
void setTransparentWidget(QScrollArea* area, QWidget* content);

// Takes every item but the last `keep` (a closing stretch, say) off `layout`, and those of the
// layouts inside it. Their widgets hide now and go later: the row whose click asked for the
// rebuild may be among them.
void clearLayout(QLayout* layout, int keep = 0);

}  // namespace kestrova
