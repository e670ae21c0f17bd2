// The standalone register and password-recovery pages in the running app against the fake back
// end: the confirmation before a registration, checks on leaving a field, and the way back to
// the sign-in page.
#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "backstop.h"
#include "core/app_config.h"
#include "core/services/credential_store.h"
#include "core/services/preferences_store.h"
#include "core/url_launcher.h"
#include "demo_world.h"
#include "fake_backend.h"
#include "test_support.h"
#include "ui/dialogs/transaction_alert_dialog.h"
#include "ui/sign_in/recovery_password_screen.h"
#include "ui/sign_in/register_screen.h"
#include "wait.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/form/app_text_field.h"
#include "widgets/form/checkbox_form_field.h"
#include "core/text_editing_controller.h"
#include "widgets/standard_icon_button.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "world_test.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace kestrova;
using namespace kestrova::testing;

namespace {
const QString kAccounts = QStringLiteral("/api/v1/accounts/");
const QString kReset = QStringLiteral("/api/v1/accounts/reset_password/");
}  // namespace

// Each test starts signed out, because init calls start rather than startSignedIn, so the app
// first shows LoginRoute and open then replaces that stack with the page under test.
class RegisterPagesTest : public WorldTest {
    Q_OBJECT
private:

    // The app on the sign-in page, then on `route`.
    template <typename Page>
    Page* open(const PageRouteInfo& route) {
        // QVERIFY and QTRY_* return from the function they sit in, so each check runs in its own
        // void lambda; a failed check is recorded and leaves only the lambda, and open still
        // returns whatever page it found.
        App* app = _world.showApp();
        _world.window()->activateWindow();
        // The window is made active first, since later tests move focus between fields and rely on
        // the focus-out that only an active window delivers.
        [this] { QVERIFY(QTest::qWaitForWindowActive(_world.window(), kBackstopMs)); }();
        // The router must settle on the sign-in page before replaceAll, so that the stack ends
        // with the requested route alone; the dialog tests rely on a stack of one.
        [this] { QTRY_COMPARE(_world.router().describeStack(), QStringLiteral("LoginRoute")); }();
        testing::waitFor(_world.router().replaceAll({route}));
        Page* page = nullptr;
        // The page is built after the route change completes, so findChild is polled until it
        // returns non-null.
        [&] { QTRY_VERIFY((page = app->findChild<Page*>()) != nullptr); }();
        return page;
    }

    // Returns null when no dialog is open, which is how the tests see it appear and go away.
    TransactionAlertDialog* dialog() const { return _world.app()->findChild<TransactionAlertDialog*>(); }

    // The email and its confirmation differ only in case, and registrationAsksBeforeSending
    // expects the lower-case address in the body, so the form must take them as a match; the CPF
    // and the date are typed formatted, "987.654.321-00" and "01/12/1999", and are checked in the
    // body as "98765432100" and "1999-12-01", the date read day first.
    void fill(RegisterScreen* page) {
        page->controller(QStringLiteral("email")).setText(QStringLiteral("Bia@Kestrova.gg"));
        page->controller(QStringLiteral("emailConfirmation")).setText(QStringLiteral("bia@kestrova.gg"));
        page->controller(QStringLiteral("cpf")).setText(QStringLiteral("987.654.321-00"));
        page->controller(QStringLiteral("birthDate")).setText(QStringLiteral("01/12/1999"));
        page->controller(QStringLiteral("password")).setText(QStringLiteral("segredo 1"));
        page->controller(QStringLiteral("passwordConfirmation")).setText(QStringLiteral("segredo 1"));
        // Every checkbox on the form is ticked, which includes the "terms" and "age" boxes that
        // registerFieldsSpeakUpWhenLeft leaves unticked.
        for (auto* box : page->form()->findChildren<CheckboxFormField*>())
            box->setValue(true);
    }

private Q_SLOTS:
    // With no slide time a snack bar's text is in place at once, so snackTexts can be read without
    // waiting for an animation.
    void initTestCase() { SnackBarMessenger::setSlideMs(0); }

    void init() { _world.start(); }

    // The launcher handler is cleared here because the handlers set in the link tests capture
    // locals by reference, and those locals die when the test returns.
    void cleanup() {
        _world.stop();
        url_launcher::setHandler(nullptr);
    }

