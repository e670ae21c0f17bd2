// The league page over the demo back end: the tab each league state opens on, the countdowns, the
// join flow with its checks and dialogs, the visit to the store, the standings and their search,
// and a player's matches, also when two selections' replies arrive the wrong way round. The demo
// back end's leagues are one set: every league of the list opens here, a new one too.
#include "ui/league_page/league_screen.h"
#include "world_test.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/services/local_storage_service.h"
#include "demo_leagues.h"
#include "demo_world.h"
#include "fake_backend.h"
#include "hostile_server.h"
#include "list_testing.h"
#include "manual_clock.h"
#include "repo/league_repo.h"
#include "router/placeholder_page.h"
#include "router/stack_router.h"
#include "test_support.h"
#include "theme/vantor_aura/theme.h"
#include "ui/heroes/store_screen.h"
#include "wait.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <ctime>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// The demo leagues.
constexpr int kOpen = 1;      // entries open, start ahead; 100 coins, cashback 10
// Opens on the overview tab with a round under way and no countdown; its standings put the demo
// player at rank 4 with 140.75 points, and its join button is disabled because the player is
// already in.
constexpr int kJoined = 2;    // running, the demo player is in it
// Opens on the standings tab with a countdown to the next round; the refused-join test relies on
// its fee being larger than the back end's balance while the stored balance covers it.
constexpr int kBetween = 3;   // running, not joined, between rounds; 5000 coins
constexpr int kFinished = 4;  // finished

QString text(const QWidget* root, const QString& name) {
    const auto* label = root->findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

// One column of the standings, top to bottom.
QStringList standings(const QWidget* page, const char* role) {
    // The standings are rows of a ListView, not QLabel children, so each cell is read through the
    // list helpers by row index and role name rather than with findChild.
    const ListView* rows = listView(page, QStringLiteral("rankingRows"));
    QStringList all;
    for (int row = 0; row < listRows(rows); ++row)
        all.append(listText(rows, row, role));
    return all;
}

// A player's scores in a league: one round holding `matches`, a list of any length.
Json roundOf(Json matches) {
    // Every field but `all_matches` is fixed: round 1, league "Série", total "0.0". The tests with
    // 300 and 40 matches build their replies with it.
    return Json::array(
        {{{"round_id", 1}, {"league", "Série"}, {"total_score", "0.0"}, {"all_matches", std::move(matches)}}});
}

// Only labels visible relative to `root` are collected, so labels of a hidden block or a hidden
// row stay out of the list; the order is the one findChildren returns.
QStringList texts(const QWidget* root, const QString& name) {
    QStringList all;
    for (const QLabel* label : root->findChildren<QLabel*>(name))
        if (label->isVisibleTo(root))
            all.append(label->text());
    return all;
}

}  // namespace

// Each test starts in init from a freshly signed-in world with a stored account, a placeholder
// lobby and a manual clock, and cleanup stops the world before the clock is dropped.
class LeagueScreenTest : public WorldTest {
    Q_OBJECT
private:
    // The page builder hands each LeagueScreen a raw pointer to this clock, so it must outlive
    // every page; cleanup stops the world first and only then resets it. Advancing it moves
    // countdowns and round chips without real waiting.
    std::unique_ptr<ManualClock> _clock;

    // The pages under "/dashboard", whatever dialog lies above them.
    StackRouter& dashboard() const {
        // Returns the child router of the first stack entry that has one; when none has, the
        // logic_error fails the test instead of leaving a dangling reference.
        for (const auto& entry : router().stack())
            if (entry->child)
                return *entry->child;
        throw std::logic_error("no dashboard");
    }

    // The demo player as stored on this machine, with a linked game account and `coins`.
    void storeAccount(std::optional<QString> gamerName, std::int64_t coins) {
        // Only the locally stored account changes; the back end keeps the demo account, so a later
        // account read can bring back a different balance. A nullopt name is stored as JSON null,
        // which is distinct from an empty string.
        Json account = _world.demo().account;
        account["gamer_name"] = gamerName ? Json(gamerName->toStdString()) : Json(nullptr);
        account["coin_amount"] = coins;
        testing::waitFor(services().session.setUser(Account::fromJson(account)));
    }

    // A series of three rounds of a day each, starting in two days.
    static League seriesOfThree(const QString& name, const QString& description) {
        // No id is given: the back end assigns one on create. For example `rounds` 3 with
        // `round_duration` 24.0 yields the three one-day rounds that the new-league test counts.
        return League::fromJson(
            {{"name", name.toStdString()},
             {"description", description.toStdString()},
             {"starts_at", QDateTime::currentDateTimeUtc().addDays(2).toString(Qt::ISODate).toStdString()},
             {"league_type", "SERIES"},
             {"entry_cost", 100},
             {"rounds", 3},
             {"round_duration", 24.0}});
    }
    // Navigates, then waits until the league is read and the standings have both left idle and
    // stopped loading, so callers can inspect rounds and ranking at once.
    LeagueScreen* open(int leagueId) {
        testing::waitFor(router().navigate(QStringLiteral("/dashboard/leagues/%1").arg(leagueId)));
        auto* page = _world.app()->findChild<LeagueScreen*>();
        // QVERIFY and QTRY_VERIFY return from the enclosing function on failure; the lambda gives
        // them a void function to leave, because open() itself returns a pointer. The failure is
        // still recorded against the test.
        [&] {
            QVERIFY(page != nullptr);
            const LeaguePageState& state = page->state();
            QTRY_VERIFY(state.isReady() &&
                        state.ranking().state() != Loadable<std::vector<LeaguePlayer>>::State::idle &&
                        !state.ranking().isLoading());
        }();
        return page;
    }

