#pragma once

#include "core/api/custom_api_error.h"
#include "core/decode_error.h"
#include "core/log.h"

#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace kestrova {

// Why a call to the back end gave no value, in the three ways a page tells the player.
struct Failure {
    enum class Kind {
        requestFailed,  // no answer, or the server failed (time-out, 5xx): try again later
        refused,        // the back end said no (4xx): its own word is `text`
        unreadable,     // an answer that is not what was asked for
    };

    Kind kind = Kind::requestFailed;
    // What the player reads: the back end's detail when it gave one, else the error's own text.
    QString text;
    // The back end's error as the HTTP client made it; none for an unreadable reply.
    std::optional<CustomApiError> error;

    // The failure that `fault` carries when it is a back-end or decoding failure; none for any
    // other exception, which is a fault of ours and passes on.
    static std::optional<Failure> of(const std::exception_ptr& fault);
    static Failure of(const CustomApiError& error);
    static Failure of(const DecodeError& error);
};

// One value a page reads from the back end, and where its reading stands. A new load overtakes
// the one under way: the older reply, whenever it comes, is dropped. The last value stays while
// the value is read again and after a failed read, so a page keeps showing what it had.
template <typename T>
class Loadable {
public:
    enum class State { idle, loading, value, refused, failed };

    Loadable() = default;
    Loadable(const Loadable&) = delete;
    Loadable& operator=(const Loadable&) = delete;
    // A load awaiting its reply when the value goes gives up quietly.
    ~Loadable() { ++*_generation; }

    State state() const { return _state; }
    bool isLoading() const { return _state == State::loading; }
    bool hasValue() const { return _value.has_value(); }
    const std::optional<T>& value() const { return _value; }
    // The failure of the last load; none once a load gave a value.
    const std::optional<Failure>& failure() const { return _failure; }

    // Awaits `call` as the newest load. True when its reply was taken: a value (state `value`)
    // or a refusal or failure (state `refused` or `failed`, `failure()` says which). False when a
    // later load, `set` or `reset` overtook it or the value went meanwhile: then nothing of `this`
    // may be touched by the caller if the value's owner may have gone. Any other exception
    // passes on with the state `failed`.
    QCoro::Task<bool> load(QCoro::Task<T> call) {
        const std::shared_ptr<std::uint64_t> generation = _generation;
        const std::uint64_t mine = ++*generation;
        _state = State::loading;
        std::optional<T> value;
        std::optional<Failure> failure;
        std::exception_ptr fault;
        try {
            value.emplace(co_await std::move(call));
        } catch (const CustomApiError& error) {
            failure = Failure::of(error);
        } catch (const DecodeError& error) {
            // The player is told in general words; the log keeps what could not be read.
            logLine(QStringLiteral("Unreadable reply: ") + QString::fromUtf8(error.what()));
            failure = Failure::of(error);
        } catch (...) {
            fault = std::current_exception();
        }
        if (*generation != mine)
            co_return false;
        if (fault) {
            _state = State::failed;
            _failure.reset();
            std::rethrow_exception(fault);
        }
        if (value) {
            _value = std::move(value);
            _failure.reset();
            _state = State::value;
        } else {
            _state = failure->kind == Failure::Kind::refused ? State::refused : State::failed;
            _failure = std::move(failure);
        }
        co_return true;
    }

    // A value known without a load (an action's reply); overtakes a load under way.
    void set(T value) {
        ++*_generation;
        _value = std::move(value);
        _failure.reset();
        _state = State::value;
    }
    // Back to nothing read; overtakes a load under way.
    void reset() {
        ++*_generation;
        _value.reset();
        _failure.reset();
        _state = State::idle;
    }

private:
    // Shared with the loads under way, which compare it after their await: a later load, a set,
    // a reset or the value's end moves it on.
    std::shared_ptr<std::uint64_t> _generation = std::make_shared<std::uint64_t>(0);
    State _state = State::idle;
    std::optional<T> _value;
    std::optional<Failure> _failure;
};

// Logs why `read`'s last load failed, after `what`; nothing when it did not.
template <typename T>
void logFailure(const QString& what, const Loadable<T>& read) {
    if (read.failure())
        logLine(what + QStringLiteral(": ") + read.failure()->text);
}

// Awaits `call`, one of several reads under way together: a failure is kept in `first` (unless an
// earlier read's is there) instead of passing on, so that every read ends before the first failure
// is thrown.
template <typename T>
QCoro::Task<std::optional<T>> settled(QCoro::Task<T> call, std::exception_ptr& first) {
    std::optional<T> value;
    try {
        value.emplace(co_await std::move(call));
    } catch (...) {
        if (!first)
            first = std::current_exception();
    }
    co_return value;
}

// Awaits `load`, whose start and end a page shows: `notify` runs once it has started and again
// when it throws (a fault of ours, which passes on), so that the page does not wait for good; any
// other end is the caller's to tell. False when a later load overtook it.
inline QCoro::Task<bool> noticedLoad(QCoro::Task<bool> load, std::function<void()> notify) {
    notify();
    try {
        co_return co_await std::move(load);
    } catch (...) {
        notify();
        throw;
    }
}

// Awaits `call` for a value a page can do without: a back-end or decoding failure gives none and
// is only logged, after `what`. Any other exception passes on.
template <typename T>
QCoro::Task<std::optional<T>> valueOrNone(QCoro::Task<T> call, QString what) {
    try {
        co_return co_await std::move(call);
    } catch (const CustomApiError& error) {
        logLine(what + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    } catch (const DecodeError& error) {
        logLine(what + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

}  // namespace kestrova
