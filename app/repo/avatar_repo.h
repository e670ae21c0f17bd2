#pragma once

#include <QObject>
#include <QPointer>

#include <qcoro6/qcoro/qcorotask.h>

#include <vector>

namespace kestrova {

class ApiClientFactory;
class Avatar;

// The avatar list of the back end. A failure always goes to the error presenter for the screen
// (the server's error text in a red snack bar) before it arrives as CustomApiError.
class AvatarRepository {
public:
    AvatarRepository(ApiClientFactory& api, QPointer<QObject> context) : _api(api), _context(std::move(context)) {}

    // In the reply's order.
    QCoro::Task<std::vector<Avatar>> getAvatars();

private:
    ApiClientFactory& _api;
    QPointer<QObject> _context;
};

}  // namespace kestrova
