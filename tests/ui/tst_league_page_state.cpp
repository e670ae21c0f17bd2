// The league page's state without any widget, over the demo back end: what it reads and in which
// order, the tab and the countdown each league opens with, a player's matches, a league that is
// not there, and a matches reply that a later selection overtook.
#include "ui/league_page/league_page_state.h"
#include "world_test.h"

#include "app_services.h"
#include "demo_leagues.h"
#include "demo_world.h"
#include "fake_backend.h"
#include "manual_clock.h"
#include "wait.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// The demo leagues.
constexpr int kOpen = 1;      // entries open, start ahead
constexpr int kJoined = 2;    // running, the demo player is in it, a round under way
constexpr int kBetween = 3;   // running, not joined, between rounds
constexpr int kFinished = 4;  // finished

Json roundScores(const char* score) {
    return leagueRoundScores({leagueMatchJson(score)});
}

QString firstScore(const LeaguePageState& state) {
    return state.battles().value()->front().allMatches().front().score();
}

// Where in the back end's record the first request to `path` stands; -1 when none.
int orderOf(const FakeBackend& backend, const QString& path) {
    const QList<RecordedRequest>& all = backend.requests();
    const auto at = std::find_if(all.begin(), all.end(), [&](const RecordedRequest& r) { return r.path == path; });
    return at == all.end() ? -1 : int(at - all.begin());
}

}  // namespace

class LeaguePageStateTest : public WorldTest {
    Q_OBJECT
private:
    std::unique_ptr<ManualClock> _clock;


    // The state of `leagueId` for the demo player, once the league, its rounds and its standings
    // are read.
    std::unique_ptr<LeaguePageState> opened(int leagueId) {
        auto state = std::make_unique<LeaguePageState>(_world.services().api, leagueId, *_clock, nullptr);
        state->setCurrentUser(Account::fromJson(_world.demo().account));
        QSignalSpy rounds(state.get(), &LeaguePageState::roundsRead);
        QSignalSpy ranking(state.get(), &LeaguePageState::rankingRead);
        testing::waitFor(state->loadLeague());
        [&] {
            QVERIFY(rounds.size() == 1 || rounds.wait());
            QVERIFY(ranking.size() == 1 || ranking.wait());
        }();
        return state;
    }

private Q_SLOTS:
    void init() {
        _world.startSignedIn();
        // The demo leagues are laid around the back end's start: the clock starts there too.
        _clock = std::make_unique<ManualClock>(
            *DateTime::fromMicrosecondsSinceEpoch(QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000, true));
    }
    void cleanup() {
        _world.stop();
        _clock.reset();
    }

    // The league first, then its rounds and standings; the tab and the countdown follow from it.
    void opensWithItsParts_data() {
        QTest::addColumn<int>("league");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("countingDown");
        QTest::newRow("open: to its start") << kOpen << int(LeagueTab::overview) << true;
        QTest::newRow("joined, a round under way") << kJoined << int(LeagueTab::overview) << false;
        QTest::newRow("between rounds: to the next") << kBetween << int(LeagueTab::ranking) << true;
        QTest::newRow("finished") << kFinished << int(LeagueTab::ranking) << false;
    }
    void opensWithItsParts() {
        QFETCH(int, league);
        QFETCH(int, tab);
        QFETCH(bool, countingDown);
        const std::unique_ptr<LeaguePageState> state = opened(league);
        QVERIFY(state->isReady());
        QCOMPARE(state->league().value()->id(), std::optional<std::int64_t>(league));
        QCOMPARE(int(state->currentTab()), tab);
        QCOMPARE(state->isCountingDown(), countingDown);
        QCOMPARE(state->secondsRemaining() > 0, countingDown);
        QVERIFY(!state->rounds().value()->empty());
        QVERIFY(!state->ranking().value()->empty());
        QCOMPARE(state->filteredRanking(), *state->ranking().value());
        const QString base = QStringLiteral("/api/v1/leagues/%1/").arg(league);
        const int read = orderOf(backend(), base);
        QVERIFY(read >= 0);
        QVERIFY(orderOf(backend(), base + QStringLiteral("rounds/")) > read);
        QVERIFY(orderOf(backend(), base + QStringLiteral("rankings/")) > read);
    }

