// The pages of the heroes: the hero choice of a new account and the wardrobe.
#include "app_router.h"
#include "ui/heroes/select_avatar_and_username_screen.h"
#include "ui/heroes/wardrobe_screen.h"

namespace kestrova {

void addHeroPages(PageBuilders& pages) {
    pages.add(SelectAvatarAndUsernameRoute::kName,
              [](const RouteData& data) { return new SelectAvatarAndUsernameScreen(*data.services, *data.router); });
    pages.add(WardrobeRoute::kName,
              [](const RouteData& data) { return new WardrobeScreen(*data.services, *data.router); });
}

}  // namespace kestrova
