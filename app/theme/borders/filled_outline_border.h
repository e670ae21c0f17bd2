#pragma once

#include "theme/borders/shape_border.h"
#include "theme/colors.h"

#include <QPainter>

namespace kestrova {

// How far inside the edge the button shapes stroke their side.
inline constexpr qreal kButtonStrokeInset = 4.5;

// A button shape: its outline (the derived class's static `outline`) filled with one colour, and
// the side stroked kButtonStrokeInset inside the edge. Copies, scaling and interpolation keep the
// kind of shape.
template <class Derived>
class FilledOutlineBorder : public ShapeBorder {
public:
    explicit FilledOutlineBorder(QColor color, BorderSide side = BorderSide::none())
        : ShapeBorder(side), _color(color) {}

    const QColor& color() const { return _color; }

    QPainterPath outerPath(const QRectF& rect) const override { return Derived::outline(rect); }
    QPainterPath innerPath(const QRectF& rect) const override { return Derived::outline(rect); }

    void paint(QPainter& painter, const QRectF& rect) const override {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(Derived::outline(rect), _color);
        const qreal in = kButtonStrokeInset;
        painter.strokePath(Derived::outline(rect.adjusted(in, in, -in, -in)), strokePen(_side));
        painter.restore();
    }
    ShapeBorderPtr copyWith(std::optional<BorderSide> side = std::nullopt) const override {
        return std::make_shared<Derived>(_color, side.value_or(_side));
    }
    ShapeBorderPtr scale(qreal t) const override { return std::make_shared<Derived>(_color, _side.scaled(t)); }
    ShapeBorderPtr lerpFrom(const ShapeBorder* a, qreal t) const override {
        if (const auto* other = dynamic_cast<const Derived*>(a))
            return std::make_shared<Derived>(lerpColor(other->color(), _color, t), BorderSide::lerp(other->_side, _side, t));
        return ShapeBorder::lerpFrom(a, t);
    }
    ShapeBorderPtr lerpTo(const ShapeBorder* b, qreal t) const override {
        if (const auto* other = dynamic_cast<const Derived*>(b))
            return std::make_shared<Derived>(lerpColor(_color, other->color(), t), BorderSide::lerp(_side, other->_side, t));
        return ShapeBorder::lerpTo(b, t);
    }

private:
    QColor _color;
};

}  // namespace kestrova
