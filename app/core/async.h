#pragma once

#include "core/error_sink.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <type_traits>
#include <utility>

namespace kestrova {

namespace detail {
template <typename T, typename F>
QCoro::Task<> runGuarded(QPointer<QObject> owner, QCoro::Task<T> task, F onResult, QString where) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            if (owner)
                onResult();
        } else {
            T value = co_await std::move(task);
            if (owner)
                onResult(std::move(value));
        }
    } catch (...) {
        reportException(std::current_exception(), where);
    }
}
}  // namespace detail

// Starts `task` without waiting for it. `onResult` runs only while `owner` still exists; a
// failure is reported and never escapes to the event loop.
template <typename T, typename F>
void runDetached(QObject* owner, QCoro::Task<T> task, F onResult, const QString& where = QStringLiteral("task")) {
    detail::runGuarded(QPointer<QObject>(owner), std::move(task), std::move(onResult), where);
}

inline void runDetached(QObject* owner, QCoro::Task<> task, const QString& where = QStringLiteral("task")) {
    detail::runGuarded(QPointer<QObject>(owner), std::move(task), [] {}, where);
}

}  // namespace kestrova
