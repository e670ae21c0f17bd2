#include "catalog.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/url_launcher.h"
#include "demo_identity.h"
#include "manual_clock.h"
#include "models/api/account.h"
#include "theme/colors.h"
#include "ui/identity/kyc_verification_dialog.h"
#include "ui/identity/social_links_section.h"
#include "wait.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include <QVBoxLayout>

namespace kestrova::screens {

namespace {

// The verification as the profile opens it; `poll` status replies follow on a stepped clock.
void kycDialog(Renderer& renderer, const QString& name, const QStringList& statuses, int polls,
               const std::function<void()>& prepare = {}) {
    testing::DemoIdentity* identity = testing::DemoIdentity::of(renderer.backend());
    const QStringList before = identity->kycStatuses;
    identity->kycStatuses = statuses;
    if (prepare)
        prepare();
    testing::ManualClock clock;
    renderApp(renderer, name, true, [&](App& app) {
        AppServices& services = app.services();
        runDetached(&app,
                    openKycVerification(services, Account::fromJson(renderer.demo().account),
                                        QStringLiteral("VERIFICAÇÃO DE IDENTIDADE"), kKycInstruction, &clock),
                    [](bool) {});
        Renderer::settle(800);
        for (int i = 0; i < polls; ++i) {
            clock.advance(KycVerificationDialog::kPollInterval);
            Renderer::settle(400);
        }
    });
    identity->kycStatuses = before;
    identity->incompleteProfile = false;
    if (identity->heldStart) {
        // The held reply ends, so that its request finishes before the next picture.
        identity->heldStart->close();
        identity->heldStart.reset();
        Renderer::settle(300);
    }
}

void trustedPage(Renderer& renderer, const QString& name, Json data) {
    testing::DemoIdentity* identity = testing::DemoIdentity::of(renderer.backend());
    const Json before = identity->trustedData;
    identity->trustedData = std::move(data);
    renderApp(renderer, name, true, [](App& app) {
        kestrova::testing::waitFor(app.services().router.navigate(AppRouter::dashboardPath(TrustedUserRoute::kName)));
    });
    identity->trustedData = before;
}

// The three cards on a page of their own; `then` acts on them before the picture.
void socialCards(Renderer& renderer, const QString& name, const std::function<void(SocialLinksSection&)>& then) {
    testing::ManualClock clock;
    Json account = renderer.demo().account;
    account["twitch_username"] = "demo_twitch";
    AppRouter& router = renderer.services().router;
    router.setPageBuilder(ProfileRoute::kName, [&clock, account](const RouteData& data) {
        auto* page = new QWidget;
        // The profile's dark panel behind the cards.
        page->setAutoFillBackground(true);
        QPalette dark = page->palette();
        dark.setColor(QPalette::Window, palette::background);
        page->setPalette(dark);
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(80, 140, 80, 40);
        auto* section = new SocialLinksSection(*data.services, {.clock = &clock});
        section->setAccount(Account::fromJson(account));
        column->addWidget(section);
        column->addStretch();
        return page;
    });
    // The picture's browser takes every address without opening anything.
    url_launcher::setHandler([](const QUrl&) { return true; });
    renderApp(renderer, name, true, [&](App& app) {
        kestrova::testing::waitFor(app.services().router.navigate(AppRouter::dashboardPath(ProfileRoute::kName)));
        Renderer::settle(600);
        if (auto* section = app.findChild<SocialLinksSection*>(); section != nullptr && then)
            then(*section);
    });
    router.setPageBuilder(ProfileRoute::kName, {});
    url_launcher::setHandler({});
}

}  // namespace

std::vector<Screen> identityScreens() {
    return {
        {QStringLiteral("identity/kyc_qr_code"),
         [](Renderer& r) { kycDialog(r, QStringLiteral("identity/kyc_qr_code"), {QStringLiteral("CREATED")}, 0); }},
        {QStringLiteral("identity/kyc_declined"),
         [](Renderer& r) { kycDialog(r, QStringLiteral("identity/kyc_declined"), {QStringLiteral("DECLINED")}, 1); }},
        {QStringLiteral("identity/kyc_expired"),
         [](Renderer& r) { kycDialog(r, QStringLiteral("identity/kyc_expired"), {QStringLiteral("EXPIRED")}, 1); }},
        {QStringLiteral("identity/kyc_other_status"),
         [](Renderer& r) {
             kycDialog(r, QStringLiteral("identity/kyc_other_status"), {QStringLiteral("UNDER_REVIEW")}, 1);
         }},
        {QStringLiteral("identity/kyc_incomplete_profile"),
         [](Renderer& r) {
             kycDialog(r, QStringLiteral("identity/kyc_incomplete_profile"), {}, 0,
                       [&r] { testing::DemoIdentity::of(r.backend())->incompleteProfile = true; });
         }},
        {QStringLiteral("identity/kyc_loading"),
         [](Renderer& r) {
             kycDialog(r, QStringLiteral("identity/kyc_loading"), {}, 0, [&r] {
                 testing::DemoIdentity::of(r.backend())->heldStart = std::make_shared<testing::FakeStream>();
             });
         }},
        {QStringLiteral("identity/trusted_incomplete"),
         [](Renderer& r) {
             trustedPage(r, QStringLiteral("identity/trusted_incomplete"),
                         {{"battle_count", 12},
                          {"kyc_completed", false},
                          {"coin_purchase_value", "35.50"},
                          {"coin_purchase_value_target", "100.00"},
                          {"cashout_count", 1}});
         }},
        {QStringLiteral("identity/trusted_complete"),
         [](Renderer& r) {
             trustedPage(r, QStringLiteral("identity/trusted_complete"),
                         {{"battle_count", 24},
                          {"kyc_completed", true},
                          {"coin_purchase_value", "120.00"},
                          {"coin_purchase_value_target", "100.00"},
                          {"cashout_count", 3}});
         }},
        {QStringLiteral("identity/trusted_pending"),
         [](Renderer& r) {
             trustedPage(r, QStringLiteral("identity/trusted_pending"),
                         {{"battle_count", 24},
                          {"kyc_completed", true},
                          {"coin_purchase_value", "120.00"},
                          {"coin_purchase_value_target", "100.00"},
                          {"cashout_count", 3},
                          {"has_pending_trusted_request", true}});
         }},
        {QStringLiteral("identity/social_cards"),
         [](Renderer& r) { socialCards(r, QStringLiteral("identity/social_cards"), {}); }},
        {QStringLiteral("identity/social_link_waiting"),
         [](Renderer& r) {
             socialCards(r, QStringLiteral("identity/social_link_waiting"),
                         [](SocialLinksSection& section) { section.link(SocialNetwork::discord); });
         }},
        {QStringLiteral("identity/social_remove_confirm"),
         [](Renderer& r) {
             socialCards(r, QStringLiteral("identity/social_remove_confirm"),
                         [](SocialLinksSection& section) { section.askToDisconnect(SocialNetwork::twitch); });
         }},
    };
}

}  // namespace kestrova::screens
