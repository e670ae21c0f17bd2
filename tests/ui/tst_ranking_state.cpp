// The season ranking's and the tournament's states without their widgets, against the fake back
// end: the season and then the battle pass read with the player's row in place; failed loads that
// keep the season read before; a season that a later load overtook; a tournament and its
// standings read, joined and read again; a refused read of a tournament.
#include "app_services.h"
#include "demo_ranking.h"
#include "demo_world.h"
#include "ui/ranking/ranking_state.h"
#include "wait.h"
#include "world_test.h"

#include <QSignalSpy>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

const QString kSeasonPath = QStringLiteral("/api/v1/seasons/current/");
const QString kPassPath = QStringLiteral("/api/v1/seasons/current/pass/");
const QString kTournamentPath = QStringLiteral("/api/v1/tournaments/1/");
const QString kStandingsPath = QStringLiteral("/api/v1/tournaments/1/ranking/");

using State = Loadable<RankingState::SeasonRanking>::State;

QByteArray seasonNamed(const char* name) {
    return QByteArray::fromStdString(Json{{"name", name}, {"ranking", Json::array()}}.dump());
}

}  // namespace

class RankingStateTest : public WorldTest {
    Q_OBJECT
private:


private Q_SLOTS:
    void init() {
        _world.startSignedIn();
    }
    void cleanup() { _world.stop(); }

    // The season first, then the pass; the player outside the top rows comes last, and the load
    // is told as it starts and as it ends.
    void readsTheSeasonThenThePass() {
        RankingState state(_world.services().api);
        QSignalSpy changed(&state, &RankingState::rankingChanged);
        testing::waitFor(state.load());
        QCOMPARE(changed.size(), 2);
        QCOMPARE(state.ranking().state(), State::value);
        QVERIFY(!state.isFaulted());
        QCOMPARE(state.season()->name(), std::optional<QString>(QStringLiteral("Temporada de Verão")));
        QVERIFY(state.battlePass() && state.battlePass()->levelDecoratorImage());
        QCOMPARE(int(state.rankingRows().size()), 11);
        QCOMPARE(state.rankingRows().back().username(), QStringLiteral("demo"));
        QStringList order;
        for (const RecordedRequest& request : backend().requests())
            if (request.path == kSeasonPath || request.path == kPassPath)
                order.append(request.path);
        QCOMPARE(order, QStringList({kSeasonPath, kPassPath}));
    }

