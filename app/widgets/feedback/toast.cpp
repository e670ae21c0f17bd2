/*
 * Builds in-app toasts and stacks them in one overlay per window, pinned to the window's top-right
 * corner. A ToastItem lays out a title row, an optional description and, when it has a positive
 * auto-close time, a countdown animation that repaints a progress bar and closes the toast when it
 * ends. Dragging a toast sideways past a share of its width closes it the same way. ToastOverlay
 * is found or made as a direct child of the top-level window, follows that window's resizes, and
 * stacks every toast not yet dismissed; toasts call back into it whenever they move or leave.
 * throwNotification makes a toast and hands it to the overlay, which keeps at most kMaxToasts
 * open.
 */
#include "widgets/feedback/toast.h"

#include "core/error_sink.h"
#include "core/log.h"
#include "theme/colors.h"
#include "theme/vantor_aura/theme.h"
#include "theme/vantor_aura_icons.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/icon_button.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <climits>

namespace kestrova {

namespace {
constexpr qreal kCornerRadius = 20;
// Also added to the layout's bottom margin, so the content never sits over the bar.
constexpr int kProgressHeight = 3;
// A share of the toast's width: a 400 px toast closes once dragged more than 120 px.
constexpr qreal kDragDismissShare = 0.3;
}  // namespace

ToastItem::ToastItem(const QString& title, NotificationOptions options, QWidget* parent)
    : QWidget(parent), _options(std::move(options)) {
    setObjectName(QStringLiteral("ToastItem"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 12, 12 + kProgressHeight);
    column->setSpacing(4);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    // Titles come from outside (the push stream among others): text, never markup.
    _title = textLabel(title, vantorAura().displayMedium.withSize(18).withWeight(500).withColor(palette::white),
                       {.wordWrap = true, .format = Qt::PlainText}, this);
    _title->setObjectName(QStringLiteral("toastTitle"));
    row->addWidget(_title, 1);
    // The button goes through _runDismissAction, so an onDismiss callback replaces the toast's own
    // dismissal.
    _closeButton =
        new VantorAuraIconButton(VantorAuraIconButton::Params{.icon = ButtonIcon::of(VantorAuraIcons::close, 20),
                                                              .onPressed = [this] { _runDismissAction(); }},
                                 this);
    row->addWidget(_closeButton, 0, Qt::AlignTop);
    column->addLayout(row);
    if (_options.description != nullptr) {
        // Reparenting makes the toast own the description, so it is deleted with the toast.
        _options.description->setParent(this);
        column->addWidget(_options.description);
    }
    // A zero or negative duration counts as none: no countdown, no bar, and the toast stays.
    if (_options.autoCloseDuration && _options.autoCloseDuration->count() > 0) {
        _countdown = new QVariantAnimation(this);
        _countdown->setStartValue(1.0);
        _countdown->setEndValue(0.0);
        // The animation counts in int milliseconds: a longer time is as good as staying.
        _countdown->setDuration(int(std::min<qint64>(_options.autoCloseDuration->count(), INT_MAX)));
        // Every step repaints, so the bar shrinks smoothly.
        connect(_countdown, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
        connect(_countdown, &QVariantAnimation::finished, this, [this] { _autoCloseFinished(); });
        _countdown->start();
    }
}

QString ToastItem::title() const {
    return _title->text();
}

qreal ToastItem::remaining() const {
    // The animation runs from 1.0 down to 0.0: half-way through a 10000 ms toast this gives 0.5.
    return _countdown ? _countdown->currentValue().toReal() : 1.0;
}

QSize ToastItem::sizeHint() const {
    // Fixed width, height from the layout, so a title that wraps makes a taller toast.
    return QSize(ToastOverlay::kToastWidth, layout()->heightForWidth(ToastOverlay::kToastWidth));
}

void ToastItem::dismiss() {
    // The close button, auto-close, a drag and eviction by the overlay can all reach here; only
    // the first call acts.
    if (_dismissed)
        return;
    _dismissed = true;
    // Stopping the countdown keeps its finished signal from closing the toast a second time.
    if (_countdown)
        _countdown->stop();
    hide();
    emit dismissed(this);
    // items() skips dismissed toasts, so this relayout closes the gap at once.
    if (auto* overlay = qobject_cast<ToastOverlay*>(parentWidget()))
        overlay->relayout();
    // Deferred, because this runs inside the toast's own handlers (button press, animation end,
    // mouse release).
    deleteLater();
}

void ToastItem::_runDismissAction() {
    if (_options.onDismiss) {
        // A local copy keeps the callable alive while it runs, whatever it does to the toast.
        const auto callback = _options.onDismiss;
        guarded(QStringLiteral("toast"), [&] { callback(this); });
    } else {
        dismiss();
    }
}

void ToastItem::_autoCloseFinished() {
    // The toast leaves first, then the caller hears of it.
    QPointer<ToastItem> self(this);
    const auto callback = _options.onDismiss;
    dismiss();
    if (callback && self)
        guarded(QStringLiteral("toast"), [&] { callback(self.data()); });
}

void ToastItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    QPainterPath shape;
    // The path runs down the square right edge, which meets the window's edge, then rounds only
    // the two left corners.
    shape.moveTo(box.right(), box.top());
    shape.lineTo(box.right(), box.bottom());
    shape.lineTo(box.left() + kCornerRadius, box.bottom());
    shape.arcTo(QRectF(box.left(), box.bottom() - 2 * kCornerRadius, 2 * kCornerRadius, 2 * kCornerRadius), 270, -90);
    shape.lineTo(box.left(), box.top() + kCornerRadius);
    shape.arcTo(QRectF(box.left(), box.top(), 2 * kCornerRadius, 2 * kCornerRadius), 180, -90);
    shape.closeSubpath();
    painter.fillPath(shape, _options.backgroundColor);
    if (_countdown) {
        // Clipping makes the bar follow the rounded bottom-left corner.
        painter.setClipPath(shape);
        const QRectF track(box.left(), box.bottom() - kProgressHeight, box.width(), kProgressHeight);
        painter.fillRect(track, withAlpha(palette::white, 40));
        // The filled part is the track's width times the share left: a 400 px toast with 0.25 left
        // fills 100 px.
        painter.fillRect(QRectF(track.topLeft(), QSizeF(track.width() * remaining(), track.height())),
                         withAlpha(palette::white, 200));
    }
}

void ToastItem::mousePressEvent(QMouseEvent* event) {
    // Global coordinates, because the toast itself moves during the drag and local ones would
    // shift under the cursor.
    if (event->button() == Qt::LeftButton)
        _dragStartX = int(event->globalPosition().x());
    QWidget::mousePressEvent(event);
}

void ToastItem::mouseMoveEvent(QMouseEvent* event) {
    if (_dragStartX) {
        _dragOffset = int(event->globalPosition().x()) - *_dragStartX;
        if (auto* overlay = qobject_cast<ToastOverlay*>(parentWidget()))
            overlay->relayout();
    }
    QWidget::mouseMoveEvent(event);
}

void ToastItem::mouseReleaseEvent(QMouseEvent* event) {
    if (_dragStartX) {
        // Either direction counts, although only a rightward offset moves the toast on screen.
        const bool away = std::abs(_dragOffset) > width() * kDragDismissShare;
        _dragStartX.reset();
        _dragOffset = 0;
        if (away) {
            // Closes as a timeout would: the toast goes first, then onDismiss runs; the base
            // handler is skipped.
            _autoCloseFinished();
            return;
        }
        // A short drag snaps back, as the offset is now 0.
        if (auto* overlay = qobject_cast<ToastOverlay*>(parentWidget()))
            overlay->relayout();
    }
    QWidget::mouseReleaseEvent(event);
}

ToastOverlay* ToastOverlay::of(QWidget* window, bool create) {
    if (window == nullptr)
        return nullptr;
    // Any widget of the window finds the same overlay, one per top-level window.
    window = window->window();
    auto* existing = window->findChild<ToastOverlay*>(QString(), Qt::FindDirectChildrenOnly);
    if (existing != nullptr || !create)
        return existing;
    return new ToastOverlay(window);
}

ToastOverlay::ToastOverlay(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("ToastOverlay"));
    window->installEventFilter(this);
    // Starts hidden; relayout shows it once there are toasts.
    hide();
}

QList<ToastItem*> ToastOverlay::items() const {
    QList<ToastItem*> result;
    // Children come in the order they were added, so the oldest toast is first and the newest is
    // drawn at the bottom.
    for (ToastItem* item : findChildren<ToastItem*>(QString(), Qt::FindDirectChildrenOnly))
        if (!item->isDismissed())
            result.append(item);
    return result;
}

void ToastOverlay::add(ToastItem* item) {
    // A full stack lets its oldest go first: one that asks to hear of its end only when all do.
    QList<ToastItem*> toasts = items();
    const bool full = toasts.size() >= kMaxToasts;
    // Picks the oldest toast without onDismiss; only when all of them have one does the oldest of
    // all go. With five open and the first two holding callbacks, the third closes.
    while (toasts.size() >= kMaxToasts) {
        const auto quiet =
            std::find_if(toasts.begin(), toasts.end(), [](ToastItem* toast) { return !toast->options().onDismiss; });
        ToastItem* oldest = quiet != toasts.end() ? *quiet : toasts.first();
        oldest->_autoCloseFinished();
        toasts.removeOne(oldest);
    }
    item->setParent(this);
    QWidget* window = parentWidget();
    // Never wider than the window: in a 300 px window toasts are 300 px wide.
    const int width = window != nullptr ? qMin(kToastWidth, window->width()) : 0;
    // A full relayout is needed after an eviction left gaps, for the first toast, when the overlay
    // was hidden or when the window's width changed.
    if (full || toasts.isEmpty() || isHidden() || this->width() != width) {
        item->show();
        relayout();
        return;
    }
    // The new toast goes under the others, which stay where they are: only it and the overlay's
    // height change.
    const int top = height() + kBottomMargin;
    const int itemHeight = item->layout()->heightForWidth(width);
    item->setGeometry(0, top, width, itemHeight);
    item->show();
    resize(width, top + itemHeight);
    // Keeps the overlay above window children added after it.
    raise();
}

void ToastOverlay::relayout() {
    QWidget* window = parentWidget();
    const QList<ToastItem*> toasts = items();
    if (window == nullptr || toasts.isEmpty()) {
        hide();
        return;
    }
    const int width = qMin(kToastWidth, window->width());
    int y = 0;
    for (ToastItem* item : toasts) {
        const int height = item->layout()->heightForWidth(width);
        // Only rightward offsets shift a toast, sliding it toward the window's edge.
        item->setGeometry(qMax(0, item->_dragOffset), y, width, height);
        // Heights 80 and 60 place toasts at 0 and 104; y ends at 188 and the overlay is 164 high.
        y += height + kBottomMargin;
    }
    // Flush with the window's right edge, kTopMargin below its top.
    setGeometry(window->width() - width, kTopMargin, width, y - kBottomMargin);
    show();
    raise();
}

bool ToastOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        relayout();
    return QWidget::eventFilter(watched, event);
}

ToastItem* throwNotification(QWidget* context, const QString& title, NotificationOptions options) {
    if (context == nullptr) {
        logLine(QStringLiteral("Notification without a view: %1").arg(title));
        // No toast will take the description, so it is freed here.
        delete options.description;
        return nullptr;
    }
    // Made without a parent; add reparents it into the overlay.
    auto* item = new ToastItem(title, std::move(options));
    ToastOverlay::of(context)->add(item);
    return item;
}

}  // namespace kestrova
