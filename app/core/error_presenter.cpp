#include "core/error_presenter.h"

#include "core/log.h"

#include <QObject>

namespace kestrova {

namespace {

ErrorPresenter*& presenterSlot() {
    static ErrorPresenter* presenter = nullptr;
    return presenter;
}

// The presenter when there is one and a view to show the failure on; else the failure is logged.
ErrorPresenter* presenterFor(QObject* context, const QString& text) {
    ErrorPresenter* presenter = presenterSlot();
    if (context == nullptr || presenter == nullptr) {
        logLine(QStringLiteral("Snack bar without a view: %1").arg(text));
        return nullptr;
    }
    return presenter;
}

}  // namespace

ErrorPresenter* ErrorPresenter::installed() {
    return presenterSlot();
}

void ErrorPresenter::install(ErrorPresenter* presenter) {
    presenterSlot() = presenter;
}

void presentRequestFailure(QObject* context, const QString& text) {
    if (ErrorPresenter* presenter = presenterFor(context, text))
        presenter->presentRequestFailure(context, text);
}

void presentFailure(QObject* context, const QString& text) {
    if (ErrorPresenter* presenter = presenterFor(context, text))
        presenter->presentFailure(context, text);
}

}  // namespace kestrova