    // Searches from the top-level window rather than the page, since the dialogs under test are
    // looked up there and can still be found after the page is popped.
    QWidget* dialog(const char* name) const { return _world.window()->findChild<QWidget*>(QString::fromLatin1(name)); }

private Q_SLOTS:
    // The fixed TZ makes local-time formatting the same on every machine; tzset makes the C
    // library pick up the changed variable. A slide time of 0 lets snack bars appear without
    // waiting for an animation.
    void initTestCase() {
        qputenv("TZ", "America/Sao_Paulo");
        tzset();
        installTheme(*qApp);
        SnackBarMessenger::setSlideMs(0);
    }
    // Every test begins signed in with a linked game name and 3400 coins, which covers the
    // 100-coin fee of the open league, so the join flow reaches confirmation unless a test stores
    // otherwise.
    void init() {
        _world.startSignedIn();
        storeAccount(QStringLiteral("Demo#BR1"), 3400);
        // The demo leagues are laid around the back end's start: the page's clock starts there too.
        _clock = std::make_unique<ManualClock>(
            *DateTime::fromMicrosecondsSinceEpoch(QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000, true));
        // The lobby is replaced by a placeholder so the dashboard's start page needs no requests
        // of its own.
        router().setPageBuilder(LobbyRoute::kName, [](const RouteData& data) {
            return new PlaceholderPage(data.def->name, pageTitle(data.def->name));
        });
        // The screen is built with the test's clock, so countdowns follow _clock and not wall
        // time.
        router().setPageBuilder(LeagueRoute::kName, [this](const RouteData& data) {
            return new LeagueScreen(*data.services, *data.router, data.intParam(QStringLiteral("id")), _clock.get());
        });
        // The app is shown, and the wait for the lobby path ensures that each test navigates from
        // a settled router.
        _world.showApp();
        QTRY_COMPARE(router().currentPath(), QStringLiteral("/dashboard/lobby"));
    }
    void cleanup() {
        _world.stop();
        _clock.reset();
    }

    // --- one league world -------------------------------------------------------------------------

    // Every league the list shows, the player's own draft among them, opens with its rounds and
    // standings.
    void everyListedLeagueOpens() {
        // A repository over the same API reads the list the way the app would, with the listed
        // types and statuses and an empty search.
        LeagueRepository leagues(services().api, nullptr);
        const LeagueResponse listed = testing::waitFor(
            leagues.list(LeagueRepository::kListedTypes, QString(), LeagueRepository::kListedStatuses));
        std::vector<std::int64_t> ids;
        for (const League& league : listed.results)
            ids.push_back(league.id().value_or(0));
        // Each fixed id must appear exactly once; a league without an id counts as 0 and therefore
        // matches none of them.
        for (const std::int64_t id : {kOpen, kJoined, kBetween, kFinished, 11, 12, 13, 14, 15, 16})
            QVERIFY2(std::count(ids.begin(), ids.end(), id) == 1, qPrintable(QString::number(id)));
        for (const League& league : listed.results) {
            // The discarded read comes before opening, so that the empty comparison after opening
            // reflects only snack bars raised while this league opened.
            _world.snackTexts();
            LeagueScreen* page = open(int(*league.id()));
            QCOMPARE(std::int64_t(page->state().leagueId()), *league.id());
            QCOMPARE(page->state().league().value()->name(), league.name());
            QVERIFY2(!page->state().rounds().value()->empty(), qPrintable(*league.name()));
            // A draft league may have no players, so an empty ranking is accepted only for it.
            if (league.status() != QStringLiteral("DRAFT"))
                QVERIFY2(!page->state().ranking().value()->empty(), qPrintable(*league.name()));
            QCOMPARE(_world.snackTexts(), QStringList());
            testing::waitFor(router().navigate(QStringLiteral("/dashboard/lobby")));
            // Waiting until the old screen is destroyed keeps the next open() from finding the
            // previous league's page.
            QTRY_VERIFY(_world.app()->findChild<LeagueScreen*>() == nullptr);
        }
    }

    // A league made with the form is listed, opens with the rounds it asked for and, once
    // published, takes the player in.
    void aNewLeagueOpensAndTakesPlayers() {
        LeagueRepository leagues(services().api, nullptr);
        // The league is created through the repository, as the form would; the created copy must
        // carry the assigned id.
        const League made = testing::waitFor(leagues.create(
            seriesOfThree(QStringLiteral("Liga de Natal"), QStringLiteral("Uma liga só de fim de ano."))));
        QVERIFY(made.id().has_value());
        const LeagueResponse listed = testing::waitFor(
            leagues.list(LeagueRepository::kListedTypes, QStringLiteral("Natal"), LeagueRepository::kListedStatuses));
        QCOMPARE(listed.results.size(), std::size_t(1));
        QCOMPARE(listed.results.front().id(), made.id());
        // Publishing comes before opening, and the page then shows the three rounds requested and
        // an empty ranking, since nobody has joined yet.
        testing::waitFor(leagues.publish(*made.id()));

        LeagueScreen* page = open(int(*made.id()));
        QCOMPARE(page->state().rounds().value()->size(), std::size_t(3));
        QVERIFY(page->state().ranking().value()->empty());
        // The join goes through the repository, not the page; the standings then hold the demo
        // player alone, and the league reports the player as joined.
        testing::waitFor(leagues.join(*made.id()));
        const std::vector<LeaguePlayer> standings = testing::waitFor(leagues.ranking(*made.id()));
        QCOMPARE(standings.size(), std::size_t(1));
        QCOMPARE(standings.front().username(), std::optional<QString>(QStringLiteral("demo")));
        QVERIFY(testing::waitFor(leagues.get(*made.id())).hasJoined().value_or(false));
    }

    // A league's name from the back end (the page opens from any web page's link) shows as written
    // in the page's title: markup in it is text, and nothing it names is fetched.
    void aMarkupNameShowsAsText() {
        // The probe's name serves as both league name and description. shownAsText returns an
        // empty string when the page shows the name literally, and requests() counts fetches the
        // markup caused, which must be zero.
        MarkupProbe probe;
        LeagueRepository leagues(services().api, nullptr);
        const League made = testing::waitFor(leagues.create(seriesOfThree(probe.name(), probe.name())));
        testing::waitFor(leagues.publish(*made.id()));
        LeagueScreen* page = open(int(*made.id()));
        QTRY_COMPARE(page->state().league().value()->name(), std::optional<QString>(probe.name()));
        QCOMPARE(probe.shownAsText(page), QString());
        QCOMPARE(probe.requests(), 0);
    }

    // --- state and tabs --------------------------------------------------------------------------

