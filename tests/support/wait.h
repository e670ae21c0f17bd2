#pragma once

#include "core/api/custom_api_error.h"

#include <QEventLoop>
#include <QTimer>

#include <qcoro6/qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace kestrova::testing {

// Runs the event loop until `task` is done and gives its result, rethrowing its failure.
// QCoro's own waitFor hangs on a failing task; use this one.
class WaitTimeout : public std::runtime_error {
public:
    WaitTimeout() : std::runtime_error("task did not finish in time") {}
};

namespace detail {
template <typename T>
QCoro::Task<> finish(QCoro::Task<T> task, std::optional<std::conditional_t<std::is_void_v<T>, bool, T>>* result,
                     std::exception_ptr* error, QEventLoop* loop, bool* done) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            result->emplace(true);
        } else {
            result->emplace(co_await std::move(task));
        }
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
    loop->quit();
}
}  // namespace detail

template <typename T>
T waitFor(QCoro::Task<T>&& task, int timeoutMs = 30000) {
    QEventLoop loop;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    std::exception_ptr error;
    bool done = false;
    detail::finish(std::move(task), &result, &error, &loop, &done);
    if (!done) {
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        timeout.start(timeoutMs);
        loop.exec();
    }
    if (!done)
        throw WaitTimeout();
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

template <typename T>
T waitFor(QCoro::Task<T>& task, int timeoutMs = 30000) {
    return waitFor(std::move(task), timeoutMs);
}

// Runs `task` to its end as waitFor does and gives the CustomApiError it failed with; when it
// ended otherwise (a value, or another failure, which passes on) it says so in the log and throws.
template <typename T>
CustomApiError failureOf(QCoro::Task<T>&& task, int timeoutMs = 30000) {
    try {
        waitFor(std::move(task), timeoutMs);
    } catch (const CustomApiError& error) {
        return error;
    } catch (const std::exception& error) {
        qWarning("failed otherwise: %s", error.what());
        throw;
    }
    qWarning("the call did not fail");
    throw std::runtime_error("the call did not fail");
}

template <typename T>
CustomApiError failureOf(QCoro::Task<T>& task, int timeoutMs = 30000) {
    return failureOf(std::move(task), timeoutMs);
}

}  // namespace kestrova::testing
