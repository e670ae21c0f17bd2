#include "catalog.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "theme/colors.h"
#include "ui/profile/account_dialogs.h"
#include "ui/profile/profile_screen.h"
#include "wait.h"
#include "widgets/flag_text.h"
#include "core/text_editing_controller.h"
#include "widgets/form/vantor_aura_text_field.h"

#include <QHBoxLayout>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>

namespace kestrova::screens {

namespace {

enum class ProfileLook { verified, notVerified, declined, empty, newAccount };

// The demo player as the profile reads it: complete, verified or not, or with no personal data.
void profileAccount(Renderer& renderer, ProfileLook look) {
    Json account = renderer.demo().account;
    account["document_number"] = "12345678901";
    account["phone_number"] = "11987654321";
    account["gamer_name"] = "Kestrel#BR1";
    account["discord_username"] = "demo_discord";
    account["is_kyc_approved"] = look == ProfileLook::verified;
    if (look == ProfileLook::empty || look == ProfileLook::newAccount) {
        for (const char* key :
             {"first_name", "last_name", "document_number", "phone_number", "birthdate", "country_code", "gamer_name"})
            account[key] = nullptr;
    }
    // Straight from the hero choice: no name yet.
    if (look == ProfileLook::newAccount)
        account["username"] = nullptr;
    renderer.backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/"), account);
    renderer.backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/kyc_status/"),
                              {{"status", look == ProfileLook::declined ? "DECLINED" : "PENDING"}});
}

void profilePage(Renderer& renderer, const QString& name, ProfileLook look, bool streamerMode,
                 const std::function<void(ProfileScreen&)>& then = {}) {
    profileAccount(renderer, look);
    GlobalSettings& settings = renderer.services().settings;
    settings.isStreamerModeActive = streamerMode;
    renderApp(
        renderer, name, true,
        [then](App& app) {
            kestrova::testing::waitFor(app.services().router.navigate(AppRouter::dashboardPath(ProfileRoute::kName)));
            Renderer::settle(600);
            auto* screen = app.findChild<ProfileScreen*>();
            if (screen != nullptr && then)
                then(*screen);
        },
        900);
    settings.loadSettings();
}

// The right column scrolled to its end: the identity row, the deletion block and "SALVAR".
void profileScrolledDown(ProfileScreen& screen) {
    for (QScrollArea* area : screen.findChildren<QScrollArea*>())
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
}

void profileFormErrors(ProfileScreen& screen) {
    // A birth date that is no date, and the server's word on the phone.
    screen.field(QStringLiteral("birthdate"))->controller()->setText(QStringLiteral("31/02/2000"));
    screen.field(QStringLiteral("first_name"))->controller()->setText(QString());
    runDetached(&screen, screen.submit(), QStringLiteral("picture"));
}

void passwordDialogWithErrors(ProfileScreen& screen) {
    screen.goToChangePassword();
    Renderer::settle(300);
    if (auto* dialog = screen.window()->findChild<NewPasswordDialog*>()) {
        dialog->field(QStringLiteral("new_password"))->controller()->setText(QStringLiteral("nova-senha"));
        dialog->field(QStringLiteral("confirm_password"))->controller()->setText(QStringLiteral("nova-senhA"));
        runDetached(dialog, dialog->submit(), QStringLiteral("picture"));
    }
}

void referralPage(Renderer& renderer) {
    renderApp(
        renderer, QStringLiteral("profile/referral"), true,
        [](App& app) {
            kestrova::testing::waitFor(app.services().router.navigate(AppRouter::dashboardPath(ReferralRoute::kName)));
        },
        900);
}

// The country-code drop-down as the profile fills it, beside its list, each entry's flag drawn by
// the app.
void countryCodes(Renderer& renderer) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("countryCodes"));
    QPalette dark = page->palette();
    dark.setColor(QPalette::Window, palette::background);
    page->setPalette(dark);
    page->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(24, 24, 24, 24);
    auto* box = new FlagComboBox;
    box->setFixedSize(110, 52);
    for (const char* text : {"🇦🇷 +54", "🇧🇷 +55", "🇨🇳 +86"})
        box->addItem(QString::fromUtf8(text));
    box->setCurrentIndex(1);
    row->addWidget(box, 0, Qt::AlignTop);
    auto* list = new QListView;
    list->setModel(box->model());
    list->setItemDelegate(box->itemDelegate());
    list->setFixedSize(160, 120);
    row->addWidget(list, 0, Qt::AlignTop);
    row->addStretch(1);
    renderer.save(QStringLiteral("profile/country_codes"), page, QSize(360, 180));
}

}  // namespace

std::vector<Screen> profileScreens() {
    return {
        {QStringLiteral("profile/verified"),
         [](Renderer& r) {
             profilePage(r, QStringLiteral("profile/verified"), ProfileLook::verified, false, profileScrolledDown);
         }},
        {QStringLiteral("profile/not_verified"),
         [](Renderer& r) { profilePage(r, QStringLiteral("profile/not_verified"), ProfileLook::notVerified, false); }},
        {QStringLiteral("profile/declined"),
         [](Renderer& r) {
             profilePage(r, QStringLiteral("profile/declined"), ProfileLook::declined, false, profileScrolledDown);
         }},
        {QStringLiteral("profile/form_empty"),
         [](Renderer& r) { profilePage(r, QStringLiteral("profile/form_empty"), ProfileLook::empty, false); }},
        // A new account: told to choose a name; its CPF can be typed.
        {QStringLiteral("profile/new_account"),
         [](Renderer& r) { profilePage(r, QStringLiteral("profile/new_account"), ProfileLook::newAccount, false); }},
        {QStringLiteral("profile/form_errors"),
         [](Renderer& r) {
             profilePage(r, QStringLiteral("profile/form_errors"), ProfileLook::notVerified, false, profileFormErrors);
         }},
        {QStringLiteral("profile/streamer_mode"),
         [](Renderer& r) { profilePage(r, QStringLiteral("profile/streamer_mode"), ProfileLook::notVerified, true); }},
        {QStringLiteral("profile/streamer_mode_dialog"),
         [](Renderer& r) {
             profilePage(r, QStringLiteral("profile/streamer_mode_dialog"), ProfileLook::notVerified, true,
                         [](ProfileScreen& screen) { screen.showDialogToTurnOffStreamerMode(); });
         }},
        {QStringLiteral("profile/new_password_dialog"),
         [](Renderer& r) {
             profilePage(r, QStringLiteral("profile/new_password_dialog"), ProfileLook::notVerified, false,
                         passwordDialogWithErrors);
         }},
        {QStringLiteral("profile/delete_account_dialog"),
         [](Renderer& r) {
             profilePage(r, QStringLiteral("profile/delete_account_dialog"), ProfileLook::notVerified, false,
                         [](ProfileScreen& screen) { screen.goToDeleteAccount(); });
         }},
        {QStringLiteral("profile/referral"), [](Renderer& r) { referralPage(r); }},
        {QStringLiteral("profile/social_removing"),
         [](Renderer& r) {
             profilePage(r, QStringLiteral("profile/social_removing"), ProfileLook::verified, false,
                         [](ProfileScreen& screen) {
                             screen.setSocialRemoving(QStringLiteral("discord"), true);
                             profileScrolledDown(screen);
                         });
         }},
        {QStringLiteral("profile/country_codes"), [](Renderer& r) { countryCodes(r); }},
    };
}

}  // namespace kestrova::screens
