// The pages of the profile area: the account page and the referral page.
#include "app_router.h"
#include "ui/profile/profile_screen.h"
#include "ui/profile/profile_seams.h"
#include "ui/profile/referral_screen.h"

#include <QUrlQuery>

namespace kestrova {

ProfileSeams appProfileSeams(AppServices&) {
    // The identity-verification dialog and the social links are not in the app yet.
    return ProfileSeams{};
}

void addProfilePages(PageBuilders& pages) {
    pages.add(ProfileRoute::kName, [](const RouteData& data) {
        ProfileScreen::Options options;
        options.redirectToSteam = data.route.query.hasQueryItem(QStringLiteral("redirectTo"));
        return new ProfileScreen(*data.services, *data.router, appProfileSeams(*data.services), options);
    });
    pages.add(ReferralRoute::kName,
              [](const RouteData& data) { return new ReferralScreen(*data.services, *data.router); });
}

}  // namespace kestrova
