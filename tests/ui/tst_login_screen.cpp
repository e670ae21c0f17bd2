// The sign-in page in the running app against the fake back end: signing in, the registration
// form with its validation table and identity-session wait, password recovery and the steps.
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
#include "manual_clock.h"
#include "models/api/account.h"
#include "repo/account_repo.h"
#include "services/error_reporter.h"
#include "session/session_manager_service.h"
#include "test_support.h"
#include "theme/colors.h"
#include "theme/vantor_aura/theme.h"
#include "ui/sign_in/login_screen.h"
#include "wait.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/form/checkbox_form_field.h"
#include "widgets/form/form_field.h"
#include "core/text_editing_controller.h"
#include "widgets/form/vantor_aura_text_field.h"
#include "widgets/text_link_button.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/squared_icon_button.h"
#include "world_test.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

// Lets LoginStep be a QTest data column and be read back with QFETCH, as panelsByStep_data and
// panelsByStep do.
Q_DECLARE_METATYPE(kestrova::LoginStep)

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;

namespace {

// The registration endpoint. Each submit of the register form posts here once. It is posted a
// second time when the identity session is confirmed, so tests count these posts to tell the
// stages apart.
const QString kAccounts = QStringLiteral("/api/v1/accounts/");
// The identity-session check that registration polls with GET while it waits. Tests count both the
// finished checks and the ones still running, so that a check in flight also shows.
const QString kCheck = QStringLiteral("/api/v1/accounts/session_verification/");
// The sign-in endpoint. Tests override its reply and status to steer the page, and they read back
// the e-mail and password it was posted.
const QString kLogin = QStringLiteral("/api/v1/accounts/login/");

// A valid registration, field by field.
const QList<QPair<QString, QString>> kValidRegistration = {
    {QStringLiteral("email"), QStringLiteral("Ana@Kestrova.gg")},
    {QStringLiteral("emailConfirmation"), QStringLiteral("ana@KESTROVA.gg")},
    {QStringLiteral("firstName"), QStringLiteral("ana maria")},
    {QStringLiteral("lastName"), QStringLiteral("silva")},
    {QStringLiteral("cpf"), QStringLiteral("123.456.789-01")},
    {QStringLiteral("birthDate"), QStringLiteral("29/02/2000")},
    {QStringLiteral("password"), QStringLiteral("minha senha")},
    {QStringLiteral("passwordConfirmation"), QStringLiteral("minha senha")},
};

// A credential store that never finds a stored value and that fails on every write.
// signInThatCannotFinish swaps it in to make storing the sign-in's token fail.
class RefusingCredentialStore : public CredentialStore {
public:
    // Nothing is ever found stored, so there is no saved token to read.
    QCoro::Task<std::optional<QString>> read(QString) override { co_return std::nullopt; }
    // The body has no co_return or co_await, so by the language this is not a coroutine. The
    // exception leaves the call itself, before any task is returned to await.
    QCoro::Task<> write(QString, QString) override { throw CredentialStoreError("keyring refused"); }
    // Removal finishes at once and does nothing.
    QCoro::Task<> remove(QString) override { co_return; }
};

}  // namespace

// Each test drives the sign-in page against the world's fake back end. The identity-session wait
// runs on a manual clock built in init. Links go to a replaceable URL handler, so no browser ever
// opens.
class LoginScreenTest : public WorldTest {
    Q_OBJECT
private:
    // A fresh clock for each test, handed to the identity-session poll in init. The poll's timers
    // fire only when a test advances this clock. cleanup clears the poll's settings before the
    // next init replaces the clock.
    std::unique_ptr<ManualClock> _clock;

    // Shows the whole app and waits until its LoginScreen exists. It returns null if the screen
    // never appears, and callers check that with QVERIFY.
    LoginScreen* startSignedOut() {
        App* app = _world.showApp();
        LoginScreen* screen = nullptr;
        // QTRY_VERIFY returns from the enclosing function when it fails, and it only fits a void
        // function. The lambda gives it one, so this function can still return. On a timeout the
        // failure is recorded and screen stays null.
        [&] { QTRY_VERIFY((screen = app->findChild<LoginScreen*>()) != nullptr); }();
        // Animations are finished only on a found screen. A null one goes straight back to the
        // caller.
        if (screen != nullptr)
            screen->finishAnimations();
        return screen;
    }

    // The page alone in a window, without the app around it: for what needs no navigation.
    LoginScreen* standaloneScreen(LoginStep step = LoginStep::loginWithEmail) {
        // The page is built directly on the world's services and router and then shown by
        // newWindow. No app is shown, so the test never waits for the app to reach its login
        // route.
        auto* screen = new LoginScreen(_world.services(), _world.router());
        _world.newWindow(screen);
        // The step is changed only when it differs from the one the screen starts on.
        if (step != screen->step())
            screen->changeStep(step);
        // Ends any step transition, so widths, opacities and the current form's children are read
        // in their final state.
        screen->finishAnimations();
        return screen;
    }

    // The lookup is by object name within the current step's form only. A field that belongs to
    // another step's form is not found here.
    static VantorAuraTextField* field(LoginScreen* screen, const QString& name) {
        return screen->currentForm()->findChild<VantorAuraTextField*>(name);
    }
    // The submit button of the current form, found by its object name. Its text follows the state:
    // ENTRAR to sign in, ENVIAR VERIFICAÇÃO on recovery, and CARREGANDO while a request runs.
    static VantorAuraElevatedButton* mainButton(LoginScreen* screen) {
        return screen->currentForm()->findChild<VantorAuraElevatedButton*>(QStringLiteral("mainButton"));
    }

