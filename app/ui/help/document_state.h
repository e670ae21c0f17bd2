#pragma once

#include "core/api/loadable.h"
#include "repo/config_repo.h"

#include <QObject>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <optional>

namespace kestrova {

class ApiClientFactory;

// One legal text of the back end without its page: the Markdown read once. A parent, when it has
// one, is where the HTTP client shows the back end's errors.
class DocumentState : public QObject {
    Q_OBJECT
public:
    using Fetch = QCoro::Task<std::optional<QString>> (ConfigRepository::*)();

    DocumentState(ApiClientFactory& api, Fetch fetch, QObject* parent = nullptr);

    // None for an empty or null body; kept through a failed read.
    const Loadable<std::optional<QString>>& read() const { return _document; }
    // The text to show: empty until one came, or when the back end has none.
    QString document() const;

    // A failure is only logged: the HTTP client has told it.
    QCoro::Task<> load();

Q_SIGNALS:
    // A load began or ended.
    void documentChanged();

private:
    ConfigRepository _repository;
    Fetch _fetch;
    Loadable<std::optional<QString>> _document;
};

}  // namespace kestrova