    // A load that fails says how and keeps the season, the pass and the rows read before.
    void aFailedLoadKeepsTheSeason_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("kind");
        QTest::newRow("season refused") << kSeasonPath << QByteArray(R"({"detail":"Sem temporada."})") << 404
                                        << int(State::refused) << int(Failure::Kind::refused);
        QTest::newRow("pass failed") << kPassPath << QByteArray(R"({"detail":"Sem passe."})") << 500
                                     << int(State::failed) << int(Failure::Kind::requestFailed);
        QTest::newRow("season not an object") << kSeasonPath << QByteArray("[1,2]") << 200 << int(State::failed)
                                              << int(Failure::Kind::unreadable);
    }
    void aFailedLoadKeepsTheSeason() {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(int, state);
        QFETCH(int, kind);
        RankingState ranking(_world.services().api);
        testing::waitFor(ranking.load());
        QCOMPARE(int(ranking.rankingRows().size()), 11);
        backend().on(QStringLiteral("GET"), path,
                     [body, status](const RecordedRequest&) { return FakeReply::text(body, status, "application/json"); });
        QSignalSpy changed(&ranking, &RankingState::rankingChanged);
        testing::waitFor(ranking.load());
        QCOMPARE(changed.size(), 2);
        QCOMPARE(int(ranking.ranking().state()), state);
        QCOMPARE(int(ranking.ranking().failure()->kind), kind);
        QVERIFY(!ranking.isFaulted());
        QCOMPARE(ranking.season()->name(), std::optional<QString>(QStringLiteral("Temporada de Verão")));
        QVERIFY(ranking.battlePass().has_value());
        QCOMPARE(int(ranking.rankingRows().size()), 11);
    }

    // A season answering after a later load has given its own is dropped, and nothing more is
    // told.
    void anOvertakenSeasonIsDropped() {
        auto held = std::make_shared<FakeStream>();
        const QByteArray late = seasonNamed("Antiga");
        auto reads = std::make_shared<int>(0);
        backend().on(QStringLiteral("GET"), kSeasonPath, [held, late, reads](const RecordedRequest&) {
            if (++*reads == 1)
                return FakeReply::streamed(held, 200, "application/json", late.size());
            return FakeReply::text(seasonNamed("Nova"), 200, "application/json");
        });
        RankingState state(_world.services().api);
        QCoro::Task<> first = state.load();
        QTRY_COMPARE_WITH_TIMEOUT(int(backend().requestsTo(QStringLiteral("GET"), kSeasonPath).size()), 1, 30000);
        testing::waitFor(state.load());
        QCOMPARE(state.season()->name(), std::optional<QString>(QStringLiteral("Nova")));
        QSignalSpy changed(&state, &RankingState::rankingChanged);
        held->write(late);
        testing::waitFor(std::move(first));
        QCOMPARE(state.season()->name(), std::optional<QString>(QStringLiteral("Nova")));
        QCOMPARE(state.ranking().state(), State::value);
        QVERIFY(changed.isEmpty());
    }

    // The tournament and its standings read side by side; joining and reading again puts the
    // player in.
    void readsAndJoinsATournament() {
        TournamentState state(_world.services().api, 1);
        QSignalSpy players(&state, &TournamentState::playersChanged);
        QSignalSpy unread(&state, &TournamentState::tournamentUnread);
        state.reload();
        QVERIFY(state.tournament().isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(state.tournament().hasValue() && players.size() == 1, 30000);
        QCOMPARE(state.tournament().value()->name(), std::optional<QString>(QStringLiteral("Torneio de Inverno")));
        QCOMPARE(state.tournament().value()->hasJoined(), std::optional<bool>(false));
        QCOMPARE(int(state.players().value()->size()), 6);
        testing::waitFor(state.join());
        state.reload();
        QTRY_VERIFY_WITH_TIMEOUT(!state.tournament().isLoading() && players.size() == 2, 30000);
        QCOMPARE(state.tournament().value()->hasJoined(), std::optional<bool>(true));
        QCOMPARE(int(state.players().value()->size()), 7);
        QVERIFY(unread.isEmpty());
    }

    // A refused read of the tournament is told once with the back end's word, and keeps the
    // tournament read before; failed standings keep theirs and tell nothing.
    void aRefusedTournamentKeepsWhatWasRead() {
        TournamentState state(_world.services().api, 1);
        testing::waitFor(state.fetchTournament());
        testing::waitFor(state.fetchPlayers());
        backend().onJson(QStringLiteral("GET"), kTournamentPath, {{"detail", "Torneio fora do ar."}}, 404);
        backend().onJson(QStringLiteral("GET"), kStandingsPath, {{"detail", "Fora do ar."}}, 503);
        QSignalSpy unread(&state, &TournamentState::tournamentUnread);
        QSignalSpy players(&state, &TournamentState::playersChanged);
        testing::waitFor(state.fetchTournament());
        testing::waitFor(state.fetchPlayers());
        QCOMPARE(unread.size(), 1);
        QCOMPARE(unread.first().first().value<Failure>().text, QStringLiteral("Torneio fora do ar."));
        QCOMPARE(state.tournament().state(), Loadable<Tournament>::State::refused);
        QCOMPARE(state.tournament().value()->name(), std::optional<QString>(QStringLiteral("Torneio de Inverno")));
        QCOMPARE(state.players().state(), Loadable<std::vector<TournamentPlayer>>::State::failed);
        QCOMPARE(int(state.players().value()->size()), 6);
        QVERIFY(players.isEmpty());
    }
};

QTEST_MAIN(RankingStateTest)
#include "tst_ranking_state.moc"