    void opensOnTab_data() {
        QTest::addColumn<int>("league");
        QTest::addColumn<int>("tab");
        // Published and joined-running leagues open on the overview; running-but-not-joined and
        // finished leagues open on the standings.
        QTest::newRow("published") << kOpen << int(LeagueTab::overview);
        QTest::newRow("running, joined") << kJoined << int(LeagueTab::overview);
        QTest::newRow("running, not joined") << kBetween << int(LeagueTab::ranking);
        QTest::newRow("finished") << kFinished << int(LeagueTab::ranking);
    }
    void opensOnTab() {
        QFETCH(int, league);
        QFETCH(int, tab);
        LeagueScreen* page = open(league);
        QCOMPARE(page->state().leagueId(), league);
        QCOMPARE(int(page->state().currentTab()), tab);
        QCOMPARE(page->state().league().value()->id(), std::optional<std::int64_t>(league));
        // The standings are read once, after the league, with the empty username query.
        const auto reads =
            backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/%1/rankings/").arg(league));
        // Exactly one rankings read: opening must not read the standings again once the league
        // arrives.
        QCOMPARE(reads.size(), 1);
        QVERIFY(reads.front().query.hasQueryItem(QStringLiteral("username")));
    }

    void countdowns_data() {
        QTest::addColumn<int>("league");
        QTest::addColumn<qint64>("from");  // whole seconds to the next start, as the demo lays it
        QTest::addColumn<QString>("lead");
        // 27 * 3600 + 25 * 60 = 98700 seconds to the league's start; the row for kBetween works
        // out to 8070 seconds to its next round.
        QTest::newRow("start of a published league") << kOpen << qint64(27 * 3600 + 25 * 60) << "Começa em ";
        QTest::newRow("next round of a running league")
            << kBetween << qint64(2 * 3600 + 14 * 60 + 30) << "Próximo round em ";
    }
    void countdowns() {
        QFETCH(int, league);
        QFETCH(qint64, from);
        QFETCH(QString, lead);
        LeagueScreen* page = open(league);
        QVERIFY(page->state().isCountingDown());
        // The back end laid its times a moment before the page's clock started.
        QVERIFY2(page->state().secondsRemaining() <= from && page->state().secondsRemaining() >= from - 60,
                 qPrintable(QString::number(page->state().secondsRemaining())));
        const std::int64_t before = page->state().secondsRemaining();
        // A 3-second advance must lower the count by exactly 3, and the label must show the lead
        // text followed by the formatted new value, so the page redraws on the clock's tick.
        _clock->advance(std::chrono::seconds(3));
        QCOMPARE(page->state().secondsRemaining(), before - 3);
        QCOMPARE(text(page, QStringLiteral("countdown")), lead + league_page_rules::formattedTime(before - 3));
    }

    void noCountdownWithACurrentRound() {
        LeagueScreen* page = open(kJoined);
        // With a round under way there is nothing to count down to; the four chips read in round
        // order.
        QVERIFY(!page->state().isCountingDown());
        QCOMPARE(texts(page, QStringLiteral("roundChip")),
                 (QStringList{"FINALIZADO", "EM ANDAMENTO", "AGENDADO", "AGENDADO"}));
    }

    void roundChipTurnsWhenItsStartPasses() {
        // The round starts 2,000,000 µs after the manual clock's current time; advancing 3 seconds
        // later moves the clock past that start.
        const DateTime soon = *DateTime::fromMicrosecondsSinceEpoch(_clock->micros() + 2'000'000, true);
        const Json rounds = Json::array({{{"name", "Round 1"},
                                          {"starts_at", soon.toIso8601String().toStdString()},
                                          {"ends_at", nullptr},
                                          {"type", "ROUND"}}});
        // Every league's rounds reply becomes this single round, so kOpen shows one chip.
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/:id/rounds/"), rounds);
        LeagueScreen* page = open(kOpen);
        QCOMPARE(texts(page, QStringLiteral("roundChip")), QStringList{"AGENDADO"});
        // A null `ends_at` is shown as placeholders for both the end day and the end hour.
        QCOMPARE(text(page, QStringLiteral("roundEndDay")), QStringLiteral("--"));
        QCOMPARE(text(page, QStringLiteral("roundEndHour")), QStringLiteral("  -  --"));
        // Once the clock passes the round's start, the chip reads "FINALIZADO" with no further
        // request, so the chip follows the clock.
        _clock->advance(std::chrono::seconds(3));
        QCOMPARE(texts(page, QStringLiteral("roundChip")), QStringList{"FINALIZADO"});
    }

