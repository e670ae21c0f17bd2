#pragma once

#include <QColor>
#include <QGradient>
#include <QList>
#include <QPointF>
#include <QRectF>

namespace kestrova {

// A point relative to a rectangle: (-1, -1) is its top-left corner, (0, 0) its centre and
// (1, 1) its bottom-right corner.
struct Alignment {
    qreal x = 0;
    qreal y = 0;

    QPointF within(const QRectF& rect) const {
        return QPointF(rect.center().x() + x * rect.width() / 2, rect.center().y() + y * rect.height() / 2);
    }
    friend bool operator==(const Alignment&, const Alignment&) = default;

    static constexpr Alignment topCenter() { return {0, -1}; }
    static constexpr Alignment bottomCenter() { return {0, 1}; }
    static constexpr Alignment centerLeft() { return {-1, 0}; }
    static constexpr Alignment centerRight() { return {1, 0}; }
    static constexpr Alignment center() { return {0, 0}; }
};

// Colours along a line, with their stops as designed (they may lie outside 0..1; no stops
// spreads the colours evenly). Clamped at both ends.
class GradientColors {
public:
    GradientColors() = default;
    GradientColors(QList<QColor> colors, QList<qreal> stops);

    const QList<QColor>& colors() const { return _colors; }
    const QList<qreal>& stops() const { return _stops; }
    // The stops actually used: the given ones, or the colours spread evenly.
    QList<qreal> effectiveStops() const;
    // The colour at `position`, interpolated between the stops around it (unpremultiplied).
    QColor colorAt(qreal position) const;
    // Stops for Qt, which takes only 0..1: a stop beyond either end is replaced by the colour
    // that the design gives at that visible edge.
    QGradientStops qtStops() const;

    GradientColors scaled(qreal t) const;
    // Both gradients sampled at the union of their stops, then interpolated.
    static GradientColors lerp(const GradientColors& a, const GradientColors& b, qreal t);

    friend bool operator==(const GradientColors&, const GradientColors&) = default;

private:
    QList<QColor> _colors;
    QList<qreal> _stops;
};

class LinearGradient {
public:
    LinearGradient() = default;
    LinearGradient(QList<QColor> colors, QList<qreal> stops = {}, Alignment begin = Alignment::centerLeft(),
                   Alignment end = Alignment::centerRight())
        : _colors(std::move(colors), std::move(stops)), _begin(begin), _end(end) {}

    const QList<QColor>& colors() const { return _colors.colors(); }
    const QList<qreal>& stops() const { return _colors.stops(); }
    const GradientColors& gradientColors() const { return _colors; }
    Alignment begin() const { return _begin; }
    Alignment end() const { return _end; }

    // The gradient laid over `rect`.
    QLinearGradient shaderFor(const QRectF& rect) const;
    // Colours faded toward transparent by `t` (0 all transparent, 1 unchanged).
    LinearGradient scaled(qreal t) const;
    static LinearGradient lerp(const LinearGradient& a, const LinearGradient& b, qreal t);

    // Equal when colours, stops and direction are.
    friend bool operator==(const LinearGradient&, const LinearGradient&) = default;

private:
    GradientColors _colors;
    Alignment _begin = Alignment::centerLeft();
    Alignment _end = Alignment::centerRight();
};

class RadialGradient {
public:
    RadialGradient() = default;
    // `radius` is a fraction of the shorter side of the rectangle it is laid over.
    RadialGradient(QList<QColor> colors, QList<qreal> stops = {}, Alignment center = Alignment::center(),
                   qreal radius = 0.5)
        : _colors(std::move(colors), std::move(stops)), _center(center), _radius(radius) {}

    const QList<QColor>& colors() const { return _colors.colors(); }
    const QList<qreal>& stops() const { return _colors.stops(); }
    Alignment center() const { return _center; }
    qreal radius() const { return _radius; }

    QRadialGradient shaderFor(const QRectF& rect) const;
    RadialGradient scaled(qreal t) const;
    static RadialGradient lerp(const RadialGradient& a, const RadialGradient& b, qreal t);

private:
    GradientColors _colors;
    Alignment _center;
    qreal _radius = 0.5;
};

}  // namespace kestrova
