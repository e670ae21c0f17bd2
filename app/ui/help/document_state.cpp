/*
 * Reads one legal text through whichever ConfigRepository member it was given, keeps it in a
 * Loadable, and signals documentChanged as the read begins and ends.
 */
#include "ui/help/document_state.h"

#include "repo/api_client_factory.h"

#include <QPointer>

namespace kestrova {

DocumentState::DocumentState(ApiClientFactory& api, Fetch fetch, QObject* parent)
    : QObject(parent), _repository(api, QPointer<QObject>(parent != nullptr ? parent : this)), _fetch(fetch) {}

QString DocumentState::document() const {
    return _document.value() ? _document.value()->value_or(QString()) : QString();
}

QCoro::Task<> DocumentState::load() {
    const std::function<void()> notify = [this] { Q_EMIT documentChanged(); };
    const bool taken = co_await noticedLoad(_document.load((_repository.*_fetch)()), notify);
    if (!taken)
        co_return;
    logFailure(QStringLiteral("document"), _document);
    Q_EMIT documentChanged();
}

}  // namespace kestrova
