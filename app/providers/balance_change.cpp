#include "providers/balance_change.h"

#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "core/log.h"
#include "repo/account_repo.h"
#include "theme/colors.h"
#include "widgets/feedback/snack_bar.h"

namespace kestrova {

QCoro::Task<std::optional<Account>> rereadAccount(AppServices& services, QPointer<QObject> errorContext) {
    const Liveness servicesAlive = services.liveness();
    const std::optional<Account> stored = co_await services.session.getCurrentUser();
    if (!servicesAlive || !stored || !stored->id())
        co_return std::nullopt;
    AccountRepository accounts(services.api, errorContext, true);
    Account fresh = co_await accounts.getAccount(*stored->id());
    // The window may have closed while the account was on its way: its header and session went.
    if (!servicesAlive)
        co_return fresh;
    services.header.setAccount(fresh);
    co_await services.session.setUser(fresh);
    co_return fresh;
}

QCoro::Task<> paidThenTold(QCoro::Task<> payment, AppServices& services, QPointer<QWidget> window, QString success) {
    const Liveness servicesAlive = services.liveness();
    co_await std::move(payment);
    if (window)
        throwSnackBar(window, success, feedback_colors::success, palette::white);
    if (!servicesAlive)
        co_return;
    try {
        co_await rereadAccount(services);
    } catch (const CustomApiError& error) {
        logLine(QStringLiteral("A conta não pôde ser relida: ") + error.message);
    }
}

}  // namespace kestrova
