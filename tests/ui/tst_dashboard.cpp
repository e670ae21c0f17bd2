// The main window's root, the dashboard frame and its header, against the fake back end.
#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "core/app_config.h"
#include "core/services/client_frames.h"
#include "core/services/credential_store.h"
#include "core/services/local_storage_service.h"
#include "core/services/web_socket_manager.h"
#include "demo_accounts.h"
#include "demo_world.h"
#include "fake_backend.h"
#include "providers/header_provider.h"
#include "repo/config_repo.h"
#include "router/router_view.h"
#include "services/error_reporter.h"
#include "services/ntfy_service.h"
#include "session/session_manager_service.h"
#include "session/user_session.h"
#include "shell/session_end.h"
#include "shell/tray_service.h"
#include "shell/window_manager.h"
#include "test_support.h"
#include "theme/vantor_aura/theme.h"
#include "ui/dashboard/base_app_screen.h"
#include "ui/dashboard/dashboard_header.h"
#include "ui/dashboard/header_menu.h"
#include "ui/help/inbox_screen.h"
#include "ui/wallet/gem_conversion_screen.h"
#include "ui/wallet/gem_transaction_screen.h"
#include "wait.h"
#include "widgets/animated_flip_counter.h"
#include "widgets/fading_text.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/feedback/toast.h"
#include "widgets/glyph_view.h"
#include "widgets/rive/avatar_profile.h"
#include "widgets/vantor_aura/buttons/nav_icon_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"
#include "world_test.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// Builds an Account from a fixed base (id 1, "demo", 1250 gems, 3400 coins, ranking 12), and each
// key in changes overwrites or adds to that base. An empty changes object gives the base account.
// A key that is not in the base, such as is_trusted, is added. A null value is stored as null
// rather than removing the key, and the trophyColours "none" row relies on that.
Account accountWith(const Json& changes) {
    Json json = {
        {"id", 1}, {"username", "demo"}, {"gem_amount", 1250}, {"coin_amount", 3400}, {"ranking_position", 12}};
    for (const auto& [key, value] : changes.items())
        json[key] = value;
    return Account::fromJson(json);
}

}  // namespace

// QtTest calls init and cleanup around every test function and every data row, so each one runs in
// a freshly started world. Sign-ins, back-end overrides and config overrides made in one test do
// not reach the next.
class DashboardTest : public WorldTest {
    Q_OBJECT
private:

    // signIn must come before startApp for the app to open on the dashboard; without it the app
    // opens on the sign-in page, as the first test shows.
    void signIn() { _world.signIn(); }
    void startApp() { _world.showApp(true); }

    // Both lookups return nullptr until the app has built the dashboard. Callers dereference
    // header() directly, so they must run after waitForDashboard or somewhere the header is known
    // to exist.
    BaseAppScreen* frame() const { return _world.app()->findChild<BaseAppScreen*>(); }
    DashboardHeader* header() const { return _world.app()->findChild<DashboardHeader*>(); }
    // Dereferences the root router's active child without a check, so this is only valid while a
    // nested stack (the dashboard's) is the active child.
    StackRouter& dashboard() const { return *router().activeChild(); }

    bool snackShown() const { return !_world.shownSnacks().isEmpty(); }

    // The order of the two waits matters: the frame must exist before the second check
    // dereferences header(). The second wait holds until the header has an account, because
    // counters, name and ranking read from it.
    void waitForDashboard() {
        QTRY_VERIFY(frame() != nullptr);
        QTRY_VERIFY(header()->account().has_value());
    }

    // Matches on objectName, which holds the tab's label as shown (for example "LOBBY" or
    // "LIGAS"). It returns nullptr when no label matches. Most callers chain ->click() or
    // ->params() straight onto the result, so a renamed label is not reported as a plain
    // comparison failure.
    VantorAuraNavIconButton* tab(const QString& label) const {
        for (VantorAuraNavIconButton* button : header()->tabs())
            if (button->objectName() == label)
                return button;
        return nullptr;
    }

private Q_SLOTS:
    // The slide duration is set through the class, not an instance, so it is set once for the
    // whole test case. At 0 ms, snack bars appear with no slide to wait for.
    void initTestCase() { SnackBarMessenger::setSlideMs(0); }
    void init() { _world.start(); }
    void cleanup() { _world.stop(); }

    // With no stored session, the root stack holds only the login route.
    void withoutASessionTheSignInPageOpens() {
        startApp();
        QTRY_COMPARE(router().describeStack(), QStringLiteral("LoginRoute"));
    }

    void withASessionTheDashboardShowsTheAccount() {
        signIn();
        startApp();
        waitForDashboard();
        // Without any navigation, a signed-in start lands on the lobby inside the dashboard.
        QCOMPARE(router().currentPath(), QStringLiteral("/dashboard/lobby"));
        // The gem counter is rolled to its end before its value is read.
        header()->gemCounter()->finishRoll();
        QCOMPARE(header()->gemCounter()->value(), 1250);
        QCOMPARE(header()->coinCounter()->value(), 3400);
        // formatThousands uses a dot as the thousands separator, so 3400 becomes "3.400".
        QCOMPARE(AnimatedFlipCounter::formatThousands(header()->coinCounter()->value()), QStringLiteral("3.400"));
        // The ranking label shows the bare position, with no prefix or suffix.
        QCOMPARE(header()->rankingLabel()->text(), QStringLiteral("12"));
        QCOMPARE(header()->usernameView()->text(), QStringLiteral("demo"));
        QVERIFY(tab(QStringLiteral("LOBBY"))->params().isSelected);
    }

