#include "router/router_view.h"

#include "widgets/in_sight_ticker.h"

#include "core/freed_memory.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QScopedValueRollback>
#include <QTimer>

namespace kestrova {

namespace {
bool isOpaque(RouteType type) {
    return type == RouteType::NoEffect || type == RouteType::SlideFade;
}

constexpr char kCoversPagesBeneath[] = "kestrovaCoversPagesBeneath";

// The page as it draws itself. A plain grab would also paint the window colour behind a page that
// leaves its background clear, and that colour would then cover what lies beneath the page.
QPixmap snapshotOf(QWidget* page) {
    const qreal ratio = page->devicePixelRatioF();
    QPixmap picture(page->size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QWidget::RenderFlags flags = QWidget::DrawChildren;
    if (page->autoFillBackground())
        flags |= QWidget::DrawWindowBackground;
    page->render(&picture, QPoint(), QRegion(), flags);
    return picture;
}

// What a player does to a page: what a page on its way out must no longer take.
bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// The window's background over a page coming in, clearing as it comes. Over an opaque page this
// shows what drawing the page with the same opacity on that background shows, without drawing
// the whole page into a picture of its own at every frame.
class Veil : public QWidget {
public:
    explicit Veil(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    void setCover(double cover) {
        _cover = cover;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QColor colour = window()->palette().color(window()->backgroundRole());
        colour.setAlphaF(float(colour.alphaF() * _cover));
        QPainter(this).fillRect(rect(), colour);
    }

private:
    double _cover = 1.0;
};

// A page that went: the memory it held goes back to the system once it is gone.
void dropPage(QWidget* page) {
    page->hide();
    QObject::connect(page, &QObject::destroyed, &releaseFreedMemorySoon);
    page->deleteLater();
}
}  // namespace

void RouterView::setCoversPagesBeneath(QWidget* page) {
    page->setProperty(kCoversPagesBeneath, true);
}

bool RouterView::coversPagesBeneath(const QWidget* page) {
    return page->property(kCoversPagesBeneath).toBool();
}

RouterView::RouterView(StackRouter& router, QWidget* parent, Beneath beneath)
    : QWidget(parent), _router(&router), _beneath(beneath) {
    _router->attachView(this);
    for (const auto& entry : _router->stack())
        if (entry->page)
            adopt(entry->page);
    arrange();
}

RouterView::~RouterView() {
    if (_router)
        _router->attachView(nullptr);
}

void RouterView::adopt(QWidget* page) {
    page->setParent(this);
    page->setGeometry(rect());
}

void RouterView::resizeEvent(QResizeEvent*) {
    for (QObject* child : children())
        if (auto* page = qobject_cast<QWidget*>(child))
            page->setGeometry(rect());
    // Pictures of the old size are stale; take new ones once the resize is over, since taking one
    // now would resize the page again from inside this event.
    _snapshots.clear();
    QTimer::singleShot(0, this, &RouterView::arrange);
}

double RouterView::coverProgress(std::size_t index) const {
    const auto& stack = _router->stack();
    if (index + 1 < stack.size()) {
        const StackRouter::Entry& above = *stack[index + 1];
        if (above.def->type == RouteType::Dialog)
            return 0.0;
        return above.page == _moving && _entering ? _progress : 1.0;
    }
    if (_leaving && _movingType != RouteType::Dialog)
        return _progress;
    return 0.0;
}

void RouterView::arrange() {
    if (!_router || _arranging)
        return;
    const QScopedValueRollback<bool> busy(_arranging, true);
    const auto& stack = _router->stack();
    const std::size_t count = stack.size();
    // Walk down from the top: a page shows while everything above it lets it through.
    bool throughAbove = true;      // every entry above is not opaque (or still entering)
    bool onlyDialogsAbove = true;  // nothing but dialogs above
    const bool topCoveredByLeaving = _leaving && _movingType != RouteType::Dialog;
    for (std::size_t i = count; i-- > 0;) {
        const StackRouter::Entry& entry = *stack[i];
        QWidget* page = entry.page;
        if (page == nullptr)
            continue;
        const bool isTop = i + 1 == count;
        const bool live = (isTop && !topCoveredByLeaving) || (!isTop && onlyDialogsAbove && throughAbove);
        // With nothing shown beneath, a page is drawn only while the page above it comes or goes.
        const bool uncovering = isTop && topCoveredByLeaving;
        const bool drawn = throughAbove && (_beneath == Beneath::Shown || uncovering || coverProgress(i) < 1.0);
        if (live) {
            page->show();
            _snapshots.remove(page);
        } else {
            if (drawn && !_snapshots.contains(page))
                _snapshots.insert(page, snapshotOf(page));
            if (!drawn)
                _snapshots.remove(page);
            page->hide();
        }
        const bool enteringNow = page == _moving && _entering;
        if ((isOpaque(entry.def->type) || coversPagesBeneath(page)) && !enteringNow)
            throughAbove = false;
        if (entry.def->type != RouteType::Dialog)
            onlyDialogsAbove = false;
    }
    // Live pages in stack order, the leaving page above them.
    for (const auto& entry : stack)
        if (entry->page && entry->page->isVisible())
            entry->page->raise();
    if (_leaving)
        _leaving->raise();
    if (_veil)
        _veil->raise();
    update();
}

void RouterView::paintEvent(QPaintEvent*) {
    if (!_router || _snapshots.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto& stack = _router->stack();
    for (std::size_t i = 0; i < stack.size(); ++i) {
        QWidget* page = stack[i]->page;
        const auto found = _snapshots.constFind(page);
        if (page == nullptr || found == _snapshots.constEnd() || page->isVisible())
            continue;
        painter.save();
        const double t = coverProgress(i);
        if (_beneath == Beneath::Hidden)
            painter.setOpacity(1.0 - t);
        if (stack[i]->def->type == RouteType::Default) {
            const double scale = t <= 0.4 ? 1.0 : 1.0 - 0.05 * (t - 0.4) / 0.6;
            const QPointF centre = QRectF(rect()).center();
            painter.translate(0, -0.05 * height() * t);
            painter.translate(centre);
            painter.scale(scale, scale);
            painter.translate(-centre);
        }
        painter.drawPixmap(rect(), *found);
        painter.restore();
    }
}

void RouterView::entryAdded(StackRouter::Entry& entry, bool animate) {
    // Adopted first: ending a running transition arranges the whole stack, this page included,
    // which would otherwise show it as a window of its own.
    if (entry.page)
        adopt(entry.page);
    // Whatever moves beneath a dialog stands still while it is open.
    if (entry.page && entry.def->type == RouteType::Dialog)
        InSightTicker::coverBeneath(*entry.page);
    if (_transition)
        finishTransition();
    if (animate && entry.page && entry.def->type != RouteType::NoEffect && isVisible())
        startTransition(entry.page, entry.def->type, true, nullptr);
    arrange();
    // A dialog takes the keyboard from the page beneath, so that Escape reaches the dialog; from
    // another window of the program too (the overlay opens as a battle's game starts), but never
    // from another program.
    if (entry.def->type == RouteType::Dialog && entry.page && entry.page->isVisible()) {
        const QWidget* focused = QApplication::focusWidget();
        if (focused == nullptr || !entry.page->isAncestorOf(focused))
            entry.page->setFocus(Qt::OtherFocusReason);
        QWidget* active = QApplication::activeWindow();
        if (active != nullptr && active != entry.page->window())
            entry.page->window()->activateWindow();
    }
}

void RouterView::entryRemoved(QWidget* page, RouteType type, bool animate) {
    if (_transition)
        finishTransition();
    _snapshots.remove(page);
    if (animate && type != RouteType::NoEffect && isVisible() && page->isVisible()) {
        stopInput(page);
        startTransition(page, type, false, page);
    } else {
        dropPage(page);
    }
    arrange();
}

void RouterView::stopInput(QWidget* page) {
    // Its presses, keys and wheel go nowhere until it has gone: the second press of a double click
    // lands on neither its buttons nor those beneath it, which the player did not aim at.
    dropFocus(page);
    qApp->installEventFilter(this);
}

void RouterView::dropFocus(QWidget* page) {
    // The window's focus, whether or not the window is active now.
    QWidget* focused = page->window()->focusWidget();
    if (focused != nullptr && (focused == page || page->isAncestorOf(focused)))
        focused->clearFocus();
}

bool RouterView::eventFilter(QObject* watched, QEvent* event) {
    if (_leaving && watched->isWidgetType() && isInput(event->type())) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == _leaving || _leaving->isAncestorOf(widget)) {
            // A press gives focus before it reaches any filter.
            dropFocus(_leaving);
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RouterView::startTransition(QWidget* moving, RouteType type, bool entering, QWidget* leaving) {
    _moving = moving;
    _leaving = leaving;
    _movingType = type;
    _entering = entering;
    _progress = entering ? 0.0 : 1.0;
    if (canVeil(moving, type, entering)) {
        _veil = new Veil(this);
        _veil->setGeometry(rect());
        _veil->show();
    } else {
        moving->setGraphicsEffect(new QGraphicsOpacityEffect(moving));
    }
    _transition = new QVariantAnimation(this);
    _transition->setDuration(type == RouteType::Dialog ? kDialogFadeMs : kTransitionMs);
    _transition->setStartValue(entering ? 0.0 : 1.0);
    _transition->setEndValue(entering ? 1.0 : 0.0);
    connect(_transition, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _progress = value.toDouble();
        applyProgress();
    });
    connect(_transition, &QVariantAnimation::finished, this, &RouterView::finishTransition);
    applyProgress();
    _transition->start();
}

bool RouterView::canVeil(const QWidget* moving, RouteType type, bool entering) const {
    if (!_onWindowBackground || !entering || type != RouteType::Default || !moving->testAttribute(Qt::WA_OpaquePaintEvent) ||
        window()->testAttribute(Qt::WA_TranslucentBackground))
        return false;
    // No other page is drawn beneath it.
    for (const auto& entry : _router->stack())
        if (entry->page != nullptr && entry->page != moving)
            return false;
    return true;
}

void RouterView::applyProgress() {
    if (!_moving)
        return;
    if (_veil)
        static_cast<Veil*>(_veil.data())->setCover(1.0 - _progress);
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(_moving->graphicsEffect()))
        effect->setOpacity(_progress);
    if (_movingType == RouteType::SlideFade)
        _moving->move(int(width() * (1.0 - _progress)), 0);
    update();
}

void RouterView::finishTransition() {
    QVariantAnimation* transition = _transition;
    _transition = nullptr;
    if (transition != nullptr) {
        transition->disconnect(this);
        transition->stop();
        transition->deleteLater();
    }
    if (_moving) {
        _moving->setGraphicsEffect(nullptr);
        _moving->move(0, 0);
    }
    delete _veil;
    qApp->removeEventFilter(this);
    if (_leaving)
        dropPage(_leaving);
    _moving = nullptr;
    _leaving = nullptr;
    _progress = 1.0;
    arrange();
}

}  // namespace kestrova
