/*
 * Shows messages one at a time as a bar that slides up from the bottom edge of a top-level window,
 * through one SnackBarMessenger made as a direct child of that window. The front of the queue is
 * the bar on show: _showNext slides it in and starts its timer, the timeout calls hideCurrent to
 * slide it out, and when the slide reaches 0 _finishHide drops it and shows the next one a turn of
 * the event loop later. The free functions and the error presenter installed at startup all feed
 * enqueue.
 */
#include "widgets/feedback/snack_bar.h"

#include "core/error_presenter.h"
#include "core/log.h"
#include "theme/colors.h"
#include "theme/text_style.h"
#include "theme/vantor_aura/theme.h"
#include "widgets/animated_value.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>

namespace kestrova {

namespace {
// Shared by every messenger: read when a messenger is made and at each show and hide, where 0
// makes the bar jump instead of slide.
int& slideMs() {
    static int ms = 250;
    return ms;
}

constexpr int kMinHeight = 48;
constexpr int kHorizontalPadding = 16;
constexpr int kVerticalPadding = 14;
}  // namespace

QFont SnackBarMessenger::fontOf(const SnackBarRequest& request) {
    return request.textStyle.value_or(snackBarText()).font();
}

void SnackBarMessenger::setSlideMs(int ms) {
    slideMs() = qMax(0, ms);
}

// Any widget leads to its top-level window, so all widgets of a window share one messenger. A null
// window gives null, and with create false only an existing messenger is returned.
SnackBarMessenger* SnackBarMessenger::of(QWidget* window, bool create) {
    if (window == nullptr)
        return nullptr;
    window = window->window();
    auto* existing = window->findChild<SnackBarMessenger*>(QString(), Qt::FindDirectChildrenOnly);
    if (existing != nullptr || !create)
        return existing;
    return new SnackBarMessenger(window);
}

SnackBarMessenger::SnackBarMessenger(QWidget* window)
    : QWidget(window),
      _timer(new QTimer(this)),
      _slide(new AnimatedValue(0, slideMs(), easingCurve(Curve::fastOutSlowIn), this)) {
    setObjectName(QStringLiteral("SnackBarMessenger"));
    // Clicks fall through the bar to the window beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _timer->setSingleShot(true);
    connect(_timer, &QTimer::timeout, this, &SnackBarMessenger::hideCurrent);
    connect(_slide, &AnimatedValue::changed, this, [this] {
        _layout();
        if (_hiding && _slide->value() <= 0)
            _finishHide();
    });
    // Window resizes reach eventFilter, which keeps the bar at full width along the bottom.
    window->installEventFilter(this);
    hide();
}

// Duplicates are matched on text, background and text colour only. With [A sliding away, B]
// queued, a new A is compared with B alone and so is queued again.
void SnackBarMessenger::enqueue(SnackBarRequest request) {
    // Two readers of one failing page, or the client and the page, may tell the same thing at
    // once: the player reads it once.
    // (One sliding away no longer counts.)
    for (auto queued = _queue.begin() + (_hiding && !_queue.empty() ? 1 : 0); queued != _queue.end(); ++queued)
        if (queued->text == request.text && queued->background == request.background &&
            queued->textColor == request.textColor)
            return;
    _queue.push_back(std::move(request));
    // While a bar shows, the request waits for _finishHide to call _showNext.
    if (!_showing)
        _showNext();
}

void SnackBarMessenger::_showNext() {
    if (_queue.empty()) {
        hide();
        return;
    }
    _showing = true;
    _hiding = false;
    // Starting at 0 puts the bar wholly below the window's bottom edge before it is shown.
    _slide->jumpTo(0);
    _layout();
    show();
    raise();
    if (slideMs() == 0)
        _slide->jumpTo(1);
    else
        _slide->animateTo(1);
    _timer->start(_queue.front().duration);
    // The bar draws its words: its name says them to whoever does not read pixels.
    setAccessibleName(_queue.front().text);
    emit snackBarShown(_queue.front().text);
    update();
}

void SnackBarMessenger::hideCurrent() {
    // Repeated calls while sliding out, or with nothing on show, do nothing.
    if (!_showing || _hiding)
        return;
    _timer->stop();
    _hiding = true;
    // A bar that has not moved in yet has nothing to slide out; an animation from 0 to 0 would
    // report no change and leave it hiding for good.
    if (slideMs() == 0 || _slide->value() <= 0)
        _slide->jumpTo(0);
    else
        _slide->animateTo(0);
}

void SnackBarMessenger::clear() {
    // The front is the bar on screen and _finishHide pops it, so only the waiting requests go.
    // With none showing, hideCurrent then returns at once.
    if (_showing)
        _queue.erase(_queue.begin() + 1, _queue.end());
    else
        _queue.clear();
    hideCurrent();
}

void SnackBarMessenger::_finishHide() {
    // The front is always the bar that was shown, since enqueue only appends and clear keeps the
    // front while showing.
    const QString text = _queue.front().text;
    _queue.pop_front();
    _showing = false;
    _hiding = false;
    setAccessibleName(QString());
    emit snackBarHidden(text);
    // Let the window settle between two snack bars.
    QTimer::singleShot(0, this, [this] {
        // A request enqueued after the hide but before this runs may already be showing, so
        // nothing is started twice.
        if (!_showing)
            _showNext();
    });
}

void SnackBarMessenger::_layout() {
    QWidget* window = parentWidget();
    if (window == nullptr || _queue.empty())
        return;
    const QFontMetricsF metrics(fontOf(_queue.front()));
    // The window's width less both paddings, at least 1; the tall box leaves only the width to
    // limit wrapping.
    const int textWidth = qMax(1, window->width() - 2 * kHorizontalPadding);
    const QRectF textBounds =
        metrics.boundingRect(QRectF(0, 0, textWidth, 10000), Qt::TextWordWrap, _queue.front().text);
    // Example: a 400-wide window with text wrapped to two 20-pixel lines gives 40 + 28 = 68. At
    // slide 0.5, 34 pixels show and the rest lies below the window.
    const int height = qMax(kMinHeight, int(std::ceil(textBounds.height())) + 2 * kVerticalPadding);
    const int shown = int(std::round(height * _slide->value()));
    setGeometry(0, window->height() - shown, window->width(), height);
    raise();
}

bool SnackBarMessenger::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        _layout();
    return QWidget::eventFilter(watched, event);
}

