/*
 * Runs a money-moving request to its end, then shows the success text in the window if the window
 * still exists and rereads the signed-in account. A payment that throws ends the task at once,
 * with no snack bar and no reread.
 */
#include "providers/balance_change.h"

#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "core/log.h"
#include "session/session_manager_service.h"
#include "session/user_session.h"
#include "theme/colors.h"
#include "widgets/feedback/snack_bar.h"

namespace kestrova {

QCoro::Task<> paidThenTold(QCoro::Task<> payment, SessionManagerService& session, QPointer<QWidget> window,
                           QString success) {
    // Taken before the first suspension, because after it the plain reference alone cannot tell
    // whether the service is still alive.
    const QPointer<SessionManagerService> sessionAlive(&session);
    co_await std::move(payment);
    if (window)
        throwSnackBar(window, success, feedback_colors::success, palette::white);
    if (!sessionAlive)
        co_return;
    UserSession* user = session.user();
    if (user == nullptr)
        co_return;
    // Only CustomApiError is caught here; any other failure of the reread still leaves the task.
    try {
        QCoro::Task<Account> refresh = user->refresh();
        co_await std::move(refresh);
    } catch (const CustomApiError& error) {
        logLine(QStringLiteral("A conta não pôde ser relida: ") + error.message);
    }
}

QCoro::Task<> paidThenTold(QCoro::Task<> payment, AppServices& services, QPointer<QWidget> window, QString success) {
    return paidThenTold(std::move(payment), services.session, std::move(window), std::move(success));
}

}  // namespace kestrova
