#pragma once

#include "core/api/loadable.h"
#include "models/api/faq.h"
#include "repo/faq_repo.h"

#include <QObject>

#include <qcoro6/qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace kestrova {

class ApiClientFactory;

// The FAQ without its widgets: the back end's questions and the one whose answer shows. A parent,
// when it has one, is where the HTTP client shows the back end's errors.
class FaqState : public QObject {
    Q_OBJECT
public:
    explicit FaqState(ApiClientFactory& api, QObject* parent = nullptr);

    // The last list read, kept through a reload and a failed one.
    const Loadable<std::vector<Faq>>& questions() const { return _questions; }
    const std::optional<Faq>& currentQuestion() const { return _current; }

    // Reads the questions; a list that came opens on its first question. A failure is only
    // logged: the HTTP client has told it.
    QCoro::Task<> load();
    void setCurrentQuestion(const Faq& faq);

Q_SIGNALS:
    // A load began or ended.
    void questionsChanged();
    void currentChanged();

private:
    FaqRepository _repository;
    Loadable<std::vector<Faq>> _questions;
    std::optional<Faq> _current;
};

}  // namespace kestrova
