#include "shell/session_end.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/feedback/toast.h"

#include <QTimer>

#include <vector>

namespace kestrova {

SessionEnd::SessionEnd(AppServices& services, QWidget* window)
    : QObject(window), _services(services), _window(window) {
    connect(&services.session, &SessionManagerService::sessionEnded, this,
            [this](SessionManagerService::EndCause cause) {
                guarded(QStringLiteral("session end"), [&] { onEnded(cause); });
            });
}

void SessionEnd::onEnded(SessionManagerService::EndCause cause) {
    // The header forgets the account by itself: it follows the session, which has gone.
    // A toast of the ended session (a challenge, say) must not act in the next one.
    if (ToastOverlay* toasts = _window ? ToastOverlay::of(_window->window(), false) : nullptr)
        for (ToastItem* item : toasts->items())
            item->dismiss();
    if (cause != SessionManagerService::EndCause::rejected)
        return;
    // After the trigger's own handling: the route guard, when it was the one refused, has
    // already put the sign-in page in place by then.
    QTimer::singleShot(0, this, [this] { runDetached(this, toSignIn(), QStringLiteral("session end")); });
}

QCoro::Task<> SessionEnd::toSignIn() {
    const QPointer<SessionEnd> alive(this);
    const StackRouter::Entry* top = _services.router.top();
    if (top == nullptr || !(top->def->name == LoginRoute::kName)) {
        std::vector<PageRouteInfo> signIn{LoginRoute()};
        co_await _services.router.replaceAll(std::move(signIn));
        if (!alive)
            co_return;
    }
    if (!_window)
        co_return;
    // What the ended session's pages said of its refused requests is moot: only the reason shows.
    if (SnackBarMessenger* snacks = SnackBarMessenger::of(_window->window(), false))
        snacks->clear();
    throwSnackBar(_window.data(), kRejectedMessage, feedback_colors::warning, feedback_colors::warningText);
}

}  // namespace kestrova