    // MINHAS PARTIDAS is the signed-in player's; a name of the searched standings is that player's.
    void ownAndSearchedPlayersMatches() {
        const std::unique_ptr<LeaguePageState> state = opened(kJoined);
        QSignalSpy read(state.get(), &LeaguePageState::battlesRead);
        state->selectTab(LeagueTab::matches);
        QCOMPARE(int(state->currentTab()), int(LeagueTab::matches));
        QVERIFY(state->battles().isLoading());
        QVERIFY(read.wait());
        QCOMPARE(state->selectedUsername(), QStringLiteral("demo"));
        QCOMPARE(state->selectedRank(), std::int64_t(4));
        QVERIFY(!state->battles().value()->empty());

        state->filterRanking(QStringLiteral("  KAI "));
        QCOMPARE(state->filteredRanking().size(), std::size_t(1));
        state->selectTab(LeagueTab::ranking);
        state->showPlayerMatches(0);
        QCOMPARE(int(state->currentTab()), int(LeagueTab::matches));
        QVERIFY(read.wait());
        QCOMPARE(state->selectedUsername(), QStringLiteral("kaiser"));
        QCOMPARE(state->selectedRank(), std::int64_t(3));
        const QList<RecordedRequest> asked =
            backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/2/get_battles/"));
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0].query.queryItemValue(QStringLiteral("username")), QStringLiteral("demo"));
        QCOMPARE(asked[1].query.queryItemValue(QStringLiteral("username")), QStringLiteral("kaiser"));
        // A row the search does not show names nobody.
        state->showPlayerMatches(1);
        QCOMPARE(state->selectedUsername(), QStringLiteral("kaiser"));
    }

    // A league that is not there is told once, and its parts are not asked for.
    void aMissingLeagueIsToldOnce() {
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/:id/"),
                         {{"detail", "Liga não encontrada."}}, 404);
        LeaguePageState state(_world.services().api, 77, *_clock, nullptr);
        state.setCurrentUser(Account::fromJson(_world.demo().account));
        QSignalSpy failed(&state, &LeaguePageState::leagueFailed);
        QSignalSpy read(&state, &LeaguePageState::leagueRead);
        testing::waitFor(state.loadLeague());
        QCOMPARE(read.size(), 1);
        QCOMPARE(failed.size(), 1);
        const Failure& failure = *state.league().failure();
        QCOMPARE(int(failure.kind), int(Failure::Kind::refused));
        QCOMPARE(failure.text, QStringLiteral("Liga não encontrada."));
        QCOMPARE(failure.error->message, QStringLiteral("Não encontrado"));
        QCOMPARE(int(state.league().state()), int(Loadable<League>::State::refused));
        QVERIFY(!state.isReady());
        QCOMPARE(int(state.ranking().state()), int(Loadable<std::vector<LeaguePlayer>>::State::idle));
        QVERIFY(backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/77/rounds/")).isEmpty());
        QVERIFY(backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/77/rankings/")).isEmpty());
    }

    // The latest selection's matches stay, whatever order the replies come in.
    void anOvertakenMatchesReplyIsDropped() {
        auto held = std::make_shared<FakeStream>();
        const QByteArray auroraBody = QByteArray::fromStdString(roundScores("11.0").dump());
        backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/:id/get_battles/"),
                     [held, length = auroraBody.size()](const RecordedRequest& request) {
                         if (request.query.queryItemValue(QStringLiteral("username")) == QLatin1String("aurora"))
                             return FakeReply::streamed(held, 200, "application/json", length);
                         return FakeReply::json(roundScores("22.0"));
                     });
        const std::unique_ptr<LeaguePageState> state = opened(kJoined);
        QSignalSpy read(state.get(), &LeaguePageState::battlesRead);
        QSignalSpy changed(state.get(), &LeaguePageState::battlesChanged);
        QSignalSpy asked(&backend(), &FakeBackend::requestReceived);
        state->showPlayerMatches(0);  // aurora, held
        QVERIFY(asked.wait());
        state->showPlayerMatches(2);  // kaiser
        QVERIFY(read.wait());
        QCOMPARE(firstScore(*state), QStringLiteral("22.0"));
        QVERIFY(!state->battles().isLoading());
        const int redraws = int(changed.size());

        held->write(auroraBody);
        held->close();
        QVERIFY(read.wait());
        QCOMPARE(firstScore(*state), QStringLiteral("22.0"));
        QCOMPARE(state->selectedUsername(), QStringLiteral("kaiser"));
        // Nothing to redraw for a reply nobody waits for.
        QCOMPARE(int(changed.size()), redraws);
    }
};

QTEST_MAIN(LeaguePageStateTest)
#include "tst_league_page_state.moc"