    void pagesOpenByPath() {
        open<RecoveryPasswordScreen>(RecoveryPasswordRoute());
        // Starting on the recovery page makes the first navigation a real change, and the second
        // goes back to the page that was already open.
        for (const QString& name : {QStringLiteral("RegisterRoute"), QStringLiteral("RecoveryPasswordRoute")}) {
            // The path is a slash and the route name in kebab case; both the top page's objectName
            // and currentPath are checked against it.
            const QString path = QLatin1Char('/') + kebabCase(name);
            testing::waitFor(_world.router().navigate(path));
            QTRY_COMPARE(_world.router().stack().back()->page->objectName(), name);
            QCOMPARE(_world.router().currentPath(), path);
        }
    }

    void registrationAsksBeforeSending() {
        _world.backend().onJson(QStringLiteral("POST"), kAccounts, {{"id", 40}, {"email", "bia@kestrova.gg"}}, 201);
        RegisterScreen* page = open<RegisterScreen>(RegisterRoute());
        fill(page);
        auto* submit = page->findChild<VantorAuraElevatedButton*>(QStringLiteral("submit"));
        // "Voltar" and the close icon send nothing.
        for (const QString& closer : {QStringLiteral("back"), QStringLiteral("close")}) {
            // While the confirmation is open the stack holds two entries, so the dialog is pushed
            // as a route of its own; closing it pops back to one.
            click(submit);
            QTRY_VERIFY(dialog() != nullptr);
            QCOMPARE(_world.router().stack().size(), std::size_t(2));
            click(dialog()->findChild<QAbstractButton*>(closer));
            QTRY_COMPARE(_world.router().stack().size(), std::size_t(1));
            QTRY_VERIFY(dialog() == nullptr);
        }
        // After both ways out of the dialog, no POST has reached the back end.
        QCOMPARE(_world.backend().requestsTo(QStringLiteral("POST"), kAccounts).size(), 0);

        click(submit);
        QTRY_VERIFY(dialog() != nullptr);
        click(dialog()->findChild<QAbstractButton*>(QStringLiteral("confirm")));
        // Checked without waiting: the button turns to "Carregando" and is disabled as soon as the
        // confirmation is clicked, before the back end's reply is handled.
        QCOMPARE(submit->text(), QStringLiteral("Carregando"));
        QVERIFY(!submit->isEnabled());
        // A 201 takes the user back to a stack holding only the sign-in page.
        QTRY_COMPARE(_world.router().describeStack(), QStringLiteral("LoginRoute"));
        const Json body = _world.backend().requestsTo(QStringLiteral("POST"), kAccounts).first().json();
        // dumped gives JSON text, so strings keep their quotes; first_name and last_name are sent
        // as null because the form has no such fields.
        QCOMPARE(testing::dumped(body["email"]), QStringLiteral("\"bia@kestrova.gg\""));
        QCOMPARE(testing::dumped(body["first_name"]), QStringLiteral("null"));
        QCOMPARE(testing::dumped(body["last_name"]), QStringLiteral("null"));
        QCOMPARE(testing::dumped(body["document_number"]), QStringLiteral("\"98765432100\""));
        QCOMPARE(testing::dumped(body["birthdate"]), QStringLiteral("\"1999-12-01\""));
        QCOMPARE(testing::dumped(body["password"]), QStringLiteral("\"segredo 1\""));
        QCOMPARE(_world.snackTexts(), QStringList{QStringLiteral("Agora é só fazer login na sua conta da ks.")});
    }

    void refusedRegistrationShowsUnderTheFields() {
        // A 400 whose body keys an array of messages by field name, here document_number.
        _world.backend().onJson(QStringLiteral("POST"), kAccounts,
                                {{"document_number", Json::array({"CPF inválido."})}}, 400);
        RegisterScreen* page = open<RegisterScreen>(RegisterRoute());
        fill(page);
        click(page->findChild<VantorAuraElevatedButton*>(QStringLiteral("submit")));
        QTRY_VERIFY(dialog() != nullptr);
        click(dialog()->findChild<QAbstractButton*>(QStringLiteral("confirm")));
        // First the request must have gone out, then the page must leave its loading state, before
        // the error under the field is read.
        QTRY_COMPARE(_world.backend().requestsTo(QStringLiteral("POST"), kAccounts).size(), 1);
        QTRY_VERIFY(!page->isLoading());
        // The error shows under the field named "cpf" although the back end named
        // "document_number".
        QCOMPARE(page->form()->findChild<AppTextField*>(QStringLiteral("cpf"))->errorText(),
                 std::optional<QString>(QStringLiteral("CPF inválido.")));
        // A refusal leaves the page in place, with the CPF still as typed, dots and dash included.
        QCOMPARE(_world.router().describeStack(), QStringLiteral("RegisterRoute"));
        QCOMPARE(page->controller(QStringLiteral("cpf")).text(), QStringLiteral("987.654.321-00"));
    }