    void failedLeagueReadKeepsLoading() {
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/:id/"),
                         {{"detail", "Liga não encontrada."}}, 404);
        // Navigation goes directly rather than through open(), because open() waits for a ready
        // state that a refused league never reaches.
        testing::waitFor(router().navigate(QStringLiteral("/dashboard/leagues/77")));
        auto* page = _world.app()->findChild<LeagueScreen*>();
        QVERIFY(page != nullptr);
        QSignalSpy read(&page->state(), &LeaguePageState::leagueRead);
        QVERIFY(read.wait());
        QVERIFY(!page->state().league().value());
        // The page stays on its loading label instead of showing an empty league.
        QVERIFY(page->findChild<QLabel*>(QStringLiteral("pageLoading"))->isVisible());
        // The client's snack bar with the back end's word, then the page's own with the client's
        // text, once each, as this page alone is meant to tell a failure: the parts of a league that
        // could not be read are not asked for.
        QCOMPARE(_world.snackTexts(), (QStringList{"Liga não encontrada.", "Não encontrado"}));
        QVERIFY(backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/77/rankings/")).isEmpty());
        QVERIFY(backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/77/rounds/")).isEmpty());
    }

    // --- joining ---------------------------------------------------------------------------------

    void joinButtonEnabled_data() {
        QTest::addColumn<int>("league");
        QTest::addColumn<bool>("enabled");
        // The button is enabled for leagues still taking entries and disabled for joined or
        // finished ones, and it always reads "PARTICIPAR".
        QTest::newRow("open") << kOpen << true;
        QTest::newRow("closed to entries, joined") << kJoined << false;
        QTest::newRow("running, open to entries") << kBetween << true;
        QTest::newRow("finished") << kFinished << false;
    }
    void joinButtonEnabled() {
        QFETCH(int, league);
        QFETCH(bool, enabled);
        LeagueScreen* page = open(league);
        QCOMPARE(page->joinButton()->isEnabled(), enabled);
        QCOMPARE(page->joinButton()->params().child, QStringLiteral("PARTICIPAR"));
    }

    void joinWithConfirmation_data() {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("a click") << false;
        // Both clicks of a double click on "Sim" before the event loop turns: one join.
        QTest::newRow("a double click") << true;
    }
    void joinWithConfirmation() {
        QFETCH(bool, doubleClick);
        LeagueScreen* page = open(kOpen);
        const QString leaguePath = QStringLiteral("/api/v1/leagues/%1/").arg(kOpen);
        // Baselines are taken before the join: one league read so far, plus however many account
        // reads came before.
        QCOMPARE(backend().requestsTo(QStringLiteral("GET"), leaguePath).size(), 1);
        const auto accountReads =
            backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/1/")).size();
        // The prizes split the total 50/30/20: 600, 360 and 240 of 1200. After the 100-coin fee,
        // 1300 splits into 650, 390 and 260.
        QCOMPARE(text(page, QStringLiteral("totalReward")), QStringLiteral("1200"));
        QCOMPARE(texts(page, QStringLiteral("prize")),
                 (QStringList{QStringLiteral("600 gemas"), QStringLiteral("360 gemas"), QStringLiteral("240 gemas")}));
        click(page->joinButton());
        QWidget* confirm = nullptr;
        QTRY_VERIFY((confirm = dialog("joinConfirmationDialog")) != nullptr);
        QCOMPARE(text(confirm, QStringLiteral("dialogTitle")), QStringLiteral("Deseja participar dessa liga?"));
        QCOMPARE(text(confirm, QStringLiteral("dialogText")),
                 QStringLiteral("Taxa de participação: 100 moedas\nCashback: 10 moedas"));

        // While the request runs, the button is busy.
        QString labelDuringJoin;
        bool enabledDuringJoin = true;
        // The page is the connection's context, so the lambda stops firing once the page is gone;
        // it records the button's label and enabled state at the moment the POST reaches the back
        // end.
        connect(&backend(), &FakeBackend::requestReceived, page, [&](const RecordedRequest& request) {
            if (request.method == QLatin1String("POST")) {
                labelDuringJoin = page->joinButton()->params().child;
                enabledDuringJoin = page->joinButton()->isEnabled();
            }
        });
        QSignalSpy joined(page, &LeagueScreen::joinFinished);
        click(confirm->findChild<QWidget*>(QStringLiteral("confirm")));
        // The second click lands on the same dialog before any event is processed; exactly one
        // POST must still go out.
        if (doubleClick)
            click(confirm->findChild<QWidget*>(QStringLiteral("confirm")));
        QVERIFY(joined.wait());
        QCOMPARE(labelDuringJoin, QStringLiteral("CARREGANDO"));
        QVERIFY(!enabledDuringJoin);
        QTRY_VERIFY(dialog("joinConfirmationDialog") == nullptr);
        QCOMPARE(backend().requestsTo(QStringLiteral("POST"), leaguePath + QStringLiteral("participants/")).size(), 1);
        // Read again: the back end's word on the joined league, its rounds too.
        QCOMPARE(backend().requestsTo(QStringLiteral("GET"), leaguePath).size(), 2);
        // The rounds re-read may arrive after joinFinished, which is why this check retries while
        // the league count does not.
        QTRY_COMPARE(backend().requestsTo(QStringLiteral("GET"), leaguePath + QStringLiteral("rounds/")).size(), 2);
        QCOMPARE(page->state().league().value()->hasJoined(), std::optional<bool>(true));
        // The re-read league reports the player as joined, with 13 participants.
        QCOMPARE(page->state().league().value()->totalParticipants(), std::optional<std::int64_t>(13));
        // The fee joined the pot: the total and each prize, its share, follow.
        QTRY_COMPARE(text(page, QStringLiteral("totalReward")), QStringLiteral("1300"));
        QTRY_COMPARE(
            texts(page, QStringLiteral("prize")),
            (QStringList{QStringLiteral("650 gemas"), QStringLiteral("390 gemas"), QStringLiteral("260 gemas")}));
        QCOMPARE(page->joinButton()->params().child, QStringLiteral("PARTICIPAR"));
        QVERIFY(page->joinButton()->isEnabled());
        // The fee changed the balance: the account is read again, the header and the page take it,
        // and the player is told. The standings are not read again.
        QCOMPARE(backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/1/")).size(),
                 accountReads + 1);
        // The expected balance is the demo account's coin_amount (0 when absent) minus the
        // 100-coin fee. The header, the page and the session must all hold it.
        const std::int64_t before = _world.demo().account.value("coin_amount", std::int64_t(0));
        QCOMPARE(services().header.account()->coinAmount(), std::optional<std::int64_t>(before - 100));
        QCOMPARE(page->state().currentUser()->coinAmount(), std::optional<std::int64_t>(before - 100));
        QCOMPARE(testing::waitFor(services().session.getCurrentUser())->coinAmount(),
                 std::optional<std::int64_t>(before - 100));
        QCOMPARE(_world.snackTexts(), QStringList{QStringLiteral("Inscrição na liga realizada com sucesso!")});
        // The standings are read only once: the join does not refresh them.
        QCOMPARE(backend().requestsTo(QStringLiteral("GET"), leaguePath + QStringLiteral("rankings/")).size(), 1);
    }

    // The player leaves the page while the join runs: the fee is still told and reaches the header.
    void leavingDuringTheJoinStillTellsIt() {
        LeagueScreen* page = open(kOpen);
        auto stream = std::make_shared<FakeStream>();
        const QByteArray body = "{}";
        // The existing handler is kept so that the wrapper still applies the fee on the back end
        // while holding the reply open on a stream.
        FakeBackend::Handler join =
            backend().handlerOf(QStringLiteral("POST"), QStringLiteral("/api/v1/leagues/:id/participants/"));
        backend().on(QStringLiteral("POST"), QStringLiteral("/api/v1/leagues/:id/participants/"),
                     [stream, body, join](const RecordedRequest& request) {
                         join(request);  // the fee taken at once; the answer held
                         return FakeReply::streamed(stream, 201, "application/json", body.size());
                     });
        click(page->joinButton());
        QWidget* confirm = nullptr;
        QTRY_VERIFY((confirm = dialog("joinConfirmationDialog")) != nullptr);
        click(confirm->findChild<QWidget*>(QStringLiteral("confirm")));
        QTRY_COMPARE(
            backend().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/leagues/1/participants/")).size(), 1);
        // A QPointer becomes null when the page is deleted, which shows that the page was really
        // destroyed before the reply arrived.
        QPointer<LeagueScreen> gone(page);
        QVERIFY(dashboard().pop());
        QTRY_VERIFY(gone.isNull());
        // The reply is released only after the page is gone, yet the header balance and the
        // success snack must still follow.
        stream->write(body);
        const std::int64_t before = _world.demo().account.value("coin_amount", std::int64_t(0));
        QTRY_COMPARE(services().header.account()->coinAmount(), std::optional<std::int64_t>(before - 100));
        QCOMPARE(_world.snackTexts(), QStringList{QStringLiteral("Inscrição na liga realizada com sucesso!")});
    }

    void declineSendsNothing() {
        LeagueScreen* page = open(kOpen);
        click(page->joinButton());
        QWidget* confirm = nullptr;
        QTRY_VERIFY((confirm = dialog("joinConfirmationDialog")) != nullptr);
        // Declining closes the dialog without any POST, and the league stays unjoined.
        click(confirm->findChild<QWidget*>(QStringLiteral("decline")));
        QTRY_VERIFY(dialog("joinConfirmationDialog") == nullptr);
        QVERIFY(
            backend().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/leagues/1/participants/")).isEmpty());
        QVERIFY(!page->state().league().value()->hasJoined().value_or(false));
    }

    void withoutGamerNameToTheProfile_data() {
        QTest::addColumn<QString>("gamerName");  // null: absent
        // A null QString is mapped to nullopt and stored as JSON null; the empty row stores "".
        // Both must send the player to the profile.
        QTest::newRow("absent") << QString();
        QTest::newRow("empty") << QStringLiteral("");
    }
    void withoutGamerNameToTheProfile() {
        QFETCH(QString, gamerName);
        storeAccount(gamerName.isNull() ? std::nullopt : std::optional<QString>(gamerName), 3400);
        LeagueScreen* page = open(kOpen);
        click(page->joinButton());
        // No dialog opens and no POST is sent; only the route change and the snack bar happen.
        QTRY_COMPARE(dashboard().top()->def->name, QString(ProfileRoute::kName));
        QCOMPARE(_world.snackTexts(),
                 QStringList{"Você precisa vincular sua conta do League of Legends para entrar na liga"});
        QVERIFY(dialog("joinConfirmationDialog") == nullptr);
        QVERIFY(dialog("insufficientBalanceDialog") == nullptr);
        QVERIFY(
            backend().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/leagues/1/participants/")).isEmpty());
    }

    void balanceChoosesTheDialog_data() {
        QTest::addColumn<qint64>("coins");
        QTest::addColumn<QString>("dialog");
        // The boundary case: a balance equal to the fee is enough, and one coin less gets the
        // balance dialog.
        QTest::newRow("exactly the fee") << qint64(100) << "joinConfirmationDialog";
        QTest::newRow("one coin short") << qint64(99) << "insufficientBalanceDialog";
    }
    void balanceChoosesTheDialog() {
        QFETCH(qint64, coins);
        QFETCH(QString, dialog);
        storeAccount(QStringLiteral("Demo#BR1"), coins);
        LeagueScreen* page = open(kOpen);
        click(page->joinButton());
        // `this->` is needed because the fetched QString named `dialog` hides the member function.
        QTRY_VERIFY(this->dialog(dialog.toLatin1().constData()) != nullptr);
        QVERIFY(this->dialog(dialog == QLatin1String("joinConfirmationDialog") ? "insufficientBalanceDialog"
                                                                               : "joinConfirmationDialog") == nullptr);
    }

    void rechargeReadsTheAccountAfterTheStore() {
        storeAccount(QStringLiteral("Demo#BR1"), 99);
        LeagueScreen* page = open(kOpen);
        click(page->joinButton());
        QWidget* balance = nullptr;
        QTRY_VERIFY((balance = dialog("insufficientBalanceDialog")) != nullptr);
        QCOMPARE(text(balance, QStringLiteral("dialogText")),
                 QStringLiteral("Recarregue sua conta para participar da liga"));
        // "recharge" leads to the store and closes the balance dialog.
        click(balance->findChild<QWidget*>(QStringLiteral("recharge")));
        QTRY_COMPARE(dashboard().top()->def->name, QString(StoreRoute::kName));
        QTRY_VERIFY(dialog("insufficientBalanceDialog") == nullptr);
        // The store reads the account too; its read is over before the count.
        auto* store = qobject_cast<StoreScreen*>(dashboard().top()->page.data());
        QVERIFY(store != nullptr);
        // The store's own account read must finish before the baseline is taken, or it would be
        // counted as the page's refresh.
        QTRY_VERIFY(store->account().has_value());
        const auto accountReads =
            backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/1/")).size();

        // Meanwhile the player has bought coins.
        Json fresh = _world.demo().account;
        fresh["gamer_name"] = "Demo#BR1";
        fresh["coin_amount"] = 3400;
        // From now on, the back end answers with 3400 coins.
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/1/"), fresh);
        QSignalSpy account(page, &LeagueScreen::accountRead);
        QVERIFY(dashboard().pop());
        // Returning from the store makes the page read the account exactly once, and the new
        // balance replaces the stored 99.
        QVERIFY(account.wait());
        QCOMPARE(backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/1/")).size(),
                 accountReads + 1);
        // The back end's balance now counts: the next press asks for confirmation.
        QCOMPARE(page->state().currentUser()->coinAmount(), std::optional<std::int64_t>(3400));
        click(page->joinButton());
        QTRY_VERIFY(dialog("joinConfirmationDialog") != nullptr);
    }

    void failedRefreshKeepsTheStoredAccount() {
        storeAccount(QStringLiteral("Demo#BR1"), 99);
        LeagueScreen* page = open(kOpen);
        click(page->joinButton());
        QWidget* balance = nullptr;
        QTRY_VERIFY((balance = dialog("insufficientBalanceDialog")) != nullptr);
        click(balance->findChild<QWidget*>(QStringLiteral("recharge")));
        QTRY_COMPARE(dashboard().top()->def->name, QString(StoreRoute::kName));
        // The account read fails with 500 after the store is open, so the read on return is the
        // failing one.
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/1/"), {{"detail", "Indisponível."}},
                         500);
        QSignalSpy account(page, &LeagueScreen::accountRead);
        QVERIFY(dashboard().pop());
        QVERIFY(account.wait());
        const QStringList snacks = _world.snackTexts();
        QVERIFY2(snacks.contains(QStringLiteral("Ops, tivemos um erro")), qPrintable(snacks.join(QLatin1Char('|'))));
        // The failed read keeps the stored balance of 99 rather than clearing it.
        QCOMPARE(page->state().currentUser()->coinAmount(), std::optional<std::int64_t>(99));
    }

    void refusedJoinReadsTheLeagueAgain() {
        // Enough coins on this machine, not on the back end.
        storeAccount(QStringLiteral("Demo#BR1"), 6000);
        LeagueScreen* page = open(kBetween);
        click(page->joinButton());
        QWidget* confirm = nullptr;
        QTRY_VERIFY((confirm = dialog("joinConfirmationDialog")) != nullptr);
        QCOMPARE(text(confirm, QStringLiteral("dialogText")),
                 QStringLiteral("Taxa de participação: 5000 moedas\nCashback: 500 moedas"));
        QSignalSpy joined(page, &LeagueScreen::joinFinished);
        click(confirm->findChild<QWidget*>(QStringLiteral("confirm")));
        QVERIFY(joined.wait());
        QCOMPARE(_world.snackTexts(), QStringList{"Saldo insuficiente."});
        // The refusal triggers a second league read, while the join state clears, the button is
        // enabled again and the tab stays on standings.
        QCOMPARE(backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/3/")).size(), 2);
        QVERIFY(!page->state().league().value()->hasJoined().value_or(false));
        QVERIFY(!page->state().isJoining());
        QVERIFY(page->joinButton()->isEnabled());
        QCOMPARE(int(page->state().currentTab()), int(LeagueTab::ranking));
    }

    // --- standings ---------------------------------------------------------------------------------

    void standingsSearch() {
        LeagueScreen* page = open(kJoined);
        page->selectTab(LeagueTab::ranking);
        QCOMPARE(page->state().filteredRanking().size(), std::size_t(10));
        // Upper case and a trailing space still match: "ANA " finds both names containing "ana".
        QTest::keyClicks(page->searchField(), QStringLiteral("ANA "));
        QTRY_COMPARE(standings(page, "playerName"), (QStringList{"mariana", "anabel"}));
        page->searchField()->clear();
        // Clearing the field restores all ten rows.
        QCOMPARE(page->state().filteredRanking().size(), std::size_t(10));
    }

    void standingsRows() {
        LeagueScreen* page = open(kJoined);
        page->selectTab(LeagueTab::ranking);
        const ListView* rows = listView(page, QStringLiteral("rankingRows"));
        // Exactly one row is flagged as the signed-in player's.
        const QList<int> own = listRowsWhere(rows, "ownRow", true);
        QCOMPARE(own.size(), 1);
        QCOMPARE(listText(rows, own.front(), "playerName"), QStringLiteral("demo"));
        // Rank 4 of six rewarded places: 10 % of 4000.
        QCOMPARE(listText(rows, own.front(), "prize"), QStringLiteral("400 gemas"));
        // Only six rows carry a prize text; the rest have an empty one.
        QCOMPARE(standings(page, "prize").size() - standings(page, "prize").count(QString()), 6);
        // The top row shows the highest score, 180.5.
        QCOMPARE(standings(page, "points").front(), QStringLiteral("180.5"));
    }

    // A long name is cut short in its column; a click on it opens that player's matches, whose
    // summary cuts it short before the score.
    void aLongNameStaysInItsColumnAndOpensItsMatches() {
        // The standings become the long name at rank 1 and the demo player at rank 4.
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/:id/rankings/"),
                         Json::array({{{"username", kLongName.toStdString()}, {"score", 150.0}, {"rank", 1}},
                                      {{"username", "demo"}, {"score", 140.75}, {"rank", 4}}}));
        LeagueScreen* page = open(kJoined);
        page->selectTab(LeagueTab::ranking);
        ListView* rows = listView(page, QStringLiteral("rankingRows"));
        QTRY_COMPARE(listRows(rows), 2);
        // cutToItsColumn returns an empty string when the name fits its column cut short, and
        // otherwise a description to print.
        const QString problem = cutToItsColumn(rows, 0, kLongName);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        QSignalSpy read(&page->state(), &LeaguePageState::battlesRead);
        // A click in the row's "player" zone switches to the matches tab and asks for that
        // player's battles.
        QVERIFY(clickZone(rows, 0, QStringLiteral("player")));
        QCOMPARE(int(page->state().currentTab()), int(LeagueTab::matches));
        QVERIFY(read.wait());
        // The query is fully decoded before comparison, so the raw long name is expected rather
        // than its percent-encoded form.
        QCOMPARE(backend()
                     .requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/2/get_battles/"))
                     .last()
                     .query.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded),
                 kLongName);
        QCOMPARE(text(page, QStringLiteral("selectedName")), kLongName);
        const QWidget* name = page->findChild<QLabel*>(QStringLiteral("selectedName"));
        const QWidget* score = page->findChild<QLabel*>(QStringLiteral("selectedScore"));
        // Once laid out.
        QTRY_VERIFY(name->geometry().right() < score->geometry().left());
        QVERIFY(name->width() > 0);
        QVERIFY(score->geometry().right() < score->parentWidget()->width());
    }

    // --- matches -----------------------------------------------------------------------------------

    void ownAndOtherPlayersMatches() {
        // Durations are in seconds, for example 65 becomes "01:05", 605 becomes "10:05" and 6000
        // becomes "100:00". The two numeric scores go to the best block, highest first, and "abc"
        // goes to the others as "PARTIDA 3".
        backend().onJson(
            QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/:id/get_battles/"),
            leagueRoundScores({leagueMatchJson("12.5", 65), leagueMatchJson("40", 605), leagueMatchJson("abc", 6000)}));
        LeagueScreen* page = open(kJoined);
        QSignalSpy read(&page->state(), &LeaguePageState::battlesRead);
        // The tab is clicked through its label, as a user would click it, not through selectTab.
        QTest::mouseClick(page->findChild<QLabel*>(QStringLiteral("tab_MINHAS PARTIDAS")), Qt::LeftButton);
        QCOMPARE(int(page->state().currentTab()), int(LeagueTab::matches));
        QVERIFY(read.wait());
        const QString battles = QStringLiteral("/api/v1/leagues/2/get_battles/");
        QCOMPARE(backend()
                     .requestsTo(QStringLiteral("GET"), battles)
                     .last()
                     .query.queryItemValue(QStringLiteral("username")),
                 QStringLiteral("demo"));
        QCOMPARE(text(page, QStringLiteral("selectedName")), QStringLiteral("demo"));
        QCOMPARE(text(page, QStringLiteral("selectedRank")), QStringLiteral("4"));
        QCOMPARE(text(page, QStringLiteral("selectedScore")), QStringLiteral("140.75"));
        // The "(você)" mark appears only for the signed-in player's own matches.
        QCOMPARE(text(page, QStringLiteral("you")), QStringLiteral("(você)"));
        const QWidget* best = page->findChild<QWidget*>(QStringLiteral("bestMatches"));
        QCOMPARE(texts(best, QStringLiteral("matchTitle")), (QStringList{"Partida 1", "Partida 2"}));
        QCOMPARE(texts(best, QStringLiteral("matchScore")), (QStringList{"40", "12.5"}));
        QCOMPARE(texts(best, QStringLiteral("matchDuration")), (QStringList{"10:05", "01:05"}));
        const ListView* others = listView(page, QStringLiteral("otherMatchColumns"));
        QCOMPARE(listRows(others), 1);
        QCOMPARE(listText(others, 0, "title"), QStringLiteral("PARTIDA 3"));
        QCOMPARE(listText(others, 0, "duration"), QStringLiteral("100:00"));
        QCOMPARE(listText(others, 0, "score"), QStringLiteral("abc"));
        // Top to bottom as the best block's row labels read.
        QCOMPARE(listValue(others, 0, "values").toStringList(),
                 (QStringList{"20.0", "3.5", "0.0", "2.0", "4.0", "1.5", "0.0", "0.0", "1.5", "0.0", "1.0", "abc"}));

        // Another player's name in the standings.
        page->selectTab(LeagueTab::ranking);
        // Row 0 of the demo standings is aurora at rank 1.
        const int aurora = 0;
        page->showPlayerMatches(aurora);
        QVERIFY(read.wait());
        QCOMPARE(backend()
                     .requestsTo(QStringLiteral("GET"), battles)
                     .last()
                     .query.queryItemValue(QStringLiteral("username")),
                 QStringLiteral("aurora"));
        QCOMPARE(text(page, QStringLiteral("selectedName")), QStringLiteral("aurora"));
        QCOMPARE(text(page, QStringLiteral("selectedRank")), QStringLiteral("1"));
        // For another player the mark's label is not merely hidden: no widget by that name exists
        // at all.
        QVERIFY(page->findChild<QLabel*>(QStringLiteral("you")) == nullptr);

        // Back to the signed-in player's.
        page->selectTab(LeagueTab::matches);
        QVERIFY(read.wait());
        QCOMPARE(backend()
                     .requestsTo(QStringLiteral("GET"), battles)
                     .last()
                     .query.queryItemValue(QStringLiteral("username")),
                 QStringLiteral("demo"));
        QCOMPARE(text(page, QStringLiteral("selectedName")), QStringLiteral("demo"));
    }

    void oneMatchOnly() {
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/:id/get_battles/"),
                         leagueRoundScores({leagueMatchJson("7.0", 65)}));
        LeagueScreen* page = open(kJoined);
        QSignalSpy read(&page->state(), &LeaguePageState::battlesRead);
        page->selectTab(LeagueTab::matches);
        QVERIFY(read.wait());
        const QWidget* best = page->findChild<QWidget*>(QStringLiteral("bestMatches"));
        QCOMPARE(texts(best, QStringLiteral("matchTitle")), QStringList{"Partida 1"});
        // With a single match, the best block holds it alone and the others list shows its empty
        // text.
        QCOMPARE(text(page, QStringLiteral("noOtherMatches")), QStringLiteral("Nenhuma outra partida"));
    }

    // Hundreds of matches stand side by side in the sideways list: as many widgets as a few, and
    // only the columns in sight are drawn.
    void manyMatchesThroughTheView() {
        const int many = 300;
        Json lots = Json::array();
        for (int i = 0; i < many; ++i) {
            // Scores run from 1000.0 down to 701.0 and durations from 60 seconds upward, so the
            // first two are the best.
            const std::string score = std::to_string(1000 - i) + ".0";
            lots.push_back(leagueMatchJson(score.c_str(), 60 + i));
        }
        const Json manyReply = roundOf(lots);
        const Json fewReply = leagueRoundScores(
            {leagueMatchJson("4.0"), leagueMatchJson("3.0"), leagueMatchJson("2.0"), leagueMatchJson("1.0")});
        backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/:id/get_battles/"),
                     [manyReply, fewReply](const RecordedRequest& request) {
                         const bool aurora =
                             request.query.queryItemValue(QStringLiteral("username")) == QLatin1String("aurora");
                         return FakeReply::json(aurora ? manyReply : fewReply);
                     });
        LeagueScreen* page = open(kJoined);
        page->selectTab(LeagueTab::ranking);
        QSignalSpy read(&page->state(), &LeaguePageState::battlesRead);
        // deleteLater'd widgets are flushed before counting, so the count reflects only living
        // widgets.
        const auto widgetsFor = [&](int player) {
            page->showPlayerMatches(player);
            [&] { QVERIFY(read.wait()); }();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return int(page->findChildren<QWidget*>().size());
        };
        // Four matches leave two in the others list. For aurora, 300 matches leave 298, yet the
        // widget count must be the same, which shows the columns are painted by the view and not
        // made as widgets.
        const int few = widgetsFor(2);  // kaiser: two other matches
        ListView* others = listView(page, QStringLiteral("otherMatchColumns"));
        QCOMPARE(listRows(others), 2);
        QCOMPARE(widgetsFor(0), few);  // aurora
        others = listView(page, QStringLiteral("otherMatchColumns"));
        QCOMPARE(listRows(others), many - 2);

        // A column 100 wide after the other, at the top of the list.
        QCOMPARE(others->rowRect(0).topLeft(), QPoint(0, 0));
        QCOMPARE(others->rowRect(1).left() - others->rowRect(0).left(), 100);
        // Each column is 100 wide, and its height works out to 623.
        QCOMPARE(others->rowRect(0).size(), QSize(100, 82 + 1 + 12 * 45));
        QTRY_VERIFY(others->isVisible() && others->viewport()->width() > 0);
        others->grab();
        QVERIFY(!others->paintedRows().isEmpty());
        // Only columns that fit the viewport are painted, plus at most two partly visible at the
        // edges.
        QVERIFY(others->paintedRows().size() <= others->viewport()->width() / 100 + 2);

        // The last column, scrolled into sight, is headed by its place after the best two.
        const int last = many - 3;
        others->scrollTo(others->model()->index(last, 0));
        others->grab();
        QVERIFY(others->paintedRows().contains(last));
        QCOMPARE(listText(others, last, "title"), QStringLiteral("PARTIDA %1").arg(many));
        // The column's painting is recorded so that title, score and value rows are checked as
        // drawn, not only as data.
        const std::unique_ptr<PaintRecorder> column = recordRow(others, last);
        QVERIFY(column->textStarting(QStringLiteral("PARTIDA %1").arg(many)));
        QVERIFY(column->textStarting(QStringLiteral("%1.0").arg(1000 - (many - 1))));
        QVERIFY(column->textStarting(QStringLiteral("3.5")));
    }

