// The Steam and Counter-Strike 2 account link against the demo back end: the sign-in address, the
// steps each Steam record leads to, saving the codes, the last-match validation and its retry, the
// return to the foreground, and a path that names another account.
#include "ui/steam/link_steam_account_screen.h"
#include "world_test.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/app_config.h"
#include "core/async.h"
#include "core/url_launcher.h"
#include "demo_world.h"
#include "double_press.h"
#include "fake_backend.h"
#include "router/stack_router.h"
#include "steam_records.h"
#include "test_support.h"
#include "wait.h"
#include "widgets/sliding_piece.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QUrlQuery>
#include <QVariantAnimation>

using namespace kestrova;
using namespace kestrova::testing;

// Drives the Steam link page through the app's own router against the fake back end, checking both
// what the page shows and which requests reach the back end. Each test starts from a signed-in
// world in init and stops it in cleanup, after clearing the URL launcher handler so a handler that
// captured a test's local list does not outlive that test. open pushes the link route on the
// active dashboard stack and records the popped value in shared slots owned by the completion
// callback, and openLoaded then waits for the first record to settle. Tests change a back-end
// answer mid-test with onJson, so the next read or validation gets the new reply.
class SteamLinkTest : public WorldTest {
    Q_OBJECT
private:
    // Shared with the detached completion callback, which keeps its own copies of the pointers;
    // open replaces both before every push. It holds whatever optional the pop delivered.
    std::shared_ptr<std::optional<QVariant>> _result;
    // Set once the pop callback runs, so a pop that carries an empty string can be told apart from
    // no pop at all.
    std::shared_ptr<bool> _popped;

    // Dereferences the active child without a check; open waits for it to exist before using it.
    StackRouter& dashboard() const { return *_world.router().activeChild(); }
    // Each match adds the bool as 0 or 1, so two GETs to the validation path count 2. Both method
    // and path must match exactly.
    int requestsTo(const QString& method, const QString& path) const {
        int count = 0;
        for (const RecordedRequest& request : backend().requests())
            count += request.method == method && request.path == path;
        return count;
    }
    // A missing child reads as hidden. isVisible is false while any ancestor is hidden, so this
    // also reflects the panel the widget sits in.
    static bool shown(const QWidget* screen, const QString& name) {
        const auto* view = screen->findChild<QWidget*>(name);
        return view != nullptr && view->isVisible();
    }
    static QString buttonLabel(const QWidget* screen, const QString& name) {
        const auto* button = screen->findChild<VantorAuraElevatedButton*>(name);
        return button ? button->params().child : QStringLiteral("<none>");
    }

    // Defaults to account 1; anotherAccountsPathIsRefused passes 2 to name a different account.
    LinkSteamAccountScreen* open(int accountId = 1) {
        _world.showApp();
        // The QTRY macros return from the enclosing function on failure, which needs a void
        // function; the immediately called lambda gives them one inside a function that returns a
        // pointer.
        [&] { QTRY_VERIFY(_world.router().activeChild() != nullptr); }();
        _result = std::make_shared<std::optional<QVariant>>();
        _popped = std::make_shared<bool>(false);
        // runDetached lets the push finish in the background; the callback captures the shared
        // pointers by value, so it writes to live storage even if it runs after open has returned.
        runDetached(&dashboard(), dashboard().push(LinkSteamAccountRoute(accountId)),
                    [result = _result, popped = _popped](const std::optional<QVariant>& value) {
                        *result = value;
                        *popped = true;
                    });
        LinkSteamAccountScreen* screen = nullptr;
        // The screen is searched for anywhere under the app, since the push builds it
        // asynchronously.
        [&] { QTRY_VERIFY((screen = _world.app()->findChild<LinkSteamAccountScreen*>()) != nullptr); }();
        return screen;
    }
    // No piece of the page is sliding: the slides' ends, which start validations, are behind.
    static bool slidesAtRest(QWidget* screen) {
        // Every animation under every SlidingPiece is checked; a single running one returns false.
        for (const SlidingPiece* piece : screen->findChildren<SlidingPiece*>())
            for (const QVariantAnimation* slide : piece->findChildren<QVariantAnimation*>())
                if (slide->state() != QAbstractAnimation::Stopped)
                    return false;
        return true;
    }

    // Waits until the first read has placed the page on a step and cleared the loading look.
    LinkSteamAccountScreen* openLoaded() {
        LinkSteamAccountScreen* screen = open();
        [&] { QTRY_VERIFY(screen->step() >= 1 && !screen->isLoading()); }();
        return screen;
    }

private Q_SLOTS:
    void init() {
        _world.startSignedIn();
    }
    void cleanup() {
        // Cleared before the world stops so later tests fall back to the launcher's default
        // behaviour.
        url_launcher::setHandler(nullptr);
        _world.stop();
    }