    void registerFieldsSpeakUpWhenLeft() {
        RegisterScreen* page = open<RegisterScreen>(RegisterRoute());
        auto* email = page->form()->findChild<AppTextField*>(QStringLiteral("email"));
        auto* confirmation = page->form()->findChild<AppTextField*>(QStringLiteral("emailConfirmation"));
        email->lineEdit()->setFocus();
        QTest::keyClicks(email->lineEdit(), QStringLiteral("bia@"));
        // No error while typing; the email check speaks only once the field loses focus.
        QVERIFY(!email->errorText());
        confirmation->lineEdit()->setFocus();
        // Polled, because the focus-out reaches the field as an event and is not handled inside
        // setFocus.
        QTRY_COMPARE(email->errorText(), std::optional<QString>(QStringLiteral("E-mail inválido")));
        // Unticked boxes speak only on submit, both at once.
        click(page->findChild<VantorAuraElevatedButton*>(QStringLiteral("submit")));
        QCOMPARE(page->form()->findChild<CheckboxFormField*>(QStringLiteral("terms"))->errorText(),
                 std::optional<QString>(QStringLiteral("Aceite de termo obrigatório")));
        QCOMPARE(page->form()->findChild<CheckboxFormField*>(QStringLiteral("age"))->errorText(),
                 std::optional<QString>(QStringLiteral("Você deve ter mais que 18 anos")));
        // The invalid form never opens the confirmation dialog.
        QVERIFY(dialog() == nullptr);
    }

