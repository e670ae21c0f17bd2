/*
 * Awaits the payment, through settledBy when a check is given, so a payment left without an answer
 * can still count as through. It then says the text and refreshes the account. A thrown payment
 * ends it before either step.
 */
#include "ui/payment.h"

#include "core/api/action.h"
#include "core/api/loadable.h"
#include "session/user_session.h"

#include <optional>
#include <utility>

namespace kestrova {

QCoro::Task<> paidThenReread(QCoro::Task<> payment, QPointer<UserSession> user, PaymentWord word, QString text,
                             PaymentCheck wentThrough) {
    if (wentThrough)
        co_await settledBy(std::move(payment), std::move(wentThrough));
    else
        co_await std::move(payment);
    if (word)
        word(text);
    // The QPointer is null once the session has gone; the word has already been said by then.
    if (!user)
        co_return;
    QCoro::Task<std::optional<Account>> rereading =
        valueOrNone(user->refresh(), QStringLiteral("A conta não pôde ser relida"));
    co_await std::move(rereading);
}

}  // namespace kestrova
