#include "ui/help/faq_state.h"

#include "repo/api_client_factory.h"

#include <QPointer>

namespace kestrova {

FaqState::FaqState(ApiClientFactory& api, QObject* parent)
    : QObject(parent), _repository(api, QPointer<QObject>(parent != nullptr ? parent : this)) {}

QCoro::Task<> FaqState::load() {
    const std::function<void()> notify = [this] { Q_EMIT questionsChanged(); };
    const bool taken = co_await noticedLoad(_questions.load(_repository.listFaq()), notify);
    if (!taken)
        co_return;
    logFailure(QStringLiteral("faq"), _questions);
    // The rows are built before the first question is chosen, so that it fades in as the page opens.
    Q_EMIT questionsChanged();
    if (_questions.state() == Loadable<std::vector<Faq>>::State::value && !_questions.value()->empty())
        setCurrentQuestion(_questions.value()->front());
}

void FaqState::setCurrentQuestion(const Faq& faq) {
    _current = faq;
    Q_EMIT currentChanged();
}

}  // namespace kestrova
