#pragma once

#include "theme/borders/shape_border.h"

namespace kestrova {

// The box border of the navigation tooltips: a soft gradient over the whole box, with a bright
// gradient line along its top and bottom edges (centred on them). The start and end sides are
// never painted.
class TooltipBorder {
public:
    TooltipBorder(LinearGradient backgroundGradient, LinearGradient lineGradient, BorderSide top = BorderSide::none(),
                  BorderSide bottom = BorderSide::none(), BorderSide start = BorderSide::none(),
                  BorderSide end = BorderSide::none());

    const BorderSide& top() const { return _top; }
    const BorderSide& bottom() const { return _bottom; }
    const BorderSide& start() const { return _start; }
    const BorderSide& end() const { return _end; }
    const LinearGradient& backgroundGradient() const { return _backgroundGradient; }
    const LinearGradient& lineGradient() const { return _lineGradient; }

    // The box's layout insets: the width of each side on its edge.
    QMarginsF dimensions() const;
    void paint(QPainter& painter, const QRectF& rect) const;

private:
    LinearGradient _backgroundGradient;
    LinearGradient _lineGradient;
    BorderSide _top;
    BorderSide _bottom;
    BorderSide _start;
    BorderSide _end;
};

}  // namespace kestrova
