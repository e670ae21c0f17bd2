#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro6/qcoro/qcorotask.h>

#include <vector>

namespace kestrova {

class Avatar;

// The avatar list of the back end. A failure always shows the server's error text in a red snack
// bar on the screen before it arrives as CustomApiError.
class AvatarRepository {
public:
    explicit AvatarRepository(QPointer<QWidget> context) : _context(std::move(context)) {}

    // In the reply's order.
    QCoro::Task<std::vector<Avatar>> getAvatars();

private:
    QPointer<QWidget> _context;
};

}  // namespace kestrova
