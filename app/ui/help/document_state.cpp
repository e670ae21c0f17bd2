#include "ui/help/document_state.h"

#include "app_services.h"

#include <QPointer>

namespace kestrova {

DocumentState::DocumentState(AppServices& services, Fetch fetch, QObject* parent)
    : QObject(parent), _repository(services.api, QPointer<QObject>(parent != nullptr ? parent : this)), _fetch(fetch) {}

QString DocumentState::document() const {
    return _document.value() ? _document.value()->value_or(QString()) : QString();
}

QCoro::Task<> DocumentState::load() {
    QCoro::Task<bool> pending = _document.load((_repository.*_fetch)());
    Q_EMIT documentChanged();
    bool taken = false;
    try {
        taken = co_await std::move(pending);
    } catch (...) {
        // A fault of ours, reported by whoever ran the load; the page stops waiting all the same.
        Q_EMIT documentChanged();
        throw;
    }
    if (!taken)
        co_return;
    logFailure(QStringLiteral("document"), _document);
    Q_EMIT documentChanged();
}

}  // namespace kestrova
