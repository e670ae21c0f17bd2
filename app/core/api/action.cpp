/*
 * Bumps the generation counter on drop and destruction so a run in flight finds itself overtaken,
 * and emits runningChanged only when the flag really changes.
 */
#include "core/api/action.h"

#include "core/error_presenter.h"

namespace kestrova {

Action::Action(QObject* owner) : QObject(owner), _life(owner != nullptr ? owner : this) {}

Action::~Action() {
    ++*_generation;
}

void Action::drop() {
    ++*_generation;
    setRunning(false);
}

void Action::hold() {
    setRunning(true);
}

void Action::finish() {
    setRunning(false);
}

void Action::setRunning(bool running) {
    if (_running == running)
        return;
    _running = running;
    Q_EMIT runningChanged(running);
}

void presentSettledFailure(QObject* context, const Failure& failure) {
    // Nothing is shown without a context or an error, nor for a 401.
    if (context == nullptr || !failure.error || failure.error->status == 401)
        return;
    presentRequestFailure(context, failure.text);
}

}  // namespace kestrova
