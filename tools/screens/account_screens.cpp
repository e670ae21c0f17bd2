#include "catalog.h"

#include "app_router.h"
#include "app_services.h"
#include "core/url_launcher.h"
#include "ui/dialogs/transaction_alert_dialog.h"
#include "ui/sign_in/login_screen.h"
#include "ui/sign_in/recovery_password_screen.h"
#include "ui/sign_in/register_screen.h"
#include "widgets/form/form_field.h"
#include "core/text_editing_controller.h"
#include "widgets/vantor_aura/buttons/squared_icon_button.h"

#include <QWidget>

namespace kestrova::screens {

namespace {

const QSize kWindow(1280, 768);
// Long enough for the background video's first picture.
constexpr int kSettleMs = 900;

// The sign-in page in one of its steps, optionally after a submit with the fields as given.
void renderLogin(Renderer& renderer, const QString& name, LoginStep step,
                 const std::function<void(LoginScreen&)>& fill = {}) {
    auto* screen = new LoginScreen(renderer.services(), renderer.services().router);
    if (step != LoginStep::loginWithEmail)
        screen->changeStep(step);
    screen->finishAnimations();
    if (fill)
        fill(*screen);
    renderer.save(name, screen, kWindow, kSettleMs);
}

}  // namespace

std::vector<Screen> accountScreens() {
    return {
        {QStringLiteral("account/login_sign_in"),
         [](Renderer& r) { renderLogin(r, QStringLiteral("account/login_sign_in"), LoginStep::loginWithEmail); }},
        {QStringLiteral("account/login_sign_in_errors"),
         [](Renderer& r) {
             renderLogin(r, QStringLiteral("account/login_sign_in_errors"), LoginStep::loginWithEmail,
                         [](LoginScreen& screen) {
                             screen.controller(QStringLiteral("email")).setText(QStringLiteral("jogador@"));
                             validateForm(screen.currentForm());
                         });
         }},
        {QStringLiteral("account/login_register"),
         [](Renderer& r) { renderLogin(r, QStringLiteral("account/login_register"), LoginStep::registerWithEmail); }},
        {QStringLiteral("account/login_register_errors"),
         [](Renderer& r) {
             renderLogin(
                 r, QStringLiteral("account/login_register_errors"), LoginStep::registerWithEmail,
                 [](LoginScreen& screen) {
                     screen.controller(QStringLiteral("email")).setText(QStringLiteral("ana@kestrova.gg"));
                     screen.controller(QStringLiteral("emailConfirmation")).setText(QStringLiteral("ana@kestrova.com"));
                     screen.controller(QStringLiteral("firstName")).setText(QStringLiteral("Ana"));
                     screen.controller(QStringLiteral("cpf")).setText(QStringLiteral("123.456.789-01"));
                     screen.controller(QStringLiteral("birthDate")).setText(QStringLiteral("31/02/2000"));
                     screen.controller(QStringLiteral("password")).setText(QStringLiteral("12345"));
                     validateForm(screen.currentForm());
                 });
         }},
        {QStringLiteral("account/login_link_failed"),
         [](Renderer& r) {
             // A browser that refuses the Instagram link.
             url_launcher::setHandler([](const QUrl&) { return false; });
             renderLogin(r, QStringLiteral("account/login_link_failed"), LoginStep::loginWithEmail,
                         [](LoginScreen& screen) {
                             const auto links = screen.rightPanel()->findChildren<VantorAuraSquaredIconButton*>();
                             if (!links.isEmpty())
                                 links.first()->click();
                         });
             url_launcher::setHandler(nullptr);
         }},
        {QStringLiteral("account/login_forgot_password"),
         [](Renderer& r) {
             renderLogin(r, QStringLiteral("account/login_forgot_password"), LoginStep::forgotPassword);
         }},
        {QStringLiteral("account/register_page"),
         [](Renderer& r) {
             r.save(QStringLiteral("account/register_page"), new RegisterScreen(r.services(), r.services().router),
                    kWindow);
         }},
        {QStringLiteral("account/register_page_errors"),
         [](Renderer& r) {
             auto* page = new RegisterScreen(r.services(), r.services().router);
             page->controller(QStringLiteral("email")).setText(QStringLiteral("ana@kestrova"));
             validateForm(page->form());
             r.save(QStringLiteral("account/register_page_errors"), page, kWindow);
         }},
        {QStringLiteral("account/register_confirmation"),
         [](Renderer& r) {
             QWidget window;
             window.setAttribute(Qt::WA_DontShowOnScreen);
             window.resize(kWindow);
             auto* page = new RegisterScreen(r.services(), r.services().router, &window);
             page->resize(kWindow);
             window.show();
             Renderer::settle(100);
             r.save(QStringLiteral("account/register_confirmation"),
                    new TransactionAlertDialog(r.services().router, page, {}), kWindow);
         }},
        {QStringLiteral("account/recovery_page"),
         [](Renderer& r) {
             r.save(QStringLiteral("account/recovery_page"),
                    new RecoveryPasswordScreen(r.services(), r.services().router), kWindow);
         }},
    };
}

}  // namespace kestrova::screens