    // Every field gets its valid text, except the one named field, which gets the given value.
    // Then every tick box is ticked except one whose object name equals that field. For example,
    // field "terms" leaves all the text valid and the terms box unticked. With no field given, no
    // name matches, so the whole form is valid.
    void fillRegistration(LoginScreen* screen, const QString& field = {}, const QString& value = {}) {
        // Sets text through the screen's controllers. No keys are typed and focus does not move.
        for (const auto& [name, text] : kValidRegistration)
            screen->controller(name).setText(name == field ? value : text);
        // Tick boxes are matched by object name. The validation rows name them "terms" and "age".
        for (auto* box : screen->currentForm()->findChildren<CheckboxFormField*>())
            box->setValue(box->objectName() != field);
    }

    // Counts the requests of one method and path that the fake back end has recorded.
    // requestsUnderWay is what shows the ones still running.
    int requests(const QString& method, const QString& path) const {
        return int(_world.backend().requestsTo(method, path).size());
    }

    // Every address set apart, so that a link that opens its neighbour's shows.
    static AppConfig distinctLinks() {
        // Starts from the current config, so only the five addresses below differ from the app's
        // own.
        AppConfig config = AppConfig::current();
        config.instagramUrl = QStringLiteral("https://instagram.test/kestrova");
        config.discordInviteUrl = QStringLiteral("https://chat.test/invite");
        config.xUrl = QStringLiteral("https://x.test/kestrova");
        config.tiktokUrl = QStringLiteral("https://tiktok.test/@kestrova");
        config.websiteUrl = QStringLiteral("https://site.test/");
        return config;
    }

    // Opens a link of the registration form's terms box as a click on it does.
    static void openTermsLink(LoginScreen* screen, const QString& link) {
        // The terms label exists only in the register step's form, so callers open that step
        // first.
        auto* terms = screen->currentForm()->findChild<QLabel*>(QStringLiteral("termsTitle"));
        QVERIFY(terms != nullptr);
        // Emits the label's own signal with the link key, "terms" or "privacy". The screen maps
        // that key to a page address, so no mouse position is needed.
        Q_EMIT terms->linkActivated(link);
    }

    // Waits until exactly one timer, the poll's wait, is armed on the manual clock, and only then
    // moves time. Advancing before the timer exists would pass the time with nothing to fire.
    void advanceWhenWaiting(std::chrono::milliseconds span) {
        QTRY_COMPARE(_clock->activeTimers(), 1);
        _clock->advance(span);
    }

private Q_SLOTS:
    void initTestCase() {
        // The app's own fonts, so that the page is laid out as players see it.
        installTheme(*qApp);
        // With no slide time, a snack bar appears at once, and tests can read its text straight
        // after the action.
        SnackBarMessenger::setSlideMs(0);
        // The default handler reports every address as opened, so no real browser starts. cleanup
        // puts this handler back after tests replace it.
        url_launcher::setHandler([](const QUrl&) { return true; });
    }

    void init() {
        // Brings up a fresh world for each test, with the fake back end and its demo account.
        _world.start();
        // The player saw the guided tour on an earlier run: the lobby is the end of these flows.
        _world.services().preferences.setValue(QStringLiteral("hasShownTour"), true);
        _clock = std::make_unique<ManualClock>();
        // Polls every 2000 ms, for at most ten minutes, on this test's clock.
        // registrationWaitsForTheIdentitySession relies on the interval: after 1999 ms no check
        // has gone out, and 1 ms later the first one does.
        AccountRepository::setIdentitySessionPoll(
            {.clock = _clock.get(), .interval = 2000ms, .limit = std::chrono::minutes(10)});
    }

    void cleanup() {
        _world.stop();
        // Returns the poll to its default settings, so nothing later holds this test's clock once
        // it is gone.
        AccountRepository::setIdentitySessionPoll({});
        // Several tests install handlers that capture their own locals by reference. Putting the
        // accept-all handler back means none of those handlers is called after its locals are
        // gone.
        url_launcher::setHandler([](const QUrl&) { return true; });
    }

    void signInWithTheDemoAccount() {
        // Installed before sign-in, so that the event built at the end carries the user the
        // session now holds.
        ErrorReporter reporter(ErrorReporterOptions{});
        reporter.install();
        LoginScreen* screen = startSignedOut();
        QVERIFY(screen);
        // The e-mail is typed in capitals. The body check below shows it was posted in lower case.
        QTest::keyClicks(field(screen, QStringLiteral("email"))->lineEdit(), QStringLiteral("Demo@Kestrova.GG"));
        QTest::keyClicks(field(screen, QStringLiteral("password"))->lineEdit(), _world.demo().password);
        VantorAuraElevatedButton* button = mainButton(screen);
        QCOMPARE(button->text(), QStringLiteral("ENTRAR"));
        // The button changes at once on the click, before any reply, so its text and enabled state
        // can be checked without waiting.
        click(button);
        // While the request runs.
        QCOMPARE(button->text(), QStringLiteral("CARREGANDO"));
        QVERIFY(!button->isEnabled());

        // The demo account has an avatar and a username, and init marked the tour as seen, so
        // sign-in ends on the lobby.
        QTRY_COMPARE(_world.router().describeStack(), QStringLiteral("BaseAppRoute[LobbyRoute]"));
        const Json body = _world.backend().requestsTo(QStringLiteral("POST"), kLogin).first().json();
        QCOMPARE(testing::dumped(body["email"]), QStringLiteral("\"demo@kestrova.gg\""));
        QCOMPARE(QString::fromStdString(body["password"].get<std::string>()), _world.demo().password);
        // The session's stored token is the demo account's, as the sign-in returned it.
        QCOMPARE(testing::waitFor(_world.services().session.getToken()), std::optional<QString>(_world.demo().token));
        const std::optional<Account> stored = testing::waitFor(_world.services().session.getCurrentUser());
        QVERIFY(stored && stored->id() == std::optional<std::int64_t>(1));
        // The three arguments only fill the event. The check looks only at its user part: the id
        // as the string "1", the username, and the lower-case e-mail.
        const Json event = reporter.eventFor(QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("0"));
        QCOMPARE(testing::dumped(event["user"]),
                 QStringLiteral("{\"id\":\"1\",\"username\":\"demo\",\"email\":\"demo@kestrova.gg\"}"));
    }

