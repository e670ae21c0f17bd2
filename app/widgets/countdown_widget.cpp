/*
 * Counts seconds down and rebuilds a child view from the builder at each count. startTimer shows
 * the starting count and starts a one-second periodic timer. Each tick lowers the count and
 * rebuilds, and the tick that finds the count already at 0 cancels the timer and calls onFinished.
 */
#include "widgets/countdown_widget.h"

#include "core/error_sink.h"

namespace kestrova {

CountdownWidget::CountdownWidget(Params params, QWidget* parent) : QWidget(parent), _params(std::move(params)) {
    if (_params.clock == nullptr)
        _params.clock = &Clock::system();
    startTimer();
}

CountdownWidget::~CountdownWidget() = default;

void CountdownWidget::startTimer() {
    _remaining = _params.seconds;
    rebuild();
    _timer = _params.clock->periodic(std::chrono::seconds(1), [this] { tick(); });
}

bool CountdownWidget::isTicking() const {
    return _timer && _timer->isActive();
}

void CountdownWidget::tick() {
    if (_remaining > 0) {
        --_remaining;
        rebuild();
        return;
    }
    // Reaching here means 0 has been shown for a full second.
    _timer->cancel();
    if (_params.onFinished) {
        // The callback may dispose of this view.
        const std::function<void()> onFinished = _params.onFinished;
        onFinished();
    }
}

void CountdownWidget::rebuild() {
    // If the builder throws, _built is left unchanged, so the previous view stays shown.
    guarded(QStringLiteral("countdown"), [this] {
        QWidget* next = _params.builder ? _params.builder(_remaining) : nullptr;
        // The old view is deleted only when the builder returned a different one; the QPointer
        // clears itself if the view is deleted elsewhere.
        if (_built && _built != next)
            delete _built;
        _built = next;
        if (next == nullptr)
            return;
        // The widget takes the view as its child and fills its whole area with it; resizeEvent
        // keeps it filling that area.
        next->setParent(this);
        next->setGeometry(rect());
        next->show();
        updateGeometry();
    });
}

QSize CountdownWidget::sizeHint() const {
    return _built ? _built->sizeHint() : QSize(0, 0);
}

void CountdownWidget::resizeEvent(QResizeEvent*) {
    if (_built)
        _built->setGeometry(rect());
}

}  // namespace kestrova
