#include "providers/balance_change.h"

#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "core/log.h"
#include "theme/colors.h"
#include "widgets/feedback/snack_bar.h"

namespace kestrova {

QCoro::Task<> paidThenTold(QCoro::Task<> payment, AppServices& services, QPointer<QWidget> window, QString success) {
    const Liveness servicesAlive = services.liveness();
    co_await std::move(payment);
    if (window)
        throwSnackBar(window, success, feedback_colors::success, palette::white);
    if (!servicesAlive)
        co_return;
    UserSession* user = services.user();
    if (user == nullptr)
        co_return;
    try {
        co_await user->refresh();
    } catch (const CustomApiError& error) {
        logLine(QStringLiteral("A conta não pôde ser relida: ") + error.message);
    }
}

}  // namespace kestrova
