// The pages of the sign-in area.
#include "app_router.h"
#include "ui/sign_in/login_screen.h"
#include "ui/sign_in/recovery_password_screen.h"
#include "ui/sign_in/register_screen.h"

namespace kestrova {

// Registers one builder per sign-in route name; each builder makes a new page from the route's
// services and router every time the route is opened.
void addSignInPages(PageBuilders& pages) {
    pages.add(LoginRoute::kName, [](const RouteData& data) { return new LoginScreen(*data.services, *data.router); });
    pages.add(RegisterRoute::kName,
              [](const RouteData& data) { return new RegisterScreen(*data.services, *data.router); });
    pages.add(RecoveryPasswordRoute::kName,
              [](const RouteData& data) { return new RecoveryPasswordScreen(*data.services, *data.router); });
}

}  // namespace kestrova