    // The intro's icons, "Precisa de ajuda?" and the terms box's links, each to its own address.
    void eachLinkOpensItsOwnAddress() {
        AppConfig config = AppConfig::current();
        // Each link gets its own test address so that the list of opened URLs shows which address
        // each control used.
        config.instagramUrl = QStringLiteral("https://instagram.test/kestrova");
        config.discordInviteUrl = QStringLiteral("https://chat.test/invite");
        config.websiteUrl = QStringLiteral("https://site.test/");
        AppConfig::override(config);
        QList<QUrl> opened;
        // The handler records each URL and answers true, as a browser that opened would.
        url_launcher::setHandler([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        // The page is built directly in its own window, outside the router, since only its links
        // are exercised.
        auto* page = new RegisterScreen(_world.services(), _world.router());
        _world.newWindow(page);
        for (const char* name : {"instagram", "discord", "help"})
            click(page->findChild<QAbstractButton*>(QLatin1String(name)));
        auto* terms = page->findChild<QLabel*>(QStringLiteral("termsTitle"));
        // The terms label's links are fired by emitting linkActivated with their hrefs; "terms"
        // and "privacy" become files under websiteUrl.
        Q_EMIT terms->linkActivated(QStringLiteral("terms"));
        Q_EMIT terms->linkActivated(QStringLiteral("privacy"));
        // "Precisa de ajuda?" opens the same invite as the discord icon, so that address appears
        // twice in order.
        QCOMPARE(opened, (QList<QUrl>{QUrl(QStringLiteral("https://instagram.test/kestrova")),
                                      QUrl(QStringLiteral("https://chat.test/invite")),
                                      QUrl(QStringLiteral("https://chat.test/invite")),
                                      QUrl(QStringLiteral("https://site.test/terms-of-use.html")),
                                      QUrl(QStringLiteral("https://site.test/privacy-policy.html"))}));
        QCOMPARE(_world.snackTexts(), QStringList());
    }

    // The icons ask first and keep quiet about a link the system cannot open; a browser that then
    // fails says so.
    void aLinkThatFailsToOpen_data() {
        QTest::addColumn<QString>("invite");
        QTest::addColumn<bool>("browserOpens");
        QTest::addColumn<QStringList>("snacks");
        // A valid address the handler refuses: the handler is asked once and the failure is shown
        // with the address.
        QTest::newRow("browser refuses") << QStringLiteral("https://chat.test/invite") << false
                                         << QStringList{QStringLiteral(
                                                "Não foi possível abrir o navegador para https://chat.test/invite.")};
        // An empty address and a mailto address both stop before the handler, so it is never asked
        // and no snack is shown.
        QTest::newRow("no address") << QString() << true << QStringList();
        QTest::newRow("not a web address") << QStringLiteral("mailto:ajuda@kestrova.gg") << true << QStringList();
    }

    void aLinkThatFailsToOpen() {
        QFETCH(QString, invite);
        QFETCH(bool, browserOpens);
        QFETCH(QStringList, snacks);
        AppConfig config = AppConfig::current();
        config.discordInviteUrl = invite;
        AppConfig::override(config);
        int asked = 0;
        url_launcher::setHandler([&](const QUrl&) {
            ++asked;
            return browserOpens;
        });
        auto* page = new RegisterScreen(_world.services(), _world.router());
        _world.newWindow(page);
        click(page->findChild<QAbstractButton*>(QStringLiteral("discord")));
        // Rows where the handler would succeed are exactly those whose address is rejected first,
        // so asked is 0 for them and 1 for the refusing browser.
        QCOMPARE(asked, browserOpens ? 0 : 1);
        QCOMPARE(_world.snackTexts(), snacks);
    }

    void recoverySpeaksOnlyOnSubmit() {
        RecoveryPasswordScreen* page = open<RecoveryPasswordScreen>(RecoveryPasswordRoute());
        auto* email = page->form()->findChild<AppTextField*>(QStringLiteral("email"));
        email->lineEdit()->setFocus();
        QTest::keyClicks(email->lineEdit(), QStringLiteral("bia@"));
        // Moving focus to the page is what leaves the email field, unlike the register page where
        // focus moves to the next field.
        page->setFocus();
        QTRY_VERIFY(!email->lineEdit()->hasFocus());  // its focus-out delivered
        QVERIFY(!email->errorText());
        click(page->findChild<VantorAuraElevatedButton*>(QStringLiteral("submit")));
        // Submitting is what shows the email error; the invalid form sends no PATCH.
        QCOMPARE(email->errorText(), std::optional<QString>(QStringLiteral("E-mail inválido")));
        QCOMPARE(_world.backend().requestsTo(QStringLiteral("PATCH"), kReset).size(), 0);
    }

    void recoverySentLeadsToSignIn() {
        RecoveryPasswordScreen* page = open<RecoveryPasswordScreen>(RecoveryPasswordRoute());
        // The address is sent as typed, case included, unlike the registration's email.
        page->email().setText(QStringLiteral("Bia@Kestrova.GG"));
        auto* submit = page->findChild<VantorAuraElevatedButton*>(QStringLiteral("submit"));
        click(submit);
        // This page's loading text is lower case, "carregando", unlike the register page's
        // "Carregando".
        QCOMPARE(submit->text(), QStringLiteral("carregando"));
        QTRY_COMPARE(_world.router().describeStack(), QStringLiteral("LoginRoute"));
        QCOMPARE(testing::dumped(_world.backend().requestsTo(QStringLiteral("PATCH"), kReset).first().json()["email"]),
                 QStringLiteral("\"Bia@Kestrova.GG\""));
        QCOMPARE(_world.snackTexts(),
                 QStringList{QStringLiteral("Caso seu e-mail esteja cadastrado em nossa base de dados, "
                                            "enviamos um link para recuperação de senha.")});
    }

    void recoveryRefusedStays() {
        // A 429 with a detail; the detail itself is what the snack bar shows.
        _world.backend().onJson(QStringLiteral("PATCH"), kReset, {{"detail", "Muitas tentativas."}}, 429);
        RecoveryPasswordScreen* page = open<RecoveryPasswordScreen>(RecoveryPasswordRoute());
        page->email().setText(QStringLiteral("bia@kestrova.gg"));
        click(page->findChild<VantorAuraElevatedButton*>(QStringLiteral("submit")));
        QTRY_COMPARE(_world.backend().requestsTo(QStringLiteral("PATCH"), kReset).size(), 1);
        QTRY_VERIFY(!page->isLoading());
        // A refusal leaves the recovery page in place with the email as typed.
        QCOMPARE(_world.router().describeStack(), QStringLiteral("RecoveryPasswordRoute"));
        QCOMPARE(page->email().text(), QStringLiteral("bia@kestrova.gg"));
        QCOMPARE(_world.snackTexts(), QStringList{QStringLiteral("Muitas tentativas.")});
    }
};

QTEST_MAIN(RegisterPagesTest)
#include "tst_register_pages.moc"