    // A hidden window could never come back without a tray (offscreen has none): closing it ends
    // the app as the tray's "Sair" does, with exit code 0.
    void closingTheWindowWithoutATrayEndsTheApp() {
        signIn();
        startApp();
        // The offscreen platform offers no tray, so this precondition confirms the test is in the
        // no-tray case it means to cover.
        QVERIFY(!services().tray.canBringWindowBack());
        QList<int> exits;
        // The exit handler records exit codes instead of leaving the process, which lets the test
        // count them.
        services().tray.setExitHandler([&exits](int code) { exits.append(code); });
        // Closing is prevented, yet the exit handler still runs once with code 0. The app object
        // survives the close, so the end comes through the handler and not through the window
        // being destroyed.
        _world.windowManager()->setPreventClose(true);
        _world.window()->close();
        QCOMPARE(exits, QList<int>{0});
        QVERIFY(_world.app() != nullptr);
    }

    // Maps ranking_position to the expected trophy colour. Positions 1, 2 and 3 each have their
    // own colour, and 4 to 10 share one. Position 11 and a null position share another. Position 0
    // gets the 4-to-10 colour, not the one used for null or 11.
    void trophyColours_data() {
        QTest::addColumn<Json>("position");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("1") << Json(1) << QColor(0xF9, 0xD5, 0x1F);
        QTest::newRow("2") << Json(2) << QColor(0xF5, 0xF0, 0xFF);
        QTest::newRow("3") << Json(3) << QColor(0xC8, 0xAA, 0x6E);
        QTest::newRow("4") << Json(4) << QColor(0xCD, 0xF4, 0xFF);
        QTest::newRow("10") << Json(10) << QColor(0xCD, 0xF4, 0xFF);
        QTest::newRow("11") << Json(11) << QColor(0xD4, 0xFF, 0xC7);
        QTest::newRow("none") << Json(nullptr) << QColor(0xD4, 0xFF, 0xC7);
        QTest::newRow("0") << Json(0) << QColor(0xCD, 0xF4, 0xFF);
    }

    // trophyColor is static and takes only an Account, so each row is checked without starting the
    // app.
    void trophyColours() {
        QFETCH(Json, position);
        QFETCH(QColor, colour);
        QCOMPARE(DashboardHeader::trophyColor(accountWith({{"ranking_position", position}})), colour);
    }

    // A trusted account shows 7 tabs and the trusted glyph. An untrusted account shows 8 tabs, the
    // extra one being "TRUSTED USER", and hides the glyph. With no account the header keeps 8 tabs
    // and shows "-" for both ranking and name.
    void trustedAccountsHaveNoInvitation() {
        signIn();
        startApp();
        waitForDashboard();
        DashboardHeader* bar = header();
        bar->setAccount(accountWith({{"is_trusted", true}}));
        QCOMPARE(bar->tabs().size(), 7);
        QVERIFY(!bar->trustedGlyph()->isHidden());
        bar->setAccount(accountWith({{"is_trusted", false}}));
        QCOMPARE(bar->tabs().size(), 8);
        QVERIFY(tab(QStringLiteral("TRUSTED USER")) != nullptr);
        QVERIFY(bar->trustedGlyph()->isHidden());
        bar->setAccount(std::nullopt);
        QCOMPARE(bar->tabs().size(), 8);
        QCOMPARE(bar->rankingLabel()->text(), QStringLiteral("-"));
        QCOMPARE(bar->usernameView()->text(), QStringLiteral("-"));
        // pulseAlpha scales a 0 to 1 level to 0 to 255 and rounds: 0.5 × 255 = 127.5 becomes 128.
        QCOMPARE(DashboardHeader::pulseAlpha(1.0), 255);
        QCOMPARE(DashboardHeader::pulseAlpha(0.5), 128);
    }

