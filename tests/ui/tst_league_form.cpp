// The league form against the demo back end, in a time zone three hours behind UTC: its checks as
// a table, the create and update bodies key by key, the access choice and the back end's own rule
// on it, the server's field errors, loads that fail, and publishing, which ends on the list.
#include "ui/leagues/create_league_screen.h"
#include "ui/leagues/league_list_screen.h"
#include "ui/leagues/league_rules.h"
#include "world_test.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/services/local_storage_service.h"
#include "demo_world.h"
#include "fake_backend.h"
#include "manual_clock.h"
#include "repo/league_repo.h"
#include "router/stack_router.h"
#include "test_support.h"
#include "theme/vantor_aura/theme.h"
#include "wait.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include <ctime>

using namespace kestrova;
using namespace kestrova::testing;
using league_rules::LeagueForm;

namespace {

const QDateTime kStart(QDate(2026, 12, 20), QTime(20, 0));  // local, 23:00 UTC

// Parses a string value as ISO 8601 with milliseconds and converts it to UTC, so a body value
// written with Z or with an offset compares equal to a UTC QDateTime; text that does not parse
// gives an invalid QDateTime, which fails any comparison with a real instant.
QDateTime utcOf(const Json& value) {
    return QDateTime::fromString(QString::fromStdString(value.get<std::string>()), Qt::ISODateWithMs).toUTC();
}

}  // namespace

// Each test runs against a fresh world from init(), signed in as the demo account, and stops it in
// cleanup(); the helpers below open screens in that world and read the requests its fake back end
// recorded.
class LeagueFormTest : public WorldTest {
    Q_OBJECT
private:


    // Copies the demo account, overwrites its role and stores it as the current user in
    // preferences; it must run before openForm, because the screen reads the stored user when it
    // opens.
    void storeRole(const char* role) {
        Json account = _world.demo().account;
        account["role"] = role;
        LocalStorageService(services().preferences)
            .setValue(QStringLiteral("current_user"), QString::fromStdString(account.dump()));
    }

    // The screen is handed to the world's window, and the call returns only once it has a current
    // user. QTRY_VERIFY returns from its enclosing function on failure, which cannot compile in a
    // function returning a pointer, so it sits in a void lambda; on failure the test is marked
    // failed and the form is still returned.
    CreateLeagueScreen* openForm(std::optional<League> league = std::nullopt, CreateLeagueOptions options = {}) {
        auto* form = new CreateLeagueScreen(services(), services().router, std::move(league), std::move(options));
        _world.newWindow(form);
        [&] { QTRY_VERIFY(form->currentUser().has_value()); }();
        return form;
    }
    // Opens the form with only an id, so the screen must fetch the league itself; the wait ends
    // once the fetched league reports DRAFT, i.e. the load has landed.
    CreateLeagueScreen* openDraft(qint64 id) {
        auto* form = openForm(League::fromJson({{"id", id}}));
        [&] { QTRY_COMPARE(form->currentLeague().status(), std::optional<QString>(QStringLiteral("DRAFT"))); }();
        return form;
    }
    // The name goes in key by key so the field's edit handling, and with it the live name rule,
    // runs as if typed; the description is set in one step.
    static void type(CreateLeagueScreen* form, const QString& name, const QString& description) {
        QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("nameField")), name);
        form->findChild<QPlainTextEdit*>(QStringLiteral("descriptionField"))->setPlainText(description);
    }
    // Blocks until the future from submit() finishes, whether the save succeeded, was refused or
    // never sent.
    static void save(CreateLeagueScreen* form) { testing::waitFor(form->submit()); }
    // Walks the recorded requests from newest to oldest (size 3 visits 2, 1, 0) and returns the
    // first POST or PUT under the leagues path that is not a publish, so both the create and
    // "/api/v1/leagues/16/" match; with none it returns an empty request whose method is empty.
    RecordedRequest lastSave() const {
        for (qsizetype i = backend().requests().size(); i-- > 0;) {
            const RecordedRequest& request = backend().requests()[i];
            if ((request.method == QLatin1String("POST") || request.method == QLatin1String("PUT")) &&
                request.path.startsWith(QLatin1String("/api/v1/leagues/")) &&
                !request.path.endsWith(QLatin1String("publish/")))
                return request;
        }
        return RecordedRequest();
    }