    // The address is built from the overridden config: the realm is the public API root and
    // return_to appends the account's link_steam path, here for account 77.
    void signInAddress() {
        AppConfig config = AppConfig::current();
        config.publicApiUrl = QStringLiteral("https://api.kestrova.gg");
        config.steamOpenIdUrl = QStringLiteral("https://steamcommunity.com/openid/login");
        AppConfig::override(config);
        const QUrl address = LinkSteamAccountScreen::openIdAddress(77);
        QCOMPARE(address.scheme(), QStringLiteral("https"));
        QCOMPARE(address.host(), QStringLiteral("steamcommunity.com"));
        QCOMPARE(address.path(), QStringLiteral("/openid/login"));
        const QUrlQuery query(address);
        QList<QPair<QString, QString>> expected{
            {"openid.ns", "http://specs.openid.net/auth/2.0"},
            {"openid.mode", "checkid_setup"},
            {"openid.return_to", "https://api.kestrova.gg/api/v1/accounts/77/link_steam"},
            {"openid.realm", "https://api.kestrova.gg"},
            {"openid.identity", "http://specs.openid.net/auth/2.0/identifier_select"},
            {"openid.claimed_id", "http://specs.openid.net/auth/2.0/identifier_select"},
        };
        // QList comparison is ordered, so the query items must appear in this exact sequence as
        // well as with these values.
        QCOMPARE(query.queryItems(QUrl::FullyDecoded), expected);
        // Each value travels encoded as a query component.
        QVERIFY(address.toString(QUrl::FullyEncoded)
                    .contains(QStringLiteral(
                        "openid.return_to=https%3A%2F%2Fapi.kestrova.gg%2Fapi%2Fv1%2Faccounts%2F77%2Flink_steam")));
    }

