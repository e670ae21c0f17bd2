#pragma once

#include <QObject>
#include <QPointer>

#include <qcoro6/qcoro/qcorotask.h>

#include <vector>

namespace kestrova {

class ApiClientFactory;
class Faq;

// The questions and answers about leagues. A failed request is shown on the screen that built it
// (a red snack bar) and arrives as CustomApiError.
class LeagueFaqRepository {
public:
    LeagueFaqRepository(ApiClientFactory& api, QPointer<QObject> context);

    // In the back end's order.
    QCoro::Task<std::vector<Faq>> listFaq();

private:
    ApiClientFactory& _api;
    QPointer<QObject> _context;
};

}  // namespace kestrova
