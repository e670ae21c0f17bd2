// The season ranking and the tournament page against the demo back end: what the ranking shows of
// a season (the player's own row, prizes by list position, dividers), the order and failures of its
// two reads, the other games' page; the tournament's header, standings, joining and its question.
#include "ui/ranking/ranking_rules.h"
#include "ui/ranking/ranking_screen.h"
#include "ui/ranking/tournament_screen.h"
#include "world_test.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "demo_ranking.h"
#include "demo_world.h"
#include "fake_backend.h"
#include "hostile_server.h"
#include "list_testing.h"
#include "router/stack_router.h"
#include "test_support.h"
#include "theme/vantor_aura/theme.h"
#include "wait.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/standard_icon_button.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <ctime>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// These are the concrete paths the tests stub and count; the tournament tests all use tournament
// 1.
const QString kSeasonPath = QStringLiteral("/api/v1/seasons/current/");
const QString kPassPath = QStringLiteral("/api/v1/seasons/current/pass/");
const QString kTournamentPath = QStringLiteral("/api/v1/tournaments/1/");
const QString kStandingsPath = QStringLiteral("/api/v1/tournaments/1/ranking/");
const QString kJoinPath = QStringLiteral("/api/v1/tournaments/1/join/");

Season seasonOf(const char* json) {
    return Season::fromJson(Json::parse(json));
}

// A season of `rows` ranked players, the signed-in one first.
Json seasonWith(int rows, const QString& firstName = QStringLiteral("demo")) {
    // Worked case with rows = 3: the usernames are firstName, jogador_1 and jogador_2, the scores
    // 20000, 19999 and 19998, and the positions 1 to 3. logged_user is row 0, so the player is
    // inside the list. With rows = 0, logged_user is null.
    Json ranking = Json::array();
    for (int i = 0; i < rows; ++i)
        ranking.push_back({{"username", i == 0 ? firstName.toStdString() : "jogador_" + std::to_string(i)},
                           {"score", 20000 - i},
                           {"battle_score", 12.5},
                           {"wins", 3},
                           {"position", i + 1}});
    return {{"name", "S"},
            {"rewards", Json::array({{{"position", 1}, {"reward", "5.000"}}})},
            {"ranking", ranking},
            {"logged_user", ranking.empty() ? Json(nullptr) : ranking[0]}};
}

// The page's widgets once those it let go of are gone.
int widgetsOf(const QWidget* page) {
    // Widgets handed to deleteLater are destroyed first, so rows the page let go of are not
    // counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return int(page->findChildren<QWidget*>().size());
}

QStringList usernames(const std::vector<RankingEntry>& rows) {
    QStringList names;
    for (const RankingEntry& row : rows)
        names.append(row.username());
    return names;
}

}  // namespace

// Each test starts the world unsigned-in; openRanking and openTournament sign in, show the app and
// wait for their page.
class RankingScreensTest : public WorldTest {
    Q_OBJECT
private:

    // The demo back end's ranking knobs used here are playerInTop, seasonReply and joined.
    DemoRanking& demoRanking() const { return *DemoRanking::of(_world.backend()); }