    // The keyring may prompt or block: from the app's start through the click to the lobby it is
    // read at most once, and the token it gave (or the sign-in's) is what the back end gets.
    void signingInReadsTheKeychainAtMostOnce() {
        // The counting store is taken before the app is shown, so keyring reads from the app's
        // start onwards are counted.
        const auto& credentials = credentialsOf(_world.services());
        LoginScreen* screen = startSignedOut();
        QVERIFY(screen);
        screen->controller(QStringLiteral("email")).setText(QStringLiteral("demo@kestrova.gg"));
        screen->controller(QStringLiteral("password")).setText(_world.demo().password);
        click(mainButton(screen));
        QTRY_COMPARE(_world.router().describeStack(), QStringLiteral("BaseAppRoute[LobbyRoute]"));
        // QVERIFY2 prints the read count when the check fails.
        QVERIFY2(credentials.reads() <= 1, qPrintable(QString::number(credentials.reads())));
        const QList<RecordedRequest> checks =
            _world.backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/1/"));
        QVERIFY(!checks.isEmpty());
        // The last account read carries the demo token. Whether that token came from the keyring
        // or from the sign-in, it must be the one the back end gets.
        QCOMPARE(checks.last().header("Authorization"), "Token " + _world.demo().token.toUtf8());
    }

    // The sign-in reply's avatar_id and username. With either one null, the player goes to the
    // avatar and username choice. With both set, the player goes to the lobby.
    void accountWithoutHeroGoesToTheHeroChoice_data() {
        QTest::addColumn<Json>("avatarId");
        QTest::addColumn<Json>("username");
        QTest::addColumn<QString>("stack");
        QTest::newRow("no avatar") << Json(nullptr) << Json("demo")
                                   << QStringLiteral("BaseAppRoute[SelectAvatarAndUsernameRoute]");
        QTest::newRow("no username") << Json(3) << Json(nullptr)
                                     << QStringLiteral("BaseAppRoute[SelectAvatarAndUsernameRoute]");
        QTest::newRow("both") << Json(3) << Json("demo") << QStringLiteral("BaseAppRoute[LobbyRoute]");
    }
    void accountWithoutHeroGoesToTheHeroChoice() {
        QFETCH(Json, avatarId);
        QFETCH(Json, username);
        QFETCH(QString, stack);
        Json account = _world.demo().account;
        account["avatar_id"] = avatarId;
        account["username"] = username;
        account["token"] = _world.demo().token.toStdString();
        // The login route answers with this fixed body whatever is posted. That is why the
        // password "x" further down still signs in.
        _world.backend().onJson(QStringLiteral("POST"), kLogin, account);
        LoginScreen* screen = startSignedOut();
        screen->controller(QStringLiteral("email")).setText(QStringLiteral("demo@kestrova.gg"));
        screen->controller(QStringLiteral("password")).setText(QStringLiteral("x"));
        click(mainButton(screen));
        QTRY_COMPARE(_world.router().describeStack(), stack);
    }

    // Two kinds of 400 body. A "detail" body shows as the snack text and leaves the fields clean.
    // Arrays keyed by field show under their fields, with a general snack.
    void refusedSignIn_data() {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("emailError");
        QTest::addColumn<QString>("passwordError");
        QTest::addColumn<QString>("snack");
        QTest::newRow("detail") << Json{{"detail", "E-mail ou senha inválidos."}} << QString() << QString()
                                << QStringLiteral("E-mail ou senha inválidos.");
        QTest::newRow("field errors") << Json{{"email", Json::array({"Conta desativada."})},
                                              {"password", Json::array({"Senha expirada."})}}
                                      << QStringLiteral("Conta desativada.") << QStringLiteral("Senha expirada.")
                                      << QStringLiteral("Erro nos dados enviados");
    }
    void refusedSignIn() {
        QFETCH(Json, reply);
        QFETCH(QString, emailError);
        QFETCH(QString, passwordError);
        QFETCH(QString, snack);
        // Every sign-in in these rows is answered with status 400 and the row's body.
        _world.backend().onJson(QStringLiteral("POST"), kLogin, reply, 400);
        LoginScreen* screen = startSignedOut();
        screen->controller(QStringLiteral("email")).setText(QStringLiteral("ana@kestrova.gg"));
        screen->controller(QStringLiteral("password")).setText(QStringLiteral("errada"));
        click(mainButton(screen));
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(mainButton(screen)->text(), QStringLiteral("ENTRAR"));
        QVERIFY(mainButton(screen)->isEnabled());
        QCOMPARE(field(screen, QStringLiteral("email"))->errorText().value_or(QString()), emailError);
        QCOMPARE(field(screen, QStringLiteral("password"))->errorText().value_or(QString()), passwordError);
        // After a refusal the typed password stays, so the player can correct it.
        QCOMPARE(screen->controller(QStringLiteral("password")).text(), QStringLiteral("errada"));
        QCOMPARE(_world.snackTexts(), QStringList{snack});
        QCOMPARE(_world.router().describeStack(), QStringLiteral("LoginRoute"));
    }

    // Whatever goes wrong after the request, the page answers and can be used again.
    void signInThatCannotFinish_data() {
        // True: the login reply has a non-numeric id and no token. False: the world restarts with
        // a store whose write fails, so storing the token fails instead. Both rows must end with
        // the same generic snack and a usable form.
        QTest::addColumn<bool>("unreadableReply");
        QTest::newRow("reply that cannot be read") << true;
        QTest::newRow("keyring that refuses the token") << false;
    }
    void signInThatCannotFinish() {
        QFETCH(bool, unreadableReply);
        if (unreadableReply)
            _world.backend().onJson(QStringLiteral("POST"), kLogin, {{"id", "um"}, {"email", "ana@kestrova.gg"}});
        else
            _world.restart(std::make_unique<RefusingCredentialStore>());
        LoginScreen* screen = startSignedOut();
        screen->controller(QStringLiteral("email")).setText(QStringLiteral("demo@kestrova.gg"));
        screen->controller(QStringLiteral("password")).setText(_world.demo().password);
        click(mainButton(screen));
        // Waits for the post first, so the failure checked below comes after the request and not
        // before it.
        QTRY_COMPARE(requests(QStringLiteral("POST"), kLogin), 1);
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(mainButton(screen)->text(), QStringLiteral("ENTRAR"));
        QVERIFY(mainButton(screen)->isEnabled());
        QCOMPARE(_world.snackTexts(),
                 QStringList{QStringLiteral("Não foi possível concluir a operação. Tente novamente.")});
        QCOMPARE(_world.router().describeStack(), QStringLiteral("LoginRoute"));
    }