private Q_SLOTS:
    // TZ is set and tzset() called before any test, so every local-time conversion in the parser,
    // the form and the checks uses the same zone; the zero slide time makes snack bars appear
    // without animation.
    void initTestCase() {
        qputenv("TZ", "America/Sao_Paulo");
        tzset();
        installTheme(*qApp);
        SnackBarMessenger::setSlideMs(0);
    }
    void init() {
        _world.startSignedIn();
    }
    void cleanup() { _world.stop(); }

    // --- rules ---------------------------------------------------------------------------------

    void nameRule_data() {
        // An empty error column means the rule returned nothing, since nameRule maps an absent
        // error to an empty string.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        // Two characters is under the minimum; three and 100 are the accepted bounds, and 101 is
        // one over.
        QTest::newRow("2") << QString(2, QLatin1Char('a')) << "Nome da liga muito curto";
        QTest::newRow("3") << QString(3, QLatin1Char('a')) << "";
        QTest::newRow("100") << QString(100, QLatin1Char('a')) << "";
        QTest::newRow("101") << QString(101, QLatin1Char('a')) << "nome da liga muito grande";
        // Counted in UTF-16 units: one emoji is two.
        QTest::newRow("a and an emoji") << QStringLiteral("a\U0001F3C6") << "";
        // 99 letters plus the two-unit emoji is 101 units, over the limit although it is 100
        // visible characters.
        QTest::newRow("99 and an emoji") << QString(99, QLatin1Char('a')) + QStringLiteral("\U0001F3C6")
                                         << "nome da liga muito grande";
    }
    void nameRule() {
        QFETCH(QString, name);
        QFETCH(QString, error);
        // value_or turns an absent error into an empty string, matching the empty column.
        QCOMPARE(league_rules::nameError(name).value_or(QString()), error);
    }

    // What the form sends for its choices.
    void choicesSent_data() {
        QTest::addColumn<QString>("leagueType");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<int>("rounds");
        QTest::addColumn<double>("sentDuration");
        QTest::addColumn<int>("minimumPlayers");
        QTest::addColumn<bool>("canBuyBoost");
        // The paid-boost count sent, or -1 where the key must be absent.
        QTest::addColumn<int>("sentPaid");  // -1: none
        // Daily with duration "2": one round of 2.0, minimum 16 for open access, and zero paid
        // boosts means no boost can be bought.
        QTest::newRow("daily 2") << "DAILY"
                                 << "2"
                                 << "ALL"
                                 << "0" << 1 << 2.0 << 16 << false << 0;
        // One paid boost is enough to turn can_buy_boost on.
        QTest::newRow("daily 4") << "DAILY"
                                 << "4"
                                 << "ALL"
                                 << "1" << 1 << 4.0 << 16 << true << 1;
        // A series sends two rounds of 5.0 whatever duration was chosen, and a non-open access
        // lowers the minimum to 2.
        QTest::newRow("series") << "SERIES"
                                << "3"
                                << "CREATORS"
                                << "3" << 2 << 5.0 << 2 << true << 3;
        // Staff access also takes the minimum of 2, with the chosen duration kept as 3.0.
        QTest::newRow("staff only") << "DAILY"
                                    << "3"
                                    << "STAFF"
                                    << "2" << 1 << 3.0 << 2 << true << 2;
        // Text that is not a number sends no paid-boost count and leaves boosts unbuyable.
        QTest::newRow("unreadable paid boosts") << "DAILY"
                                                << "2"
                                                << "ALL"
                                                << "x" << 1 << 2.0 << 16 << false << -1;
    }
    // Checks league_rules::leagueToSend on a bare LeagueForm without a screen, from an empty
    // League, the same start parts as kStart and owner 1; every row expects the SOLO team.
    void choicesSent() {
        QFETCH(QString, leagueType);
        QFETCH(QString, duration);
        QFETCH(QString, access);
        QFETCH(QString, paid);
        QFETCH(int, rounds);
        QFETCH(double, sentDuration);
        QFETCH(int, minimumPlayers);
        QFETCH(bool, canBuyBoost);
        QFETCH(int, sentPaid);
        LeagueForm form;
        form.name = QStringLiteral("Liga");
        form.leagueType = leagueType;
        form.roundDuration = duration;
        form.leagueAccess = access;
        form.paidBoosts = paid;
        const DateTime start = *DateTime::fromParts({2026, 12, 20, 20, 0}, false);
        const League sent = league_rules::leagueToSend(League(), form, start, 1);
        QCOMPARE(sent.rounds(), std::optional<std::int64_t>(rounds));
        QCOMPARE(sent.roundDuration(), std::optional<double>(sentDuration));
        QCOMPARE(sent.minimumPlayers(), std::optional<std::int64_t>(minimumPlayers));
        QCOMPARE(sent.canBuyBoost(), std::optional<bool>(canBuyBoost));
        QCOMPARE(sent.availablePaidBoosts(), sentPaid < 0 ? std::nullopt : std::optional<std::int64_t>(sentPaid));
        QCOMPARE(sent.leagueTeam(), std::optional<QString>(QStringLiteral("SOLO")));
    }

    void startText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("utc");  // empty: not a start
        // Field text is day/month/year hour:minute in local time; 20:00 three hours behind UTC is
        // 23:00Z.
        QTest::newRow("evening") << "20/12/2026 20:00"
                                 << "2026-12-20T23:00:00.000Z";
        // 22:30 local plus three hours crosses midnight and the year: 01:30 on the first of
        // January 2027.
        QTest::newRow("late evening is the next day in UTC") << "31/12/2026 22:30"
                                                             << "2027-01-01T01:30:00.000Z";
        // A date with no time, an impossible date and empty text each give no start.
        QTest::newRow("no time") << "20/12/2026"
                                 << "";
        QTest::newRow("no such day") << "31/02/2026 10:00"
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    // A parsed start is shown as UTC ISO text with milliseconds, and no start as an empty string,
    // so one column covers both.
    void startText() {
        QFETCH(QString, text);
        QFETCH(QString, utc);
        const std::optional<DateTime> parsed = league_rules::parseStartsAt(text);
        QCOMPARE(parsed ? parsed->toUtc().toIso8601String() : QString(), utc);
    }

    // The start of a league read from the back end fills the field only with a text the field
    // takes back.
    void startReadIntoTheForm_data() {
        QTest::addColumn<QString>("startsAt");
        QTest::addColumn<QString>("field");
        // 15:00Z is shown as 12:00 local, the reverse of the parse rows.
        QTest::newRow("this year") << "2026-12-20T23:00:00Z"
                                   << "20/12/2026 20:00";
        QTest::newRow("the last year the field writes") << "9999-06-01T15:00:00Z"
                                                        << "01/06/9999 12:00";
        // Years past 9999 or before zero give an empty field, since the four-digit year the field
        // writes could not read them back.
        QTest::newRow("after year 9999") << "+10000-06-01T15:00:00Z"
                                         << "";
        QTest::newRow("far past year 9999") << "+275000-01-01T00:00:00Z"
                                            << "";
        QTest::newRow("before year 0") << "-0001-06-01T15:00:00Z"
                                       << "";
    }
    void startReadIntoTheForm() {
        QFETCH(QString, startsAt);
        QFETCH(QString, field);
        // The league is read from JSON as it would come from the back end; the next check proves
        // the start was read, so an empty field below comes from formOf and not from a failed
        // read.
        const League league = League::fromJson({{"id", 1}, {"starts_at", startsAt.toStdString()}});
        QVERIFY(league.startsAt().has_value());
        const QString shown = league_rules::formOf(league, {}).startsAt;
        QCOMPARE(shown, field);
        // Whatever formOf writes must parse again, so saving an untouched form never hits the
        // start rule.
        if (!shown.isEmpty())
            QVERIFY(league_rules::parseStartsAt(shown).has_value());
    }

    // --- the screen ----------------------------------------------------------------------------

    void aNewLeagueSendsEveryKey() {
        // With the default role neither the access choice nor publishing is offered to a new
        // league.
        CreateLeagueScreen* form = openForm();
        QVERIFY(!form->isAccessChoiceShown());
        QVERIFY(!form->isPublishShown());
        type(form, QStringLiteral("Liga de Natal"), QStringLiteral("Uma liga só de fim de ano."));
        form->setStart(kStart);
        save(form);
        const RecordedRequest request = lastSave();
        QCOMPARE(request.method, QStringLiteral("POST"));
        QCOMPARE(request.path, QStringLiteral("/api/v1/leagues/"));
        const Json body = request.json();
        const Json expected = {{"name", "Liga de Natal"},
                               {"description", "Uma liga só de fim de ano."},
                               {"game", ""},
                               {"league_type", "DAILY"},
                               {"league_team", "SOLO"},
                               {"league_access", "ALL"},
                               {"minimum_players", 16},
                               {"entry_cost", 400},
                               {"rounds", 1},
                               {"round_duration", 2.0},
                               {"available_free_boosts", 0},
                               {"can_buy_boost", false},
                               {"available_paid_boosts", 0},
                               {"owner_id", 1}};
        // body.value with a null default turns a missing key into null, so a missing and a wrong
        // key both fail with the key's name.
        for (const auto& [key, value] : expected.items())
            QVERIFY2(body.value(key, Json()) == value, key.c_str());
        // The start is compared as an instant, so any ISO form of 23:00Z passes.
        QCOMPARE(utcOf(body["starts_at"]), QDateTime(QDate(2026, 12, 20), QTime(23, 0), Qt::UTC));
        // These keys must be present but null: contains separates an explicit null from a key left
        // out.
        for (const char* absent :
             {"id", "status", "status_display", "owner", "ends_at", "rewards", "total_reward", "amount_raised", "rules",
              "cashback", "has_joined", "can_players_join", "attribute_boost_json"}) {
            QVERIFY2(body.contains(absent), absent);
            QVERIFY2(body[absent].is_null(), absent);
        }
        // The stored draft: the form now edits it and offers to publish it.
        QVERIFY(form->currentLeague().id().has_value());
        QVERIFY(!form->isSaving());
        QVERIFY(form->isReviewStep());
        QVERIFY(form->isPublishShown());
    }

    void anIncompleteFormSendsNothing() {
        // Records are cleared so an empty method from lastSave proves this submit sent nothing.
        CreateLeagueScreen* form = openForm();
        backend().clearRecords();
        save(form);
        QVERIFY(lastSave().method.isEmpty());
        // An empty name counts as too short; description and start are required.
        QCOMPARE(form->shownError(QStringLiteral("name")), QStringLiteral("Nome da liga muito curto"));
        QCOMPARE(form->shownError(QStringLiteral("description")), QStringLiteral("Campo obrigatório"));
        QCOMPARE(form->shownError(QStringLiteral("starts_at")), QStringLiteral("Campo obrigatório"));
        QVERIFY(_world.snackTexts().contains(QStringLiteral("Preencha todos os campos obrigatórios")));
    }

    void typingShowsTheNameRule() {
        CreateLeagueScreen* form = openForm();
        // "ab" shows the error before any submit, and the third letter reaches the minimum and
        // clears it, so the rule runs on each edit.
        QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("nameField")), QStringLiteral("ab"));
        QCOMPARE(form->shownError(QStringLiteral("name")), QStringLiteral("Nome da liga muito curto"));
        QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("nameField")), QStringLiteral("c"));
        QCOMPARE(form->shownError(QStringLiteral("name")), QString());
    }

    // The back end's word on each field shows under it after a refused save.
    void serverFieldErrorsShow() {
        // The stub answers 400 with a list of messages per field; the form shows the message under
        // each field.
        backend().onJson(QStringLiteral("POST"), QStringLiteral("/api/v1/leagues/"),
                         {{"name", Json::array({"Nome já usado."})}, {"starts_at", Json::array({"Data no passado."})}},
                         400);
        CreateLeagueScreen* form = openForm();
        type(form, QStringLiteral("Liga"), QStringLiteral("Texto"));
        form->setStart(kStart);
        save(form);
        QVERIFY(!form->isSaving());
        QCOMPARE(form->shownError(QStringLiteral("name")), QStringLiteral("Nome já usado."));
        QCOMPARE(form->shownError(QStringLiteral("starts_at")), QStringLiteral("Data no passado."));
        // A refused create leaves no id, but the typed name stays in the form's league so nothing
        // is lost.
        QVERIFY(!form->currentLeague().id());
        QCOMPARE(form->currentLeague().name(), std::optional<QString>(QStringLiteral("Liga")));
    }

    void anUnreadableReplyEndsTheSave() {
        // A 201 whose body is an array cannot be read as a league, so the save ends with the
        // generic message and the save button shown and enabled for another try.
        backend().onJson(QStringLiteral("POST"), QStringLiteral("/api/v1/leagues/"), Json::array(), 201);
        CreateLeagueScreen* form = openForm();
        type(form, QStringLiteral("Liga"), QStringLiteral("Texto"));
        form->setStart(kStart);
        save(form);
        QVERIFY(_world.snackTexts().contains(QStringLiteral("Não foi possível concluir a operação. Tente novamente.")));
        QVERIFY(!form->isSaving());
        QVERIFY(!form->findChild<VantorAuraElevatedButton*>(QStringLiteral("saveButton"))->isHidden());
        QVERIFY(form->findChild<VantorAuraElevatedButton*>(QStringLiteral("saveButton"))->isEnabled());
    }

    // Only staff sees the access choice; the back end refuses a restricted league from anyone
    // else, whatever the stored account says.
    void accessChoiceAndTheBackEndsRule() {
        // The role is stored before the form opens, which is what makes the access choice appear.
        storeRole("STAFF");
        CreateLeagueScreen* form = openForm();
        QVERIFY(form->isAccessChoiceShown());
        form->findChild<QRadioButton*>(QStringLiteral("accessSTAFF"))->click();
        type(form, QStringLiteral("Liga da equipe"), QStringLiteral("Texto"));
        form->setStart(kStart);
        save(form);
        const Json body = lastSave().json();
        // The body carries the staff access and the lowered minimum of 2, as in the rule table.
        QVERIFY(body["league_access"] == Json("STAFF"));
        QVERIFY(body["minimum_players"] == Json(2));
        QVERIFY(!form->isSaving());
        // The back end refused, so no id was stored, and exactly one POST shows the form did not
        // retry.
        QVERIFY(!form->currentLeague().id());
        QCOMPARE(backend().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/leagues/")).size(), 1);
    }

    // The back end makes the caller the owner, whatever the body names.
    void theOwnerIsTheCaller() {
        // The repository is used directly, with no screen, to send a body naming owner 999.
        LeagueRepository leagues(services().api, nullptr);
        LeagueForm fields;
        fields.name = QStringLiteral("Liga alheia");
        fields.description = QStringLiteral("Texto");
        const League sent =
            league_rules::leagueToSend(League(), fields, *DateTime::fromParts({2026, 12, 20, 20, 0}, false), 999);
        const League stored = testing::waitFor(leagues.create(sent));
        // The stored league names the signed-in demo account as owner and starts as a draft.
        QCOMPARE(stored.ownerId(), std::optional<std::int64_t>(1));
        QCOMPARE(stored.status(), std::optional<QString>(QStringLiteral("DRAFT")));
    }

    void editingASeriesDraftKeepsIt() {
        // The demo draft starts some days ahead of the back end's start, on the hour.
        const League stored = testing::waitFor(LeagueRepository(services().api, nullptr).get(16));
        // The stored start goes through utcOf so it can be compared with the form field and with
        // the body sent later.
        const QDateTime storedStart = utcOf(Json(stored.startsAt()->toIso8601String().toStdString()));
        // Draft 16 is a series: its type, two rounds and its duration label of 5 must be read into
        // the form.
        CreateLeagueScreen* form = openDraft(16);
        QVERIFY(form->findChild<QRadioButton*>(QStringLiteral("typeSeries"))->isChecked());
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("roundsValue"))->text(), QStringLiteral("2"));
        QVERIFY(form->findChild<QLabel*>(QStringLiteral("seriesDuration"))->isVisibleTo(form));
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("seriesDuration"))->text(), QStringLiteral("5"));
        QCOMPARE(form->findChild<QLineEdit*>(QStringLiteral("nameField"))->text(),
                 QStringLiteral("Minha liga de teste"));
        // The field shows the stored instant in local time, in the same text form the parser
        // reads.
        QCOMPARE(form->findChild<QLineEdit*>(QStringLiteral("startsAtField"))->text(),
                 storedStart.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        QVERIFY(form->isReviewStep());
        _world.snackTexts();
        // An existing league is saved with PUT to its own path, and the body sends back what was
        // loaded: id, game, status, owner object and the same start.
        save(form);
        const RecordedRequest request = lastSave();
        QCOMPARE(request.method, QStringLiteral("PUT"));
        QCOMPARE(request.path, QStringLiteral("/api/v1/leagues/16/"));
        const Json body = request.json();
        QVERIFY(body["id"] == Json(16));
        QVERIFY(body["league_type"] == Json("SERIES"));
        QVERIFY(body["rounds"] == Json(2));
        QVERIFY(body["round_duration"] == Json(5.0));
        QVERIFY(body["game"] == Json("LEAGUE_OF_LEGENDS"));
        QVERIFY(body["status"] == Json("DRAFT"));
        QVERIFY(body["owner"].is_object());
        QCOMPARE(utcOf(body["starts_at"]), storedStart);
        // An update keeps publishing offered, since the league is still a draft.
        QVERIFY(_world.snackTexts().contains(QStringLiteral("Liga atualizada")));
        QVERIFY(form->isPublishShown());
    }

    void switchingBackToDailyStartsAtTwoHours() {
        // Going from a series back to daily resets the duration to "2" and the rounds to 1.
        CreateLeagueScreen* form = openDraft(16);
        form->setLeagueType(QStringLiteral("DAILY"));
        QCOMPARE(form->form().roundDuration, QStringLiteral("2"));
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("roundsValue"))->text(), QStringLiteral("1"));
        // A type the form does not offer is ignored and DAILY stays chosen.
        form->setLeagueType(QStringLiteral("WEEKLY"));
        QCOMPARE(form->form().leagueType, QStringLiteral("DAILY"));
    }

    void aLeagueThatCannotBeLoadedClosesTheForm() {
        // The app must reach the dashboard first, so the push below runs inside a settled router.
        _world.showApp();
        QTRY_VERIFY(services().router.currentPath().startsWith(QStringLiteral("/dashboard")));
        // No league 999 exists; the push result is ignored because only the screen's own handling
        // is checked.
        runDetached(_world.app(), services().router.push(CreateLeagueRoute(League::fromJson({{"id", 999}}))),
                    [](const std::optional<QVariant>&) {});
        // The screen must first appear and then close, which shows it opened, failed its load and
        // left, with the back end's not-found message as a snack.
        QTRY_VERIFY(_world.app()->findChild<CreateLeagueScreen*>() != nullptr);
        QTRY_VERIFY(_world.app()->findChild<CreateLeagueScreen*>() == nullptr);
        QVERIFY(_world.snackTexts().contains(QStringLiteral("Não encontrado.")));
    }

    void pickerOffersAYearFromToday() {
        // The clock is fixed so the offered range can be given as dates.
        ManualClock clock(*DateTime::fromParts({2027, 3, 4, 10, 0}, false));
        std::pair<QDate, QDate> offered;
        // The picker stub records the offered range and returns nothing, which acts as a cancel.
        CreateLeagueScreen* form = openForm(std::nullopt, {.clock = &clock, .pickStart = [&](QDate first, QDate last) {
                                                               offered = {first, last};
                                                               return std::optional<QDateTime>();
                                                           }});
        form->openStartPicker();
        // The range runs from today to the same day a year later: 4 March 2027 to 4 March 2028.
        QCOMPARE(offered.first, QDate(2027, 3, 4));
        QCOMPARE(offered.second, QDate(2028, 3, 4));
        // A cancelled pick leaves the start empty.
        QCOMPARE(form->form().startsAt, QString());
    }

    void aPickedImageIsOnlyShown() {
        // The temporary directory and the image in it are removed when the test ends.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("capa.png"));
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(0);
        QVERIFY(image.save(path));
        // The image picker returns the file just written instead of opening a dialog.
        CreateLeagueScreen* form = openForm(std::nullopt, {.pickImage = [path] { return path; }});
        auto* box = form->findChild<DragDropImage*>();
        click(box);
        QCOMPARE(box->pickedFile(), path);
        type(form, QStringLiteral("Liga"), QStringLiteral("Texto"));
        form->setStart(kStart);
        save(form);
        // The file is shown in the box, but nothing of it goes into the save body.
        QVERIFY(!lastSave().body.contains("capa"));
    }

    // "Sim" publishes once; success or failure, the player is back on the list.
    void publishingEndsOnTheList_data() {
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("snack");
        // The refused row stubs the publish endpoint with a 400 and a detail, which becomes the
        // snack.
        QTest::newRow("published") << true << "Liga publicada com sucesso";
        QTest::newRow("refused") << false << "Esta liga não pode ser publicada.";
    }
    void publishingEndsOnTheList() {
        QFETCH(bool, succeeds);
        QFETCH(QString, snack);
        if (!succeeds)
            backend().onJson(QStringLiteral("POST"), QStringLiteral("/api/v1/leagues/:id/publish/"),
                             {{"detail", "Esta liga não pode ser publicada."}}, 400);
        _world.showApp();
        // The first navigation ends first: ending later, it would take the dashboard back to the lobby.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(services().router.activeChild() != nullptr, 30000); }();
        // Navigation reaches the league list, whose load must end before the draft is opened from
        // it.
        testing::waitFor(services().router.navigate(AppRouter::dashboardPath(LeagueListRoute::kName)));
        LeagueListScreen* list = nullptr;
        QTRY_VERIFY((list = _world.app()->findChild<LeagueListScreen*>()) != nullptr);
        QTRY_VERIFY(!list->isLoadingLeagues());
        // Draft 16 opens from the list, so after publishing the router returns to that list.
        list->goToCreateLeagueScreen(League::fromJson({{"id", 16}}));
        CreateLeagueScreen* form = nullptr;
        QTRY_VERIFY((form = _world.app()->findChild<CreateLeagueScreen*>()) != nullptr);
        QTRY_VERIFY(form->isPublishShown());
        // Records are cleared so the counts below see only what follows the publish click.
        backend().clearRecords();
        click(form->findChild<QWidget*>(QStringLiteral("publishButton")));
        PublishLeagueListDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = _world.app()->findChild<PublishLeagueListDialog*>()) != nullptr);
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(),
                 QStringLiteral("Confirmar criação da liga?"));
        // The second click on "Sim" must not send again: exactly one publish POST is counted
        // below.
        click(dialog->yesButton());
        click(dialog->yesButton());
        // In both rows the form closes and the router is back on the league list.
        QTRY_VERIFY(_world.app()->findChild<CreateLeagueScreen*>() == nullptr);
        QTRY_COMPARE(services().router.currentPath(), AppRouter::dashboardPath(LeagueListRoute::kName));
        QCOMPARE(backend().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/leagues/16/publish/")).size(), 1);
        QVERIFY(_world.snackTexts().contains(snack));
        // The list loads again as the form goes.
        QTRY_VERIFY(!backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/")).isEmpty());
    }
};

// QTEST_MAIN builds the QApplication the widget tests need and runs each slot with its data rows.
QTEST_MAIN(LeagueFormTest)
#include "tst_league_form.moc"
