#pragma once

#include "core/api/action.h"
#include "core/lifeline.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <utility>

class QWidget;

namespace kestrova {

class VantorAuraElevatedButton;

// How a back-end action ends on a fault of ours (neither the back end's failure nor an unreadable
// reply).
enum class Faults {
    // Busy flag off, the unexpected-error snack bar, and the fault passes on to whoever started
    // the action (which reports it).
    unexpected,
    // Reported here; the screen gets an end with neither value nor failure and says it its own way.
    screenSays,
};

// An `Action` bound to its view: the buttons it disables with their busy label while it runs, and
// the unexpected-error snack bar for a fault. The action is the view's own, or its state's.
class ScreenAction : public QObject {
    Q_OBJECT
public:
    // A child of `view`, ending with it; snack bars show in its window. Without `action` it runs
    // an action of its own, which ends with `view`.
    explicit ScreenAction(QWidget* view, Action* action = nullptr);
    ~ScreenAction() override;

    Action& action() const { return *_action; }
    // The view's liveness across an await.
    Liveness liveness() const { return _life.liveness(); }
    // Ends it at once (see Lifeline::end).
    void end() { _life.end(); }

    bool isBusy() const { return _action->isRunning(); }
    // On: running without a request (work of several steps); off: the end of it, or of a run
    // that stayed busy after its value.
    void setBusy(bool busy);

    // While busy, `button` reads `busyLabel` and does nothing when pressed; then its own label and
    // action come back.
    void bindButton(VantorAuraElevatedButton* button, const QString& busyLabel);

    // Busy flag off and the unexpected-error snack bar: for a fault the screen meets on its own
    // (after the call, say).
    void showUnexpectedFailure();

    // Runs `start()`'s request through the action, unless one runs. None when nothing was sent or
    // the view has gone meanwhile (nothing of it is touched). A value leaves the flag on: the
    // screen turns it off once done with the value (a page on its way out keeps it). A failure
    // turns it off and comes back to the screen, which tells it; an unreadable reply with
    // `Faults::unexpected` is told here, with the unexpected-error snack bar.
    template <typename F>
    auto run(F start, Faults faults = Faults::unexpected) -> decltype(std::declval<Action&>().run(std::move(start))) {
        return runStep(std::move(start), faults, false);
    }
    // The next request of a run that kept the flag on after its value (`Action::next`).
    template <typename F>
    auto next(F start, Faults faults = Faults::unexpected) -> decltype(std::declval<Action&>().run(std::move(start))) {
        return runStep(std::move(start), faults, true);
    }

Q_SIGNALS:
    void busyChanged(bool busy);

private:
    template <typename F>
    auto runStep(F start, Faults faults, bool following) -> decltype(std::declval<Action&>().run(std::move(start)));
    void reportFault(std::exception_ptr fault);

    QPointer<QWidget> _view;
    Action* _action;
    Lifeline _life;
};

// Ends `action`, left running after its value, once `page` has gone (at once without a page): the
// buttons it holds off stay off while the page leaves.
void finishWhenGone(Action& action, QObject* page);

template <typename F>
auto ScreenAction::runStep(F start, Faults faults, bool following)
    -> decltype(std::declval<Action&>().run(std::move(start))) {
    const Liveness alive = liveness();
    using End = typename decltype(std::declval<Action&>().run(std::move(start)))::value_type;
    End end;
    try {
        auto running = following ? _action->next(std::move(start), Action::AfterValue::stayRunning)
                                 : _action->run(std::move(start), Action::AfterValue::stayRunning);
        end = co_await std::move(running);
    } catch (...) {
        if (!alive)
            throw;
        if (faults == Faults::unexpected) {
            showUnexpectedFailure();
            throw;
        }
        reportFault(std::current_exception());
        end.emplace();
    }
    if (!alive)
        co_return std::nullopt;
    if (end && end->failure && end->failure->kind == Failure::Kind::unreadable && faults == Faults::unexpected)
        showUnexpectedFailure();
    co_return end;
}

}  // namespace kestrova
