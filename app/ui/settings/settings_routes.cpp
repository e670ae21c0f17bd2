// The pages of the settings area.
#include "app_router.h"
#include "ui/settings/settings_screen.h"
#include "ui/settings/update_required_screen.h"

namespace kestrova {

// Registers both settings pages by route name; each builder makes a new screen from the route's
// services, and the settings screen also gets its router.
void addSettingsPages(PageBuilders& pages) {
    pages.add(SettingsRoute::kName,
              [](const RouteData& data) { return new SettingsScreen(*data.services, *data.router); });
    pages.add(UpdateRequiredRoute::kName,
              [](const RouteData& data) { return new UpdateRequiredScreen(*data.services); });
}

}  // namespace kestrova