    // A record with no Steam name leaves the page on step 1 with both code fields and the save
    // button disabled, and the close button reads "FECHAR".
    void withoutSteamThenBackFromTheBrowser() {
        backend().onJson("GET", kSteamPath, steamRecord(nullptr, nullptr, nullptr));
        QList<QUrl> opened;
        // Returning true reports the URL as opened, so the page sees a successful launch and
        // nothing reaches a real browser.
        url_launcher::setHandler([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        LinkSteamAccountScreen* screen = openLoaded();
        QCOMPARE(screen->step(), 1);
        QVERIFY(shown(screen, QStringLiteral("steamSignIn")));
        QVERIFY(!screen->matchCodeField()->isEnabled());
        QVERIFY(!screen->authCodeField()->isEnabled());
        QVERIFY(!screen->findChild<QWidget*>(QStringLiteral("save"))->isEnabled());
        QCOMPARE(buttonLabel(screen, QStringLiteral("close")), QStringLiteral("FECHAR"));

        auto* picture = screen->findChild<QWidget*>(QStringLiteral("steamSignIn"));
        // Clicking the sign-in picture launches the OpenID address, recognised here by its path.
        QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().path(), QStringLiteral("/openid/login"));

        // Signed in in the browser: the app comes back to the foreground and reads again.
        backend().onJson("GET", kSteamPath, steamRecord("jogador", nullptr, nullptr));
        // Emitting the application's state signal directly stands in for the app returning to the
        // foreground, which triggers a fresh read of the record.
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QTRY_COMPARE(screen->step(), 2);
        QVERIFY(!screen->isLoading());
        QCOMPARE(screen->gamerName(), QStringLiteral("jogador"));
        QTRY_VERIFY(screen->matchCodeField()->isEnabled());
        // Once a Steam name is known the close button's label changes to "SAIR" and the sign-in
        // picture is hidden.
        QCOMPARE(buttonLabel(screen, QStringLiteral("close")), QStringLiteral("SAIR"));
        QVERIFY(!shown(screen, QStringLiteral("steamSignIn")));
        // The close pops with the Steam name.
        auto* close = screen->findChild<QWidget*>(QStringLiteral("close"));
        QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
        QTRY_VERIFY(*_popped);
        // value_or turns a pop without a value into an empty QVariant, so the compare fails
        // instead of throwing.
        QCOMPARE(_result->value_or(QVariant()).toString(), QStringLiteral("jogador"));
    }

    // Without a Steam name the pop still carries a value: an empty string, which has_value
    // separates from a pop with nothing.
    void closingWithoutSteamGivesTheEmptyName() {
        backend().onJson("GET", kSteamPath, steamRecord(nullptr, nullptr, nullptr));
        LinkSteamAccountScreen* screen = openLoaded();
        auto* close = screen->findChild<QWidget*>(QStringLiteral("close"));
        QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
        QTRY_VERIFY(*_popped);
        QVERIFY(_result->has_value());
        QCOMPARE((*_result)->toString(), QString());
    }

    // Only a record with both codes non-empty goes straight to step 3 and its validation; a
    // missing code of either kind stops at step 2.
    void stepFromTheRecord_data() {
        QTest::addColumn<QString>("authCode");
        QTest::addColumn<QString>("matchCode");
        QTest::addColumn<int>("step");
        QTest::newRow("both codes: validated at once") << "7BXX-ZRXXX-DHXXX"
                                                       << "CSGO-AAAAA-BBBBB-CCCCC-DDDDD-EEEEE" << 3;
        QTest::newRow("no match code") << "7BXX-ZRXXX-DHXXX"
                                       << "" << 2;
        QTest::newRow("empty auth code") << ""
                                         << "CSGO-AAAAA-BBBBB-CCCCC-DDDDD-EEEEE" << 2;
    }
    void stepFromTheRecord() {
        QFETCH(QString, authCode);
        QFETCH(QString, matchCode);
        QFETCH(int, step);
        // An empty auth code is sent as an empty JSON string, while an empty match code is sent as
        // Json(), so both shapes of a missing code are covered.
        backend().onJson("GET", kSteamPath,
                         steamRecord("jogador", authCode.isEmpty() ? Json("") : Json(authCode.toStdString()),
                                     matchCode.isEmpty() ? Json() : Json(matchCode.toStdString())));
        backend().onJson("GET", kValidatePath, {{"match_id", 1}});
        LinkSteamAccountScreen* screen = openLoaded();
        QCOMPARE(screen->step(), step);
        QCOMPARE(screen->authCodeField()->text(), authCode);
        QCOMPARE(screen->matchCodeField()->text(), matchCode);
        // On step 3 the page must show the linked panel after exactly one validation request.
        if (step == 3) {
            QTRY_VERIFY(screen->isLinked());
            QVERIFY(shown(screen, QStringLiteral("linked")));
            // Built in place after loading: exactly one validation.
            // The third panel's slide ends with the validation: once every slide is over, none is to come.
            QTRY_VERIFY(slidesAtRest(screen));
            QCOMPARE(screen->validationsStarted(), 1);
            QCOMPARE(requestsTo("GET", kValidatePath), 1);
        } else {
            // Waiting for every slide to stop first makes the zero counts meaningful, since a
            // validation would only start when a slide ends.
            QTRY_VERIFY(slidesAtRest(screen));
            QCOMPARE(screen->validationsStarted(), 0);
            QCOMPARE(requestsUnderWay(kValidatePath), 0);
            QCOMPARE(requestsTo("GET", kValidatePath), 0);
        }
    }

    // Text the player typed into the auth field survives a reread that brings a different auth
    // code, while the empty match field takes the record's new value.
    void aTypedFieldIsKept() {
        backend().onJson("GET", kSteamPath, steamRecord("jogador", "7BXX-ZRXXX-DHXXX", nullptr));
        LinkSteamAccountScreen* screen = openLoaded();
        screen->authCodeField()->setText(QStringLiteral("AAAA-BBBBB-CCCC"));
        backend().onJson("GET", kSteamPath, steamRecord("jogador", "7BXX-ZRXXX-DHXXX", "CSGO-AAAAA"));
        testing::waitFor(screen->fetchSteamGamerName(true));
        QCOMPARE(screen->authCodeField()->text(), QStringLiteral("AAAA-BBBBB-CCCC"));
        QCOMPARE(screen->matchCodeField()->text(), QStringLiteral("CSGO-AAAAA"));
    }

    // Codes entered by hand are saved with one PATCH whose body keeps their case, after which the
    // page reaches step 3 and its validation links the account.
    void savingTheCodes() {
        backend().onJson("GET", kSteamPath, steamRecord("jogador", nullptr, nullptr));
        LinkSteamAccountScreen* screen = openLoaded();
        QTRY_VERIFY(screen->matchCodeField()->isEnabled());
        // Typed as a player does: the mask puts in the dashes, a pasted line break is dropped.
        QTest::keyClicks(screen->matchCodeField(), QStringLiteral("csgoA1b2c"));
        // insert pastes in one go; the CR LF pair is removed and the dash added, so "7bxx\r\nZRX"
        // becomes "7bxx-ZRX".
        screen->authCodeField()->insert(QStringLiteral("7bxx\r\nZRX"));
        QCOMPARE(screen->matchCodeField()->text(), QStringLiteral("csgo-A1b2c"));
        QCOMPARE(screen->authCodeField()->text(), QStringLiteral("7bxx-ZRX"));
        auto* save = screen->findChild<QWidget*>(QStringLiteral("save"));
        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
        // The label switch and the disabled button are checked right after the click, without
        // waiting, so they must happen synchronously.
        QCOMPARE(buttonLabel(screen, QStringLiteral("save")), QStringLiteral("Salvando"));
        QVERIFY(!save->isEnabled());
        QTRY_COMPARE(screen->step(), 3);
        QVERIFY(!screen->isSaving());
        QCOMPARE(requestsTo("PATCH", kSavePath), 1);
        for (const RecordedRequest& request : backend().requests())
            if (request.method == QLatin1String("PATCH"))
                QCOMPARE(request.body, QByteArray(R"({"auth_code":"7bxx-ZRX","match_id":"csgo-A1b2c"})"));
        // The third panel's slide ends with the validation, which the saved codes now pass.
        QTRY_VERIFY(screen->isLinked());
        QCOMPARE(screen->validationsStarted(), 1);
        QCOMPARE(requestsTo("GET", kValidatePath), 1);
        QVERIFY(shown(screen, QStringLiteral("linked")));
    }

    // "Salvar" pressed twice while the first save waits for its answer: the codes go once.
    void aDoubleClickSavesOnce_data() {
        // One row per gap in kDoubleClickGaps, named by its length in milliseconds.
        QTest::addColumn<int>("gap");
        for (const std::chrono::milliseconds gap : kDoubleClickGaps)
            QTest::addRow("%d ms", int(gap.count())) << int(gap.count());
    }
    // The PATCH reply is held open through a FakeStream, so the first save is still waiting when
    // the second press lands at the chosen gap.
    void aDoubleClickSavesOnce() {
        QFETCH(int, gap);
        backend().onJson("GET", kSteamPath, steamRecord("jogador", nullptr, nullptr));
        auto stream = std::make_shared<FakeStream>();
        const QByteArray saved(R"({"auth_code":"7BXX-ZRXXX-DHXXX","match_id":"CSGO-AAAAA-BBBBB"})");
        backend().on("PATCH", kSavePath, [stream, saved](const RecordedRequest&) {
            // The declared length equals the body written later, so the reply completes as soon as
            // stream->write delivers it.
            return FakeReply::streamed(stream, 200, "application/json", saved.size());
        });
        LinkSteamAccountScreen* screen = openLoaded();
        QTRY_VERIFY(screen->matchCodeField()->isEnabled());
        screen->authCodeField()->insert(QStringLiteral("7BXXZRXXXDHXXX"));
        screen->matchCodeField()->insert(QStringLiteral("CSGOAAAAABBBBB"));
        auto* save = screen->findChild<QWidget*>(QStringLiteral("save"));
        pressTwice([save] { QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center()); },
                   std::chrono::milliseconds(gap));
        // QTRY keeps polling so a second PATCH arriving late would still be caught; then the held
        // body is released.
        QTRY_COMPARE(requestsTo("PATCH", kSavePath), 1);
        stream->write(saved);
        QTRY_COMPARE(screen->step(), 3);
        // After the step change no save may still be under way and the count must still be one.
        QTRY_COMPARE(requestsUnderWay(kSavePath), 0);
        QCOMPARE(requestsTo("PATCH", kSavePath), 1);
    }

