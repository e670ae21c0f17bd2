#pragma once

#include "core/freed_memory.h"

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <qcoro6/qcoro/qcorofuture.h>
#include <qcoro6/qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace kestrova {

// A reply body at least this large is read on a worker thread: reading it takes the main thread
// long enough to freeze the window.
inline constexpr qsizetype kParseOnWorkerBytes = 256 * 1024;

// Runs `work` on a pooled thread and resumes the caller on its own thread with the result, or with
// the exception `work` threw, as it was thrown. `work` owns what it reads (moved in) and touches no
// QObject of the caller's thread; implicitly shared Qt values are safe to hand over.
template <class F>
QCoro::Task<std::invoke_result_t<F&>> onWorker(F work) {
    using T = std::invoke_result_t<F&>;
    struct Outcome {
        std::optional<T> value;
        std::exception_ptr error;
    };
    // Shared, not copied: the future hands its result out by copy, and a JSON tree copies deeply.
    using Shared = std::shared_ptr<Outcome>;
    struct Job {
        F work;
        QPromise<Shared> promise;
    };
    auto job = std::make_shared<Job>(Job{std::move(work), {}});
    QFuture<Shared> future = job->promise.future();
    job->promise.start();
    QThreadPool::globalInstance()->start([job] {
        auto outcome = std::make_shared<Outcome>();
        try {
            outcome->value.emplace(job->work());
        } catch (...) {
            outcome->error = std::current_exception();
        }
        job->promise.addResult(std::move(outcome));
        job->promise.finish();
    });
    const Shared outcome = co_await future;
    // What the work freed (a parsed document, say) sits in its thread's own heap until handed back.
    releaseFreedMemorySoon();
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    co_return std::move(*outcome->value);
}

}  // namespace kestrova