    // The upright wheel over the sideways table is the page's; the sideways wheel moves the table.
    void theUprightWheelPassesTheOtherMatchesBy() {
        Json lots = Json::array();
        // Forty equal matches make the others list wider than the viewport, so it has room to
        // scroll sideways.
        for (int i = 0; i < 40; ++i)
            lots.push_back(leagueMatchJson("5.0"));
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/:id/get_battles/"), roundOf(lots));
        LeagueScreen* page = open(kJoined);
        QSignalSpy read(&page->state(), &LeaguePageState::battlesRead);
        page->selectTab(LeagueTab::matches);
        QVERIFY(read.wait());
        ListView* others = listView(page, QStringLiteral("otherMatchColumns"));
        QVERIFY(others != nullptr);
        QTRY_VERIFY(others->horizontalScrollBar()->maximum() > 0);
        const QPoint at = others->viewport()->rect().center();
        const auto wheel = [&](QPoint delta) {
            QWheelEvent event(at, others->viewport()->mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(others->viewport(), &event);
        };
        QScrollBar* sideways = others->horizontalScrollBar();
        // Starting from the middle means movement in either direction would show up.
        const int middle = sideways->maximum() / 2;
        sideways->setValue(middle);
        // A vertical delta must leave the horizontal position alone; a horizontal one must change
        // it.
        wheel(QPoint(0, -120));
        QCOMPARE(sideways->value(), middle);
        wheel(QPoint(-120, 0));
        QVERIFY(sideways->value() != middle);
    }

    void laterSelectionWinsWhateverTheReplyOrder() {
        // aurora's reply is held back until kaiser's has been shown.
        auto held = std::make_shared<FakeStream>();
        // aurora's reply is held on a stream until released, and the other players are answered at
        // once.
        const QByteArray auroraBody =
            QByteArray::fromStdString(leagueRoundScores({leagueMatchJson("11.0", 65)}).dump());
        backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/:id/get_battles/"),
                     [held, length = auroraBody.size()](const RecordedRequest& request) {
                         if (request.query.queryItemValue(QStringLiteral("username")) == QLatin1String("aurora"))
                             return FakeReply::streamed(held, 200, "application/json", length);
                         return FakeReply::json(leagueRoundScores({leagueMatchJson("22.0", 65)}));
                     });
        LeagueScreen* page = open(kJoined);
        page->selectTab(LeagueTab::ranking);
        QSignalSpy read(&page->state(), &LeaguePageState::battlesRead);
        page->showPlayerMatches(0);  // aurora
        // Waiting until aurora's request has reached the back end ensures it is actually
        // outstanding before kaiser is selected.
        QTRY_COMPARE(
            backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/2/get_battles/")).size(), 1);
        page->showPlayerMatches(2);  // kaiser
        QVERIFY(read.wait());
        QCOMPARE(page->state().battles().value()->front().allMatches().front().score(), QStringLiteral("22.0"));
        QVERIFY(!page->state().battles().isLoading());

        held->write(auroraBody);
        held->close();
        // The late reply still emits battlesRead, but the shown data stay kaiser's, with one match
        // scored "22.0".
        QTRY_COMPARE(read.size(), 2);
        QCOMPARE(page->state().battles().value()->front().allMatches().front().score(), QStringLiteral("22.0"));
        QCOMPARE(text(page, QStringLiteral("selectedName")), QStringLiteral("kaiser"));
        QCOMPARE(texts(page, QStringLiteral("matchScore")), QStringList{"22.0"});
    }

    // The reverse order: aurora answers at once, and kaiser, selected second, is held.
    void earlierReplyFirstKeepsLoading() {
        auto held = std::make_shared<FakeStream>();
        const QByteArray kaiserBody =
            QByteArray::fromStdString(leagueRoundScores({leagueMatchJson("22.0", 65)}).dump());
        backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/:id/get_battles/"),
                     [held, length = kaiserBody.size()](const RecordedRequest& request) {
                         if (request.query.queryItemValue(QStringLiteral("username")) == QLatin1String("kaiser"))
                             return FakeReply::streamed(held, 200, "application/json", length);
                         return FakeReply::json(leagueRoundScores({leagueMatchJson("11.0", 65)}));
                     });
        LeagueScreen* page = open(kJoined);
        page->selectTab(LeagueTab::ranking);
        QSignalSpy read(&page->state(), &LeaguePageState::battlesRead);
        page->showPlayerMatches(0);  // aurora, answered at once
        QVERIFY(read.wait());
        page->showPlayerMatches(2);  // kaiser, held
        QTRY_COMPARE(
            backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/2/get_battles/")).size(), 2);
        // While kaiser's reply is pending, the state reports loading even though aurora's data
        // arrived.
        QVERIFY(page->state().battles().isLoading());
        held->write(kaiserBody);
        held->close();
        QTRY_COMPARE(read.size(), 2);
        // Once released, kaiser's reply is shown and loading ends.
        QVERIFY(!page->state().battles().isLoading());
        QCOMPARE(page->state().battles().value()->front().allMatches().front().score(), QStringLiteral("22.0"));
    }
};

// The Q_OBJECT class is defined in this .cpp file, so the generated moc file is included at the
// end.
QTEST_MAIN(LeagueScreenTest)
#include "tst_league_screen.moc"
