// The league list's state without any widget, over the demo back end: what it asks for and how it
// splits the answer, failures that keep the lists, a reply that a later load overtook, and the
// reloads that wait on the clock.
#include "ui/leagues/league_list_state.h"
#include "world_test.h"

#include "app_services.h"
#include "demo_world.h"
#include "fake_backend.h"
#include "manual_clock.h"
#include "session/user_session.h"
#include "wait.h"

#include <QSignalSpy>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// Builds one published daily league named "Liga <id>". Only its start varies, so a test picks the
// order by the dates it passes: starts on the 2nd, 3rd and 4th make 4 and 3 the highlights and
// leave 2 among the others.
Json leagueJson(int id, const char* startsAt) {
    return {{"id", id},
            {"name", QStringLiteral("Liga %1").arg(id).toStdString()},
            {"status", "PUBLISHED"},
            {"league_type", "DAILY"},
            {"starts_at", startsAt}};
}

// A league without an id becomes -1 instead of being skipped, so a missing id shows up as a
// mismatch in the compared list rather than a shorter one.
std::vector<std::int64_t> idsOf(const std::vector<League>& leagues) {
    std::vector<std::int64_t> ids;
    for (const League& league : leagues)
        ids.push_back(league.id().value_or(-1));
    return ids;
}

using Ids = std::vector<std::int64_t>;

// The three triggers that reloadsWaitOnTheClock drives: a search change, a league page closing and
// the form closing.
enum class Reload { search, leaguePage, form };

}  // namespace

// Needed so the Reload enum can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Reload)

class LeagueListStateTest : public WorldTest {
    Q_OBJECT
private:
    // Handed to every state built here, so the half-second waits pass only when a test advances
    // this clock, never with real time.
    ManualClock _clock;

    // Only GETs to the list path count. The back end's record builds up over a test unless
    // clearRecords empties it.
    QList<RecordedRequest> listRequests() const {
        return backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/"));
    }
    // Waits for the first load to end, so a test starts from the demo's ten leagues and one
    // recorded list request.
    std::unique_ptr<LeagueListState> loaded() {
        auto state = std::make_unique<LeagueListState>(_world.services().api, _clock, nullptr);
        testing::waitFor(state->loadLeagues());
        return state;
    }

private Q_SLOTS:
    void init() {
        _world.startSignedIn();
    }
    void cleanup() { _world.stop(); }

    // The fixed filters go out; the two latest are highlights, the rest follow latest first. The
    // view sees the load start and end.
    void loadsAndSplits() {
        LeagueListState state(_world.services().api, _clock, nullptr);
        QSignalSpy changed(&state, &LeagueListState::changed);
        QSignalSpy ended(&state, &LeagueListState::leaguesLoaded);
        QCoro::Task<> loading = state.loadLeagues();
        // The loading flag and the first changed signal come synchronously when the coroutine
        // starts, before any reply; the second changed comes with the end.
        QVERIFY(state.isLoadingLeagues());
        QCOMPARE(changed.size(), 1);
        testing::waitFor(std::move(loading));
        QVERIFY(!state.isLoadingLeagues());
        QCOMPARE(changed.size(), 2);
        QCOMPARE(ended.size(), 1);
        const QList<RecordedRequest> sent = listRequests();
        QCOMPARE(sent.size(), 1);
        // The status and type filters are fixed; page 1 and an empty search are sent even when no
        // search is given.
        QCOMPARE(sent.first().query.toString(QUrl::FullyEncoded),
                 QStringLiteral("status=PUBLISHED,IN_PROGRESS,FINISHED&league_type=DAILY,SERIES&page=1&search="));
        // The demo's nine public leagues and the player's own draft.
        QCOMPARE(state.leagues().size(), std::size_t(10));
        QCOMPARE(idsOf(state.highlightLeagues()), (Ids{15, 16}));
        QCOMPARE(idsOf(state.otherLeagues()), (Ids{14, 11, 1, 12, 3, 2, 13, 4}));

        // The stored player at once, the back end's when it answers.
        QVERIFY(!state.currentUser());
        QCoro::Task<> reading = state.loadAccount(_world.services().user());
        QVERIFY(state.isLoadingAccount());
        // The account stored in the session is shown while the back end's read is still running.
        QCOMPARE(state.currentUser()->id(), Account::fromJson(_world.demo().account).id());
        testing::waitFor(std::move(reading));
        QVERIFY(!state.isLoadingAccount());
        QVERIFY(state.currentUser().has_value());
    }

