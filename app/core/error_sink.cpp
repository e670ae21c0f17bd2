#include "core/error_sink.h"

#include "core/log.h"

namespace kestrova {

namespace {
ErrorReportHandler& handlerSlot() {
    static ErrorReportHandler handler;
    return handler;
}
}  // namespace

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
    if (auto& handler = handlerSlot()) {
        try {
            handler(message, where);
        } catch (...) {
            logLine(QStringLiteral("Error reporter failed"));
        }
    }
}

void setErrorReportHandler(ErrorReportHandler handler) {
    handlerSlot() = std::move(handler);
}

}  // namespace kestrova
