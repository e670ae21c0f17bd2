/*
 * Fits one line into a fixed width: fit steps the font down a pixel at a time and records the font
 * and whether the text fits. paintEvent then draws it right-aligned, or left-aligned under a fade
 * when it does not fit.
 */
#include "widgets/fading_text.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kestrova {

FadingText::FadingText(TextStyle style, QColor colour, int width, QWidget* parent)
    : QWidget(parent), _style(std::move(style)), _colour(std::move(colour)), _smallest(_style.size) {
    _shown = _style.font();
    setFixedWidth(width);
    // The height is fixed from the style's full size, so shrinking the font never changes it.
    setFixedHeight(int(std::ceil(QFontMetricsF(_shown).height())));
}

void FadingText::setSmallestSize(qreal smallest) {
    _smallest = std::min(smallest, _style.size);
    fit();
}

void FadingText::setText(const QString& text) {
    if (text == _text)
        return;
    _text = text;
    fit();
}

void FadingText::resizeEvent(QResizeEvent*) {
    fit();
}

void FadingText::fit() {
    // Whole pixels, as the fonts are sized.
    qreal size = _style.size;
    QFont font = _style.font();
    // Example: size 20, smallest 17, text fitting only at 18: tried at 19 and 18, shown at 18 and
    // whole. A text still too wide at 17 stays at 17 with a fade.
    while (QFontMetricsF(font).horizontalAdvance(_text) > width() && size - 1 >= _smallest) {
        size -= 1;
        font = _style.withSize(size).font();
    }
    _shown = font;
    _whole = QFontMetricsF(font).horizontalAdvance(_text) <= width();
    update();
}

void FadingText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(_shown);
    if (_whole) {
        painter.setPen(_colour);
        painter.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter, _text);
        return;
    }
    // Opaque over the left 70% of the width and clear at the right edge, so the start of a cut
    // text reads and its end fades.
    QLinearGradient fade(0, 0, width(), 0);
    fade.setColorAt(0, _colour);
    fade.setColorAt(0.7, _colour);
    QColor clear = _colour;
    clear.setAlpha(0);
    fade.setColorAt(1, clear);
    painter.setPen(QPen(QBrush(fade), 1));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, _text);
}

}  // namespace kestrova
