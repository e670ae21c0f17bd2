// The pages of the profile area: the account page and the referral page.
#include "app_router.h"
#include "core/async.h"
#include "ui/identity/kyc_verification_dialog.h"
#include "ui/identity/social_links_section.h"
#include "ui/profile/profile_screen.h"
#include "ui/profile/profile_seams.h"
#include "ui/profile/referral_screen.h"

#include <QPointer>
#include <QUrlQuery>

namespace kestrova {

namespace {

// A task that has already finished. The social seams return it once they have handed the request
// to the section, so the caller's runDetached gets a task that ends at once.
QCoro::Task<> started() {
    co_return;
}

// Maps the names the tiles use to the enum. Any other text, including a different case such as
// "Discord", gives nullopt, and the seams then do nothing.
std::optional<SocialNetwork> networkNamed(const QString& name) {
    if (name == QLatin1String("discord"))
        return SocialNetwork::discord;
    if (name == QLatin1String("twitch"))
        return SocialNetwork::twitch;
    if (name == QLatin1String("x"))
        return SocialNetwork::x;
    return std::nullopt;
}

QString networkName(SocialNetwork network) {
    switch (network) {
        case SocialNetwork::discord:
            return QStringLiteral("discord");
        case SocialNetwork::twitch:
            return QStringLiteral("twitch");
        case SocialNetwork::x:
            return QStringLiteral("x");
    }
    // Reached only if network holds a value none of the cases name; it then gives an empty name.
    return {};
}

// The social links run in the identity area's section, kept hidden on the page: the profile shows
// its own tiles, the section its flows and their dialogs, and the page reloads the account after.
SocialLinksSection* socialFlows(AppServices& services, QWidget* page) {
    // One section per page, found again by its object name. Repeated presses reuse the same flows
    // and the same disconnectingChanged connection rather than stacking new ones.
    if (auto* section = page->findChild<SocialLinksSection*>(QStringLiteral("socialFlows"), Qt::FindDirectChildrenOnly))
        return section;
    // The QPointer turns null if the page is deleted before a callback runs. The qobject_cast also
    // skips pages that are not a ProfileScreen.
    QPointer<QWidget> owner(page);
    SocialLinksSection::Params params;
    params.refreshAccount = [owner] {
        if (auto* profile = qobject_cast<ProfileScreen*>(owner.data()))
            runDetached(profile, profile->fetchAccount(), QStringLiteral("profile account"));
    };
    auto* section = new SocialLinksSection(services, params, page);
    section->setObjectName(QStringLiteral("socialFlows"));
    section->hide();
    // The page's own tiles show the removal's spinner.
    QObject::connect(section, &SocialLinksSection::disconnectingChanged, page, [owner, section](SocialNetwork network) {
        if (auto* profile = qobject_cast<ProfileScreen*>(owner.data()))
            profile->setSocialRemoving(networkName(network), section->isDisconnecting(network));
    });
    return section;
}

}  // namespace

ProfileSeams appProfileSeams(AppServices& services) {
    ProfileSeams seams;
    // The lambdas capture services by reference, so the AppServices must outlive the returned
    // seams. The page argument is not used for verification.
    seams.verifyIdentity = [&services](QWidget*, Account account, QString title, QString text) {
        return openKycVerification(services, std::move(account), std::move(title), std::move(text));
    };
    seams.linkSocial = [&services](QWidget* page, QString network) {
        if (const std::optional<SocialNetwork> which = networkNamed(network))
            socialFlows(services, page)->link(*which);
        return started();
    };
    seams.unlinkSocial = [&services](QWidget* page, QString network) {
        if (const std::optional<SocialNetwork> which = networkNamed(network))
            socialFlows(services, page)->askToDisconnect(*which);
        return started();
    };
    return seams;
}

void addProfilePages(PageBuilders& pages) {
    pages.add(ProfileRoute::kName, [](const RouteData& data) {
        ProfileScreen::Options options;
        // Only the presence of redirectTo counts; its value is never read.
        options.redirectToSteam = data.route.query.hasQueryItem(QStringLiteral("redirectTo"));
        return new ProfileScreen(*data.services, *data.router, appProfileSeams(*data.services), options);
    });
    pages.add(ReferralRoute::kName,
              [](const RouteData& data) { return new ReferralScreen(*data.services, *data.router); });
}

}  // namespace kestrova
