#pragma once

#include "theme/borders/filled_outline_border.h"

namespace kestrova {

// The frame of the square icon buttons: top-left and bottom-right corners bevelled (7 along the
// horizontal edge, 8.67 along the vertical one, ends rounded with radius 2), the other two
// rounded with radius 2. Filled with `color`; the side is stroked 4.5 inside the edge.
class VantorAuraIconButtonBorder : public FilledOutlineBorder<VantorAuraIconButtonBorder> {
public:
    using FilledOutlineBorder::FilledOutlineBorder;
    static QPainterPath outline(const QRectF& rect);
};

}  // namespace kestrova