    // A failed load is told once with its kind; the lists stay as they were.
    void aFailedLoadKeepsTheLists_data() {
        // Each row pairs a raw reply and its status with the failure kind and text the state must
        // report. The unreadable row has a 200 whose results is a string, so its text is the
        // generic message rather than anything from the body.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("server down") << 503 << QByteArray(R"({"detail":"Fora do ar."})")
                                     << int(Failure::Kind::requestFailed) << "Fora do ar.";
        QTest::newRow("refused") << 400 << QByteArray(R"({"detail":"Filtro inválido."})") << int(Failure::Kind::refused)
                                 << "Filtro inválido.";
        QTest::newRow("unreadable") << 200 << QByteArray(R"({"results":"nada"})") << int(Failure::Kind::unreadable)
                                    << "Não foi possível concluir a operação. Tente novamente.";
    }
    void aFailedLoadKeepsTheLists() {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(int, kind);
        QFETCH(QString, text);
        const std::unique_ptr<LeagueListState> state = loaded();
        // Set after the first load, so only the second load meets the failing reply.
        backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/"),
                     [=](const RecordedRequest&) { return FakeReply::text(reply, status, "application/json"); });
        QList<Failure> failed;
        connect(state.get(), &LeagueListState::leaguesFailed, this,
                [&failed](const Failure& failure) { failed.append(failure); });
        QSignalSpy ended(state.get(), &LeagueListState::leaguesLoaded);
        testing::waitFor(state->loadLeagues());
        QCOMPARE(failed.size(), 1);
        // The load's end is signalled even when it fails, alongside the failure.
        QCOMPARE(ended.size(), 1);
        QCOMPARE(int(failed.first().kind), kind);
        QCOMPARE(failed.first().text, text);
        QVERIFY(!state->isLoadingLeagues());
        // The first load's split survives: 10 leagues, 2 highlights and 8 others.
        QCOMPARE(state->leagues().size(), std::size_t(10));
        QCOMPARE(idsOf(state->highlightLeagues()), (Ids{15, 16}));
        QCOMPARE(state->otherLeagues().size(), std::size_t(8));
    }

    // Only the latest load's reply counts, whatever order the replies come in.
    void anOvertakenReplyIsDropped() {
        // Holds the "antiga" reply open until the test writes and closes it, so that reply lands
        // after the later load has finished.
        auto held = std::make_shared<FakeStream>();
        const QByteArray late = QByteArray::fromStdString(
            Json({{"next", nullptr}, {"results", Json::array({leagueJson(1, "2026-12-01T00:00:00Z")})}}).dump());
        backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/"),
                     [held, late](const RecordedRequest& request) {
                         if (request.query.queryItemValue(QStringLiteral("search")) == QLatin1String("antiga"))
                             return FakeReply::streamed(held, 200, "application/json", late.size());
                         return FakeReply::json({{"next", nullptr},
                                                 {"results", Json::array({leagueJson(2, "2026-12-02T00:00:00Z"),
                                                                          leagueJson(3, "2026-12-03T00:00:00Z"),
                                                                          leagueJson(4, "2026-12-04T00:00:00Z")})}});
                     });
        LeagueListState state(_world.services().api, _clock, nullptr);
        // Waiting for the first request to reach the back end makes sure the "nova" load starts
        // after it, which makes "antiga" the overtaken one.
        QSignalSpy asked(&backend(), &FakeBackend::requestReceived);
        QCoro::Task<> first = state.loadLeagues(QStringLiteral("antiga"));
        QVERIFY(asked.wait());
        testing::waitFor(state.loadLeagues(QStringLiteral("nova")));
        QCOMPARE(idsOf(state.highlightLeagues()), (Ids{4, 3}));
        // Created after the newer load has ended, so they count only what the late reply causes.
        QSignalSpy changed(&state, &LeagueListState::changed);
        QSignalSpy ended(&state, &LeagueListState::leaguesLoaded);
        held->write(late);
        held->close();
        testing::waitFor(std::move(first));
        // The late body held only league 1, yet the lists still hold 2, 3 and 4 in the order the
        // newer reply gave them.
        QCOMPARE(idsOf(state.leagues()), (Ids{2, 3, 4}));
        QCOMPARE(idsOf(state.otherLeagues()), (Ids{2}));
        // The late reply's end does not turn loading back on or off for the newer load.
        QVERIFY(!state.isLoadingLeagues());
        // Nothing to redraw for a reply nobody waits for.
        QCOMPARE(changed.size(), 0);
        QCOMPARE(ended.size(), 0);
    }

    // A search change and a league page's close wait half a second after the last one; the
    // form's close loads at once.
    void reloadsWaitOnTheClock_data() {
        // A waitMs of 0 means the reload is sent at once. The search row expects "b" because
        // typing "b" 300 ms after "a" restarts the wait, so "a" is never sent.
        QTest::addColumn<Reload>("reload");
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<QString>("search");
        QTest::newRow("search changed twice") << Reload::search << 500 << "b";
        QTest::newRow("league page closed") << Reload::leaguePage << 500 << "";
        QTest::newRow("form closed") << Reload::form << 0 << "";
    }
    void reloadsWaitOnTheClock() {
        QFETCH(Reload, reload);
        QFETCH(int, waitMs);
        QFETCH(QString, search);
        const std::unique_ptr<LeagueListState> state = loaded();
        // Drops the request from the first load so that only the reload's request is counted.
        backend().clearRecords();
        QSignalSpy ended(state.get(), &LeagueListState::leaguesLoaded);
        switch (reload) {
            case Reload::search:
                state->searchChanged(QStringLiteral("a"));
                // 300 ms is short of the 500 ms wait, so "a" is still pending when "b" replaces
                // it.
                _clock.advance(std::chrono::milliseconds(300));
                state->searchChanged(QStringLiteral("b"));
                break;
            case Reload::leaguePage:
                state->leaguePageClosed();
                break;
            case Reload::form:
                testing::waitFor(state->formClosed());
                break;
        }
        if (waitMs > 0) {
            QVERIFY(state->isReloadPending());
            // One millisecond before the wait runs out. Processing events gives any due timer its
            // chance, and still nothing may have been sent.
            _clock.advance(std::chrono::milliseconds(waitMs - 1));
            QCoreApplication::processEvents();
            QVERIFY(listRequests().isEmpty());
            // The last millisecond makes the reload due; the pending flag is already clear when
            // advance returns, before the reply arrives.
            _clock.advance(std::chrono::milliseconds(1));
            QVERIFY(!state->isReloadPending());
            QVERIFY(ended.wait());
        }
        QCOMPARE(ended.size(), 1);
        const QList<RecordedRequest> sent = listRequests();
        QCOMPARE(sent.size(), 1);
        // Carries "b" for the search row and stays empty for the two closes.
        QCOMPARE(sent.first().query.queryItemValue(QStringLiteral("search")), search);
        QVERIFY(!state->isLoadingLeagues());
    }
};

QTEST_MAIN(LeagueListStateTest)
#include "tst_league_list_state.moc"