void SnackBarMessenger::paintEvent(QPaintEvent*) {
    if (_queue.empty())
        return;
    const SnackBarRequest& request = _queue.front();
    QPainter painter(this);
    painter.fillRect(rect(), request.background);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(fontOf(request));
    painter.setPen(request.textColor);
    // Same padding and word wrap as _layout measured with, so the text fits the height chosen.
    painter.drawText(
        QRectF(rect()).adjusted(kHorizontalPadding, kVerticalPadding, -kHorizontalPadding, -kVerticalPadding),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, request.text);
}

void throwUnexpectedErrorSnackBar(QWidget* context) {
    throwSnackBar(context, QStringLiteral("Não foi possível concluir a operação. Tente novamente."),
                  feedback_colors::error);
}

void throwSnackBar(QWidget* context, const QString& text, const QColor& background, const QColor& textColor,
                   std::chrono::milliseconds duration) {
    // A missing view cannot hold a bar, so the text goes to the log.
    if (context == nullptr) {
        logLine(QStringLiteral("Snack bar without a view: %1").arg(text));
        return;
    }
    SnackBarMessenger::of(context)->enqueue(
        SnackBarRequest{.text = text, .background = background, .textColor = textColor, .duration = duration});
}

void throwSnackBar(const QPointer<QWidget>& context, const QString& text, const QColor& background,
                   const QColor& textColor, std::chrono::milliseconds duration) {
    // A widget already destroyed gives null here and is only logged.
    throwSnackBar(context.data(), text, background, textColor, duration);
}

namespace {

// Failures of the layers below the UI, shown as red snack bars on the window of the view that
// asked; the back end's own texts in the theme's medium body text.
class SnackBarErrorPresenter : public ErrorPresenter {
public:
    void presentRequestFailure(QObject* context, const QString& text) override {
        QWidget* view = viewOf(context, text);
        if (view == nullptr)
            return;
        // Request failures use the medium body style, while presentFailure keeps the snack bar's
        // default style.
        SnackBarRequest request{text, feedback_colors::error, palette::white};
        request.textStyle = vantorAura().bodyMedium;
        SnackBarMessenger::of(view)->enqueue(std::move(request));
    }

    void presentFailure(QObject* context, const QString& text) override {
        if (QWidget* view = viewOf(context, text))
            throwSnackBar(view, text, feedback_colors::error);
    }

private:
    static QWidget* viewOf(QObject* context, const QString& text) {
        // A context that is not a widget shows nothing; the text is logged.
        auto* view = qobject_cast<QWidget*>(context);
        if (view == nullptr)
            logLine(QStringLiteral("Snack bar without a view: %1").arg(text));
        return view;
    }
};

void installSnackBarErrorPresenter() {
    // A function-local static, so the presenter lives as long as the program and its address stays
    // valid.
    static SnackBarErrorPresenter presenter;
    ErrorPresenter::install(&presenter);
}

}  // namespace

// Wherever the UI is loaded, its failures show as snack bars.
Q_COREAPP_STARTUP_FUNCTION(installSnackBarErrorPresenter)

std::function<void(const QString& text)> paymentWord(QWidget* window) {
    // The guarded pointer lets the callback outlive the window; once the window is gone the text
    // is dropped.
    return [window = QPointer<QWidget>(window)](const QString& text) {
        if (window)
            throwSnackBar(window, text, feedback_colors::success, palette::white);
    };
}

}  // namespace kestrova
