// The account page over the fake back end: the load, the username check on its own clock, the
// save in its two requests, the field checks and the server's errors, streamer mode, the identity
// row, the password and deletion dialogs, and the referral link.
#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/app_config.h"
#include "core/async.h"
#include "core/json.h"
#include "core/text_editing_controller.h"
#include "core/url_launcher.h"
#include "demo_accounts.h"
#include "demo_identity.h"
#include "demo_world.h"
#include "fake_backend.h"
#include "manual_clock.h"
#include "repo/account_repo.h"
#include "router/placeholder_page.h"
#include "session/session_manager_service.h"
#include "settings/global_settings.h"
#include "test_support.h"
#include "theme/vantor_aura/theme.h"
#include "ui/identity/kyc_verification_dialog.h"
#include "ui/profile/account_dialogs.h"
#include "ui/profile/profile_screen.h"
#include "ui/profile/referral_screen.h"
#include "wait.h"
#include "widgets/app_switch.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/feedback/toast.h"
#include "widgets/flag_text.h"
#include "widgets/form/vantor_aura_text_field.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"
#include "widgets/vantor_aura/sliced_corner_container.h"
#include "world_test.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;

// Drives the profile page, its password and deletion dialogs and the referral page through the
// signed-in world of WorldTest and its fake back end. init gives each test a new window, a fresh
// sign-in, a new manual clock and empty seams, and cleanup stops the world. The username check's
// delay runs on _clock, so a test chooses when that delay has passed instead of sleeping, and a
// test can count the requests the page makes at each step.
class ProfileScreenTest : public WorldTest {
    Q_OBJECT
private:
    // Made anew in init and reset in cleanup after the world stops. openProfile hands its raw
    // pointer to the page builder, so the clock must outlive every ProfileScreen built during the
    // test.
    std::unique_ptr<ManualClock> _clock;
    // Default-constructed in init. A test that swaps verifyIdentity, or takes appProfileSeams,
    // must do so before openProfile, because the builder lambda keeps the copy it captures at that
    // moment.
    ProfileSeams _seams;
    // A QPointer, so it reads null once the page is destroyed. openProfile sets it, and edit,
    // textOf and errorOf read it without a check, so they need a page that is open.
    QPointer<ProfileScreen> _screen;

    // The id as the demo world's account JSON holds it. get<qint64> throws if that entry is not a
    // number.
    qint64 id() const { return _world.demo().account["id"].get<qint64>(); }
    // Joins the account's REST path, with its trailing slash, to rest. For id 1 and rest
    // "password/" the result is "/api/v1/accounts/1/password/". With rest empty it is the bare
    // account path, which the save's second PATCH and the account reloads use.
    QString accountPath(const QString& rest = QString()) const {
        return QStringLiteral("/api/v1/accounts/%1/").arg(id()) + rest;
    }
    // The number of recorded requests that requestsTo matches for this method and path. Tests take
    // a count before an action and compare it after, so traffic from before the action doesn't
    // matter.
    qsizetype count(const QString& method, const QString& path) const {
        return backend().requestsTo(method, path).size();
    }
    // Every recorded PATCH in the order it arrived, whatever its path. Tests use it to see the
    // save's two requests, or that none was sent. completeDemoAccount clears the records after its
    // own PATCH so that one isn't counted here.
    QList<RecordedRequest> patches() const {
        QList<RecordedRequest> found;
        for (const RecordedRequest& request : backend().requests())
            if (request.method == QLatin1String("PATCH"))
                found.append(request);
        return found;
    }

    // The demo player with a CPF and a phone, as a complete profile has them.
    void completeDemoAccount() {
        // A repository of its own on the services' API writes the account straight to the back
        // end, so the page reads a complete account when it loads.
        AccountRepository repo(services().api, nullptr, false);
        // The demo account as the world defines it; copyWith below changes only the CPF and the
        // phone and leaves the other fields as they are.
        Account account = Account::fromJson(_world.demo().account);
        account = account.copyWith(
            {.documentNumber = QStringLiteral("12345678901"), .phoneNumber = QStringLiteral("11987654321")});
        // waitFor blocks until the update's task ends, so the back end holds the new fields before
        // any page reads them.
        testing::waitFor(repo.updateAccount(account));
        // Drops the update's own PATCH from the record, so tests that count patches see only the
        // page's.
        backend().clearRecords();
    }

    // The app on the dashboard (the lobby a placeholder), the profile pushed over it.
    void showDashboard() {
        // The lobby is swapped for a placeholder named and titled after its route, so the test
        // doesn't build the real lobby under the profile.
        router().setPageBuilder(LobbyRoute::kName, [](const RouteData& data) {
            return new PlaceholderPage(data.def->name, pageTitle(data.def->name));
        });
        _world.showApp();
        // The QTRY macro returns on failure, and the lambda gives that return a void body to
        // leave. The failure is still recorded, so the test fails.
        [&] { QTRY_COMPARE(router().currentPath(), QStringLiteral("/dashboard/lobby")); }();
    }

    // Stores the streamer-mode flag in the live settings before the page is built. Registers a
    // builder that captures the seams, the clock and the Steam redirect by value, shows the
    // dashboard and navigates to the profile. It then polls the app for the page and, if the
    // page's state isn't loaded yet, waits up to 30 s for ProfileState::loaded. Tests therefore
    // begin with the form already filled.
    ProfileScreen* openProfile(bool streamerMode = false, bool redirectToSteam = false) {
        services().settings.isStreamerModeActive = streamerMode;
        // Copied so that the builder doesn't hold a reference to the member; changing _seams later
        // doesn't reach a builder already registered.
        ProfileSeams seams = _seams;
        Clock* clock = _clock.get();
        router().setPageBuilder(ProfileRoute::kName, [seams, clock, redirectToSteam](const RouteData& data) {
            return new ProfileScreen(*data.services, *data.router, seams,
                                     {.redirectToSteam = redirectToSteam, .clock = clock});
        });
        showDashboard();
        // runDetached starts the navigation's task without awaiting it; the page is found by the
        // poll below.
        runDetached(nullptr, router().navigate(AppRouter::dashboardPath(ProfileRoute::kName)));
        // Each poll searches the app again and stores what it finds in _screen. The lambda is
        // needed because openProfile returns a pointer, while the macro's failure path returns
        // nothing.
        [&] { QTRY_VERIFY((_screen = _world.app()->findChild<ProfileScreen*>()) != nullptr); }();
        // The spy is set up only when the state isn't loaded yet. If loading had already finished,
        // loaded would have fired before the spy existed, and the wait would run to its timeout.
        if (!_screen->state().isLoaded()) {
            QSignalSpy loaded(&_screen->state(), &ProfileState::loaded);
            [&] { QVERIFY(loaded.wait(30000)); }();
        }
        return _screen;
    }

    // The deletion dialog over the dashboard, its account read.
    QPointer<DeleteAccountDialog> openDeleteDialog() {
        // Shows the dashboard, pushes a new deletion dialog through the router and waits until the
        // dialog has read its account. The QPointer returned lets callers see the dialog being
        // destroyed when it closes.
        showDashboard();
        auto* dialog = new DeleteAccountDialog(services());
        // The continuation discards the dialog's optional result; tests check only the dialog's
        // effects, not what it returns.
        runDetached(nullptr, router().pushDialog(dialog), [](const std::optional<QVariant>&) {});
        [&] { QTRY_VERIFY(dialog->isAccountRead()); }();
        return dialog;
    }

