#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro6/qcoro/qcorotask.h>

#include <vector>

namespace kestrova {

class ApiClientFactory;
class Avatar;

// The avatar list of the back end. A failure always shows the server's error text in a red snack
// bar on the screen before it arrives as CustomApiError.
class AvatarRepository {
public:
    AvatarRepository(ApiClientFactory& api, QPointer<QWidget> context) : _api(api), _context(std::move(context)) {}

    // In the reply's order.
    QCoro::Task<std::vector<Avatar>> getAvatars();

private:
    ApiClientFactory& _api;
    QPointer<QWidget> _context;
};

}  // namespace kestrova
