// The pages of the identity area: the trusted-user programme.
#include "app_router.h"
#include "ui/identity/trusted_user_screen.h"

namespace kestrova {

void addIdentityPages(PageBuilders& pages) {
    pages.add(TrustedUserRoute::kName,
              [](const RouteData& data) { return new TrustedUserScreen(*data.services, *data.router); });
}

}  // namespace kestrova
