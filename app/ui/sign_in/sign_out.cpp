/*
 * Ends the session and reports any exception from logout instead of passing it on. Afterwards,
 * only when both the starting widget and the router still exist, it replaces the whole router
 * stack with the sign-in route.
 */
#include "ui/sign_in/sign_out.h"

#include "app_router.h"
#include "core/error_sink.h"
#include "session/session_manager_service.h"
#include "router/stack_router.h"

#include <QWidget>

#include <exception>
#include <vector>

namespace kestrova {

QCoro::Task<> signOut(SessionManagerService& session, QPointer<QWidget> from, QPointer<StackRouter> router) {
    try {
        co_await session.logout();
    } catch (...) {
        reportException(std::current_exception(), QStringLiteral("sign-out"));
    }
    if (!from || !router)
        co_return;
    std::vector<PageRouteInfo> signIn{LoginRoute()};
    co_await router->replaceAll(std::move(signIn));
}

}  // namespace kestrova
