#include "widgets/fading_text.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace kestrova {

FadingText::FadingText(TextStyle style, QColor colour, int width, QWidget* parent)
    : QWidget(parent), _style(std::move(style)), _colour(std::move(colour)) {
    setFixedWidth(width);
    setFixedHeight(int(std::ceil(QFontMetricsF(_style.font()).height())));
}

void FadingText::setText(const QString& text) {
    _text = text;
    update();
}

void FadingText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(_style.font());
    const qreal textWidth = QFontMetricsF(_style.font()).horizontalAdvance(_text);
    if (textWidth <= width()) {
        painter.setPen(_colour);
        painter.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter, _text);
        return;
    }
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
