/*
 * Paints the text on one line, cut at the right with an ellipsis to the contents width, in the
 * label's alignment and window-text colour, and lets a layout shrink it to the ellipsis plus
 * margins.
 */
#include "widgets/elided_label.h"

#include <QPainter>

namespace kestrova {

QSize ElidedLabel::minimumSizeHint() const {
    // Room for the ellipsis alone.
    const QMargins margins = contentsMargins();
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("…")) + margins.left() + margins.right(),
                 QLabel::minimumSizeHint().height());
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
    painter.drawText(contentsRect(), int(alignment()), shown);
}

}  // namespace kestrova