    // Each of these three helpers dereferences _screen and field(key) without a check: it needs an
    // open page and a key the page knows. errorOf gives nullopt when the field shows no error.
    QLineEdit* edit(const QString& key) const { return _screen->field(key)->lineEdit(); }
    QString textOf(const QString& key) const { return _screen->field(key)->controller()->text(); }
    std::optional<QString> errorOf(const QString& key) const { return _screen->field(key)->errorText(); }

    // Replaces a field's text as the player would.
    void retype(const QString& key, const QString& text) {
        // Focus, select-all and Backspace clear the field through key events, and the text is then
        // typed key by key. The field's input formatting and the page's change handlers therefore
        // run as they would for a player; typing "21912345678" into the phone field ends as "(21)
        // 9 1234-5678".
        QLineEdit* line = edit(key);
        line->setFocus();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, text);
    }

    // Types a new username and lets its check run and answer.
    void checkUsername(const QString& name) {
        retype(QStringLiteral("username"), name);
        // The spy is made before the clock moves, so the signal can't fire before anyone is
        // listening for it.
        QSignalSpy checked(&_screen->state(), &ProfileState::usernameChecked);
        // Advancing by exactly kUsernameCheckDelay ends the page's wait; wait(30000) below then
        // spins the event loop until the back end's answer arrives.
        _clock->advance(ProfileState::kUsernameCheckDelay);
        QVERIFY(checked.wait(30000));
    }

    void save() {
        QSignalSpy finished(_screen.data(), &ProfileScreen::saveFinished);
        // The submit task runs to its end, so the requests, field errors, snacks and toasts are
        // all in place when save returns.
        testing::waitFor(_screen->submit());
    }

    QStringList toastTitles() const {
        // The overlay is looked up with the false flag as passed; if that lookup gives null, no
        // toast is shown and the list stays empty.
        QStringList titles;
        if (ToastOverlay* overlay = ToastOverlay::of(_world.window(), false))
            for (ToastItem* item : overlay->items())
                titles.append(item->title());
        return titles;
    }

    // Reads the account the session stores on every call. It gives nullopt when no user is stored,
    // as after a deletion or a logout.
    std::optional<Account> stored() const { return testing::waitFor(services().session.getCurrentUser()); }

