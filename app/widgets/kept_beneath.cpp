#include "widgets/kept_beneath.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsEffect>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <cmath>

namespace kestrova {

namespace {

// A widget drawn through an effect is painted into a picture of its own, which holds nothing of
// what lies beneath it.
bool throughEffect(const QWidget& widget) {
    for (const QWidget* at = &widget; at != nullptr; at = at->parentWidget()) {
        if (at->graphicsEffect() != nullptr && at->graphicsEffect()->isEnabled())
            return true;
        if (at->isWindow())
            break;
    }
    return false;
}

QRect boxInWindow(const QWidget& widget) {
    return {widget.mapTo(widget.window(), QPoint(0, 0)), widget.size()};
}

}  // namespace

KeptBeneath::KeptBeneath(QWidget* widget) : QObject(widget), _widget(widget) {
    widget->installEventFilter(this);
}

KeptBeneath::~KeptBeneath() {
    if (_own)
        qApp->removeEventFilter(this);
}

bool KeptBeneath::canDrawCopy() const {
    return _widget && !_beneath.isNull() && _beneath.size() == _widget->size() && !throughEffect(*_widget);
}

void KeptBeneath::update() {
    if (!_widget)
        return;
    // Now and then what lies beneath is painted anyway: a change beneath wholly inside the box
    // leaves no other trace.
    if (!_own && canDrawCopy() && _copiesInARow < kMostCopiesInARow) {
        // Made opaque for this repaint alone: the window then paints nothing beneath the box.
        _own = true;
        _touched = false;
        _widget->setAttribute(Qt::WA_OpaquePaintEvent, true);
        qApp->installEventFilter(this);
    }
    _widget->update();
}

void KeptBeneath::endOwnRepaint() {
    if (!_own)
        return;
    _own = false;
    qApp->removeEventFilter(this);
    if (_widget)
        _widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void KeptBeneath::paint(QPainter& painter, const QRegion& region) {
    if (!_own) {
        _copiesInARow = 0;
        take(painter, region);
        return;
    }
    // Moved meanwhile, on a device where it stands elsewhere: the copy is of another place.
    const QTransform& transform = painter.deviceTransform();
    const bool touched = _touched || QPoint(int(transform.dx()), int(transform.dy())) != _at;
    endOwnRepaint();
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), _beneath);
    painter.restore();
    ++_copies;
    ++_copiesInARow;
    if (touched) {
        // What lies beneath changed in the same repaint and was not painted under the box: the
        // copy is no longer what is there.
        _beneath = QImage();
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (_widget)
                    _widget->update();
            },
            Qt::QueuedConnection);
    }
}

// What the window painted beneath the box just now, read from the device being painted: only when
// the whole box is being painted, straight onto the device at whole pixels.
void KeptBeneath::take(QPainter& painter, const QRegion& region) {
    _beneath = QImage();
    if (!_widget || !(QRegion(_widget->rect()) - region).isEmpty() || painter.opacity() < 1.0 ||
        throughEffect(*_widget))
        return;
    QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || engine->paintDevice() == nullptr ||
        engine->paintDevice()->devType() != QInternal::Image)
        return;
    const QTransform& transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::round(transform.dx()) ||
        transform.dy() != std::round(transform.dy()))
        return;
    const auto& device = *static_cast<const QImage*>(engine->paintDevice());
    const QRect box = _widget->rect().translated(int(transform.dx()), int(transform.dy()));
    if (!device.rect().contains(box))
        return;
    _beneath = device.copy(box);
    _at = box.topLeft();
}

bool KeptBeneath::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _widget && event->type() == QEvent::Hide) {
        endOwnRepaint();
        _beneath = QImage();
        return false;
    }
    // Only while a repaint of the widget's own drawing is on its way: the widgets beneath paint
    // before it.
    // Their regions leave out the box; a change that reached into it leaves a region that meets
    // the box's edge.
    if (_own && _widget && event->type() == QEvent::Paint && watched != _widget && watched->isWidgetType()) {
        const auto* other = static_cast<const QWidget*>(watched);
        if (other->window() == _widget->window() && !_widget->isAncestorOf(other)) {
            const QRegion painted = static_cast<const QPaintEvent*>(event)->region().translated(
                other->mapTo(other->window(), QPoint(0, 0)));
            if (painted.intersects(boxInWindow(*_widget).adjusted(-1, -1, 1, 1)))
                _touched = true;
        }
    }
    return false;
}

}  // namespace kestrova
