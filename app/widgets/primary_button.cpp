/*
 * Draws a slanted face with a black shadow 4 px below it, and wraps it in a widget that sits the
 * face inside the kOverflow margins. The widget centres its children on the face, lets their mouse
 * events through, and runs onTap on a left press and release inside it unless disabled.
 */
#include "widgets/primary_button.h"

#include "core/error_sink.h"
#include "theme/colors.h"

#include <QMouseEvent>

#include <cmath>

namespace kestrova {

QPainterPath PrimaryButtonPainter::facePath(const QSizeF& size) {
    const qreal w = size.width(), h = size.height();
    QPainterPath path;
    // For w=200, h=60 the corners run (28,0), (189.7,0), (200,10), (172,60), (11.5,60), (0,50).
    path.moveTo(28, 0);
    path.lineTo(w - 10.3, 0);
    path.lineTo(w, 10);
    path.lineTo(w - 28, h);
    path.lineTo(11.5, h);
    path.lineTo(0, h - 10);
    path.closeSubpath();
    return path;
}

QPainterPath PrimaryButtonPainter::shadowPath(const QSizeF& size) {
    return facePath(size).translated(0, 4);
}

void PrimaryButtonPainter::paint(QPainter& painter, const QSizeF& size) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen outline(palette::black, 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    const QPainterPath shadow = shadowPath(size);
    painter.fillPath(shadow, palette::black);
    painter.strokePath(shadow, outline);
    const QPainterPath face = facePath(size);
    // The face is stroked before it is filled: the fill hides the pen's inner half, leaving 1.5 px
    // of the 3 px outline outside the face, while the shadow keeps its whole stroke.
    painter.strokePath(face, outline);
    painter.fillPath(face, withAlpha(_color, 255));
    painter.restore();
}

bool PrimaryButtonPainter::shouldRepaint(const CustomPainter& oldDelegate) const {
    const auto* old = dynamic_cast<const PrimaryButtonPainter*>(&oldDelegate);
    // Repaints when the old painter is another kind or has another colour.
    return old == nullptr || old->_color != _color;
}

PrimaryButton::PrimaryButton(Params params, QWidget* parent) : QWidget(parent), _params(std::move(params)) {
    setCursor(Qt::PointingHandCursor);
    for (QWidget* child : _params.children) {
        if (child == nullptr)
            continue;
        child->setParent(this);
        // Presses on a child fall through to the button, so taps land anywhere on it.
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        _children.append(child);
    }
    resize(sizeHint());
}

QRectF PrimaryButton::faceRect() const {
    return QRectF(QPointF(kOverflow.left(), kOverflow.top()), _params.size);
}

QSize PrimaryButton::sizeHint() const {
    // For a size of 120.4 × 48: 121 + 4 = 125 wide and 48 + 10 = 58 high.
    return QSize(int(std::ceil(_params.size.width())) + kOverflow.left() + kOverflow.right(),
                 int(std::ceil(_params.size.height())) + kOverflow.top() + kOverflow.bottom());
}

void PrimaryButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (_params.disabled)
        painter.setOpacity(0.5);
    painter.translate(faceRect().topLeft());
    PrimaryButtonPainter(_params.color).paint(painter, _params.size);
}

void PrimaryButton::resizeEvent(QResizeEvent*) {
    const QPointF centre = faceRect().center();
    for (const QPointer<QWidget>& child : _children) {
        if (!child)
            continue;
        const QSize size = child->sizeHint().boundedTo(_params.size.toSize());
        child->setGeometry(QRectF(centre - QPointF(size.width() / 2.0, size.height() / 2.0), QSizeF(size)).toRect());
    }
}

void PrimaryButton::mousePressEvent(QMouseEvent* event) {
    _pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void PrimaryButton::mouseReleaseEvent(QMouseEvent* event) {
    // A press that ends outside the widget, or began with another button, is no tap.
    const bool tap = _pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    _pressed = false;
    event->accept();
    if (tap && !_params.disabled && _params.onTap) {
        const std::function<void()> onTap = _params.onTap;  // the callback may delete this button
        guarded(QStringLiteral("primary button"), onTap);
    }
}

}  // namespace kestrova
