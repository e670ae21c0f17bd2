#pragma once

#include "core/api/loadable.h"
#include "core/lifeline.h"

#include <QObject>
#include <QPointer>

#include <qcoro6/qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace kestrova {

// How a request the player started ended: its value, or why there is none.
template <typename T>
struct ActionEnd {
    std::optional<T> value;
    std::optional<Failure> failure;
};

// A request the player started (a purchase, a payment, a claim): at most one at a time, the
// owner's liveness across its await, and an end of one of two kinds, a value or a `Failure`.
// A view binds its button to `runningChanged` (`ScreenAction`); the failure is the view's to tell.
class Action : public QObject {
    Q_OBJECT
public:
    // A child of `owner`, ending with it; `owner` is what must still stand after the await.
    explicit Action(QObject* owner);
    ~Action() override;

    bool isRunning() const { return _running; }
    Liveness liveness() const { return _life.liveness(); }

    // What a run does after a value: stop running, or stay running until `finish` (a page on its
    // way out keeps its button busy).
    enum class AfterValue { idle, stayRunning };

    // Forgets the request under way: its reply, whenever it comes, is dropped, and a new one may
    // start at once.
    void drop();
    // Running without a request of its own, for work of several steps the view runs itself; and
    // its end, or the end of a run that stayed running.
    void hold();
    void finish();

    // Starts `start()`'s request unless one runs (then nothing is sent) and awaits it. None when
    // nothing was sent, when the owner went meanwhile (nothing of it may be touched) or when
    // `drop` overtook it. A fault of ours (neither a back-end nor a decoding failure) passes on
    // with the action no longer running.
    template <typename F, typename T = typename std::invoke_result_t<F>::value_type,
              typename Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>>
    QCoro::Task<std::optional<ActionEnd<Value>>> run(F start, AfterValue after = AfterValue::idle) {
        return runStep<F, T, Value>(std::move(start), after, false);
    }
    // The next request of a run that stayed running (its second write, say), as `run` does; nothing
    // is sent when the action does not run.
    template <typename F, typename T = typename std::invoke_result_t<F>::value_type,
              typename Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>>
    QCoro::Task<std::optional<ActionEnd<Value>>> next(F start, AfterValue after = AfterValue::idle) {
        return runStep<F, T, Value>(std::move(start), after, true);
    }

Q_SIGNALS:
    void runningChanged(bool running);

private:
    template <typename F, typename T, typename Value>
    QCoro::Task<std::optional<ActionEnd<Value>>> runStep(F start, AfterValue after, bool following);
    void setRunning(bool running);

    Lifeline _life;
    bool _running = false;
    // Moved on by each start and by `drop`; a run whose number is no longer the latest is overtaken.
    std::shared_ptr<std::uint64_t> _generation = std::make_shared<std::uint64_t>(0);
};

// The failure bar the HTTP client shows, for a request made without it so that nothing was said
// while its outcome was unknown; a 401 to a signed-in request is the session's end to tell.
void presentSettledFailure(QObject* context, const Failure& failure);

// A request that changes what the player owns (a purchase, an order, a withdrawal), whose answer may
// never come. When it went out and no answer came, `reread()` reads what it may have changed and
// says what the back end did: for a request of no value, true when it went through; else the value
// it gave (its order, say), none when it did not go through. Gone through, it ends as if answered;
// not gone through, it fails as it did, a failure now known; a re-read that fails too leaves the
// outcome unknown (`CustomApiError::unanswered`). Any other failure passes on untouched. With
// `tellOn`, a request made without the client's bar gets it once its failure is known.
template <typename T, typename Reread>
QCoro::Task<T> settledBy(QCoro::Task<T> call, Reread reread, QPointer<QObject> tellOn = nullptr) {
    std::optional<CustomApiError> unanswered;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(call);
            co_return;
        } else {
            co_return co_await std::move(call);
        }
    } catch (const CustomApiError& error) {
        if (!error.unanswered) {
            presentSettledFailure(tellOn, Failure::of(error));
            throw;
        }
        unanswered = error;
    }
    logLine(QStringLiteral("No answer (") + unanswered->message + QStringLiteral("); reading what the back end did"));
    try {
        auto reading = reread();
        auto did = co_await std::move(reading);
        if (did) {
            logLine(QStringLiteral("It went through"));
            if constexpr (std::is_void_v<T>)
                co_return;
            else
                co_return std::move(*did);
        }
        logLine(QStringLiteral("It did not go through"));
        unanswered->unanswered = false;
    } catch (const CustomApiError& error) {
        logLine(QStringLiteral("What it did could not be read: ") + error.message);
    } catch (const DecodeError& error) {
        logLine(QStringLiteral("What it did could not be read: ") + QString::fromUtf8(error.what()));
    }
    presentSettledFailure(tellOn, Failure::of(*unanswered));
    throw *unanswered;
}

template <typename F, typename T, typename Value>
QCoro::Task<std::optional<ActionEnd<Value>>> Action::runStep(F start, AfterValue after, bool following) {
    if (_running != following)
        co_return std::nullopt;
    const Liveness alive = liveness();
    const std::shared_ptr<std::uint64_t> generation = _generation;
    const std::uint64_t mine = ++*generation;
    setRunning(true);
    ActionEnd<Value> end;
    std::exception_ptr fault;
    try {
        QCoro::Task<T> call = start();
        if constexpr (std::is_void_v<T>) {
            co_await std::move(call);
            end.value.emplace();
        } else {
            end.value.emplace(co_await std::move(call));
        }
    } catch (const CustomApiError& error) {
        end.failure = Failure::of(error);
    } catch (const DecodeError& error) {
        // The player is told in general words; the log keeps what could not be read.
        logLine(QStringLiteral("Unreadable reply: ") + QString::fromUtf8(error.what()));
        end.failure = Failure::of(error);
    } catch (...) {
        fault = std::current_exception();
    }
    if (!alive || *generation != mine) {
        if (fault)
            std::rethrow_exception(fault);
        co_return std::nullopt;
    }
    if (fault || !end.value || after == AfterValue::idle)
        setRunning(false);
    if (fault)
        std::rethrow_exception(fault);
    co_return end;
}

}  // namespace kestrova
