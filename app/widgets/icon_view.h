#pragma once

#include "theme/standard_icons.h"

#include <QColor>
#include <QWidget>

#include <optional>

namespace kestrova {

// One glyph at a size and colour, centred in the view: a VantorAuraIcons code point or one of the
// plain line glyphs (StandardIcon).
class IconView : public QWidget {
    Q_OBJECT
public:
    IconView(char32_t glyph, qreal size, const QColor& color, QWidget* parent = nullptr);
    IconView(StandardIcon icon, qreal size, const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return _color; }
    qreal iconSize() const { return _size; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<char32_t> _glyph;
    StandardIcon _standard = StandardIcon::close;
    qreal _size;
    QColor _color;
};

}  // namespace kestrova