    // The game is chosen before the app is shown. This is the game the page reads from the
    // settings.
    RankingScreen* openRanking(const QString& game, bool waitLoaded = true) {
        _world.signIn();
        services().settings.currentGame = game;
        _world.showApp();
        // The first navigation ends first: ending later, it would take the dashboard back to the lobby.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(services().router.activeChild() != nullptr, 30000); }();
        // This goes to the ranking inside the dashboard, and the test waits until that navigation
        // ends.
        testing::waitFor(services().router.navigate(AppRouter::dashboardPath(RankingRoute::kName)));
        auto* page = _world.app()->findChild<RankingScreen*>();
        // QVERIFY and QTRY_VERIFY return from the function they sit in. The lambda gives them a
        // void function, so this helper can still return a pointer. On a failure it returns
        // whatever it found, which may be null.
        [&] {
            QVERIFY(page != nullptr);
            if (waitLoaded)
                QTRY_VERIFY(!page->isLoading());
        }();
        return page;
    }
    TournamentScreen* openTournament() {
        _world.signIn();
        _world.showApp();
        // The push's task is not awaited, so the test goes on while the tournament page stays
        // open.
        runDetached(_world.app(), services().router.push(TournamentRoute()), [](const std::optional<QVariant>&) {});
        TournamentScreen* page = nullptr;
        [&] {
            // The assignment inside the retried check keeps the page once it is found.
            QTRY_VERIFY((page = _world.app()->findChild<TournamentScreen*>()) != nullptr);
            QTRY_VERIFY(!page->isLoading());
        }();
        return page;
    }
    static QString text(const QWidget* root, const QString& name) {
        const auto* label = root ? root->findChild<QLabel*>(name) : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }
    static QString cell(const QWidget* page, int row, const char* column) {
        return listText(listView(page, QStringLiteral("rankingRows")), row, column);
    }
    static bool isPlayerRow(const QWidget* page, int row) {
        return listValue(listView(page, QStringLiteral("rankingRows")), row, "playerRow").toBool();
    }
    // These are the list rows whose "dividerAfter" value is true.
    static QList<int> dividers(const QWidget* page) {
        return listRowsWhere(listView(page, QStringLiteral("rankingRows")), "dividerAfter", true);
    }
    // The question is looked up from the window, not the page.
    QWidget* joinDialog() const { return _world.app()->window()->findChild<QWidget*>(QStringLiteral("joinDialog")); }
    // This is true when the widget is the page of some entry on the router's stack. The join
    // question lives there while it is open.
    bool onRootStack(const QWidget* page) const {
        if (page == nullptr)
            return false;
        for (const auto& entry : services().router.stack())
            if (entry->page == page)
                return true;
        return false;
    }
    static QString buttonLabel(const QWidget* page, const QString& name) {
        const auto* button = page->findChild<VantorAuraElevatedButton*>(name);
        return button ? button->params().child : QStringLiteral("<none>");
    }

private Q_SLOTS:
    void initTestCase() {
        // Fixing the time zone and calling tzset makes local-time text the same on every machine.
        qputenv("TZ", "America/Sao_Paulo");
        tzset();
        installTheme(*qApp);
        // With no slide time, snack bars show without an animation to wait for.
        SnackBarMessenger::setSlideMs(0);
    }
    // start() leaves the world signed out; the open helpers sign in.
    void init() { _world.start(); }
    void cleanup() { _world.stop(); }

    // --- what the ranking shows of a season ------------------------------------------------------

    void playerRow_data() {
        QTest::addColumn<QString>("season");
        QTest::addColumn<QStringList>("rows");
        const char* ranked = R"("ranking":[{"username":"ana","score":9},{"username":"bia","score":8}])";
        // The rows trace rowsWithPlayer. A player named in the ranking is not added again, a
        // player absent from it is added last, and with no ranking the player alone remains. An
        // absent or null player adds nothing.
        QTest::newRow("player ranked: not appended")
            << QStringLiteral(R"({%1,"logged_user":{"username":"bia","score":8}})").arg(QLatin1String(ranked))
            << QStringList{"ana", "bia"};
        QTest::newRow("player outside: appended last")
            << QStringLiteral(R"({%1,"logged_user":{"username":"eu","score":1,"position":57}})")
                   .arg(QLatin1String(ranked))
            << QStringList{"ana", "bia", "eu"};
        QTest::newRow("no player row in the reply: nothing appended")
            << QStringLiteral(R"({%1})").arg(QLatin1String(ranked)) << QStringList{"ana", "bia"};
        QTest::newRow("null player row") << QStringLiteral(R"({%1,"logged_user":null})").arg(QLatin1String(ranked))
                                         << QStringList{"ana", "bia"};
        QTest::newRow("no ranking") << QStringLiteral(R"({"logged_user":{"username":"eu","score":1}})")
                                    << QStringList{"eu"};
        QTest::newRow("nothing at all") << QStringLiteral("{}") << QStringList{};
    }
    void playerRow() {
        QFETCH(QString, season);
        QFETCH(QStringList, rows);
        QCOMPARE(usernames(ranking_rules::rowsWithPlayer(seasonOf(season.toUtf8().constData()))), rows);
    }