    void enterMovesOnThenSubmits() {
        LoginScreen* screen = startSignedOut();
        QLineEdit* email = field(screen, QStringLiteral("email"))->lineEdit();
        QLineEdit* password = field(screen, QStringLiteral("password"))->lineEdit();
        email->setFocus();
        QTest::keyClicks(email, QStringLiteral("demo@kestrova.gg"));
        // Return in the e-mail field only moves focus to the password. The check below confirms
        // that nothing was posted.
        QTest::keyClick(email, Qt::Key_Return);
        QTRY_VERIFY(password->hasFocus());
        QCOMPARE(requests(QStringLiteral("POST"), kLogin), 0);
        QTest::keyClicks(password, _world.demo().password);
        // Return in the password field submits, just as the button does.
        QTest::keyClick(password, Qt::Key_Return);
        QTRY_COMPARE(requests(QStringLiteral("POST"), kLogin), 1);
        QTRY_COMPARE(_world.router().describeStack(), QStringLiteral("BaseAppRoute[LobbyRoute]"));
    }

    // Enter walks the registration form in the order the player reads it; the last field only lets go.
    void enterWalksTheRegistrationFormInOrder() {
        LoginScreen* screen = standaloneScreen(LoginStep::registerWithEmail);
        // Focus is only reported inside the active window, so the window is made active before any
        // focus check.
        _world.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(_world.window(), kBackstopMs));
        const QStringList order = {QStringLiteral("email"),     QStringLiteral("emailConfirmation"),
                                   QStringLiteral("firstName"), QStringLiteral("lastName"),
                                   QStringLiteral("cpf"),       QStringLiteral("birthDate"),
                                   QStringLiteral("password"),  QStringLiteral("passwordConfirmation")};
        // The form is valid throughout, so Return never stops on a field's own error.
        fillRegistration(screen);
        field(screen, order.first())->lineEdit()->setFocus();
        QTRY_VERIFY(field(screen, order.first())->lineEdit()->hasFocus());
        // Each Return moves focus from field i-1 to field i. This is checked right away, with no
        // wait.
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(field(screen, order.at(i - 1))->lineEdit(), Qt::Key_Return);
            QVERIFY2(field(screen, order.at(i))->lineEdit()->hasFocus(), qPrintable(order.at(i)));
        }
        QLineEdit* last = field(screen, order.last())->lineEdit();
        // Return on the last field drops its focus. The checks below confirm that it does not
        // submit the form.
        QTest::keyClick(last, Qt::Key_Return);
        QVERIFY(!last->hasFocus());
        // Only the button submits.
        QVERIFY(!screen->isLoading());
        QVERIFY(screen->fieldErrors().isEmpty());
        QCOMPARE(requests(QStringLiteral("POST"), kAccounts), 0);
    }

    // The five buttons under the slogan, in order: Instagram, chat invite, X, TikTok, chat invite.
    void eachSocialButtonOpensItsOwnAddress() {
        AppConfig::override(distinctLinks());
        QList<QUrl> opened;
        url_launcher::setHandler([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        LoginScreen* screen = standaloneScreen();
        // The expected list assumes findChildren returns the buttons in the order the panel made
        // them.
        const auto buttons = screen->rightPanel()->findChildren<VantorAuraSquaredIconButton*>();
        QCOMPARE(buttons.size(), 5);
        for (VantorAuraSquaredIconButton* button : buttons)
            click(button);
        // The second and fifth buttons both open the chat invite.
        QCOMPARE(opened, (QList<QUrl>{QUrl(QStringLiteral("https://instagram.test/kestrova")),
                                      QUrl(QStringLiteral("https://chat.test/invite")),
                                      QUrl(QStringLiteral("https://x.test/kestrova")),
                                      QUrl(QStringLiteral("https://tiktok.test/@kestrova")),
                                      QUrl(QStringLiteral("https://chat.test/invite"))}));
        // When every address opens, no snack is shown.
        QCOMPARE(_world.snackTexts(), QStringList());
    }

    void theTermsLinksOpenTheSitesPages() {
        AppConfig::override(distinctLinks());
        QList<QUrl> opened;
        url_launcher::setHandler([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        LoginScreen* screen = standaloneScreen(LoginStep::registerWithEmail);
        openTermsLink(screen, QStringLiteral("terms"));
        openTermsLink(screen, QStringLiteral("privacy"));
        // Each key becomes the website base plus its page name.
        QCOMPARE(opened, (QList<QUrl>{QUrl(QStringLiteral("https://site.test/terms-of-use.html")),
                                      QUrl(QStringLiteral("https://site.test/privacy-policy.html"))}));
    }

    // A link that cannot be opened says why, in red, and the page stays as it was.
    void aLinkThatCannotOpenSaysWhy_data() {
        QTest::addColumn<QString>("website");
        QTest::addColumn<bool>("browserOpens");
        QTest::addColumn<QString>("text");
        QTest::newRow("browser refuses")
            << QStringLiteral("https://site.test/") << false
            << QStringLiteral("Não foi possível abrir o navegador para https://site.test/terms-of-use.html.");
        QTest::newRow("no site configured")
            << QString() << true
            << QStringLiteral("Não foi possível abrir o link: \"terms-of-use.html\" não é um endereço da web.");
        QTest::newRow("not a web address")
            << QStringLiteral("file:///etc/") << true
            << QStringLiteral(
                   "Não foi possível abrir o link: \"file:///etc/terms-of-use.html\" não é um endereço da web.");
    }

    void aLinkThatCannotOpenSaysWhy() {
        QFETCH(QString, website);
        QFETCH(bool, browserOpens);
        QFETCH(QString, text);
        AppConfig config = distinctLinks();
        config.websiteUrl = website;
        AppConfig::override(config);
        QList<QUrl> asked;
        // Records every address the page hands to the handler, and answers with the row's value.
        url_launcher::setHandler([&](const QUrl& url) {
            asked.append(url);
            return browserOpens;
        });
        LoginScreen* screen = standaloneScreen(LoginStep::registerWithEmail);
        openTermsLink(screen, QStringLiteral("terms"));
        SnackBarMessenger* messenger = SnackBarMessenger::of(_world.window(), false);
        QVERIFY(messenger != nullptr && messenger->current() != nullptr);
        // The snack uses the error background, which is the red that the test's name refers to.
        QCOMPARE(messenger->current()->background, feedback_colors::error);
        QCOMPARE(_world.snackTexts(), QStringList{text});
        // Only web addresses ever reach the browser.
        QCOMPARE(asked.size(), browserOpens ? 0 : 1);
        // A failed link leaves the register step where it was.
        QCOMPARE(screen->step(), LoginStep::registerWithEmail);
    }

    void aSocialButtonWithoutAnAddressSaysSo() {
        AppConfig config = distinctLinks();
        // Only the TikTok address is emptied. The other four keep their distinct addresses.
        config.tiktokUrl.clear();
        AppConfig::override(config);
        LoginScreen* screen = standaloneScreen();
        // Index 3 is the TikTok button, in the order checked by
        // eachSocialButtonOpensItsOwnAddress.
        click(screen->rightPanel()->findChildren<VantorAuraSquaredIconButton*>().at(3));
        QCOMPARE(_world.snackTexts(),
                 QStringList{QStringLiteral("Não foi possível abrir o link: endereço não configurado.")});
    }

    // The registration form's checks, one case a row: the field left with the value, or a server
    // reply, and the text that shows under the field.
    void registrationValidation_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("serverReply");  // a 400 body, sent on submit
        QTest::addColumn<QString>("shownUnder");
        QTest::addColumn<QString>("error");
        const QString required = QStringLiteral("Este campo é obrigatório");
        // A local row has no server reply, and its message shows under the field it changed.
        const auto row = [](const char* name, const QString& field, const QString& value, const QString& error) {
            QTest::newRow(name) << field << value << QString() << field << error;
        };
        row("email empty", QStringLiteral("email"), QString(), required);
        row("email malformed", QStringLiteral("email"), QStringLiteral("ana@kestrova"),
            QStringLiteral("E-mail inválido"));
        // An e-mail in capitals passes the local check.
        row("email in capitals", QStringLiteral("email"), QStringLiteral("ANA@KESTROVA.GG"), QString());
        row("confirmation empty", QStringLiteral("emailConfirmation"), QString(), required);
        row("confirmation differs", QStringLiteral("emailConfirmation"), QStringLiteral("bia@kestrova.gg"),
            QStringLiteral("Os emails não coincidem"));
        // The confirmation is compared with the e-mail ignoring case, so this row passes.
        row("confirmation differs in case only", QStringLiteral("emailConfirmation"), QStringLiteral("ANA@kestrova.GG"),
            QString());
        row("first name empty", QStringLiteral("firstName"), QString(), required);
        row("last name empty", QStringLiteral("lastName"), QString(), required);
        row("cpf empty", QStringLiteral("cpf"), QString(), required);
        // A CPF that is only half typed passes the local check.
        row("cpf half typed", QStringLiteral("cpf"), QStringLiteral("123.45"), QString());
        row("birth date empty", QStringLiteral("birthDate"), QString(), required);
        row("birth date short", QStringLiteral("birthDate"), QStringLiteral("29/02/200"),
            QStringLiteral("O formato deve ser dd/mm/aaaa"));
        // The year 2001 is not a leap year, so 29 February fails. 2000 is divisible by 400, so the
        // row below passes. April has 30 days, so the 31st fails.
        row("29 February 2001", QStringLiteral("birthDate"), QStringLiteral("29/02/2001"),
            QStringLiteral("Data inválida"));
        row("31 April", QStringLiteral("birthDate"), QStringLiteral("31/04/2000"), QStringLiteral("Data inválida"));
        row("29 February 2000", QStringLiteral("birthDate"), QStringLiteral("29/02/2000"), QString());
        row("password empty", QStringLiteral("password"), QString(), required);
        row("password of 5", QStringLiteral("password"), QStringLiteral("12345"),
            QStringLiteral("Mínimo de 6 caracteres"));
        row("confirmation of 5", QStringLiteral("passwordConfirmation"), QStringLiteral("12345"),
            QStringLiteral("Mínimo de 6 caracteres"));
        row("confirmation unequal", QStringLiteral("passwordConfirmation"), QStringLiteral("minha senhA"),
            QStringLiteral("As senhas devem ser iguais"));
        row("terms unticked", QStringLiteral("terms"), QString(), QStringLiteral("Aceite de termos obrigatório"));
        row("age unticked", QStringLiteral("age"), QString(),
            QStringLiteral("Você deve ter mais que 18 anos para jogar"));

        // A server row changes no field locally. It posts the valid form and gets the row's 400
        // body back, and shownUnder names the field that must carry the message.
        const auto server = [](const char* name, const QString& reply, const QString& under, const QString& error) {
            QTest::newRow(name) << QString() << QString() << reply << under << error;
        };
        // The "email" key shows under both e-mail fields. The count check below expects two fields
        // with errors for these rows.
        server("server: e-mail under the e-mail", QStringLiteral(R"({"email": ["Já existe."]})"),
               QStringLiteral("email"), QStringLiteral("Já existe."));
        server("server: e-mail under the confirmation", QStringLiteral(R"({"email": ["Já existe."]})"),
               QStringLiteral("emailConfirmation"), QStringLiteral("Já existe."));
        server("server: document", QStringLiteral(R"({"document_number": ["CPF inválido."]})"), QStringLiteral("cpf"),
               QStringLiteral("CPF inválido."));
        server("server: birth date", QStringLiteral(R"({"birthdate": ["Menor de idade."]})"),
               QStringLiteral("birthDate"), QStringLiteral("Menor de idade."));
        server("server: password", QStringLiteral(R"({"password": ["Fraca."]})"), QStringLiteral("password"),
               QStringLiteral("Fraca."));
        server("server: confirmation", QStringLiteral(R"({"confirm_password": ["Difere."]})"),
               QStringLiteral("passwordConfirmation"), QStringLiteral("Difere."));
        // The first_name key maps to no field, so firstName stays clean and the count of fields
        // with errors is zero.
        server("server: name under no field", QStringLiteral(R"({"first_name": ["Curto."]})"),
               QStringLiteral("firstName"), QString());
    }
    void registrationValidation() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, serverReply);
        QFETCH(QString, shownUnder);
        QFETCH(QString, error);
        LoginScreen* screen = standaloneScreen(LoginStep::registerWithEmail);
        fillRegistration(screen, field, value);
        if (serverReply.isEmpty()) {
            // A local row expects the form to validate only when it expects no error. For example,
            // "email in capitals" gives true and "31 April" gives false.
            QCOMPARE(validateForm(screen->currentForm()),
                     error.isEmpty() && field != QLatin1String("terms") && field != QLatin1String("age"));
        } else {
            // The row's text is parsed into the body of the 400 reply to the registration post.
            _world.backend().onJson(QStringLiteral("POST"), kAccounts, *parseJson(serverReply), 400);
            click(mainButton(screen));
            QTRY_COMPARE(requests(QStringLiteral("POST"), kAccounts), 1);
            // Waits for loading to end, so the reply's messages are in place before they are read.
            QTRY_VERIFY(!screen->isLoading());
        }
        // Checkbox rows look up the tick box by its object name, as a FormField.
        auto* under = screen->currentForm()->findChild<FormField*>(shownUnder);
        QVERIFY(under != nullptr);
        QCOMPARE(under->errorText().value_or(QString()), error);
        if (!serverReply.isEmpty()) {
            // Only that key's fields show it; the typed values stay.
            int withErrors = 0;
            for (FormField* each : screen->currentForm()->findChildren<FormField*>())
                withErrors += each->errorText().has_value() ? 1 : 0;
            // The expected count of fields with messages: 2 for an e-mail key, otherwise 1, or 0
            // when the key maps to no field. For example, "server: document" gives 1 and "server:
            // name under no field" gives 0.
            QCOMPARE(withErrors, shownUnder.startsWith(QLatin1String("email")) ? 2 : error.isEmpty() ? 0 : 1);
            // The CPF keeps its formatted text after the reply, so typed values are not cleared by
            // a refusal.
            QCOMPARE(screen->controller(QStringLiteral("cpf")).text(), QStringLiteral("123.456.789-01"));
        }
    }

    void registrationWaitsForTheIdentitySession() {
        LoginScreen* screen = standaloneScreen(LoginStep::registerWithEmail);
        fillRegistration(screen);
        VantorAuraElevatedButton* button = mainButton(screen);
        click(button);
        // The button switches to loading at once on the click, before the registration post goes
        // out.
        QCOMPARE(button->text(), QStringLiteral("CARREGANDO"));
        QVERIFY(!button->isEnabled());
        QTRY_COMPARE(requests(QStringLiteral("POST"), kAccounts), 1);
        // 1999 ms after the post, no check has started or finished.
        advanceWhenWaiting(1999ms);
        QCOMPARE(requestsUnderWay(kCheck), 0);
        QCOMPARE(requests(QStringLiteral("GET"), kCheck), 0);
        // One more millisecond reaches the 2000 ms interval, and the first check goes out.
        _clock->advance(1ms);
        QTRY_COMPARE(requests(QStringLiteral("GET"), kCheck), 1);  // still waiting
        QCOMPARE(button->text(), QStringLiteral("CARREGANDO"));
        advanceWhenWaiting(2000ms);
        // Once the session is confirmed, the registration is posted again. That makes the second
        // post.
        QTRY_COMPARE(requests(QStringLiteral("POST"), kAccounts), 2);  // confirmed: sent again
        QTRY_COMPARE(screen->step(), LoginStep::loginWithEmail);
        QVERIFY(!screen->isLoading());
        QCOMPARE(_world.snackTexts(), QStringList{QStringLiteral("Agora é só fazer login na sua conta da Kestrova.")});

        // The first post shows how the form is sent. The e-mail is lower-cased, the names
        // upper-cased, and the CPF cut to digits. The birth date goes from dd/mm/yyyy to
        // year-month-day, and the username is null.
        const Json body = _world.backend().requestsTo(QStringLiteral("POST"), kAccounts).first().json();
        QCOMPARE(testing::dumped(body["email"]), QStringLiteral("\"ana@kestrova.gg\""));
        QCOMPARE(testing::dumped(body["first_name"]), QStringLiteral("\"ANA MARIA\""));
        QCOMPARE(testing::dumped(body["last_name"]), QStringLiteral("\"SILVA\""));
        QCOMPARE(testing::dumped(body["document_number"]), QStringLiteral("\"12345678901\""));
        QCOMPARE(testing::dumped(body["birthdate"]), QStringLiteral("\"2000-02-29\""));
        QCOMPARE(testing::dumped(body["password"]), QStringLiteral("\"minha senha\""));
        QCOMPARE(testing::dumped(body["confirm_password"]), QStringLiteral("\"minha senha\""));
        QCOMPARE(testing::dumped(body["username"]), QStringLiteral("null"));
        // Back on the sign-in step: the names stay, the rest is empty.
        QCOMPARE(screen->controller(QStringLiteral("firstName")).text(), QStringLiteral("ana maria"));
        QCOMPARE(screen->controller(QStringLiteral("email")).text(), QString());
        QCOMPARE(screen->controller(QStringLiteral("cpf")).text(), QString());
    }

    // On the development back end, an account made through the form signs in at once, and the
    // dashboard's guard reads the account back with the new session.
    void aRegisteredAccountSignsIn() {
        // Uses the whole app, so the sign-in that follows goes through the router to a real route.
        LoginScreen* screen = startSignedOut();
        screen->changeStep(LoginStep::registerWithEmail);
        screen->finishAnimations();
        fillRegistration(screen);
        click(mainButton(screen));
        // The development back end's identity provider confirms at its second check.
        advanceWhenWaiting(2000ms);
        // The first check has run by now. The next advance leads to the confirmation.
        QTRY_COMPARE(requests(QStringLiteral("GET"), kCheck), 1);
        advanceWhenWaiting(2000ms);
        QTRY_COMPARE(screen->step(), LoginStep::loginWithEmail);
        QCOMPARE(_world.snackTexts(), QStringList{QStringLiteral("Agora é só fazer login na sua conta da Kestrova.")});

        screen->finishAnimations();
        // After the switch back, the e-mail field is empty, so typing fills it from nothing.
        QTest::keyClicks(field(screen, QStringLiteral("email"))->lineEdit(), QStringLiteral("ana@kestrova.gg"));
        QTest::keyClicks(field(screen, QStringLiteral("password"))->lineEdit(), QStringLiteral("minha senha"));
        click(mainButton(screen));
        // A new account has no hero or username yet.
        QTRY_COMPARE(_world.router().describeStack(), QStringLiteral("BaseAppRoute[SelectAvatarAndUsernameRoute]"));
        const std::optional<Account> stored = testing::waitFor(_world.services().session.getCurrentUser());
        QVERIFY(stored.has_value());
        QCOMPARE(stored->email(), std::optional<QString>(QStringLiteral("ana@kestrova.gg")));
        QCOMPARE(stored->firstName(), std::optional<QString>(QStringLiteral("ANA MARIA")));
        const std::optional<QString> token = testing::waitFor(_world.services().session.getToken());
        // The new account's token is not the demo account's one.
        QVERIFY(token && !token->isEmpty() && *token != _world.demo().token);
        // The account path is built from the stored account's id.
        const QString accountPath = QStringLiteral("/api/v1/accounts/%1/").arg(*stored->id());
        QTRY_COMPARE(_world.backend().requestsTo(QStringLiteral("GET"), accountPath).size(), 1);
        // The guard's read of the account carries the token from the new session.
        QCOMPARE(_world.backend().requestsTo(QStringLiteral("GET"), accountPath).first().header("Authorization"),
                 "Token " + token->toLatin1());
    }

    void leavingThePageStopsTheWait() {
        LoginScreen* screen = startSignedOut();
        screen->changeStep(LoginStep::registerWithEmail);
        screen->finishAnimations();
        fillRegistration(screen);
        click(mainButton(screen));
        // The poll's wait is armed before the page is left.
        QTRY_COMPARE(_clock->activeTimers(), 1);
        // The QPointer becomes null once the screen is destroyed. That is how the check below
        // learns the page is gone.
        const QPointer<LoginScreen> page(screen);
        // Replacing the whole stack with the recovery route takes the login page down.
        testing::waitFor(_world.router().replaceAll({RecoveryPasswordRoute()}));
        QTRY_VERIFY(page.isNull());
        // Three intervals pass, and any one of them would have fired a check if the wait were
        // still running.
        for (int i = 0; i < 3; ++i)
            _clock->advance(2000ms);
        QTRY_COMPARE(_clock->activeTimers(), 0);
        QCOMPARE(requestsUnderWay(kCheck), 0);
        QCOMPARE(requests(QStringLiteral("GET"), kCheck), 0);
        // Only the first registration post went out. No check followed it.
        QCOMPARE(requests(QStringLiteral("POST"), kAccounts), 1);
    }

    void recoverySendsTheAddressAsTyped() {
        LoginScreen* screen = standaloneScreen();
        click(screen->currentForm()->findChild<TextLinkButton*>(QStringLiteral("forgotPassword")));
        screen->finishAnimations();
        QCOMPARE(screen->step(), LoginStep::forgotPassword);
        QCOMPARE(screen->stepTitle()->text(), QStringLiteral("Esqueci minha senha"));
        QTest::keyClicks(field(screen, QStringLiteral("email"))->lineEdit(), QStringLiteral("Ana@Kestrova.GG"));
        // The recovery step's own button text.
        QVERIFY(mainButton(screen)->text() == QStringLiteral("ENVIAR VERIFICAÇÃO"));
        click(mainButton(screen));
        QCOMPARE(mainButton(screen)->text(), QStringLiteral("CARREGANDO"));
        QTRY_COMPARE(screen->step(), LoginStep::loginWithEmail);
        const Json body = _world.backend()
                              .requestsTo(QStringLiteral("PATCH"), QStringLiteral("/api/v1/accounts/reset_password/"))
                              .first()
                              .json();
        // Recovery sends the address exactly as typed. Sign-in and registration lower-case it.
        QCOMPARE(testing::dumped(body["email"]), QStringLiteral("\"Ana@Kestrova.GG\""));
        QCOMPARE(_world.snackTexts(), QStringList{QStringLiteral("E-mail de recuperação enviado.")});
        screen->finishAnimations();
        // Back on sign-in, the e-mail field is empty and shows no error.
        QCOMPARE(screen->controller(QStringLiteral("email")).text(), QString());
        QVERIFY(!field(screen, QStringLiteral("email"))->errorText());
        QVERIFY(!screen->isLoading());
    }

    void recoveryFailureKeepsTheStep() {
        // Recovery is answered with status 503 and a detail.
        _world.backend().onJson(QStringLiteral("PATCH"), QStringLiteral("/api/v1/accounts/reset_password/"),
                                {{"detail", "Tente mais tarde."}}, 503);
        LoginScreen* screen = standaloneScreen(LoginStep::forgotPassword);
        screen->controller(QStringLiteral("email")).setText(QStringLiteral("ana@kestrova.gg"));
        click(mainButton(screen));
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(screen->step(), LoginStep::forgotPassword);
        // The reply's detail shows first, then the page's own message.
        QCOMPARE(_world.snackTexts(),
                 (QStringList{QStringLiteral("Tente mais tarde."),
                              QStringLiteral("Erro ao enviar o e-mail de recuperação. Tente novamente.")}));
        // The step and the typed address both stay, so the player can send again.
        QCOMPARE(screen->controller(QStringLiteral("email")).text(), QStringLiteral("ana@kestrova.gg"));
    }

    void backKeepsOnlyTheNames() {
        LoginScreen* screen = standaloneScreen();
        // On the sign-in step, the back button is disabled.
        QVERIFY(!screen->backButton()->isEnabled());
        click(screen->currentForm()->findChild<TextLinkButton*>(QStringLiteral("signUp")));
        screen->finishAnimations();
        QCOMPARE(screen->step(), LoginStep::registerWithEmail);
        // The back button is fully shown on the register step, and hidden again on sign-in.
        QCOMPARE(screen->backOpacity(), 1.0);
        fillRegistration(screen);
        click(screen->backButton());
        screen->finishAnimations();
        QCOMPARE(screen->step(), LoginStep::loginWithEmail);
        QCOMPARE(screen->backOpacity(), 0.0);
        screen->changeStep(LoginStep::registerWithEmail);
        screen->finishAnimations();
        // Going back keeps only the first and last names. All the other fields return empty.
        for (const auto& [name, text] : kValidRegistration) {
            const bool kept = name == QLatin1String("firstName") || name == QLatin1String("lastName");
            QCOMPARE(screen->controller(name).text(), kept ? text : QString());
        }
        // The tick boxes start unticked again.
        for (auto* box : screen->currentForm()->findChildren<CheckboxFormField*>())
            QVERIFY(!box->value());
    }

    void panelsByStep_data() {
        QTest::addColumn<LoginStep>("step");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        // Each step's two panel widths add up to 1280. The register step widens the left panel to
        // 832.
        QTest::newRow("sign-in") << LoginStep::loginWithEmail << 640 << 640;
        QTest::newRow("register") << LoginStep::registerWithEmail << 832 << 448;
        QTest::newRow("recovery") << LoginStep::forgotPassword << 640 << 640;
    }
    void panelsByStep() {
        QFETCH(LoginStep, step);
        QFETCH(int, left);
        QFETCH(int, right);
        LoginScreen* screen = standaloneScreen(step);
        QCOMPARE(screen->width(), 1280);
        QCOMPARE(screen->leftPanel()->width(), left);
        QCOMPARE(screen->rightPanel()->width(), right);
        // QRect::right() is the x position plus the width minus one. So 1279 means the right panel
        // reaches the screen's last column.
        QCOMPARE(screen->rightPanel()->geometry().right(), 1279);
        // The logo is 100 tall on sign-in and 40 on the other steps.
        QCOMPARE(screen->logo()->height(), step == LoginStep::loginWithEmail ? 100 : 40);
    }

    // With a message under every field the register step still shows "CRIAR CONTA" whole.
    void registerStepWithEveryMessageFits() {
        LoginScreen* screen = standaloneScreen(LoginStep::registerWithEmail);
        QCOMPARE(screen->height(), 768);
        // A differing confirmation, an impossible 31 February and a five-character password give
        // those fields errors. The fields left empty get the required message.
        screen->controller(QStringLiteral("email")).setText(QStringLiteral("ana@kestrova.gg"));
        screen->controller(QStringLiteral("emailConfirmation")).setText(QStringLiteral("ana@kestrova.com"));
        screen->controller(QStringLiteral("birthDate")).setText(QStringLiteral("31/02/2000"));
        screen->controller(QStringLiteral("password")).setText(QStringLiteral("12345"));
        // Validating puts the messages under their fields.
        QVERIFY(!validateForm(screen->currentForm()));
        auto* scroll = screen->leftPanel()->findChild<QScrollArea*>();
        QWidget* button = mainButton(screen);
        QVERIFY(button->isVisible());
        // The messages' rows grow through a chain of posted layout requests.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The area is still scrolled to the top, so the button must fit without scrolling.
        QCOMPARE(scroll->verticalScrollBar()->value(), 0);
        // The viewport and the button are both mapped into the screen's coordinates before they
        // are compared.
        const QRect viewport(scroll->viewport()->mapTo(screen, QPoint(0, 0)), scroll->viewport()->size());
        QVERIFY(viewport.contains(QRect(button->mapTo(screen, QPoint(0, 0)), button->size())));
    }

    void leftPanelOutline() {
        // The outline for a 640 by 768 panel.
        const QPainterPath clip = LoginScreen::loginClip(QSizeF(640, 768));
        QCOMPARE(clip.elementCount(), 6);
        // Points 2 and 3 are the ends of the cut corner: (640, 560) on the right edge, 208 above
        // the bottom, and (540, 768) on the bottom edge, 100 from the corner.
        QCOMPARE(QPointF(clip.elementAt(2)), QPointF(640, 768 - 208));
        QCOMPARE(QPointF(clip.elementAt(3)), QPointF(540, 768));
        // On that cut at y = 760, x is 640 − 100 × 200 / 208, about 543.8. So x = 635 is cut away
        // and x = 530 lies inside.
        QVERIFY(!clip.contains(QPointF(635, 760)));
        QVERIFY(clip.contains(QPointF(530, 760)));
    }
};

// QTEST_MAIN builds the application and runs the slots. The class is declared in this .cpp file,
// so its moc output is included here.
QTEST_MAIN(LoginScreenTest)
#include "tst_login_screen.moc"
