#pragma once

#include <QPointer>
#include <QString>

#include <functional>

#include <qcoro6/qcoro/qcorotask.h>

namespace kestrova {

class UserSession;

// How a view says that a payment went through, in its window: a function rather than a signal, since
// the word is said also when the page that started the payment (and its state) has gone.
using PaymentWord = std::function<void(const QString& text)>;

// A request that moves the player's money, then `word` says `text` and the account is read again so
// that the header shows the balances it left (a failed read is logged: the payment stands). It goes
// on whatever becomes of the page that started it, while `user`'s session lasts. A refused payment
// throws as `payment` does. A payment left without an answer is settled by `wentThrough` (see
// `settledBy`): one that went through is said and read as if answered.
using PaymentCheck = std::function<QCoro::Task<bool>()>;
QCoro::Task<> paidThenReread(QCoro::Task<> payment, QPointer<UserSession> user, PaymentWord word = {},
                             QString text = {}, PaymentCheck wentThrough = {});

}  // namespace kestrova
