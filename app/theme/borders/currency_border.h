#pragma once

#include "theme/borders/shape_border.h"

#include <QList>

namespace kestrova {

// The slanted badge behind the gem and coin balances, filled once by each gradient in order
// (a later one over an earlier one). No stroke.
class CurrencyBorder : public ShapeBorder {
public:
    explicit CurrencyBorder(QList<LinearGradient> gradients = {}, BorderSide side = BorderSide::none())
        : ShapeBorder(side), _gradients(std::move(gradients)) {}

    const QList<LinearGradient>& gradients() const { return _gradients; }
    static QPainterPath outline(const QRectF& rect);

    QPainterPath outerPath(const QRectF& rect) const override { return outline(rect); }
    QPainterPath innerPath(const QRectF& rect) const override { return outline(rect); }
    void paint(QPainter& painter, const QRectF& rect) const override;
    ShapeBorderPtr copyWith(std::optional<BorderSide> side = std::nullopt) const override;
    ShapeBorderPtr scale(qreal t) const override;
    ShapeBorderPtr lerpFrom(const ShapeBorder* a, qreal t) const override;
    ShapeBorderPtr lerpTo(const ShapeBorder* b, qreal t) const override;

private:
    QList<LinearGradient> _gradients;
};

}  // namespace kestrova
