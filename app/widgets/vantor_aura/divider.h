#pragma once

#include <QColor>
#include <QWidget>

#include <limits>

namespace kestrova {

// The ornamented divider: a rule, the small diamond glyph, a rule, all in one colour. An infinite
// width takes the width of the parent.
class VantorAuraDivider : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal infinity = std::numeric_limits<qreal>::infinity();

    explicit VantorAuraDivider(const QColor& color, qreal width = infinity, QWidget* parent = nullptr);

    QColor color() const { return _color; }
    qreal dividerWidth() const { return _width; }

    // The diamond's box and the two rules, for a view of `size`.
    static QRectF diamondRect(const QSizeF& size);
    static QLineF leftRule(const QSizeF& size);
    static QLineF rightRule(const QSizeF& size);

    static constexpr qreal kHeight = 16;  // the divider's height, the rules across its middle
    static constexpr qreal kGap = 8;
    static constexpr qreal kDiamondSize = 8;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _color;
    qreal _width;
};

}  // namespace kestrova
