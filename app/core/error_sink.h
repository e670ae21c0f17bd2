#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace kestrova {

// Failures caught where the event loop enters our code end here: logged, then handed to the
// error reporter once one is installed. Nothing thrown there ever ends the process.
void reportException(std::exception_ptr error, const QString& where);
QString describeException(std::exception_ptr error);

using ErrorReportHandler = std::function<void(const QString& message, const QString& where)>;
void setErrorReportHandler(ErrorReportHandler handler);

// Runs `body`, catching and reporting anything it throws; for slots, timers and callbacks.
template <typename F>
void guarded(const QString& where, F&& body) noexcept {
    try {
        std::forward<F>(body)();
    } catch (...) {
        reportException(std::current_exception(), where);
    }
}

}  // namespace kestrova
