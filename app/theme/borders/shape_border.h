#pragma once

#include "theme/colors.h"
#include "theme/gradient.h"

#include <QColor>
#include <QMarginsF>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

#include <memory>
#include <optional>

class QPainter;

class QImage;

namespace kestrova {

enum class BorderStyle { none, solid };

// One stroke: colour, width and whether it is drawn at all.
struct BorderSide {
    QColor color = palette::black;
    qreal width = 1.0;
    BorderStyle style = BorderStyle::solid;

    static BorderSide none() { return {palette::black, 0.0, BorderStyle::none}; }
    static BorderSide solid(const QColor& color, qreal width = 1.0) { return {color, width, BorderStyle::solid}; }

    // Width times `t` (never below 0); a factor of 0 or less turns the side off.
    BorderSide scaled(qreal t) const;
    static BorderSide lerp(const BorderSide& a, const BorderSide& b, qreal t);
    friend bool operator==(const BorderSide&, const BorderSide&) = default;
};

// The pen of a side: its colour and width (width 0 is a hairline); a side of style none draws
// nothing. With `shader`, the shader takes the place of the colour.
QPen strokePen(const BorderSide& side, const QBrush* shader = nullptr);

// Normal blur of a premultiplied ARGB32 image, in place; outside the image counts as transparent.
// Small blurs use the exact kernel; larger ones three box blurs each way, linear in the size of
// the image whatever the sigma.
void blurImage(QImage& image, qreal sigma);

// Strokes `path` with `pen` and softens it with a normal blur of `sigma` logical pixels. A glow
// depends only on its shape, pen and size: each is blurred once and kept (a bounded cache), so
// repainting it is a copy. A caller that keeps what it draws with the glow in a picture of its own
// says so with `keep` false: the glow is then blurred and drawn, not kept twice.
void strokeBlurred(QPainter& painter, const QPainterPath& path, const QPen& pen, qreal sigma, bool keep = true);
// How many blurred strokes have been made so far (not taken from the cache).
quint64 strokeBlurCount();

class ShapeBorder;
using ShapeBorderPtr = std::shared_ptr<const ShapeBorder>;

// An outline for a rectangle, the look of boxes and buttons: the outer path clips the box and is
// filled with its background; `paint` adds the shape's own fill and stroke. Immutable; compared
// by identity only. Paths and paints are built anew on every request.
class ShapeBorder {
public:
    explicit ShapeBorder(BorderSide side = BorderSide::none()) : _side(side) {}
    virtual ~ShapeBorder() = default;
    ShapeBorder(const ShapeBorder&) = default;
    ShapeBorder& operator=(const ShapeBorder&) = delete;

    const BorderSide& side() const { return _side; }
    // Layout insets; by default the side's width on every edge.
    virtual QMarginsF dimensions() const;

    virtual QPainterPath outerPath(const QRectF& rect) const = 0;
    virtual QPainterPath innerPath(const QRectF& rect) const = 0;
    virtual void paint(QPainter& painter, const QRectF& rect) const = 0;
    // Without a side the copy keeps the current one.
    virtual ShapeBorderPtr copyWith(std::optional<BorderSide> side = std::nullopt) const = 0;
    virtual ShapeBorderPtr scale(qreal t) const = 0;

    // Interpolation from `a` to this shape / from this shape to `b`; null when the shape has no
    // interpolation of its own for that pair. By default only "no shape" is handled, by scaling.
    virtual ShapeBorderPtr lerpFrom(const ShapeBorder* a, qreal t) const;
    virtual ShapeBorderPtr lerpTo(const ShapeBorder* b, qreal t) const;

    // The shape between `a` and `b` at `t`: b's lerpFrom, else a's lerpTo, else a below 0.5 and b
    // from 0.5 on.
    static ShapeBorderPtr lerp(const ShapeBorderPtr& a, const ShapeBorderPtr& b, qreal t);

protected:
    BorderSide _side;
};

}  // namespace kestrova
