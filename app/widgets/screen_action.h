#pragma once

#include "core/api/api_outcome.h"
#include "core/lifeline.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

class QWidget;

namespace kestrova {

class VantorAuraElevatedButton;

// How a back-end action ends on a failure that is not a refusal.
enum class Faults {
    // Busy flag off, the unexpected-error snack bar, and the failure passes on to whoever started
    // the action (which reports it).
    unexpected,
    // Reported here; the screen gets an outcome with neither value nor refusal and says it its own way.
    screenSays,
};

// A screen's back-end actions: one busy flag for all of them, the screen's liveness across
// awaits, and one ending for each kind of failure. A refusal (CustomApiError, which the HTTP client
// has already shown) comes back to the screen; any other failure ends as `Faults` says.
class ScreenAction : public QObject {
    Q_OBJECT
public:
    // A child of `view`, ending with it; snack bars show in its window.
    explicit ScreenAction(QWidget* view);
    ~ScreenAction() override;

    // The view's liveness across an await.
    Liveness liveness() const { return _life.liveness(); }
    // Ends it at once (see Lifeline::end).
    void end() { _life.end(); }

    bool isBusy() const { return _busy; }
    void setBusy(bool busy);

    // While busy, `button` reads `busyLabel` and does nothing when pressed; then its own label and
    // action come back.
    void bindButton(VantorAuraElevatedButton* button, const QString& busyLabel);

    // Busy flag off and the unexpected-error snack bar: for a fault the screen meets on its own
    // (after the call, say).
    void showUnexpectedFailure();

    // Awaits `call` with the busy flag on. None when the view has gone meanwhile (nothing of it is
    // touched). A value leaves the flag on: the screen turns it off once done with the value (a
    // page on its way out keeps it). A refusal turns it off.
    template <typename T, typename Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>>
    QCoro::Task<std::optional<ApiOutcome<Value>>> run(QCoro::Task<T> call, Faults faults = Faults::unexpected);

Q_SIGNALS:
    void busyChanged(bool busy);

private:
    void reportFault(std::exception_ptr fault);

    QPointer<QWidget> _view;
    Lifeline _life;
    bool _busy = false;
};

template <typename T, typename Value>
QCoro::Task<std::optional<ApiOutcome<Value>>> ScreenAction::run(QCoro::Task<T> call, Faults faults) {
    const Liveness alive = liveness();
    setBusy(true);
    const std::function<void()> onFault = [this, alive, faults] {
        if (alive && faults == Faults::unexpected)
            showUnexpectedFailure();
    };
    ApiOutcome<Value> outcome;
    try {
        outcome = co_await outcomeOf(std::move(call), onFault);
    } catch (...) {
        if (faults == Faults::unexpected || !alive)
            throw;
        reportFault(std::current_exception());
    }
    if (!alive)
        co_return std::nullopt;
    if (!outcome.value)
        setBusy(false);
    co_return outcome;
}

}  // namespace kestrova