    // A 400 answer to the save keeps the page on step 2, restores the "Salvar" label and shows the
    // reply's detail as a snack.
    void aRefusedSaveStaysOnTheCodes() {
        backend().onJson("GET", kSteamPath, steamRecord("jogador", nullptr, nullptr));
        backend().onJson("PATCH", kSavePath, {{"detail", "Código inválido."}}, 400);
        LinkSteamAccountScreen* screen = openLoaded();
        testing::waitFor(screen->submitCounterStrikeAdditionalData());
        QCOMPARE(screen->step(), 2);
        QVERIFY(!screen->isSaving());
        QCOMPARE(buttonLabel(screen, QStringLiteral("save")), QStringLiteral("Salvar"));
        QStringList snacks;
        // Snack texts are accumulated across polls, so a snack seen on any poll counts even if it
        // is gone by the last one.
        QTRY_VERIFY((snacks += _world.snackTexts()).contains(QStringLiteral("Código inválido.")));
    }

    // 200 and 204 both count as linked; 400 and 404 leave a link error with the retry button
    // shown.
    void validationAnswers_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("linked");
        QTest::newRow("200") << 200 << true;
        QTest::newRow("204") << 204 << true;
        QTest::newRow("400") << 400 << false;
        QTest::newRow("404") << 404 << false;
    }
    void validationAnswers() {
        QFETCH(int, status);
        QFETCH(bool, linked);
        backend().onJson("GET", kSteamPath, steamRecord("jogador", "7BXX", "CSGO"));
        backend().on("GET", kValidatePath, [status](const RecordedRequest&) {
            // A 204 reply has an empty body, so it is built as text rather than JSON.
            return status == 204 ? FakeReply::text(QByteArray(), 204)
                                 : FakeReply::json({{"detail", "Sem partida."}}, status);
        });
        LinkSteamAccountScreen* screen = openLoaded();
        QTRY_VERIFY(!screen->isValidating() && (screen->isLinked() || screen->hasLinkError()));
        QCOMPARE(screen->isLinked(), linked);
        QCOMPARE(screen->hasLinkError(), !linked);
        QCOMPARE(shown(screen, QStringLiteral("retry")), !linked);
        if (linked)
            return;
        // The retry clears both messages while it runs, then answers again.
        backend().onJson("GET", kValidatePath, {{"match_id", 1}});
        auto* retry = screen->findChild<QWidget*>(QStringLiteral("retry"));
        QTest::mouseClick(retry, Qt::LeftButton, {}, retry->rect().center());
        // The retry sets the validating state and clears both the error and the linked flag
        // synchronously, before any reply comes.
        QVERIFY(screen->isValidating());
        QVERIFY(!screen->hasLinkError() && !screen->isLinked());
        QVERIFY(shown(screen, QStringLiteral("validating")));
        QTRY_VERIFY(screen->isLinked());
    }

    // A complete record is validated once after loading; returning to the foreground makes a
    // second validation request.
    void backInTheForegroundValidatesAgain() {
        backend().onJson("GET", kSteamPath, steamRecord("jogador", "7BXX", "CSGO"));
        LinkSteamAccountScreen* screen = openLoaded();
        QTRY_COMPARE(requestsTo("GET", kValidatePath), 1);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QTRY_COMPARE(requestsTo("GET", kValidatePath), 2);
        QVERIFY(!screen->isLoading());
    }

    // A route naming account 2 still builds the screen, but it pops at once with an empty string,
    // shows "Erro ao vincular" and never reads that account's Steam record.
    void anotherAccountsPathIsRefused() {
        LinkSteamAccountScreen* screen = open(2);
        QVERIFY(screen != nullptr);
        QTRY_VERIFY(*_popped);
        QCOMPARE(_result->value_or(QVariant()).toString(), QString());
        QStringList snacks;
        QTRY_VERIFY((snacks += _world.snackTexts()).contains(QStringLiteral("Erro ao vincular")));
        QCOMPARE(requestsTo("GET", QStringLiteral("/api/v1/accounts/2/steam_gamer_name/")), 0);
    }

    // The help dialog's link opens Steam's help page with its query string, and its close button
    // removes the dialog from the window.
    void helpDialog() {
        QList<QUrl> opened;
        url_launcher::setHandler([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        LinkSteamAccountScreen* screen = openLoaded();
        screen->showSteamHelpDialog();
        DefaultAlertDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = _world.window()->findChild<DefaultAlertDialog*>(QStringLiteral("steamHelp"))) != nullptr);
        auto* link = dialog->findChild<QLabel*>(QStringLiteral("steamHelpLink"));
        QVERIFY(link->text().contains(QStringLiteral("Clique Aqui.")));
        // Emitting linkActivated directly stands in for a click on the label's link; the URL
        // passed is ignored in favour of the page's own.
        Q_EMIT link->linkActivated(QStringLiteral("help"));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().path(), QStringLiteral("/pt-br/wizard/HelpWithGameIssue/"));
        QCOMPARE(QUrlQuery(opened.first()).query(), QStringLiteral("appid=730&issueid=128"));
        auto* done = dialog->findChild<QWidget*>(QStringLiteral("helpClose"));
        QTest::mouseClick(done, Qt::LeftButton, {}, done->rect().center());
        QTRY_VERIFY(_world.window()->findChild<DefaultAlertDialog*>(QStringLiteral("steamHelp")) == nullptr);
    }
};

QTEST_MAIN(SteamLinkTest)
#include "tst_steam_link.moc"
