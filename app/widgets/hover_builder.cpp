/*
 * Calls the builder from the constructor and on each change of the hover flag. rebuild asks it for
 * a child for the current state, replaces the old child and stretches the new one over the whole
 * view, and resizeEvent keeps it stretched.
 */
#include "widgets/hover_builder.h"

#include "core/error_sink.h"

namespace kestrova {

HoverBuilder::HoverBuilder(Builder builder, QWidget* parent) : QWidget(parent), _builder(std::move(builder)) {
    setAttribute(Qt::WA_Hover);
    rebuild();
}

QSize HoverBuilder::sizeHint() const {
    return _child ? _child->sizeHint() : QSize(0, 0);
}

void HoverBuilder::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    setHovered(true);
}

void HoverBuilder::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    setHovered(false);
}

void HoverBuilder::resizeEvent(QResizeEvent*) {
    if (_child)
        _child->setGeometry(rect());
}

void HoverBuilder::setHovered(bool hovered) {
    // Repeated enter or leave events with no change of state build nothing.
    if (_hovered == hovered)
        return;
    _hovered = hovered;
    rebuild();
}

void HoverBuilder::rebuild() {
    guarded(QStringLiteral("hover builder"), [this] {
        QWidget* built = _builder ? _builder(_hovered) : nullptr;
        // A builder that returns the same widget keeps it; a different or null result deletes the
        // old child.
        if (_child && _child != built)
            delete _child;
        _child = built;
        if (built == nullptr)
            return;
        built->setParent(this);
        // The child only shows; the mouse belongs to this view and its ancestors.
        built->setAttribute(Qt::WA_TransparentForMouseEvents);
        built->setGeometry(rect());
        built->show();
        updateGeometry();
    });
}

}  // namespace kestrova
