// The pages of the dashboard area.
#include "app_router.h"
#include "ui/dashboard/base_app_screen.h"

namespace kestrova {

void addDashboardPages(PageBuilders& pages) {
    pages.add(BaseAppRoute::kName,
              [](const RouteData& data) { return new BaseAppScreen(*data.services, *data.childRouter); });
}

}  // namespace kestrova
