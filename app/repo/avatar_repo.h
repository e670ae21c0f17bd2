#pragma once

#include <QObject>
#include <QPointer>

#include <qcoro6/qcoro/qcorotask.h>

#include <vector>

namespace kestrova {

class Avatar;

// The avatar list of the back end. A failure always goes to the error presenter for the screen
// (the server's error text in a red snack bar) before it arrives as CustomApiError.
class AvatarRepository {
public:
    explicit AvatarRepository(QPointer<QObject> context) : _context(std::move(context)) {}

    // In the reply's order.
    QCoro::Task<std::vector<Avatar>> getAvatars();

private:
    QPointer<QObject> _context;
};

}  // namespace kestrova
