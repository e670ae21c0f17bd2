#pragma once

#include "models/api/hero.h"
#include "theme/gradient.h"
#include "theme/text_style.h"

#include <QPainterPath>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

// Pieces the hero store's card, banner and buy dialog share.
namespace kestrova::store_parts {

constexpr int kHoverMs = 300;

// Gold to translucent bronze to white, along the frame.
LinearGradient frameGradient(int middleAlpha);
QPainterPath slicedPath(const QRectF& box);
QPolygon slicedPolygon(const QRect& box);

// The gradient frame drawn over a card or the banner, on top of what they hold.
class SlicedFrame : public QWidget {
public:
    SlicedFrame(int stroke, int middleAlpha, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int _stroke;
    int _alpha;
};

// A currency picture beside a whole amount that rolls to each new value, or a dash when there is none.
class PriceRow : public QWidget {
public:
    PriceRow(const QString& asset, const std::optional<std::int64_t>& amount, const TextStyle& text, int iconSide,
             QWidget* parent = nullptr);
};

// The heading between two dividers.
QWidget* headingRow(const QString& text, const TextStyle& textStyle);

// The hero's artboard in the heroes' file; a placeholder figure for one without.
QString artboardOf(const Hero& hero);

}  // namespace kestrova::store_parts
