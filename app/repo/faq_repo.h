#pragma once

#include <QObject>
#include <QPointer>

#include <qcoro6/qcoro/qcorotask.h>

#include <vector>

namespace kestrova {

class ApiClientFactory;
class Faq;

// The help page's questions. A failure is shown for the screen (the server's error text in a red
// snack bar) before it arrives as CustomApiError.
class FaqRepository {
public:
    FaqRepository(ApiClientFactory& api, QPointer<QObject> context) : _api(api), _context(std::move(context)) {}

    // In the reply's order; DecodeError for a reply that is not a list of questions.
    QCoro::Task<std::vector<Faq>> listFaq();

private:
    ApiClientFactory& _api;
    QPointer<QObject> _context;
};

}  // namespace kestrova
