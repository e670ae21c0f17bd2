/*
 * Logs each reported failure and forwards its text to one process-wide handler. A failure reported
 * from a thread other than the application's is queued to the application's thread. A handler that
 * throws is only logged.
 */
#include "core/error_sink.h"

#include "core/log.h"

#include <QCoreApplication>
#include <QThread>

namespace kestrova {

namespace {
// Function-local static: empty until setErrorReportHandler runs, and reportOnMainThread skips an
// empty handler.
ErrorReportHandler& handlerSlot() {
    static ErrorReportHandler handler;
    return handler;
}

void reportOnMainThread(const QString& message, const QString& where) {
    if (auto& handler = handlerSlot()) {
        try {
            handler(message, where);
        } catch (...) {
            logLine(QStringLiteral("Error reporter failed"));
        }
    }
}

}  // namespace

// Rethrows to read what(); anything not derived from std::exception gives "unknown error".
QString describeException(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void reportException(std::exception_ptr error, const QString& where) {
    const QString message = describeException(error);
    logLine(QStringLiteral("Unhandled error in %1: %2").arg(where, message));
    QCoreApplication* application = QCoreApplication::instance();
    // The queued lambda captures copies of the texts, since the caller's strings may be gone when
    // it runs.
    if (application != nullptr && QThread::currentThread() != application->thread()) {
        // The reporter lives on the main thread: the game-state server's thread hands it over.
        QMetaObject::invokeMethod(
            application, [message, where] { reportOnMainThread(message, where); }, Qt::QueuedConnection);
        return;
    }
    reportOnMainThread(message, where);
}

void setErrorReportHandler(ErrorReportHandler handler) {
    handlerSlot() = std::move(handler);
}

}  // namespace kestrova
