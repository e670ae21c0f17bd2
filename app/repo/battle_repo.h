#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <vector>

namespace kestrova {

class ApiClientFactory;
class Battle;
class BattleSummary;

// The battle resource of the back end. A failed request goes to the error presenter for the
// screen (the server's error text in a red snack bar) before it arrives as CustomApiError; a
// reply of the wrong shape arrives as DecodeError.
class BattleRepository {
public:
    BattleRepository(ApiClientFactory& api, QPointer<QObject> context) : _api(api), _context(std::move(context)) {}

    // One finished battle with its "scores". An empty id would ask for the list's address instead
    // of a battle: it is refused (std::invalid_argument) without a request.
    QCoro::Task<Battle> retrieve(QString publicId);
    // The first page of the player's battles, in the back end's order; later pages are not read.
    QCoro::Task<std::vector<Battle>> list();
    QCoro::Task<BattleSummary> getSummary();

private:
    ApiClientFactory& _api;
    QPointer<QObject> _context;
};

}  // namespace kestrova
