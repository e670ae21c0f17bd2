#pragma once

#include <QColor>
#include <QWidget>

namespace kestrova {

// One VantorAuraIcons glyph at a fixed size and colour.
class GlyphView : public QWidget {
    Q_OBJECT
public:
    GlyphView(char32_t code, qreal size, QColor color, QWidget* parent = nullptr);

    char32_t code() const { return _code; }
    const QColor& color() const { return _color; }
    void setColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char32_t _code;
    qreal _size;
    QColor _color;
};

}  // namespace kestrova