    void prizeByListIndex_data() {
        QTest::addColumn<QVariant>("position");  // invalid: absent
        QTest::addColumn<QString>("prize");      // empty: none
        // The rewards' own positions disagree with their places in the list: the place counts.
        QTest::newRow("1") << QVariant(1) << "A";
        QTest::newRow("2") << QVariant(2) << "B";
        QTest::newRow("3") << QVariant(3) << "C";
        QTest::newRow("beyond the list") << QVariant(4) << QString();
        QTest::newRow("zero") << QVariant(0) << QString();
        QTest::newRow("negative") << QVariant(-1) << QString();
        QTest::newRow("absent") << QVariant() << QString();
    }
    void prizeByListIndex() {
        QFETCH(QVariant, position);
        QFETCH(QString, prize);
        // The list is A at position 3, B at position 1 and C at position 2. Asking for 1, 2 or 3
        // yields A, B or C by list place. 4 is past the end, and 0, -1 and an absent place find
        // nothing.
        const Season season = seasonOf(
            R"({"rewards":[{"position":3,"reward":"A"},{"position":1,"reward":"B"},{"position":2,"reward":"C"}]})");
        const std::optional<std::int64_t> place =
            position.isValid() ? std::optional<std::int64_t>(position.toLongLong()) : std::nullopt;
        const std::optional<RankingReward> found = ranking_rules::prizeFor(season, place);
        QCOMPARE(found ? found->reward() : QString(), prize);
        // A season without rewards has no prize even for first place.
        QVERIFY(!ranking_rules::prizeFor(seasonOf("{}"), 1));
    }

    void cellTexts() {
        // The position text gets "º" after the number, or is "-" when there is none. The points
        // keep at least one decimal, so 150.0 reads "150.0" and 12.75 reads "12.75"; no points
        // read "0.0".
        QCOMPARE(ranking_rules::positionText(57), QStringLiteral("57º"));
        QCOMPARE(ranking_rules::positionText(std::nullopt), QStringLiteral("-"));
        QCOMPARE(ranking_rules::pointsText(150.0), QStringLiteral("150.0"));
        QCOMPARE(ranking_rules::pointsText(12.75), QStringLiteral("12.75"));
        QCOMPARE(ranking_rules::pointsText(std::nullopt), QStringLiteral("0.0"));
    }

