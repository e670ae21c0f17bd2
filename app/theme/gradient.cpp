/*
 * Models gradient colours independently of geometry. `GradientColors` keeps colours with optional
 * stops: `effectiveStops` fills in even spacing, `colorAt` samples the designed gradient at any
 * position, and `qtStops` clips it to Qt's 0..1 range. `LinearGradient` and `RadialGradient` pair
 * those colours with positions given as `Alignment`, and `shaderFor` lays them over a concrete
 * rectangle. `scaled` fades the alpha, and `lerp` blends two gradients by resampling both at the
 * union of their stops. All Qt gradients built here share the same spread and interpolation
 * settings.
 */
#include "theme/gradient.h"

#include "theme/colors.h"

#include <algorithm>
#include <cmath>

namespace kestrova {

GradientColors::GradientColors(QList<QColor> colors, QList<qreal> stops)
    : _colors(std::move(colors)), _stops(std::move(stops)) {
    // Stops that do not match the colours one to one are as good as none: spread evenly.
    if (_stops.size() != _colors.size())
        _stops.clear();
}

// Example: four colours give 0, 1/3, 2/3 and 1. One colour sits at 0, and no colours give an empty
// list.
QList<qreal> GradientColors::effectiveStops() const {
    if (!_stops.isEmpty())
        return _stops;
    QList<qreal> even;
    const qsizetype count = _colors.size();
    for (qsizetype i = 0; i < count; ++i)
        even.append(count == 1 ? 0.0 : qreal(i) / qreal(count - 1));
    return even;
}

QColor GradientColors::colorAt(qreal position) const {
    // Returning early here keeps `first()` and `last()` from running on empty lists.
    if (_colors.isEmpty())
        return palette::transparent;
    const QList<qreal> stops = effectiveStops();
    if (position <= stops.first())
        return _colors.first();
    if (position >= stops.last())
        return _colors.last();
    // Finds the first stop at or beyond `position` and blends from the one before it. Example:
    // stops 0, 0.8, 1 at 0.4 gives t = 0.5. Two equal stops give span 0, and the later colour is
    // used.
    for (qsizetype i = 1; i < stops.size(); ++i) {
        if (position <= stops[i]) {
            const qreal span = stops[i] - stops[i - 1];
            const qreal t = span > 0 ? (position - stops[i - 1]) / span : 1.0;
            return lerpColor(_colors[i - 1], _colors[i], t);
        }
    }
    return _colors.last();
}

QGradientStops GradientColors::qtStops() const {
    QGradientStops result;
    if (_colors.isEmpty())
        return result;
    const QList<qreal> stops = effectiveStops();
    if (stops.first() < 0)
        result.append({0.0, colorAt(0.0)});
    for (qsizetype i = 0; i < stops.size(); ++i)
        if (stops[i] >= 0 && stops[i] <= 1)
            result.append({stops[i], _colors[i]});
    if (stops.last() > 1)
        result.append({1.0, colorAt(1.0)});
    if (result.isEmpty())  // every stop on one side of the visible range
        result.append({0.0, colorAt(0.0)});
    return result;
}

// `t` is clamped to 0..1 and multiplies each alpha. Stops are untouched. Example: alpha 255 at t
// 0.5 becomes lround(127.5) = 128.
GradientColors GradientColors::scaled(qreal t) const {
    GradientColors copy = *this;
    for (QColor& color : copy._colors)
        color = withAlpha(color, int(std::lround(color.alpha() * qBound<qreal>(0, t, 1))));
    return copy;
}

GradientColors GradientColors::lerp(const GradientColors& a, const GradientColors& b, qreal t) {
    // `std::unique` needs the sort before it, so that each position is sampled once. Example: {0,
    // 1} and {0, 0.5, 1} give {0, 0.5, 1}.
    QList<qreal> stops = a.effectiveStops() + b.effectiveStops();
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    QList<QColor> colors;
    for (qreal stop : stops)
        colors.append(lerpColor(a.colorAt(stop), b.colorAt(stop), t));
    // There are as many colours as stops, so the constructor keeps the stops.
    return GradientColors(colors, stops);
}

namespace {
template <typename G>
void applyStops(G& gradient, const GradientColors& colors) {
    gradient.setStops(colors.qtStops());
    // Padding repeats the end colours past the gradient line, which matches `colorAt` clamping at
    // both ends.
    gradient.setSpread(QGradient::PadSpread);
    // Qt then blends each colour component on its own, like `lerpColor`.
    gradient.setInterpolationMode(QGradient::ComponentInterpolation);
}

Alignment lerpAlignment(Alignment a, Alignment b, qreal t) {
    // Moves each coordinate straight from `a` to `b`.
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
}  // namespace

QLinearGradient LinearGradient::shaderFor(const QRectF& rect) const {
    // Example: for rect (0, 0, 200, 100), `centerLeft` maps to (0, 50) and `centerRight` to (200,
    // 50).
    QLinearGradient gradient(_begin.within(rect), _end.within(rect));
    applyStops(gradient, _colors);
    return gradient;
}

LinearGradient LinearGradient::scaled(qreal t) const {
    LinearGradient copy = *this;
    // Only the colours fade. The direction is kept.
    copy._colors = _colors.scaled(t);
    return copy;
}

LinearGradient LinearGradient::lerp(const LinearGradient& a, const LinearGradient& b, qreal t) {
    LinearGradient result;
    result._colors = GradientColors::lerp(a._colors, b._colors, t);
    result._begin = lerpAlignment(a._begin, b._begin, t);
    result._end = lerpAlignment(a._end, b._end, t);
    return result;
}

QRadialGradient RadialGradient::shaderFor(const QRectF& rect) const {
    const qreal shortest = qMin(rect.width(), rect.height());
    // Example: a 200 by 100 rectangle with radius 0.5 gives 50 pixels. A negative radius becomes
    // 0.
    QRadialGradient gradient(_center.within(rect), qMax<qreal>(0, _radius * shortest));
    applyStops(gradient, _colors);
    return gradient;
}

RadialGradient RadialGradient::scaled(qreal t) const {
    RadialGradient copy = *this;
    copy._colors = _colors.scaled(t);
    return copy;
}

RadialGradient RadialGradient::lerp(const RadialGradient& a, const RadialGradient& b, qreal t) {
    RadialGradient result;
    result._colors = GradientColors::lerp(a._colors, b._colors, t);
    result._center = lerpAlignment(a._center, b._center, t);
    // The radius moves linearly, like the centre.
    result._radius = a._radius + (b._radius - a._radius) * t;
    return result;
}

}  // namespace kestrova
