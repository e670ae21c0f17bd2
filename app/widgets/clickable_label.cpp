/*
 * Turns a left-button release inside the label into a call of its callback, run through guarded.
 */
#include "widgets/clickable_label.h"

#include "core/error_sink.h"

#include <QMouseEvent>

namespace kestrova {

ClickableLabel::ClickableLabel(Params params, QWidget* parent) : QLabel(parent), _params(std::move(params)) {
    // Text shows as typed and is never read as rich text.
    setTextFormat(Qt::PlainText);
    if (_params.pointingHand)
        setCursor(Qt::PointingHandCursor);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A press dragged outside the label before release counts as no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _params.onClick)
        guarded(_params.what, _params.onClick);
}

}  // namespace kestrova