    void dividerPlaces_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("three rows: none") << 3 << QList<int>{};
        QTest::newRow("four rows: after the third") << 4 << QList<int>{2};
        QTest::newRow("ten rows") << 10 << QList<int>{2};
        QTest::newRow("eleven rows: around the eleventh") << 11 << QList<int>{2, 9, 10};
        QTest::newRow("twelve rows") << 12 << QList<int>{2, 9, 10};
    }
    // Each index from 0 to rows-1 is asked. From 4 rows on, a divider follows index 2. From 11
    // rows on, dividers also follow 9 and 10, around the eleventh row; a twelfth row adds none.
    void dividerPlaces() {
        QFETCH(int, rows);
        QFETCH(QList<int>, after);
        QList<int> found;
        for (int i = 0; i < rows; ++i)
            if (ranking_rules::dividerAfter(i, rows))
                found.append(i);
        QCOMPARE(found, after);
    }

    // --- the ranking page --------------------------------------------------------------------------

    void otherGamesLoadNothing_data() {
        QTest::addColumn<QString>("game");
        // Both rows, including the empty game, expect the Counter-Strike wording.
        QTest::newRow("Counter-Strike") << "COUNTER_STRIKE";
        QTest::newRow("none chosen") << "";
    }
    void otherGamesLoadNothing() {
        QFETCH(QString, game);
        RankingScreen* page = openRanking(game);
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("comingSoon")) != nullptr);
        QStringList texts;
        for (const QLabel* label : page->findChildren<QLabel*>())
            texts.append(label->text());
        QVERIFY(texts.contains(QStringLiteral("Em breve")));
        QVERIFY(texts.contains(QStringLiteral("O ranking para Counter-Strike estará disponível em breve")));
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("seasonHeader")) == nullptr);
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("scoringHelp")) == nullptr);
        // For these games neither the season nor the pass is requested.
        QVERIFY(_world.backend().requestsTo(QStringLiteral("GET"), kSeasonPath).isEmpty());
        QVERIFY(_world.backend().requestsTo(QStringLiteral("GET"), kPassPath).isEmpty());
    }

    // The season first, then the pass; the player outside the ten ranked rows comes eleventh with
    // a divider above and below, the own position and no prize beyond the list.
    void playerOutsideTheTopRows() {
        RankingScreen* page = openRanking(QStringLiteral("LEAGUE_OF_LEGENDS"));
        QVERIFY(!page->errorText());
        // Only the season and pass requests are kept, in the order the back end recorded them.
        QStringList order;
        for (const RecordedRequest& request : _world.backend().requests())
            if (request.path == kSeasonPath || request.path == kPassPath)
                order.append(request.path);
        QCOMPARE(order, QStringList({kSeasonPath, kPassPath}));

        // The page shows eleven rows: the ten ranked ones plus the player appended after them.
        QCOMPARE(int(page->rankingRows().size()), 11);
        QCOMPARE(cell(page, 10, "username"), QStringLiteral("demo"));
        QCOMPARE(cell(page, 10, "position"), QStringLiteral("57º"));
        QCOMPARE(cell(page, 10, "prize"), QString());
        // The demo player's points show with their one decimal.
        QCOMPARE(cell(page, 10, "points"), QStringLiteral("210.5"));
        // These are the dividers that dividerAfter gives for eleven rows.
        QCOMPARE(dividers(page), QList<int>({2, 9, 10}));
        for (int i = 0; i < 11; ++i)
            QCOMPARE(isPlayerRow(page, i), i == 10);
        // The top three wear their badges; the prizes follow the list.
        QCOMPARE(listValue(listView(page, QStringLiteral("rankingRows")), 0, "badge").toInt(), 1);
        QCOMPARE(listValue(listView(page, QStringLiteral("rankingRows")), 3, "badge").toInt(), 0);
        QCOMPARE(cell(page, 0, "position"), QStringLiteral("1º"));
        QCOMPARE(cell(page, 0, "prize"), QStringLiteral("5.000"));
        // The tenth row still has a prize, so the demo rewards reach at least ten places.
        QCOMPARE(cell(page, 9, "prize"), QStringLiteral("100"));
        QCOMPARE(text(page, QStringLiteral("seasonName")), QStringLiteral("Temporada de Verão"));
        QCOMPARE(text(page, QStringLiteral("seasonNumber")), QStringLiteral("Temporada 3"));
        QVERIFY(page->battlePass() && page->battlePass()->levelDecoratorImage());
    }

    void playerInsideTheTopRows() {
        // With the demo player inside the list, nothing is appended. The ten rows keep only the
        // divider after the top three.
        demoRanking().playerInTop = true;
        RankingScreen* page = openRanking(QStringLiteral("LEAGUE_OF_LEGENDS"));
        QCOMPARE(int(page->rankingRows().size()), 10);
        QCOMPARE(cell(page, 1, "username"), QStringLiteral("demo"));
        for (int i = 0; i < 10; ++i)
            QCOMPARE(isPlayerRow(page, i), i == 1);
        QCOMPARE(dividers(page), QList<int>({2}));
    }

    // Prizes go by list index on the page too; odd positions show plain or "-".
    void prizesOnThePage() {
        // The prize follows the row's position, not its index: x at position 2 takes the second
        // reward, B. y at position 0 gets none, and z has no position.
        _world.backend().onJson(
            QStringLiteral("GET"), kSeasonPath,
            {{"name", "S"},
             {"rewards", Json::array({{{"position", 9}, {"reward", "A"}}, {{"position", 8}, {"reward", "B"}}})},
             {"ranking", Json::array({{{"username", "x"}, {"score", 1}, {"position", 2}},
                                      {{"username", "y"}, {"score", 1}, {"position", 0}},
                                      {{"username", "z"}, {"score", 1}}})}});
        RankingScreen* page = openRanking(QStringLiteral("LEAGUE_OF_LEGENDS"));
        QCOMPARE(cell(page, 0, "prize"), QStringLiteral("B"));
        QCOMPARE(cell(page, 1, "position"), QStringLiteral("0º"));
        QCOMPARE(cell(page, 1, "prize"), QString());
        QCOMPARE(cell(page, 2, "position"), QStringLiteral("-"));
        QCOMPARE(cell(page, 2, "wins"), QStringLiteral("0"));
        // The points cell does not show score: z has score 1 yet reads "0.0".
        QCOMPARE(cell(page, 2, "points"), QStringLiteral("0.0"));
        QCOMPARE(dividers(page), QList<int>{});                              // exactly three rows
        QCOMPARE(text(page, QStringLiteral("seasonCountdown")), QString());  // no end date
    }

    // A failed season read stops the load before the pass; "Tentar novamente" loads again.
    void seasonFailureAndRetry() {
        // The demo back end answers the season read with this 503 until seasonReply is reset.
        demoRanking().seasonReply = FakeReply::json({{"detail", "Temporada indisponível."}}, 503);
        RankingScreen* page = openRanking(QStringLiteral("LEAGUE_OF_LEGENDS"));
        QCOMPARE(page->errorText(), QStringLiteral("Erro ao carregar ranking: Temporada indisponível."));
        QCOMPARE(text(page, QStringLiteral("rankingError")), *page->errorText());
        QVERIFY(_world.backend().requestsTo(QStringLiteral("GET"), kPassPath).isEmpty());
        QVERIFY(page->rankingRows().empty());
        QStringList snacks;
        // Texts are gathered over each poll, so a snack that has already left still counts.
        QTRY_VERIFY((snacks += _world.snackTexts()).contains(QStringLiteral("Temporada indisponível.")));

        // Clearing the override lets the retry get the demo season.
        demoRanking().seasonReply.reset();
        auto* retry = page->findChild<QAbstractButton*>(QStringLiteral("retry"));
        QVERIFY(retry != nullptr);
        click(retry);
        QTRY_VERIFY(!page->isLoading() && !page->rankingRows().empty());
        QVERIFY(!page->errorText());
        // There are two season reads: the failed one and the retry's.
        QCOMPARE(_world.backend().requestsTo(QStringLiteral("GET"), kSeasonPath).size(), 2);
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("rankingTable")) != nullptr);
    }

    // The pass fails the whole load even though the season came; a reply that is no season too.
    void otherFailuresFailTheLoad_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("pass refused") << kPassPath << QByteArray(R"({"detail":"Sem passe."})") << 500
                                      << "Erro ao carregar ranking: Sem passe.";
        QTest::newRow("season not an object")
            << kSeasonPath << QByteArray("[1,2]") << 200 << "Erro ao carregar ranking: resposta inválida do servidor";
        // A ranking row without a score makes the whole reply invalid, even with a 200 status.
        QTest::newRow("ranking row without score") << kSeasonPath << QByteArray(R"({"ranking":[{"username":"a"}]})")
                                                   << 200 << "Erro ao carregar ranking: resposta inválida do servidor";
    }
    void otherFailuresFailTheLoad() {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, error);
        // body and status are copied into the handler, which answers after this function's fetches
        // are done.
        _world.backend().on(QStringLiteral("GET"), path, [body, status](const RecordedRequest&) {
            return FakeReply::text(body, status, "application/json");
        });
        RankingScreen* page = openRanking(QStringLiteral("LEAGUE_OF_LEGENDS"));
        QCOMPARE(page->errorText(), error);
        // Neither read is kept after a failure, not even the season that arrived.
        QVERIFY(!page->season());
        QVERIFY(!page->battlePass());
        QVERIFY(page->rankingRows().empty());
        QVERIFY(page->findChild<QAbstractButton*>(QStringLiteral("retry")) != nullptr);
    }

    void helpOpensTheFaq() {
        RankingScreen* page = openRanking(QStringLiteral("LEAGUE_OF_LEGENDS"));
        auto* help = page->findChild<QAbstractButton*>(QStringLiteral("scoringHelp"));
        QVERIFY(help != nullptr);
        click(help);
        QTRY_COMPARE(services().router.currentPath(), AppRouter::dashboardPath(FaqRoute::kName));
    }

    // --- the tournament page ---------------------------------------------------------------------

    void joinButtonFollowsHasJoined_data() {
        QTest::addColumn<QString>("hasJoined");  // JSON; empty: absent
        QTest::addColumn<bool>("shown");
        // Only an explicit false shows the button. true, absent and null all hide it.
        QTest::newRow("not joined") << "false" << true;
        QTest::newRow("joined") << "true" << false;
        QTest::newRow("absent") << "" << false;
        QTest::newRow("null") << "null" << false;
    }
    void joinButtonFollowsHasJoined() {
        QFETCH(QString, hasJoined);
        QFETCH(bool, shown);
        // A tournament with only an id shows the name "Torneio".
        Json tournament = {{"id", 1}};
        if (!hasJoined.isEmpty())
            tournament["has_joined"] = Json::parse(hasJoined.toStdString());
        _world.backend().onJson(QStringLiteral("GET"), kTournamentPath, tournament);
        TournamentScreen* page = openTournament();
        QCOMPARE(page->findChild<QWidget*>(QStringLiteral("join"))->isVisibleTo(page), shown);
        QCOMPARE(text(page, QStringLiteral("tournamentName")), QStringLiteral("Torneio"));
    }

    // "Sim" closes the question at once; the button reads "Carregando" while the request runs;
    // then both reads run again and the player is in.
    void joining() {
        TournamentScreen* page = openTournament();
        QCOMPARE(text(page, QStringLiteral("tournamentName")), QStringLiteral("Torneio de Inverno"));
        // The demo tournament has six players before joining.
        QTRY_COMPARE(int(page->tournamentPlayers().size()), 6);
        QCOMPARE(listText(listView(page, QStringLiteral("standingRows")), 0, "rank"), QStringLiteral("1."));
        QCOMPARE(listText(listView(page, QStringLiteral("standingRows")), 0, "score"), QStringLiteral("152.05"));
        // The reads are counted before joining, so the re-read after the join can be measured.
        const int reads = _world.backend().requestsTo(QStringLiteral("GET"), kTournamentPath).size();

        click(page->findChild<QWidget*>(QStringLiteral("join")));
        QTRY_VERIFY(joinDialog() != nullptr);
        QVERIFY(onRootStack(joinDialog()));
        // Opening the question sends no join request.
        QVERIFY(_world.backend().requestsTo(QStringLiteral("POST"), kJoinPath).isEmpty());
        // What the join request meets as it arrives: the question off the router, the button busy.
        QString labelDuringJoin;
        bool dialogDuringJoin = true;
        // The handler is tied to the page and records the page's state at the moment the join
        // request reaches the back end.
        connect(&_world.backend(), &FakeBackend::requestReceived, page, [&](const RecordedRequest& request) {
            if (request.path != kJoinPath)
                return;
            labelDuringJoin = buttonLabel(page, QStringLiteral("join"));
            dialogDuringJoin = onRootStack(joinDialog());
        });
        click(joinDialog()->findChild<QWidget*>(QStringLiteral("yes")));
        QTRY_COMPARE(_world.backend().requestsTo(QStringLiteral("POST"), kJoinPath).size(), 1);
        QCOMPARE(labelDuringJoin, QStringLiteral("Carregando"));
        QVERIFY(!dialogDuringJoin);
        // The join POST carries no body.
        QVERIFY(_world.backend().requestsTo(QStringLiteral("POST"), kJoinPath).first().body.isEmpty());

        QTRY_VERIFY(page->tournament()->hasJoined() == std::optional<bool>(true));
        // After the re-read, the standings include the player: seven instead of six.
        QTRY_COMPARE(int(page->tournamentPlayers().size()), 7);
        QVERIFY(!page->isJoining());
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("join"))->isVisibleTo(page));
        QCOMPARE(_world.backend().requestsTo(QStringLiteral("GET"), kTournamentPath).size(), reads + 1);
    }

    // A refused join has been shown by the client; the button is ready again and both reads ran.
    void refusedJoinStillReadsAgain() {
        // The demo back end counts the player as already in tournament 1 and refuses the join. The
        // GET override still says has_joined is false, so the button shows.
        demoRanking().joined.insert(1);
        _world.backend().onJson(QStringLiteral("GET"), kTournamentPath, {{"id", 1}, {"has_joined", false}});
        TournamentScreen* page = openTournament();
        const int reads = _world.backend().requestsTo(QStringLiteral("GET"), kTournamentPath).size();
        const int standings = _world.backend().requestsTo(QStringLiteral("GET"), kStandingsPath).size();
        click(page->findChild<QWidget*>(QStringLiteral("join")));
        QTRY_VERIFY(joinDialog() != nullptr);
        click(joinDialog()->findChild<QWidget*>(QStringLiteral("yes")));
        // The tournament and its standings are each read once more, despite the refusal.
        QTRY_COMPARE(_world.backend().requestsTo(QStringLiteral("GET"), kTournamentPath).size(), reads + 1);
        QTRY_COMPARE(_world.backend().requestsTo(QStringLiteral("GET"), kStandingsPath).size(), standings + 1);
        QTRY_VERIFY(!page->isLoading() && !page->isJoining());
        QCOMPARE(buttonLabel(page, QStringLiteral("join")), QStringLiteral("Participar"));
        QStringList snacks;
        QTRY_VERIFY((snacks += _world.snackTexts()).contains(QStringLiteral("Você já participa deste torneio.")));
    }

    void questionClosesWithoutJoining_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Não") << "no";
        QTest::newRow("close mark") << "close";
        QTest::newRow("click beside it") << "outside";
    }
    void questionClosesWithoutJoining() {
        QFETCH(QString, how);
        TournamentScreen* page = openTournament();
        click(page->findChild<QWidget*>(QStringLiteral("join")));
        QWidget* dialog = nullptr;
        QTRY_VERIFY((dialog = joinDialog()) != nullptr);
        QTRY_VERIFY(dialog->isVisible());
        if (how == QLatin1String("outside")) {
            // A click at the dialog widget's top-left corner is the "click beside it" row.
            QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(4, 4));
        } else if (how == QLatin1String("close")) {
            auto* frame = qobject_cast<DefaultAlertDialog*>(dialog);
            QVERIFY(frame != nullptr && frame->closeButton() != nullptr);
            click(frame->closeButton());
        } else {
            click(dialog->findChild<QWidget*>(how));
        }
        QTRY_VERIFY(joinDialog() == nullptr);
        // Pending events run first, so a join request started late would be recorded.
        QCoreApplication::processEvents();
        QVERIFY(_world.backend().requestsTo(QStringLiteral("POST"), kJoinPath).isEmpty());
        QVERIFY(!page->isJoining());
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("join"))->isVisibleTo(page));
    }

    // Until a tournament has been read the page offers a way back and, after a failure, a retry.
    void failedReadOffersRetryAndBack() {
        // fail is captured by reference, so flipping it before the retry changes the next reply.
        bool fail = true;
        _world.backend().on(QStringLiteral("GET"), kTournamentPath, [&fail](const RecordedRequest&) {
            if (fail)
                return FakeReply::json({{"detail", "Torneio fora do ar."}}, 404);
            return FakeReply::json({{"id", 1}, {"name", "De volta"}, {"has_joined", true}});
        });
        TournamentScreen* page = openTournament();
        // After the 404 no tournament is held; the loading panel shows instead.
        QVERIFY(!page->tournament());
        QWidget* waiting = page->findChild<QWidget*>(QStringLiteral("tournamentLoading"));
        QVERIFY(waiting->isVisibleTo(page));
        QVERIFY(waiting->findChild<QWidget*>(QStringLiteral("tournamentBack"))->isVisibleTo(page));
        QWidget* retry = waiting->findChild<QWidget*>(QStringLiteral("retry"));
        QVERIFY(retry->isVisibleTo(page));
        // The client's snack bar with the detail, then the page's with the message.
        QStringList snacks;
        // "Não encontrado" is the client's text for the 404.
        QTRY_VERIFY((snacks += _world.snackTexts()).contains(QStringLiteral("Não encontrado")));
        QVERIFY(snacks.contains(QStringLiteral("Torneio fora do ar.")));

        fail = false;
        click(retry);
        QTRY_VERIFY(page->tournament().has_value());
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("tournamentPage"))->isVisibleTo(page));
        QCOMPARE(text(page, QStringLiteral("tournamentName")), QStringLiteral("De volta"));

        // The back button of the loaded page removes the tournament page.
        click(page->findChild<QWidget*>(QStringLiteral("tournamentPage"))
                  ->findChild<QWidget*>(QStringLiteral("tournamentBack")));
        QTRY_VERIFY(_world.app()->findChild<TournamentScreen*>() == nullptr);
    }

    void standingsCells() {
        // The second row is an empty object. Its rank reads "-.", and its username and score read
        // "-". The first row's score of 12 reads "12.0".
        _world.backend().onJson(QStringLiteral("GET"), kStandingsPath,
                                Json::array({{{"username", "ana"}, {"score", 12}, {"rank", 1}}, Json::object()}));
        TournamentScreen* page = openTournament();
        QTRY_COMPARE(int(page->tournamentPlayers().size()), 2);
        const ListView* rows = listView(page, QStringLiteral("standingRows"));
        QCOMPARE(listText(rows, 0, "score"), QStringLiteral("12.0"));
        QCOMPARE(listText(rows, 1, "rank"), QStringLiteral("-."));
        QCOMPARE(listText(rows, 1, "username"), QStringLiteral("-"));
        QCOMPARE(listText(rows, 1, "score"), QStringLiteral("-"));
    }

    // Ten thousand ranked players cost the page no widget more than ten do, and a paint draws only
    // the rows in sight.
    void aLongRankingMakesOnlyTheRowsInSight() {
        _world.backend().onJson(QStringLiteral("GET"), kSeasonPath, seasonWith(10));
        RankingScreen* page = openRanking(QStringLiteral("LEAGUE_OF_LEGENDS"));
        // This is the widget count with ten rows, the baseline the long list must match.
        const int widgets = widgetsOf(page);
        _world.backend().onJson(QStringLiteral("GET"), kSeasonPath, seasonWith(10000));
        // The page reloads directly, without navigating again.
        testing::waitFor(page->loadRankingData());
        QCOMPARE(int(page->rankingRows().size()), 10000);
        QCOMPARE(widgetsOf(page), widgets);
        ListView* rows = listView(page, QStringLiteral("rankingRows"));
        QCOMPARE(listRows(rows), 10000);
        // grab() forces a paint, so paintedRows holds that paint's rows.
        rows->grab();
        QVERIFY(!rows->paintedRows().isEmpty());
        // Each painted row must lie at least partly inside the viewport.
        for (int row : rows->paintedRows())
            QVERIFY2(rows->visualRect(rows->model()->index(row, 0)).intersects(rows->viewport()->rect()),
                     qPrintable(QString::number(row)));
        QCOMPARE(listText(rows, 9999, "username"), QStringLiteral("jogador_9999"));
    }

    // A name longer than its column is cut short there, clear of the points beside it.
    void aLongNameStaysInItsColumn() {
        _world.backend().onJson(QStringLiteral("GET"), kSeasonPath, seasonWith(2, kLongName));
        RankingScreen* page = openRanking(QStringLiteral("LEAGUE_OF_LEGENDS"));
        ListView* rows = listView(page, QStringLiteral("rankingRows"));
        QCOMPARE(listText(rows, 0, "username"), kLongName);
        // An empty result means the name was cut inside its column. Otherwise the text says what
        // went wrong.
        const QString problem = cutToItsColumn(rows, 0, kLongName);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // A name written as markup is drawn as the characters it is made of, and nothing it names is
    // fetched.
    void aMarkupNameIsDrawnAsWritten() {
        // The probe supplies a markup name and counts any fetch that name causes.
        MarkupProbe probe;
        _world.backend().onJson(QStringLiteral("GET"), kSeasonPath, seasonWith(2, probe.name()));
        RankingScreen* page = openRanking(QStringLiteral("LEAGUE_OF_LEGENDS"));
        ListView* rows = listView(page, QStringLiteral("rankingRows"));
        QCOMPARE(listText(rows, 0, "username"), probe.name());
        rows->grab();
        const QString problem = drawnAsWritten(rows, 0, probe.name());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // Pending events run so that any fetch the markup started would have been counted.
        QCoreApplication::processEvents();
        QCOMPARE(probe.requests(), 0);
    }

    // The standings' name column is wide: a name of twice the long one is cut there.
    void aLongNameInTheStandingsStaysInItsColumn() {
        // The name is twice the long one, because this column is wider.
        const QString name = kLongName + kLongName;
        _world.backend().onJson(QStringLiteral("GET"), kStandingsPath,
                                Json::array({{{"username", name.toStdString()}, {"score", 12}, {"rank", 1}}}));
        TournamentScreen* page = openTournament();
        QTRY_COMPARE(int(page->tournamentPlayers().size()), 1);
        ListView* rows = listView(page, QStringLiteral("standingRows"));
        // As tall as its rows: the page scrolls, not the list.
        QTRY_COMPARE(rows->height(), rows->rowRect(0).height());
        const QString problem = cutToItsColumn(rows, 0, name);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void emptyStandings() {
        _world.backend().onJson(QStringLiteral("GET"), kStandingsPath, Json::array());
        TournamentScreen* page = openTournament();
        // The test waits for the standings read and then runs pending events, so the empty reply
        // is applied.
        QTRY_COMPARE(_world.backend().requestsTo(QStringLiteral("GET"), kStandingsPath).size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(listRows(listView(page, QStringLiteral("standingRows"))), 0);
        QStringList heads;
        for (const QLabel* label : page->findChild<QWidget*>(QStringLiteral("standingsTable"))->findChildren<QLabel*>())
            heads.append(label->text());
        // The column headings remain with no rows.
        QCOMPARE(heads, QStringList({"CLASSIFICAÇÃO", "PONTOS"}));
    }
};

QTEST_MAIN(RankingScreensTest)
#include "tst_ranking_screens.moc"