private Q_SLOTS:
    void initTestCase() {
        // The theme is installed once for the whole run, and the snack bar's slide takes 0 ms, so
        // snack texts are present without waiting for an animation.
        installTheme(*qApp);
        SnackBarMessenger::setSlideMs(0);
    }
    void init() {
        // Order matters here: the world starts, opens a window and signs in before the clock and
        // seams are reset; each test's page is built later, in openProfile.
        _world.start();
        _world.newWindow();
        _world.signIn();
        _clock = std::make_unique<ManualClock>();
        _seams = {};
    }
    void cleanup() {
        // The world stops before the clock is reset, so no page that holds the clock's pointer
        // outlives the clock.
        _world.stop();
        _clock.reset();
    }

    // --- the load ---

    // Both columns scroll in boxes that start below the title's band, clear of its lower divider:
    // nothing that scrolls shows between the title's dividers.
    void theColumnsScrollBelowTheTitle() {
        ProfileScreen* screen = openProfile();
        auto* frame = screen->findChild<SlicedCornerContainer*>();
        QVERIFY(frame != nullptr);
        const QWidget* band = frame->titleHeader();
        // The band's bottom edge mapped into the screen's coordinates, so it can be compared with
        // each column's viewport top, which is mapped the same way.
        const int bandBottom = band->mapTo(screen, QPoint(0, band->height())).y();
        const QList<QScrollArea*> columns = screen->findChildren<QScrollArea*>();
        // Both columns must be found. Any further scroll area in the page is held to the same rule
        // by the loop below.
        QVERIFY(columns.size() >= 2);
        for (const QScrollArea* column : columns) {
            const int top = column->viewport()->mapTo(screen, QPoint()).y();
            QVERIFY2(top >= bandBottom, qPrintable(QStringLiteral("%1 < %2").arg(top).arg(bandBottom)));
        }
    }

    void theLoadFillsTheForm() {
        // The CPF and phone are stored first, so that every field below has a value to show.
        completeDemoAccount();
        ProfileScreen* screen = openProfile();
        // Stored values come back in display form: the birthdate as dd/mm/yyyy, the CPF with dots
        // and a dash, and the phone as (DD) 9 XXXX-XXXX.
        QCOMPARE(textOf(QStringLiteral("username")), QStringLiteral("demo"));
        QCOMPARE(textOf(QStringLiteral("email")), QStringLiteral("demo@kestrova.gg"));
        QCOMPARE(textOf(QStringLiteral("first_name")), QStringLiteral("Demo"));
        QCOMPARE(textOf(QStringLiteral("birthdate")), QStringLiteral("12/04/1998"));
        QCOMPARE(textOf(QStringLiteral("document_number")), QStringLiteral("123.456.789-01"));
        QCOMPARE(textOf(QStringLiteral("phone_number")), QStringLiteral("(11) 9 8765-4321"));
        // The country code is "+55" both in the page's state and as the data of the combo box's
        // current item.
        QCOMPARE(screen->countryCode(), QStringLiteral("+55"));
        QCOMPARE(screen->countryCodeBox()->currentData().toString(), QStringLiteral("+55"));
        // The account's own name counts as available and unchanged, so no check is run for it and
        // the availability line stays hidden.
        QCOMPARE(screen->state().isUsernameAvailable(), std::optional<bool>(true));
        QVERIFY(!screen->state().usernameChanged());
        QVERIFY(screen->availabilityLine()->isHidden());
        // The ID line carries the demo account's id inside the page's own sentence.
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("idLine"))->text(),
                 QStringLiteral("ID: #1 - esse é seu ID na plataforma"));
        QVERIFY(services().header.account());
        // The CPF is never edited here.
        QVERIFY(edit(QStringLiteral("document_number"))->isReadOnly());
        QVERIFY(!edit(QStringLiteral("email"))->isReadOnly());
        // The demo player's Steam name is known; League of Legends is not linked.
        QVERIFY(screen->findChild<QWidget*>(QStringLiteral("lolLink")) != nullptr);
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("csName"))->text(), QStringLiteral("demo"));
    }

    // The lobby's rule: the Steam name and the game's authentication code.
    void steamRecordsThatAreNotLinkedOfferTheLink_data() {
        // Each row gives record, the JSON the fake back end returns for the Steam gamer name, and
        // linked: whether the page should show the name in csName rather than offer the link tile
        // csLink.
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("linked");
        // A name made only of blanks counts as no name at all.
        QTest::newRow("a name of blanks") << QByteArray(R"({"gamer_name":"   "})") << false;
        // A name with a null auth_code in its game data is still not linked: the rule wants both
        // the name and the code.
        QTest::newRow("a new account's empty game data")
            << QByteArray(R"({"id":31,"provider_id":"7656","type":"STEAM","gamer_name":"ana",)"
                          R"("counter_strike_additional_data":{"auth_code":null,"match_id":null}})")
            << false;
        QTest::newRow("a name and its code")
            << QByteArray(R"({"id":31,"provider_id":"7656","type":"STEAM","gamer_name":"ana",)"
                          R"("counter_strike_additional_data":{"auth_code":"A","match_id":null}})")
            << true;
    }

    void steamRecordsThatAreNotLinkedOfferTheLink() {
        QFETCH(QByteArray, record);
        QFETCH(bool, linked);
        // The ":id" in the path matches any account's id, so whichever account the page reads gets
        // this record.
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/steam_gamer_name/"),
                         Json::parse(record.toStdString()));
        ProfileScreen* screen = openProfile();
        // Tiles built before the record came go on the next turn of the event loop.
        QTRY_COMPARE(screen->findChild<QWidget*>(QStringLiteral("csLink")) != nullptr, !linked);
        // The name label exists exactly when the record counts as linked, so a row never shows
        // both the tile and the name.
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("csName")) != nullptr, linked);
    }

    // --- the username check ---

    void aBurstOfTypingMakesOneCheck() {
        // Three keys 400 ms apart on the manual clock, each one restarting the check's delay.
        // After the last key, 400 ms have passed and nothing has been asked. Another 100 ms ends
        // the delay. The test relies on that delay being longer than 400 ms and no longer than 500
        // ms after the last key.
        ProfileScreen* screen = openProfile();
        const QString check = QStringLiteral("/api/v1/accounts/validate_username/");
        QLineEdit* line = edit(QStringLiteral("username"));
        line->setFocus();
        for (const char* key : {"x", "y", "z"}) {
            QTest::keyClicks(line, QString::fromLatin1(key));
            _clock->advance(400ms);
        }
        QVERIFY(screen->state().usernameChanged());
        // While the delay runs, availability is unknown (nullopt) and the line says the name is
        // being checked.
        QCOMPARE(screen->state().isUsernameAvailable(), std::nullopt);
        QCOMPARE(screen->availabilityLine()->text(), QStringLiteral("verificando nome de usuário"));
        QCOMPARE(count(QStringLiteral("GET"), check), 0);
        QSignalSpy checked(&screen->state(), &ProfileState::usernameChecked);
        _clock->advance(100ms);
        QVERIFY(checked.wait(30000));
        const QList<RecordedRequest> asked = backend().requestsTo(QStringLiteral("GET"), check);
        QCOMPARE(asked.size(), 1);
        // The name sent is the whole field: the three keys are appended to the loaded "demo",
        // giving "demoxyz".
        QCOMPARE(asked.first().query.queryItemValue(QStringLiteral("username")), QStringLiteral("demoxyz"));
        QCOMPARE(screen->state().isUsernameAvailable(), std::optional<bool>(true));
        QCOMPARE(screen->availabilityLine()->text(), QStringLiteral("usuário disponível"));
    }

    // The account is completed first, so only the username can stop the save. An empty name hides
    // the availability line and, once the delay ends, is marked unavailable without a request. The
    // save is then refused with a snack, and nothing is sent.
    void anEmptiedUsernameIsUnavailableWithoutAsking() {
        completeDemoAccount();
        ProfileScreen* screen = openProfile();
        retype(QStringLiteral("username"), QString());
        QVERIFY(screen->availabilityLine()->isHidden());
        _clock->advance(ProfileState::kUsernameCheckDelay);
        QTRY_COMPARE(screen->state().isUsernameAvailable(), std::optional<bool>(false));
        QCOMPARE(count(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/validate_username/")), 0);
        save();
        QCOMPARE(_world.snackTexts(), QStringList{QStringLiteral("Erro: valide o usuário antes de salvar.")});
        QVERIFY(patches().isEmpty());
    }

    // --- the save ---

    void theSaveSendsTheUsernameThenTheAccount() {
        // Runs a full save with a checked new name, a changed first name, phone and country code.
        // It checks that two PATCHes are sent in order, that the stored account and the header
        // reflect the edits, and that no personal value appears in the log.
        completeDemoAccount();
        ProfileScreen* screen = openProfile();
        checkUsername(QStringLiteral("novo_nome"));
        // Leading, trailing and repeated inner spaces are typed on purpose; the second request
        // below expects "Ana Maria".
        retype(QStringLiteral("first_name"), QStringLiteral("  Ana   Maria "));
        retype(QStringLiteral("phone_number"), QStringLiteral("21912345678"));
        QCOMPARE(textOf(QStringLiteral("phone_number")), QStringLiteral("(21) 9 1234-5678"));
        // setCurrentIndex doesn't emit activated, which Qt sends only for a player's choice, so
        // the signal is emitted by hand for the page to take the change. Index 0 is "+54", as the
        // list in countryCodesShowTheirFlags shows.
        screen->countryCodeBox()->setCurrentIndex(0);
        Q_EMIT screen->countryCodeBox()->activated(0);
        // Gathers every log line written during the save, for the check at the end of the test.
        LogCapture log;
        save();

        const QList<RecordedRequest> sent = patches();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].path, accountPath(QStringLiteral("avatar_and_username/")));
        const Json first = sent[0].json();
        // The first request carries 33 keys: the whole account, with only the username changed,
        // not just the username itself.
        QCOMPARE(first.size(), std::size_t(33));
        QCOMPARE(testing::dumped(first["username"]), testing::dumped(Json("novo_nome")));
        QCOMPARE(testing::dumped(first["first_name"]),
                 testing::dumped(Json("Demo")));  // the other edits wait for the second request
        // The session token is not part of either request's body.
        QVERIFY(first["token"].is_null());
        QCOMPARE(sent[1].path, accountPath());
        const Json second = sent[1].json();
        QCOMPARE(testing::dumped(second["username"]), testing::dumped(Json("novo_nome")));
        QCOMPARE(testing::dumped(second["first_name"]), testing::dumped(Json("Ana Maria")));
        // The phone goes out as digits only, without the mask the field shows.
        QCOMPARE(testing::dumped(second["phone_number"]), testing::dumped(Json("21912345678")));
        QCOMPARE(testing::dumped(second["document_number"]), testing::dumped(Json("12345678901")));
        QCOMPARE(testing::dumped(second["country_code"]), testing::dumped(Json("+54")));
        // The birthdate shown as 12/04/1998 goes out as ISO 1998-04-12.
        QCOMPARE(testing::dumped(second["birthdate"]), testing::dumped(Json("1998-04-12")));
        QVERIFY(second["token"].is_null());
        QVERIFY(second["password"].is_null());

        // After the save, the session's stored account and the header's account both hold the new
        // values.
        QCOMPARE(stored()->username(), std::optional<QString>(QStringLiteral("novo_nome")));
        QCOMPARE(stored()->phoneNumber(), std::optional<QString>(QStringLiteral("21912345678")));
        QCOMPARE(services().header.account()->firstName(), std::optional<QString>(QStringLiteral("Ana Maria")));
        QVERIFY(toastTitles().contains(QStringLiteral("Sucesso!")));
        // A saved name becomes the page's baseline: it no longer counts as changed, and its
        // availability line hides.
        QVERIFY(!screen->state().usernameChanged());
        QVERIFY(screen->availabilityLine()->isHidden());
        QVERIFY(!screen->state().isSaving());
        // Nothing personal reaches the console.
        for (const QString& line : log.lines())
            for (const char* secret : {"12345678901", "21912345678", "demo@kestrova.gg", "Ana Maria", "1998"})
                QVERIFY2(!line.contains(QString::fromLatin1(secret)), qPrintable(line));
    }

    void anUnchangedFormSavesBothRequests() {
        // With no edit at all the save still sends both requests; the first carries the unchanged
        // "demo" as its username.
        completeDemoAccount();
        openProfile();
        save();
        const QList<RecordedRequest> sent = patches();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(testing::dumped(sent[0].json()["username"]), testing::dumped(Json("demo")));
        QCOMPARE(sent[1].path, accountPath());
    }

    void saveIsDisabledWhileItRuns() {
        completeDemoAccount();
        ProfileScreen* screen = openProfile();
        // The task is kept rather than awaited, so the state can be seen in the middle of the
        // save.
        QCoro::Task<> running = screen->submit();
        QVERIFY(screen->state().isSaving());
        // While saving, the button has no onPressed handler, so a second press can't start another
        // save; the handler returns once the task ends.
        QVERIFY(!screen->saveButton()->params().onPressed);
        testing::waitFor(running);
        QVERIFY(!screen->state().isSaving());
        QVERIFY(screen->saveButton()->params().onPressed);
        QCOMPARE(patches().size(), 2);
    }

    // Each row is a field key, the text to type and the error expected under that field.
    // "31022000" is the 31st of February 2000, a day that doesn't exist; "120220" has too few
    // digits for dd/mm/aaaa; and the empty rows show each field's required message.
    void fieldChecks_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("no such day") << "birthdate"
                                     << "31022000"
                                     << "Data inválida";
        QTest::newRow("short date") << "birthdate"
                                    << "120220"
                                    << "O formato deve ser dd/mm/aaaa";
        QTest::newRow("empty date") << "birthdate"
                                    << ""
                                    << "Este campo é obrigatório";
        QTest::newRow("bad e-mail") << "email"
                                    << "ana@kestrova"
                                    << "E-mail inválido";
        QTest::newRow("empty e-mail") << "email"
                                      << ""
                                      << "Este campo é obrigatório";
        QTest::newRow("empty last name") << "last_name"
                                         << ""
                                         << "Este campo é obrigatório";
        QTest::newRow("empty phone") << "phone_number"
                                     << ""
                                     << "Campo obrigatório";
    }
    // The username is changed and checked first, so the only thing that can stop the save is the
    // bad field. Records are cleared after the check, and first_name, left untouched, must carry
    // no error.
    void fieldChecks() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, error);
        completeDemoAccount();
        openProfile();
        checkUsername(QStringLiteral("outro_nome"));
        backend().clearRecords();
        retype(field, text);
        save();
        QCOMPARE(errorOf(field), std::optional<QString>(error));
        QCOMPARE(errorOf(QStringLiteral("first_name")), std::nullopt);
        // The username waits for the whole form: nothing is sent.
        QVERIFY(patches().isEmpty());
        QVERIFY(toastTitles().contains(QStringLiteral("Erro")));
    }

    void aShortCpfCannotBeSaved() {
        // A stored CPF of seven digits: the page refuses the save with "CPF inválido" under that
        // field, even though the field is read-only, and sends nothing.
        AccountRepository repo(services().api, nullptr, false);
        testing::waitFor(repo.updateAccount(Account::fromJson(_world.demo().account)
                                                .copyWith({.documentNumber = QStringLiteral("1234567"),
                                                           .phoneNumber = QStringLiteral("11987654321")})));
        backend().clearRecords();
        openProfile();
        save();
        QCOMPARE(errorOf(QStringLiteral("document_number")), std::optional<QString>(QStringLiteral("CPF inválido")));
        QVERIFY(patches().isEmpty());
    }

    // An account without a CPF (the demo player's) could never be saved with the field locked: it
    // types one, saves, and from then on the field only shows it.
    void anAccountWithoutACpfTypesOneOnce() {
        // The demo account has no CPF, either as a missing key or as a null, so the field starts
        // editable.
        QVERIFY(!_world.demo().account.contains("document_number") ||
                _world.demo().account["document_number"].is_null());
        ProfileScreen* screen = openProfile();
        QVERIFY(!edit(QStringLiteral("document_number"))->isReadOnly());
        retype(QStringLiteral("document_number"), QStringLiteral("12345678901"));
        // The CPF is masked as it is typed, as the loaded one is.
        QCOMPARE(textOf(QStringLiteral("document_number")), QStringLiteral("123.456.789-01"));
        retype(QStringLiteral("phone_number"), QStringLiteral("21912345678"));
        save();
        QCOMPARE(errorOf(QStringLiteral("document_number")), std::nullopt);
        const QList<RecordedRequest> sent = patches();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(testing::dumped(sent[1].json()["document_number"]), testing::dumped(Json("12345678901")));
        QVERIFY(toastTitles().contains(QStringLiteral("Sucesso!")));
        // Once a CPF is saved, the field locks.
        QVERIFY(edit(QStringLiteral("document_number"))->isReadOnly());
        Q_UNUSED(screen);
    }

    // A new account reaches the profile from the hero choice without a name: the page says that a
    // name is what comes next, until one is saved.
    // A failed read of the account is told once, in the page's words: the client shows no bar of
    // its own beside it.
    void aFailedAccountReadIsToldOnce() {
        // The builder is registered here rather than through openProfile, because openProfile
        // waits for a load that can't finish when the read fails.
        Clock* clock = _clock.get();
        ProfileSeams seams = _seams;
        router().setPageBuilder(ProfileRoute::kName, [seams, clock](const RouteData& data) {
            return new ProfileScreen(*data.services, *data.router, seams, {.clock = clock});
        });
        showDashboard();
        // The dashboard's own requests are allowed to end and their snacks are dropped, so only
        // what the profile's read produces is counted.
        QTRY_COMPARE(requestsUnderWay(), 0);
        _world.takeSnacks();
        // The account read answers 400 with a detail, and the pattern matches any account id.
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/"),
                         {{"detail", "Conta indisponível"}}, 400);
        runDetached(nullptr, router().navigate(AppRouter::dashboardPath(ProfileRoute::kName)));
        QStringList snacks;
        // The texts of every poll are gathered, then gathered again once no request is under way,
        // so the comparison below covers bars shown at any point of the load.
        QTRY_VERIFY((snacks += _world.snackTexts()).contains(QStringLiteral("Erro ao carregar dados")));
        QTRY_COMPARE(requestsUnderWay(), 0);
        snacks += _world.snackTexts();
        QCOMPARE(snacks, QStringList{QStringLiteral("Erro ao carregar dados")});
    }

    void anAccountWithoutANameIsToldToChooseOne() {
        completeDemoAccount();
        // The complete account is read back, its username nulled, and served both for the page's
        // read and as the session's user, so the page and the session agree that the account has
        // no name.
        AccountRepository repo(services().api, nullptr, false);
        Json nameless = testing::waitFor(repo.getAccount(id())).toJson();
        nameless["username"] = nullptr;  // as the back end makes a new account
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/"), nameless);
        testing::waitFor(services().session.setUser(Account::fromJson(nameless)));
        ProfileScreen* screen = openProfile();
        auto* needed = screen->findChild<QLabel*>(QStringLiteral("usernameNeeded"));
        QVERIFY(needed != nullptr);
        QVERIFY(!needed->isHidden());
        QCOMPARE(needed->text(), QStringLiteral("Escolha seu nome de usuário e clique em SALVAR para continuar."));
        checkUsername(QStringLiteral("novo_nome"));
        save();
        // Polled because the prompt hides only after the page has taken in the saved account.
        QTRY_VERIFY(needed->isHidden());
    }

    void theServersFieldErrorsShowUnderTheirFields() {
        completeDemoAccount();
        // The account PATCH answers 400 with a list of messages per field; the first of each list
        // shows under its field, and fields the server didn't name stay clear.
        backend().onJson(
            QStringLiteral("PATCH"), QStringLiteral("/api/v1/accounts/:id/"),
            {{"first_name", Json::array({"Nome recusado."})}, {"phone_number", Json::array({"Telefone recusado."})}},
            400);
        ProfileScreen* screen = openProfile();
        save();
        QCOMPARE(errorOf(QStringLiteral("first_name")), std::optional<QString>(QStringLiteral("Nome recusado.")));
        QCOMPARE(errorOf(QStringLiteral("phone_number")), std::optional<QString>(QStringLiteral("Telefone recusado.")));
        QCOMPARE(errorOf(QStringLiteral("email")), std::nullopt);
        QCOMPARE(errorOf(QStringLiteral("last_name")), std::nullopt);
        // A refused save still ends the saving state and shows no success toast.
        QVERIFY(!screen->state().isSaving());
        QVERIFY(!toastTitles().contains(QStringLiteral("Sucesso!")));
    }

    void aTakenUsernameIsRefusedBeforeSending() {
        completeDemoAccount();
        // The check answers that the name is taken, so the page marks it unavailable and refuses
        // the save before sending any PATCH.
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/validate_username/"),
                         {{"is_taken", true}});
        ProfileScreen* screen = openProfile();
        checkUsername(QStringLiteral("tomado"));
        QCOMPARE(screen->state().isUsernameAvailable(), std::optional<bool>(false));
        QCOMPARE(screen->availabilityLine()->text(), QStringLiteral("usuário indisponível"));
        save();
        QCOMPARE(_world.snackTexts(), QStringList{QStringLiteral("Erro: valide o usuário antes de salvar.")});
        QVERIFY(patches().isEmpty());
    }

    // --- streamer mode ---

    void streamerModeHidesThePersonalData() {
        // The account is completed first so that all seven fields have values to hide. Streamer
        // mode obscures every field and makes it read-only. A click on the e-mail field asks,
        // through a dialog, to leave the mode; continuing turns it off for the session and frees
        // the e-mail, while the CPF stays locked because it is stored.
        completeDemoAccount();
        ProfileScreen* screen = openProfile(true);
        for (const char* key :
             {"username", "email", "first_name", "last_name", "birthdate", "document_number", "phone_number"}) {
            QVERIFY2(screen->field(QString::fromLatin1(key))->isObscured(), key);
            QVERIFY2(edit(QString::fromLatin1(key))->isReadOnly(), key);
        }
        QTest::mouseClick(edit(QStringLiteral("email")), Qt::LeftButton);
        DefaultAlertDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = _world.window()->findChild<DefaultAlertDialog*>(QStringLiteral("streamerModeDialog"))));
        auto* proceed = dialog->findChild<VantorAuraElevatedButton*>(QStringLiteral("continue"));
        click(proceed);
        QTRY_VERIFY(_world.window()->findChild<DefaultAlertDialog*>(QStringLiteral("streamerModeDialog")) == nullptr);
        QVERIFY(!services().settings.isStreamerModeActive);
        QVERIFY(!screen->field(QStringLiteral("email"))->isObscured());
        QVERIFY(!edit(QStringLiteral("email"))->isReadOnly());
        QVERIFY(edit(QStringLiteral("document_number"))->isReadOnly());
        // Only the switch stores the setting.
        GlobalSettings storedSettings(services().preferences);
        storedSettings.loadSettings();
        QVERIFY(storedSettings.isStreamerModeActive);
    }

    // Each click on the switch flips both the live setting and the persisted one; loadSettings is
    // called again after the second click, so the stored value is read anew.
    void theSwitchStoresTheSetting() {
        ProfileScreen* screen = openProfile(false);
        auto* toggle = screen->findChild<AppSwitch*>(QStringLiteral("streamerMode"));
        QVERIFY(!toggle->isChecked());
        click(toggle);
        QVERIFY(services().settings.isStreamerModeActive);
        QVERIFY(screen->field(QStringLiteral("phone_number"))->isObscured());
        GlobalSettings storedSettings(services().preferences);
        storedSettings.loadSettings();
        QVERIFY(storedSettings.isStreamerModeActive);
        click(toggle);
        storedSettings.loadSettings();
        QVERIFY(!storedSettings.isStreamerModeActive);
    }

    // --- identity verification ---

    void theIdentityRow_data() {
        // Each row holds the account's is_kyc_approved flag, the status kyc_status returns, and
        // the objectName of the widget the row must show. The "approved" row pairs the flag with a
        // DECLINED status and still expects kycVerified: the account's flag decides over the
        // status.
        QTest::addColumn<bool>("approved");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("shown");
        QTest::newRow("approved") << true << "DECLINED"
                                  << "kycVerified";
        QTest::newRow("declined") << false << "DECLINED"
                                  << "kycDeclined";
        QTest::newRow("pending") << false << "PENDING"
                                 << "kycVerify";
    }
    void theIdentityRow() {
        QFETCH(bool, approved);
        QFETCH(QString, status);
        QFETCH(QString, shown);
        Json account = _world.demo().account;
        account["is_kyc_approved"] = approved;
        // The account and its KYC status are both served for any id, before the page reads them.
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/"), account);
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/kyc_status/"),
                         {{"status", status.toStdString()}});
        ProfileScreen* screen = openProfile();
        // An empty optional status compares as an empty string, so the poll keeps going until the
        // served status arrives.
        QTRY_COMPARE(screen->state().kycStatus().value().value_or(QString()), status);
        QTRY_VERIFY(!screen->state().kycStatus().isLoading());
        QTRY_VERIFY(screen->findChild<QWidget*>(shown) != nullptr);
        // The refresh control shows in every case.
        QVERIFY(screen->findChild<QWidget*>(QStringLiteral("kycRefresh")) != nullptr);
    }

    void verifyingAsksTheDialogOnlyWhenNotApproved_data() {
        // approvedOnReload is the flag on the account served for the reread before any dialog;
        // dialogResult is what the stub returns; dialogs is the number of stub calls expected;
        // snacks are the texts expected afterwards.
        QTest::addColumn<bool>("approvedOnReload");
        QTest::addColumn<bool>("dialogResult");
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<QStringList>("snacks");
        QTest::newRow("already approved") << true << true << 0 << QStringList();
        QTest::newRow("closed") << false << false << 1 << QStringList();
        QTest::newRow("approved") << false << true << 1
                                  << QStringList{QStringLiteral("Identidade verificada com sucesso!")};
    }
    void verifyingAsksTheDialogOnlyWhenNotApproved() {
        QFETCH(bool, approvedOnReload);
        QFETCH(bool, dialogResult);
        QFETCH(int, dialogs);
        QFETCH(QStringList, snacks);
        // Shared because the lambda is copied into the seams and again into the page; every copy
        // appends to one list.
        auto asked = std::make_shared<QStringList>();
        // The stub takes the identity dialog's place: it records the title it was given and
        // returns the row's result without showing anything.
        _seams.verifyIdentity = [asked, dialogResult](QWidget*, Account, QString title, QString) -> QCoro::Task<bool> {
            asked->append(title);
            co_return dialogResult;
        };
        ProfileScreen* screen = openProfile();
        // The account is changed after the page has loaded, so only verifyIdentity's reread of the
        // account can see the new flag.
        Json account = _world.demo().account;
        account["is_kyc_approved"] = approvedOnReload;
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/"), account);
        testing::waitFor(screen->verifyIdentity());
        QCOMPARE(asked->size(), dialogs);
        if (dialogs > 0)
            QCOMPARE(asked->first(), QStringLiteral("VERIFICAÇÃO DE IDENTIDADE"));
        QCOMPARE(_world.snackTexts(), snacks);
    }

    // One player's verification is its own: after the demo player's has passed, another account
    // that only reads its status is not verified, and its profile still offers the verification.
    void anotherAccountsVerificationIsItsOwn() {
        // The demo player's verification is started and its status read three times; the assertion
        // below holds the fake back end to APPROVED by then.
        AccountRepository repo(services().api, nullptr, false);
        testing::waitFor(repo.startKycVerification(id()));
        QString demoStatus;
        for (int read = 0; read < 3; ++read)
            demoStatus = jsonText(testing::waitFor(repo.getKycStatus(id()))["status"]);
        QCOMPARE(demoStatus, QStringLiteral("APPROVED"));

        // The newcomer logs in with the demo's password and becomes the session's user before the
        // page opens, so the page reads the newcomer's status.
        const Account newcomer = testing::waitFor(repo.login(
            Account(AccountFields{.email = QString::fromLatin1(kNewcomerEmail), .password = _world.demo().password})));
        testing::waitFor(services().session.setUser(newcomer));
        auto asked = std::make_shared<int>(0);
        _seams.verifyIdentity = [asked](QWidget*, Account, QString, QString) -> QCoro::Task<bool> {
            ++*asked;
            co_return false;
        };
        ProfileScreen* screen = openProfile();
        const QString statusPath = QStringLiteral("/api/v1/accounts/%1/kyc_status/").arg(*newcomer.id());
        // Exactly one status read, made for the newcomer's own id.
        QTRY_COMPARE(count(QStringLiteral("GET"), statusPath), 1);
        QTRY_VERIFY(!screen->state().kycStatus().isLoading());
        QVERIFY(screen->state().kycStatus().value().value_or(QString()) != QLatin1String("APPROVED"));
        QVERIFY(screen->findChild<QWidget*>(QStringLiteral("kycVerified")) == nullptr);
        auto* verify = screen->findChild<VantorAuraElevatedButton*>(QStringLiteral("kycVerify"));
        QVERIFY(verify != nullptr);
        // The button the test finds is the one that offers the verification, with the text the
        // page gives it.
        QCOMPARE(verify->params().child, QStringLiteral("Verificar sua identidade"));
        // The account read again before the dialog is still unverified: the dialog opens.
        testing::waitFor(screen->verifyIdentity());
        QCOMPARE(*asked, 1);
        // The account the page reread holds is_kyc_approved false, so the newcomer is still not
        // verified.
        QCOMPARE(screen->state().account().value()->isKycApproved(), std::optional<bool>(false));
    }

    // --- the dialogs ---

    void newPasswordChecks_data() {
        // Each row gives the three typed texts and the error expected under each field, where an
        // empty string means no error, as value_or(QString()) below reads it.
        QTest::addColumn<QStringList>("typed");  // current, new, confirmation
        QTest::addColumn<QStringList>("errors");
        const QString required = QStringLiteral("Este campo é obrigatório");
        QTest::newRow("all empty") << QStringList{"", "", ""} << QStringList{required, required, required};
        QTest::newRow("confirmation differs") << QStringList{"kestrova123", "nova-senha", "nova-senhA"}
                                              << QStringList{"", "", QStringLiteral("As senhas devem ser iguais")};
    }
    void newPasswordChecks() {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, errors);
        // The dialog is built on its own, outside any window or router, and waits for its account
        // read before use.
        NewPasswordDialog dialog(services());
        QTRY_VERIFY(dialog.isAccountRead());
        const QStringList keys{"password", "new_password", "confirm_password"};
        for (int i = 0; i < 3; ++i)
            dialog.field(keys[i])->controller()->setText(typed[i]);
        testing::waitFor(dialog.submit());
        // Each field is compared against its expected text, and no password PATCH may have gone
        // out.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(dialog.field(keys[i])->errorText().value_or(QString()), errors[i]);
        QCOMPARE(count(QStringLiteral("PATCH"), accountPath(QStringLiteral("password/"))), 0);
    }

    void newPasswordRefusals_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("error");
        // The fake back end names the confirmation as the request does.
        QTest::newRow("wrong current password") << "errada"
                                                << "nova-senha"
                                                << "password"
                                                << "Senha atual incorreta.";
        QTest::newRow("confirmation refused") << _world.demo().password << "nova-senha"
                                              << "confirm_password"
                                              << "As senhas não coincidem.";
    }
    // Only the confirmation row installs a refusal on the password path; the wrong-password row
    // relies on the fake back end answering as it does. Only the field named by key may carry the
    // error, and the dialog must end loading with its button usable again.
    void newPasswordRefusals() {
        QFETCH(QString, current);
        QFETCH(QString, confirmation);
        QFETCH(QString, key);
        QFETCH(QString, error);
        if (key == QLatin1String("confirm_password"))
            backend().onJson(QStringLiteral("PATCH"), QStringLiteral("/api/v1/accounts/:id/password/"),
                             {{"confirm_new_password", Json::array({error.toStdString()})}}, 400);
        NewPasswordDialog dialog(services());
        QTRY_VERIFY(dialog.isAccountRead());
        dialog.field(QStringLiteral("password"))->controller()->setText(current);
        dialog.field(QStringLiteral("new_password"))->controller()->setText(QStringLiteral("nova-senha"));
        dialog.field(QStringLiteral("confirm_password"))->controller()->setText(confirmation);
        testing::waitFor(dialog.submit());
        for (const char* each : {"password", "new_password", "confirm_password"}) {
            const QString name = QString::fromLatin1(each);
            QCOMPARE(dialog.field(name)->errorText(), name == key ? std::optional<QString>(error) : std::nullopt);
        }
        QVERIFY(!dialog.isLoading());
        QVERIFY(dialog.button()->params().onPressed);
    }

    void newPasswordWithoutAStoredAccountSendsNothing() {
        // After a logout no account is stored, so the dialog puts an account-loading error under
        // the current password and sends nothing.
        testing::waitFor(services().session.logout());
        NewPasswordDialog dialog(services());
        QTRY_VERIFY(dialog.isAccountRead());
        for (const char* key : {"password", "new_password", "confirm_password"})
            dialog.field(QString::fromLatin1(key))->controller()->setText(QStringLiteral("abcdef"));
        testing::waitFor(dialog.submit());
        QCOMPARE(dialog.field(QStringLiteral("password"))->errorText(),
                 std::optional<QString>(QStringLiteral("Erro ao carregar dados da conta")));
        QVERIFY(patches().isEmpty());
    }

    void aPasswordChangeKeepsThePlayerSignedIn() {
        openProfile();
        // The dialog is opened from the page's own button, as a player would open it.
        click(_screen->findChild<VantorAuraElevatedButton*>(QStringLiteral("changePassword")));
        NewPasswordDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = _world.window()->findChild<NewPasswordDialog*>()));
        QTRY_VERIFY(dialog->isAccountRead());
        dialog->field(QStringLiteral("password"))->controller()->setText(_world.demo().password);
        // Leading and trailing spaces are typed on purpose: they go out as typed, without
        // trimming, as the checks below show.
        dialog->field(QStringLiteral("new_password"))->controller()->setText(QStringLiteral(" nova senha "));
        dialog->field(QStringLiteral("confirm_password"))->controller()->setText(QStringLiteral(" nova senha "));
        // The dialog destroys itself on close, so a QPointer is what can see that it closed.
        QPointer<NewPasswordDialog> watched(dialog);
        click(dialog->button());
        QTRY_VERIFY(watched.isNull());
        const RecordedRequest sent = backend().requestsTo(QStringLiteral("PATCH"), accountPath("password/")).last();
        QCOMPARE(testing::dumped(sent.json()["new_password"]), testing::dumped(Json(" nova senha ")));
        QCOMPARE(testing::dumped(sent.json()["confirm_new_password"]), testing::dumped(Json(" nova senha ")));
        QVERIFY(sent.json()["token"].is_null());
        QCOMPARE(_world.snackTexts(), QStringList{QStringLiteral("Sua senha foi alterada com sucesso")});
        QVERIFY(stored().has_value());
        // The account still stored keeps no password, and the session's token remains, so the
        // player stays signed in.
        QVERIFY(!stored()->password());
        QVERIFY(testing::waitFor(services().session.getToken()).has_value());
    }

    void aRefusedDeletionShowsOneText_data() {
        // Each row is a status, a reply body and the text expected under the password field. A
        // detail shows as it is; the password field's first message shows; a message for another
        // field shows nothing; and a 404 with an empty body shows "Não encontrado".
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("detail") << 400 << R"({"detail":"Senha incorreta."})"
                                << "Senha incorreta.";
        QTest::newRow("password field") << 400 << R"({"password":["Senha errada."]})"
                                        << "Senha errada.";
        QTest::newRow("other field") << 400 << R"({"email":["Outro campo."]})"
                                     << "";
        QTest::newRow("message only") << 404 << R"({})"
                                      << "Não encontrado";
    }
    void aRefusedDeletionShowsOneText() {
        QFETCH(int, status);
        QFETCH(QString, reply);
        QFETCH(QString, shown);
        // parseJson gives an optional, dereferenced here; every row's reply is valid JSON.
        backend().onJson(QStringLiteral("PATCH"), QStringLiteral("/api/v1/accounts/:id/deactivate/"), *parseJson(reply),
                         status);
        DeleteAccountDialog dialog(services());
        QTRY_VERIFY(dialog.isAccountRead());
        dialog.field(QStringLiteral("password"))->controller()->setText(QStringLiteral("qualquer"));
        testing::waitFor(dialog.submit());
        QCOMPARE(dialog.field(QStringLiteral("password"))->errorText().value_or(QString()), shown);
        QVERIFY(!dialog.isLoading());
        // A refused deletion ends loading and leaves the account stored.
        QVERIFY(stored().has_value());
    }

    // Its frame has no close mark: Escape cancels it as a click beside it does; nothing is sent.
    void escapeCancelsTheDeletion() {
        QPointer<DeleteAccountDialog> watched = openDeleteDialog();
        DeleteAccountDialog* dialog = watched;
        QLineEdit* password = dialog->field(QStringLiteral("password"))->lineEdit();
        // Text typed first, so cancelling also throws away what was typed; Escape goes to the
        // password field, where it has focus.
        QTest::keyClicks(password, QStringLiteral("abc"));
        QTest::keyClick(password, Qt::Key_Escape);
        QTRY_VERIFY(watched.isNull());
        QVERIFY(backend().requestsTo(QStringLiteral("PATCH"), accountPath("deactivate/")).isEmpty());
        QVERIFY(stored().has_value());
    }

    void aDeletionSignsOutToTheSignInPage_data() {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("a click") << false;
        // Both clicks of a double click before the event loop turns: one request.
        QTest::newRow("a double click") << true;
    }
    void aDeletionSignsOutToTheSignInPage() {
        QFETCH(bool, doubleClick);
        // A second click is made only if the dialog still exists. Either way exactly one
        // deactivate request goes out, the router lands on the sign-in page with a single entry in
        // its stack, and both the stored account and the token are gone.
        QPointer<DeleteAccountDialog> watched = openDeleteDialog();
        DeleteAccountDialog* dialog = watched;
        dialog->field(QStringLiteral("password"))->controller()->setText(_world.demo().password);
        click(dialog->button());
        if (doubleClick && watched)
            click(dialog->button());
        QTRY_VERIFY(watched.isNull());
        QTRY_COMPARE(router().currentPath(), AppRouter::pathTo({LoginRoute::kName}));
        QCOMPARE(router().stack().size(), std::size_t(1));
        QVERIFY(!stored().has_value());
        QVERIFY(!testing::waitFor(services().session.getToken()).has_value());
        // The request's body must be exactly the password, with no other keys.
        const Json expected = {{"password", _world.demo().password.toStdString()}};
        QCOMPARE(backend().requestsTo(QStringLiteral("PATCH"), accountPath("deactivate/")).size(), 1);
        QCOMPARE(
            testing::dumped(backend().requestsTo(QStringLiteral("PATCH"), accountPath("deactivate/")).last().json()),
            testing::dumped(expected));
        QVERIFY(_world.snackTexts().contains(QStringLiteral("Sua conta foi excluída com sucesso")));
    }

    // --- the referral link ---

    void theReferralLink_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("link");
        QTest::newRow("username") << true << "ana_01"
                                  << "kestrova.gg/criar-conta/ana_01";
        // The name is one segment of the link: whatever it holds reaches the site as written.
        QTest::newRow("spaces and accents") << true << "Ana Lú"
                                            << "kestrova.gg/criar-conta/Ana%20L%C3%BA";
        QTest::newRow("markup, slash, emoji") << true << "<b>a/b</b>🎮"
                                              << "kestrova.gg/criar-conta/%3Cb%3Ea%2Fb%3C%2Fb%3E%F0%9F%8E%AE";
        QTest::newRow("a dot") << true << ".."
                               << "kestrova.gg/criar-conta/seu-usuario";
        QTest::newRow("no username") << true << ""
                                     << "kestrova.gg/criar-conta/seu-usuario";
        QTest::newRow("no account") << false << ""
                                    << "kestrova.gg/criar-conta/seu-usuario";
    }
    void theReferralLink() {
        QFETCH(bool, signedIn);
        QFETCH(QString, username);
        QFETCH(QString, link);
        // The site URL is set to a known value, so the expected links don't depend on the build's
        // own configuration.
        AppConfig config = AppConfig::current();
        config.websiteUrl = QStringLiteral("https://kestrova.gg/");
        AppConfig::override(config);
        // An empty username in the row means an account without one (nullopt), not an empty
        // string.
        Account account = Account::fromJson(_world.demo().account)
                              .copyWith({.username = username.isEmpty() ? std::nullopt : std::optional(username)});
        if (signedIn)
            testing::waitFor(services().session.setUser(account));
        else
            testing::waitFor(services().session.logout());
        // The screen is built directly and added to the window's layout, outside the router, and
        // deleted at the end of the test.
        auto* screen = new ReferralScreen(services(), router());
        _world.window()->layout()->addWidget(screen);
        QTRY_VERIFY(screen->isAccountRead());
        // The link shows as the field's placeholder, with its text empty, and the copy button puts
        // that same link on the clipboard.
        QCOMPARE(screen->linkField()->placeholderText(), link);
        QVERIFY(screen->linkField()->text().isEmpty());
        click(screen->copyButton());
        QCOMPARE(QGuiApplication::clipboard()->text(), link);
        click(screen->copyButton());
        // Each click shows its own toast, so two clicks leave two toasts.
        QCOMPARE(toastTitles(), (QStringList{QStringLiteral("Link copiado"), QStringLiteral("Link copiado")}));
        delete screen;
    }

    // The step cards' pictures and icons, and the two coins beside the panel, taking no clicks.
    void theReferralPictures() {
        // Every picture the screen uses must load from the application's resources.
        for (const char* asset : {"Image_BG_01.png", "Image_BG_02.png", "Plane_Icon.png", "Discount_Icon.png",
                                  "Money_Icon.png", "Coin_BL.png", "Coin_TR.png"})
            QVERIFY2(!QPixmap(QStringLiteral(":/assets/images/rebranding/") + QLatin1String(asset)).isNull(), asset);
        auto* screen = new ReferralScreen(services(), router());
        // A fixed size, so the coins and controls are laid out at a known size when their
        // rectangles are compared.
        screen->resize(1280, 768);
        _world.window()->layout()->addWidget(screen);
        QTRY_VERIFY(screen->isAccountRead());
        for (const char* name : {"Coin_BL", "Coin_TR"}) {
            auto* coin = screen->findChild<QLabel*>(QLatin1String(name));
            QVERIFY2(coin != nullptr && !coin->pixmap().isNull(), name);
            // The coins let clicks pass through to whatever lies under them.
            QVERIFY(coin->testAttribute(Qt::WA_TransparentForMouseEvents));
            // Beside the panel, clear of the link and the button.
            const QRect at = coin->geometry();
            for (QWidget* control :
                 {static_cast<QWidget*>(screen->linkField()), static_cast<QWidget*>(screen->copyButton())})
                QVERIFY(!at.intersects(QRect(control->mapTo(screen, QPoint(0, 0)), control->size())));
        }
        delete screen;
    }

    // The app's own parts behind the page: the identity dialog and the social link flow.
    // The country codes' flags are our own pictures: they show without an emoji font.
    void countryCodesShowTheirFlags() {
        using flag_text::Piece;
        // The flag emoji splits into a flag piece holding its two region letters and a plain piece
        // with the rest, " +55".
        const std::vector<Piece> pieces = flag_text::split(QStringLiteral("🇧🇷 +55"));
        QCOMPARE(int(pieces.size()), 2);
        QVERIFY(pieces[0].flag && pieces[0].text == QStringLiteral("BR"));
        QVERIFY(!pieces[1].flag && pieces[1].text == QStringLiteral(" +55"));
        // A lone indicator is no flag; a country without a picture keeps its letters.
        QCOMPARE(flag_text::split(QStringLiteral("🇧 1")).front().flag, false);
        // A region code without a picture has no asset, so its letters are kept.
        QVERIFY(flag_text::flagAsset(QStringLiteral("ZZ")).isEmpty());

        ProfileScreen* screen = openProfile();
        QComboBox* box = screen->countryCodeBox();
        // The page's box is a FlagComboBox, which draws the pictures in place of the emoji.
        QVERIFY(qobject_cast<FlagComboBox*>(box) != nullptr);
        const QStringList shown{QStringLiteral("🇦🇷 +54"), QStringLiteral("🇧🇷 +55"), QStringLiteral("🇨🇳 +86")};
        for (int i = 0; i < box->count(); ++i) {
            QCOMPARE(box->itemText(i), shown[i]);
            QVERIFY(!flag_text::flagAsset(flag_text::split(shown[i]).front().text).isEmpty());
        }
        // Index 1, "+55", is the one chosen for the demo account.
        QCOMPARE(box->currentIndex(), 1);
        // The flag's green where the emoji would be.
        const QImage drawn = box->grab().toImage();
        // Counts the pixels in the left half of the grabbed box where green is over 120, red under
        // 40 and blue under 90; more than 20 such pixels means the flag picture was drawn.
        int green = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width() / 2; ++x) {
                const QColor pixel = drawn.pixelColor(x, y);
                green += pixel.green() > 120 && pixel.red() < 40 && pixel.blue() < 90;
            }
        QVERIFY2(green > 20, qPrintable(QString::number(green)));
    }

    // --- the Steam link ---

    void aReturnFromTheSteamLinkReloads_data() {
        QTest::addColumn<bool>("redirected");
        QTest::newRow("opened from the page") << false;
        QTest::newRow("opened by the lobby's redirect") << true;
    }
    void aReturnFromTheSteamLinkReloads() {
        QFETCH(bool, redirected);
        // The Steam link page is a placeholder, so the test controls when the player comes back
        // from it.
        router().setPageBuilder(LinkSteamAccountRoute::kName, [](const RouteData& data) {
            return new PlaceholderPage(data.def->name, pageTitle(data.def->name));
        });
        ProfileScreen* screen = openProfile(false, redirected);
        // Opened from the page, the modal is started by the test; with the redirect set, the page
        // itself goes to the Steam link when it opens.
        if (!redirected)
            runDetached(screen, screen->openSteamConnectionModal());
        QTRY_VERIFY(router().currentPath().contains(QStringLiteral("steam")));
        const qsizetype reads = count(QStringLiteral("GET"), accountPath());
        // The spy is made before the pop, so the page's reload can't be missed.
        QSignalSpy changed(&screen->state(), &ProfileState::accountChanged);
        QVERIFY(router().pop(QStringLiteral("gamer")));
        QVERIFY(changed.wait(30000));
        // Coming back from the link page makes the page read its account again: exactly one GET
        // more.
        QCOMPARE(count(QStringLiteral("GET"), accountPath()), reads + 1);
    }

    // While a social link's removal runs its tile holds a spinner where "REMOVER" was.
    void aSocialRemovalShowsItsSpinner() {
        // The app's real seams, so the removal runs through the app's own flow.
        _seams = appProfileSeams(services());
        Json linked = _world.demo().account;
        // The account is served with a Discord name, so the tile offers its removal.
        linked["discord_username"] = "demo_discord";
        backend().onJson(QStringLiteral("GET"), accountPath(), linked);
        // The disconnect request is answered from a held stream, so it stays open until the test
        // writes to the stream and closes it.
        auto held = std::make_shared<FakeStream>();
        backend().on(QStringLiteral("POST"), QStringLiteral("/api/v1/discord/disconnect/"),
                     [held](const RecordedRequest&) { return FakeReply::streamed(held, 200, "application/json"); });
        ProfileScreen* screen = openProfile();
        QTRY_VERIFY(screen->findChild<QWidget*>(QStringLiteral("discordRemove")) != nullptr);
        click(screen->findChild<QWidget*>(QStringLiteral("discordRemove")));
        QWidget* dialog = nullptr;
        QTRY_VERIFY((dialog = _world.window()->findChild<QWidget*>(QStringLiteral("disconnectDialog"))) != nullptr);
        // Asking is not removing yet.
        QVERIFY(!screen->state().isSocialRemoving(QStringLiteral("discord")));
        click(dialog->findChild<VantorAuraElevatedButton*>(QStringLiteral("confirm")));
        QTRY_VERIFY(screen->state().isSocialRemoving(QStringLiteral("discord")));
        QTRY_VERIFY(screen->findChild<QWidget*>(QStringLiteral("discordRemoving")) != nullptr);
        QTRY_VERIFY(screen->findChild<QWidget*>(QStringLiteral("discordRemove")) == nullptr);
        // Writing the body and closing the stream ends the request; the removing state then clears
        // and the spinner goes.
        held->write(R"("ok")");
        held->close();
        QTRY_VERIFY(!screen->state().isSocialRemoving(QStringLiteral("discord")));
        QTRY_VERIFY(screen->findChild<QWidget*>(QStringLiteral("discordRemoving")) == nullptr);
    }

    void theAppsVerificationAndSocialLinks() {
        _seams = appProfileSeams(services());
        DemoIdentity::of(backend())->linkAfterChecks = 1;
        QList<QUrl> opened;
        // The launcher's handler records every URL it receives and reports success without opening
        // a browser; it is reset to nullptr once the link check is done.
        url_launcher::setHandler([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        ProfileScreen* screen = openProfile();
        // The account starts without a Discord name, so the page offers the link tile.
        QVERIFY(!screen->state().account().value()->discordUsername());
        click(screen->findChild<QWidget*>(QStringLiteral("discordLink")));
        // The browser gets the authorisation page; the status check finds the link, the page
        // reads its account again and shows the name.
        QTRY_COMPARE(opened.size(), 1);
        QTRY_VERIFY(screen->state().account().value()->discordUsername().has_value());
        QTRY_VERIFY(screen->findChild<QWidget*>(QStringLiteral("discordName")) != nullptr);
        url_launcher::setHandler(nullptr);

        // With the app's seams, pressing the verify button opens the real identity dialog in the
        // window.
        click(screen->findChild<QWidget*>(QStringLiteral("kycVerify")));
        QTRY_VERIFY(_world.window()->findChild<KycVerificationDialog*>() != nullptr);
    }
};

QTEST_MAIN(ProfileScreenTest)
#include "tst_profile_screen.moc"
