#pragma once

#include "theme/borders/filled_outline_border.h"

namespace kestrova {

// The octagon of the main action buttons: top-left and bottom-right corners cut 2 by 2, top-right
// and bottom-left 7 wide by 10 high. Filled with `color`; the side is stroked 4.5 inside the edge.
class VantorAuraButtonBorder : public FilledOutlineBorder<VantorAuraButtonBorder> {
public:
    using FilledOutlineBorder::FilledOutlineBorder;
    static QPainterPath outline(const QRectF& rect);
};

}  // namespace kestrova