    // The player's name reads as typed.
    void theNameReadsAsTyped_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("an override") << QStringLiteral("\u202Eevil_\u202Cana") << "evil_ana";
        QTest::newRow("marks and isolates")
            << QStringLiteral("\u200Fa\u200Eb\u061Cc\u2067d\u2069\u202Be\u202C") << "abcde";
    }
    void theNameReadsAsTyped() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        signIn();
        startApp();
        waitForDashboard();
        // The QString goes through std::string (UTF-8) because the account is built from Json.
        header()->setAccount(accountWith({{"username", name.toStdString()}}));
        QCOMPARE(header()->usernameView()->text(), shown);
    }

    // A long name takes the room between the balances and the avatar's frame, drawn smaller
    // before it fades: "jogador_novo" shows whole at the smallest window, none of it under the
    // portrait nor over the balances; a name too long for the smallest size fades.
    void aLongNameShowsWholeBesideThePortrait_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("whole");
        QTest::newRow("short") << "demo" << true;
        QTest::newRow("twelve letters") << "jogador_novo" << true;
        QTest::newRow("too long") << "jogador_com_um_nome_bem_longo" << false;
    }
    void aLongNameShowsWholeBesideThePortrait() {
        QFETCH(QString, name);
        QFETCH(bool, whole);
        signIn();
        startApp();
        waitForDashboard();
        // The world's window has the program's smallest width, where the header has the least room.
        DashboardHeader* bar = header();
        // This uses QTRY because the header reaches its final width only after the window's layout
        // settles.
        QTRY_COMPARE(bar->width(), 1280);
        bar->setAccount(accountWith({{"username", name.toStdString()}}));
        FadingText* shown = bar->usernameView();
        // text() keeps the whole name even in the "too long" row. Fading changes only how the name
        // is drawn, not the text it holds.
        QCOMPARE(shown->text(), name);
        // boxOf maps a named child's top-left corner into the header's coordinates. This lets
        // boxes from different parent widgets be compared in one space.
        const auto boxOf = [bar](const char* objectName) {
            const QWidget* widget = bar->findChild<QWidget*>(QLatin1String(objectName));
            return QRect(widget->mapTo(bar, QPoint(0, 0)), widget->size());
        };
        const auto* avatar = bar->findChild<AvatarProfile*>(QStringLiteral("avatar"));
        // The left edge of the avatar's frame, in header coordinates, is the limit the name must
        // stay clear of.
        const int portrait = avatar->mapTo(bar, avatar->frameRect().topLeft().toPoint()).x();
        QTRY_VERIFY(shown->geometry().left() > boxOf("balances").right());
        // The name's right edge must stay left of the portrait by more than one frame side. On
        // failure the message prints both numbers.
        QVERIFY2(shown->geometry().right() < portrait - int(AvatarProfile::kFrameSide),
                 qPrintable(QStringLiteral("%1 against %2").arg(shown->geometry().right()).arg(portrait)));
        QCOMPARE(shown->showsWhole(), whole);
        // The name is measured in the font actually used. Fitting within the view's width must
        // agree with showsWhole in every row, so a name that fits after shrinking counts as whole,
        // and one that still overflows at the smallest size does not.
        const qreal width = QFontMetricsF(shown->shownFont()).horizontalAdvance(name);
        QCOMPARE(width <= shown->width(), whole);
        // Never smaller than a heading's size.
        QVERIFY(shown->shownFont().pixelSize() >= 20);
        // A short name such as "demo" keeps the full 24 px size; only longer names shrink, and
        // never below 20 px.
        if (name == QLatin1String("demo"))
            QCOMPARE(shown->shownFont().pixelSize(), 24);
    }

    // A tab replaces the dashboard stack with the lobby at the bottom and the tab's page on top.
    // Any deeper pages are dropped, and choosing the lobby tab again leaves the stack untouched.
    void tabsReplaceTheDashboardStack() {
        signIn();
        startApp();
        waitForDashboard();
        DashboardHeader* bar = header();

        testing::waitFor(router().navigate(QStringLiteral("/dashboard/leagues/42")));
        // The deep path "/dashboard/leagues/42" still marks the LIGAS tab as selected.
        QVERIFY(tab(QStringLiteral("LIGAS"))->params().isSelected);
        // Going to the leagues list through the header replaces the "42" entry instead of stacking
        // on top of it.
        testing::waitFor(bar->navigateHeader(LeagueListRoute()));
        QCOMPARE(dashboard().describeStack(), QStringLiteral("LobbyRoute,LeagueListRoute"));

        testing::waitFor(bar->navigateHeader(StoreRoute()));
        // A profile page pushed above the store is removed when the store tab is chosen again,
        // even though the store is already the tab's page.
        auto pushed = dashboard().push(ProfileRoute());
        testing::waitFor(bar->navigateHeader(StoreRoute()));
        QCOMPARE(dashboard().describeStack(), QStringLiteral("LobbyRoute,StoreRoute"));

        testing::waitFor(bar->navigateHeader(LobbyRoute()));
        QCOMPARE(dashboard().describeStack(), QStringLiteral("LobbyRoute"));
        const QString before = dashboard().describeStack();
        // A second lobby navigation while already on the lobby leaves the stack exactly as before.
        testing::waitFor(bar->navigateHeader(LobbyRoute()));
        QCOMPARE(dashboard().describeStack(), before);
    }

    void menuEntriesNavigateUnlessAlreadyThere() {
        signIn();
        startApp();
        waitForDashboard();
        // This starts on the in-game settings page, which the settings menu entry would otherwise
        // open into.
        testing::waitFor(router().navigate(QStringLiteral("/dashboard/settings/riot-in-game")));
        header()->openMenu();
        // The menu appears only after a wait, and it is looked up again on each opening instead of
        // being kept from the first one.
        QTRY_VERIFY(_world.app()->findChild<HeaderMenu*>() != nullptr);
        HeaderMenu* menu = _world.app()->findChild<HeaderMenu*>();
        menu->findChild<QAbstractButton*>(QStringLiteral("CONFIGURAÇÕES"))->click();
        // Clicking CONFIGURAÇÕES while already on the in-game settings page leaves the stack as it
        // was: the lobby with the in-game settings on top.
        QTRY_COMPARE(router().describeStack(), QStringLiteral("BaseAppRoute[LobbyRoute,InGameRoute]"));

        header()->openMenu();
        QTRY_VERIFY(_world.app()->findChild<HeaderMenu*>() != nullptr);
        _world.app()->findChild<HeaderMenu*>()->findChild<QAbstractButton*>(QStringLiteral("FAQ"))->click();
        // From the same page, FAQ does navigate, replacing the path with "/dashboard/faq".
        QTRY_COMPARE(router().currentPath(), QStringLiteral("/dashboard/faq"));
    }

    // Sign-out, a 401, the real-time link refused and the guard finding no session end it the same
    // way, the header's account included; only what each does next differs: what is logged, and
    // after a refusal, which nobody on screen asked for, the sign-in page with the reason.
    void everyEndOfASessionIsTheSame_data() {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("goToLoginLogged");
        QTest::addColumn<bool>("told");
        QTest::newRow("sign-out from the account menu") << "sign-out" << false << false;
        QTest::newRow("401 reply") << "401" << true << true;
        QTest::newRow("link refused after the back end restarted") << "link" << false << true;
        QTest::newRow("guard finding no session") << "guard" << false << false;
    }

    void everyEndOfASessionIsTheSame() {
        QFETCH(QString, trigger);
        QFETCH(bool, goToLoginLogged);
        QFETCH(bool, told);
        // The reporter is installed before sign-in so the test can check that its user context is
        // present during the session and gone afterwards.
        ErrorReporter reporter(ErrorReporterOptions{});
        reporter.install();
        signIn();
        startApp();
        waitForDashboard();
        // Pointing the push URL at the fake back end makes listenForPush open exactly one GET to
        // the user's push stream, and the test waits for it. Checking ntfy after the end then
        // means something.
        AppConfig config = AppConfig::current();
        config.pushUrl = _world.backend().pushUrl();
        AppConfig::override(config);
        services().user()->listenForPush();
        QTRY_COMPARE(
            _world.backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/push/kestrova_u_1/json")).size(), 1);
        // True while the reporter attaches the signed-in user to the events it builds.
        const auto reportedUser = [&reporter] {
            return reporter.eventFor(QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("0")).contains("user");
        };
        QVERIFY(reportedUser());
        const auto& credentials = credentialsOf(services());
        // Exactly one stored token before the end; the same store must hold none after it.
        QVERIFY(credentials.entries().count(QStringLiteral("token")) == 1);
        // The spies and the log capture are set up after sign-in, so they record only what the
        // chosen trigger causes.
        QSignalSpy ended(&services().session, &SessionManagerService::sessionEnded);
        QSignalSpy linkRefused(&services().webSocket, &WebSocketManager::sessionRefused);
        LogCapture log;

        if (trigger == QLatin1String("sign-out")) {
            header()->openMenu();
            QTRY_VERIFY(_world.app()->findChild<HeaderMenu*>() != nullptr);
            _world.app()->findChild<HeaderMenu*>()->findChild<QAbstractButton*>(QStringLiteral("SAIR"))->click();
        } else if (trigger == QLatin1String("401")) {
            // minimum_version now answers 401 with a detail text. The version call must throw
            // CustomApiError, and the later checks make sure that detail never reaches a snack.
            _world.backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/minimum_version/"),
                                    {{"detail", "Token inválido."}}, 401);
            QVERIFY_THROWS_EXCEPTION(CustomApiError,
                                     testing::waitFor(ConfigRepository(services().api, header()).getAppVersion()));
        } else if (trigger == QLatin1String("link")) {
            // A new run of the back end knows nothing of this session: the link, which it drops,
            // comes back with a token it refuses. The lobby's entry is over by then: no request
            // of the session is under way to be refused first.
            QTRY_COMPARE(services().webSocket.status(), ConnectionStatus::connected);
            QTRY_VERIFY(!_world.backend()
                             .requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/accounts/set_app_version/"))
                             .isEmpty());
            QTRY_COMPARE(requestsUnderWay(QStringLiteral("/api/v1/")), 0);
            // Changing the account's token in the back end's records makes the reconnecting link's
            // old token be refused. Dropping the clients then forces that reconnect.
            _world.demo().accounts->byEmail(jsonText(_world.demo().account["email"]))->token =
                QStringLiteral("token-of-the-new-run");
            _world.backend().dropClients();
        } else {
            // The account copy went unreadable while the token is still stored and held.
            LocalStorageService(services().preferences)
                .setValue(QStringLiteral("current_user"), QStringLiteral("not json"));
            testing::waitFor(router().navigate(QStringLiteral("/inbox-route")));
        }

        // Every trigger ends on the login page alone, with the header's account cleared.
        QTRY_COMPARE(router().describeStack(), QStringLiteral("LoginRoute"));
        QVERIFY(!services().header.account().has_value());
        // The test waits for a snack only when one is expected. Otherwise the snack checks below
        // read whatever has been shown by then.
        if (told)
            QTRY_VERIFY(snackShown());
        const QStringList snacks = _world.snackTexts();
        QCOMPARE(snacks.contains(SessionEnd::kRejectedMessage), told);
        QVERIFY(!snacks.contains(QStringLiteral("Token inválido.")));
        // Each end clears the stored account and the stored token, leaves the session with no
        // token, and disconnects the socket through its manual path. It also stops ntfy and drops
        // the reporter's user.
        QVERIFY(!LocalStorageService(services().preferences).contains(QStringLiteral("current_user")));
        QVERIFY(credentials.entries().count(QStringLiteral("token")) == 0);
        QVERIFY(!testing::waitFor(services().session.getToken()).has_value());
        QVERIFY(log.contains(QStringLiteral("WebSocket manually disconnected")));
        QVERIFY(!services().ntfy.isListening());
        QVERIFY(!reportedUser());
        // sessionEnded fires exactly once whatever the trigger, and sessionRefused fires only for
        // the refused link.
        QCOMPARE(ended.count(), 1);
        QCOMPARE(log.contains(QStringLiteral("go to login, modafoca")), goToLoginLogged);
        QCOMPARE(linkRefused.count(), trigger == QLatin1String("link") ? 1 : 0);
    }

    // The lobby's own first call refused with the session's token: the end is told once, by the
    // shell; the lobby adds no message of its own.
    void aSessionRefusedAtTheLobbysFirstCallIsToldOnce() {
        signIn();
        _world.backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/minimum_version/"),
                                {{"detail", "Token inválido."}}, 401);
        startApp();
        QTRY_COMPARE(router().describeStack(), QStringLiteral("LoginRoute"));
        QTRY_VERIFY(snackShown());
        const QStringList snacks = _world.snackTexts();
        QVERIFY2(snacks == QStringList{SessionEnd::kRejectedMessage}, qPrintable(snacks.join(QStringLiteral(" | "))));
    }

    // Requests refused together end the session once: one sign-in page, one message. What the
    // ended session left (a toast, a frame written after its end) is gone, and the next sign-in
    // starts with its own link and header.
    void aRefusedSessionEndsOnceAndTheNextStartsClean() {
        signIn();
        startApp();
        waitForDashboard();
        QTRY_COMPARE(services().webSocket.status(), ConnectionStatus::connected);
        // A notify frame puts a toast on screen before the end, so the test can check what happens
        // to it afterwards.
        _world.backend().sendFrame(QStringLiteral(R"({"event":"onUserNotify","data":{"message":"Fica","seconds":0}})"));
        QTRY_VERIFY(ToastOverlay::of(_world.window(), false) != nullptr &&
                    !ToastOverlay::of(_world.window(), false)->items().isEmpty());
        _world.backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/minimum_version/"),
                                {{"detail", "Token inválido."}}, 401);
        QSignalSpy ended(&services().session, &SessionManagerService::sessionEnded);
        ConfigRepository config(services().api, header());
        // Both tasks start before either is awaited, so both requests are refused within the same
        // session.
        QCoro::Task<HttpResponse> first = config.getAppVersion();
        QCoro::Task<HttpResponse> second = config.getAppVersion();
        QVERIFY_THROWS_EXCEPTION(CustomApiError, testing::waitFor(std::move(first)));
        QVERIFY_THROWS_EXCEPTION(CustomApiError, testing::waitFor(std::move(second)));
        QTRY_COMPARE(router().describeStack(), QStringLiteral("LoginRoute"));
        // Two refusals end the session once: a single sessionEnded signal and a single snack.
        QCOMPARE(ended.count(), 1);
        QTRY_VERIFY(snackShown());
        const QStringList snacks = _world.snackTexts();
        QVERIFY2(snacks == QStringList{SessionEnd::kRejectedMessage}, qPrintable(snacks.join(QStringLiteral(" | "))));
        // The toast from the ended session is still listed but dismissed.
        for (ToastItem* toast : ToastOverlay::of(_world.window(), false)->items())
            QVERIFY(toast->isDismissed());
        QCOMPARE(services().webSocket.status(), ConnectionStatus::disconnected);
        // A page of the ended session writes on its way out: that goes nowhere.
        services().webSocket.sendMessage(clientFrames::exitQueue());

        // The next sign-in: a token of its own, which the back end takes again (else the lobby's
        // version check ends this session too, whether or not the link got up first).
        _world.backend().clearRecords();
        const QString installer = _world.backend().baseUrl() + QStringLiteral("/downloads/kestrova-setup-2.12.20.exe");
        // minimum_version is given a normal reply again, since the 401 override would otherwise
        // end the new session too.
        _world.backend().onJson(
            QStringLiteral("GET"), QStringLiteral("/api/v1/minimum_version/"),
            {{"build_number", 82}, {"latest_version_name", "2.12.20"}, {"latest_build_url", installer.toStdString()}});
        // The new sign-in uses the demo account's JSON plus its token, set through the session as
        // a sign-in would.
        Json account = _world.demo().account;
        account["token"] = _world.demo().token.toStdString();
        testing::waitFor(services().session.setUser(Account::fromJson(account)));
        testing::waitFor(router().navigate(QStringLiteral("/dashboard")));
        waitForDashboard();
        QTRY_COMPARE(services().webSocket.status(), ConnectionStatus::connected);
        // getActiveMatches reaching the back end shows the new link is up and in use, while
        // exitQueue from the old session never arrives.
        QTRY_VERIFY(_world.backend().receivedMessages().contains(clientFrames::getActiveMatches()));
        QVERIFY(!_world.backend().receivedMessages().contains(clientFrames::exitQueue()));
        // The header shows the new session's account.
        QCOMPARE(header()->usernameView()->text(), QStringLiteral("demo"));
    }

    void headerFollowsTheSession() {
        signIn();
        startApp();
        waitForDashboard();
        // Two setAccount calls with equal accounts make the header provider emit changed once. The
        // coin counter shows the new amount of 980.
        QSignalSpy changed(&services().header, &HeaderProvider::changed);
        UserSession* user = services().user();
        QVERIFY(user != nullptr);
        user->setAccount(accountWith({{"coin_amount", 980}}));
        // An equal account is no change.
        user->setAccount(accountWith({{"coin_amount", 980}}));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(header()->coinCounter()->value(), 980);
    }

    void placementFollowsThePath() {
        // placementFor and headerTopFor are static and take only a path. "/dashboard/store/x" gets
        // the store's placement, so subpaths share their page's placement.
        const BaseAppScreen::Placement store = BaseAppScreen::placementFor(QStringLiteral("/dashboard/store"));
        QCOMPARE(store.platformPosition, QPoint(300, -300));
        QCOMPARE(store.avatarSize, QSize(1280, 1280));
        QCOMPARE(BaseAppScreen::placementFor(QStringLiteral("/dashboard/lobby")).avatarPosition, QPoint(310, 60));
        QCOMPARE(BaseAppScreen::placementFor(QStringLiteral("/dashboard/store/x")).platformSize, QSize(1280, 1280));
        // The header is raised by 160 for "battle" and its subpaths but not for "battles", so the
        // match is on the whole segment.
        QCOMPARE(BaseAppScreen::headerTopFor(QStringLiteral("/dashboard/battle/m1")), -160);
        QCOMPARE(BaseAppScreen::headerTopFor(QStringLiteral("/dashboard/battle")), -160);
        QCOMPARE(BaseAppScreen::headerTopFor(QStringLiteral("/dashboard/battles")), 0);

        signIn();
        startApp();
        waitForDashboard();
        BaseAppScreen* screen = frame();
        // Placement positions count from the bottom: y = height − position.y − size.height. The
        // lobby avatar at (310, 60), 640 tall, in a 768-high frame gives y = 768 − 60 − 640 = 68.
        QTRY_COMPARE(screen->hero()->geometry(), QRect(310, 768 - 60 - 640, 640, 640));
        testing::waitFor(router().navigate(QStringLiteral("/dashboard/store")));
        // A negative y in the placement puts the box partly below the bottom edge: −300 gives y =
        // 768 + 300 − 2560.
        QTRY_COMPARE(screen->platform()->geometry(), QRect(300, 768 + 300 - 2560, 2560, 2560));
        testing::waitFor(router().navigate(QStringLiteral("/dashboard/wardrobe")));
        // On the wardrobe page the hero moves to x 70 and fades to opacity 0.
        QTRY_COMPARE(screen->hero()->geometry(), QRect(70, 768 - 60 - 640, 640, 640));
        QTRY_COMPARE(screen->heroOpacity(), 0.0);
        testing::waitFor(router().navigate(QStringLiteral("/dashboard/battle/m1")));
        // This uses QCOMPARE, not QTRY: by the time navigation completes, the header already sits
        // at −160 on a battle page.
        QCOMPARE(screen->header()->y(), -160);
    }

    // A tab click replaces the stack with the lobby and then the tab's page, so the frame sees the
    // lobby's path for a moment; the hero must still end where the tab's page puts it.
    void tabSwitchesLeaveTheHeroWhereThePagePutsIt_data() {
        // Each row clicks two tabs in turn and names the path the second one must reach.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("path");
        QTest::newRow("leagues to ranking") << "LIGAS"
                                            << "RANKING"
                                            << "/dashboard/ranking";
        QTest::newRow("store to battle pass") << "LOJA"
                                              << "PASSE DE BATALHA"
                                              << "/dashboard/battle-pass";
        QTest::newRow("wardrobe to leagues") << "INVENTÁRIO"
                                             << "LIGAS"
                                             << "/dashboard/leagues";
        QTest::newRow("ranking to wardrobe") << "RANKING"
                                             << "INVENTÁRIO"
                                             << "/dashboard/wardrobe";
    }

    void tabSwitchesLeaveTheHeroWhereThePagePutsIt() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, path);
        signIn();
        startApp();
        waitForDashboard();
        BaseAppScreen* screen = frame();
        // The first click goes to a page other than the lobby, and the test waits until the slide
        // ends. The second click then starts from a settled page. The 30 s timeouts leave room for
        // the slides.
        tab(from)->click();
        QTRY_VERIFY_WITH_TIMEOUT(router().currentPath() != QLatin1String("/dashboard/lobby"), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->isSliding(), 30000);

        tab(to)->click();
        QTRY_COMPARE_WITH_TIMEOUT(router().currentPath(), path, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->isSliding(), 30000);
        // The expected boxes come from the second page's placement through the same
        // bottom-anchored formula. Any position left over from the lobby's brief appearance would
        // fail these comparisons.
        const BaseAppScreen::Placement placement = BaseAppScreen::placementFor(path);
        const int bottom = screen->height();
        QCOMPARE(screen->hero()->geometry(),
                 QRect(QPoint(placement.avatarPosition.x(),
                              bottom - placement.avatarPosition.y() - placement.avatarSize.height()),
                       placement.avatarSize));
        QCOMPARE(screen->platform()->geometry(),
                 QRect(QPoint(placement.platformPosition.x(),
                              bottom - placement.platformPosition.y() - placement.platformSize.height()),
                       placement.platformSize));
        // Only the wardrobe hides the hero.
        QCOMPARE(screen->heroOpacity(), path == QLatin1String("/dashboard/wardrobe") ? 0.0 : 1.0);
    }

    void activeTabGlyphsAreMint() {
        signIn();
        startApp();
        waitForDashboard();
        // Every tab's selected glyph is mint except TRUSTED USER, which has its own colour. Only
        // TRUSTED USER may carry an unselected icon colour.
        for (VantorAuraNavIconButton* button : header()->tabs()) {
            const QColor expected = button->objectName() == QLatin1String("TRUSTED USER") ? QColor(0x55, 0xFB, 0x24)
                                                                                          : QColor(0xD4, 0xFF, 0xC7);
            QCOMPARE(button->params().selectedIcon.color, std::optional<QColor>(expected));
            QVERIFY2(!button->params().icon.color.has_value() || button->objectName() == QLatin1String("TRUSTED USER"),
                     qPrintable(button->objectName()));
        }
        // What the selected tab paints: the glyph in mint, nowhere white.
        VantorAuraNavIconButton* lobby = tab(QStringLiteral("LOBBY"));
        QVERIFY(lobby->params().isSelected);
        // The selected lobby tab is rendered to an image and its pixels are counted by exact
        // colour. The test expects more than 20 mint pixels and no pure white ones.
        const QImage picture = lobby->grab().toImage();
        int mint = 0;
        int white = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                mint += pixel == QColor(0xD4, 0xFF, 0xC7);
                white += pixel == QColor(Qt::white);
            }
        QVERIFY(mint > 20);
        QCOMPARE(white, 0);
    }

    void linksFromOutside() {
        signIn();
        startApp();
        waitForDashboard();
        // The first argument is not a link. The second instance's store link takes the router to
        // the store.
        _world.app()->onSecondInstance({QStringLiteral("--x"), QStringLiteral("kestrova://dashboard/store"),
                                        QStringLiteral("kestrova://dashboard/faq")});
        QTRY_COMPARE(router().currentPath(), QStringLiteral("/dashboard/store"));
        _world.app()->onProtocolUrlReceived(QStringLiteral("kestrova://dashboard/profile"));
        QTRY_COMPARE(router().currentPath(), QStringLiteral("/dashboard/profile"));
        LogCapture log;
        // A link with no scheme, a link to an unknown page, and a battle link. A "no such page"
        // line is logged for at least one of them.
        _world.app()->onProtocolUrlReceived(QStringLiteral("dashboard/ranking"));
        _world.app()->onProtocolUrlReceived(QStringLiteral("kestrova://nowhere"));
        _world.app()->onProtocolUrlReceived(QStringLiteral("kestrova://dashboard/battle/m1"));
        QVERIFY(log.containsText(QStringLiteral("no such page")));

        // The battle page acts on its match at once: it opens only after the user says yes. By the
        // time its question shows, every link above has had its turn.
        QTRY_VERIFY(_world.app()->findChild<DefaultAlertDialog*>() != nullptr);
        // The battle page waits for confirmation, so the path is still the profile's while the
        // dialog shows, and reaches the battle page only after "confirm".
        QCOMPARE(router().currentPath(), QStringLiteral("/dashboard/profile"));
        _world.app()->findChild<DefaultAlertDialog*>()->findChild<QAbstractButton*>(QStringLiteral("confirm"))->click();
        QTRY_COMPARE(router().currentPath(), QStringLiteral("/dashboard/battle/m1"));
    }

    // The pages nothing in the app leads to open from a link and from a second instance's
    // argument; signed out, the sign-in page comes instead and nothing of theirs is read.
    void linkOnlyPagesOpenFromOutside_data() {
        // Three pages, each reached three ways: a protocol link, a second instance's argument, and
        // a protocol link while signed out.
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("secondInstance");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("page");
        const struct {
            const char* name;
            const char* link;
            const char* page;
        } pages[] = {
            {"inbox", "kestrova://inbox-route", "InboxScreen"},
            {"gem conversion", "kestrova://gem-conversion-route", "GemConversionScreen"},
            {"gem statement", "kestrova://gem-transaction-route", "GemTransactionScreen"},
        };
        for (const auto& page : pages) {
            QTest::addRow("%s, link", page.name) << page.link << false << true << page.page;
            QTest::addRow("%s, second instance", page.name) << page.link << true << true << page.page;
            QTest::addRow("%s, signed out", page.name) << page.link << false << false << page.page;
        }
    }
    void linkOnlyPagesOpenFromOutside() {
        QFETCH(QString, link);
        QFETCH(bool, secondInstance);
        QFETCH(bool, signedIn);
        QFETCH(QString, page);
        // Finds the row's page by type; it returns nullptr while that page has not been built.
        const auto shown = [this, &page]() -> QWidget* {
            if (page == QLatin1String("InboxScreen"))
                return _world.app()->findChild<InboxScreen*>();
            if (page == QLatin1String("GemConversionScreen"))
                return _world.app()->findChild<GemConversionScreen*>();
            return _world.app()->findChild<GemTransactionScreen*>();
        };
        if (signedIn)
            signIn();
        startApp();
        if (signedIn)
            waitForDashboard();
        else
            QTRY_COMPARE(router().describeStack(), QStringLiteral("LoginRoute"));
        // The scheme and one of its two slashes are cut off, so a link ending in "//inbox-route"
        // becomes the path "/inbox-route".
        const QString path = link.mid(QStringLiteral("kestrova:/").size());
        // The spy starts after startup, so it counts only navigations caused by the link.
        QSignalSpy navigated(&router(), &StackRouter::navigationChanged);
        if (secondInstance)
            _world.app()->onSecondInstance({QStringLiteral("--x"), link});
        else
            _world.app()->onProtocolUrlReceived(link);
        if (signedIn) {
            QTRY_COMPARE(router().currentPath(), path);
            QTRY_VERIFY(shown() != nullptr);
            QVERIFY(shown()->isVisible());
            return;
        }
        // The guard, finding no session, puts the sign-in page back in its place.
        QTRY_VERIFY(navigated.size() > 0);
        QCOMPARE(router().describeStack(), QStringLiteral("LoginRoute"));
        QVERIFY(shown() == nullptr);
        QCOMPARE(requestsUnderWay(), 0);
        for (const RecordedRequest& request : _world.backend().requests())
            QVERIFY2(!request.path.contains(QStringLiteral("/messages")) && !request.path.contains(QStringLiteral("/gem")),
                     qPrintable(request.path));
    }

    // A link opens neither the forced update (whose page ignores every later link) nor the
    // sign-in pages, and the links after it still open.
    void linksCannotTrapTheClient() {
        signIn();
        startApp();
        waitForDashboard();
        LogCapture log;
        // Links to the update, login, register and recovery pages are each logged as "Link
        // ignored", exactly four lines. The store link that follows still opens on top of the
        // lobby.
        for (const char* link : {"kestrova://update-required-route", "kestrova://login-route",
                                 "kestrova://register-route", "kestrova://recovery-password-route"})
            _world.app()->onProtocolUrlReceived(QString::fromLatin1(link));
        _world.app()->onProtocolUrlReceived(QStringLiteral("kestrova://dashboard/store"));
        QTRY_COMPARE(router().currentPath(), QStringLiteral("/dashboard/store"));
        QCOMPARE(router().describeStack(), QStringLiteral("BaseAppRoute[LobbyRoute,StoreRoute]"));
        QCOMPARE(log.lines().filter(QStringLiteral("Link ignored")).size(), 4);
    }

    // Declining closes the dialog without emitting installUpdateRequested. A second offer can
    // still be made, and confirming it emits the signal once.
    void updatesAreOfferedBeforeTheyRun() {
        signIn();
        startApp();
        waitForDashboard();
        QSignalSpy install(_world.app(), &App::installUpdateRequested);
        _world.app()->offerUpdate(QStringLiteral("2.13.0"), QStringLiteral("/tmp/x"));
        QTRY_VERIFY(_world.app()->findChild<DefaultAlertDialog*>() != nullptr);
        _world.app()->findChild<DefaultAlertDialog*>()->findChild<QAbstractButton*>(QStringLiteral("decline"))->click();
        QTRY_VERIFY(_world.app()->findChild<DefaultAlertDialog*>() == nullptr);
        QCOMPARE(install.count(), 0);
        _world.app()->offerUpdate(QStringLiteral("2.13.0"), QStringLiteral("/tmp/x"));
        QTRY_VERIFY(_world.app()->findChild<DefaultAlertDialog*>() != nullptr);
        _world.app()->findChild<DefaultAlertDialog*>()->findChild<QAbstractButton*>(QStringLiteral("confirm"))->click();
        QTRY_COMPARE(install.count(), 1);
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(DashboardTest)
#include "tst_dashboard.moc"
