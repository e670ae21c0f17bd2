// The extra-missions offer's state without its widgets, over the fake back end: the choice sent,
// refused, failed or not sent at all, the countdown on a manual clock, and a reply that comes after
// the offer ended or its owner went.
#include "app_services.h"
#include "fake_backend.h"
#include "manual_clock.h"
#include "test_support.h"
#include "ui/missions/extra_mission_state.h"
#include "wait.h"

#include <QSignalSpy>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;

namespace {

// Builds one mission as the offer lists it, with the metric also in its name. The multiplier is
// taken as JSON so one offer can mix a text multiplier ("2.0") with a numeric one (1.5).
Json mission(std::int64_t id, const char* metric, const Json& multiplier) {
    return {{"id", id},
            {"name", std::string("Missão ") + metric},
            {"description", "Faça isso"},
            {"metric", metric},
            {"tier", 1},
            {"multiplier", multiplier}};
}

// The limits 20 to 100; in display order victory 1.5 (id 7), score 1.2 (id 8), kills 2.0 (id 9).
Json standardOffer() {
    // The array lists the missions as ids 9, 7, 8, yet the tests index them in display order. So
    // chooseMission(0) sends id 7 and chooseMission(2) sends id 9, as the recorded bodies show.
    // Stake preset 1 sent 60 coins and preset 2 sent 100.
    return {
        {"stake_coins", {{"min", 20}, {"max", 100}}},
        {"missions", Json::array({mission(9, "kills", "2.0"), mission(7, "victory", 1.5), mission(8, "score", "1.2")})},
        {"lives", 2}};
}

// A route pattern whose ":id" matches any battle, so an override answers every battle's choice.
// choices() reads the concrete path of battle "b-1" instead.
const QString kChoicePath = QStringLiteral("/api/v1/battles/:id/mission/");

}  // namespace

// init gives each test its own services, back end and manual clock, and cleanup tears them down.
// No state carries from one test to the next.
class ExtraMissionStateTest : public QObject {
    Q_OBJECT
private:
    // A temporary directory that holds the configuration the services are built over.
    QTemporaryDir _config;
    std::unique_ptr<FakeBackend> _backend;
    std::unique_ptr<AppServices> _services;
    // The offer's countdown runs on this clock, so time moves only when a test calls advance.
    std::unique_ptr<ManualClock> _clock;
    // Owned by the test so that a test can destroy the state while its choice is still on its way.
    std::unique_ptr<ExtraMissionState> _state;
    // Counts the state's closed signals; a second close in any test would show here as 2.
    int _closes = 0;
    // Every failure the state reported through acceptFailed, in order.
    std::vector<Failure> _failures;

    // Replaces any earlier state and connects both signals before returning, so no signal is lost.
    // The default battle "b-1" is the one whose path choices() reads.
    ExtraMissionState& open(const Json& offer = standardOffer(), const QString& battleId = QStringLiteral("b-1")) {
        _state = std::make_unique<ExtraMissionState>(_services->api, battleId, offer, *_clock);
        connect(_state.get(), &ExtraMissionState::closed, this, [this] { ++_closes; });
        connect(_state.get(), &ExtraMissionState::acceptFailed, this,
                [this](const Failure& failure) { _failures.push_back(failure); });
        return *_state;
    }
    // The POSTs recorded on battle b-1's choice path; tests compare their bodies byte for byte.
    QList<RecordedRequest> choices() const {
        return _backend->requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/battles/b-1/mission/"));
    }

private Q_SLOTS:
    // Services come first, then the back end they are pointed at. The demo mission routes give the
    // default yes that a test may override afterwards with its own route.
    void init() {
        _services = makeServices(_config.path());
        _backend = std::make_unique<FakeBackend>();
        startBackendForApi(*_backend);
        installDemoMissionRoutes(*_backend);
        _clock = std::make_unique<ManualClock>();
        _closes = 0;
        _failures.clear();
    }
    // The state goes first so that no reply lands on it, and outstanding requests are settled
    // before the services and then the back end go.
    void cleanup() {
        _state.reset();
        settleRequests(*_services);
        _services.reset();
        _backend.reset();
        _clock.reset();
    }

    // The chosen mission and stake go to the battle's path; the back end's yes ends the offer.
    void anAcceptedChoiceCloses() {
        ExtraMissionState& state = open();
        QSignalSpy changed(&state, &ExtraMissionState::changed);
        // Each choice emits changed once, so the two choices make two signals.
        state.choosePreset(1);
        state.chooseMission(0);
        QCOMPARE(changed.count(), 2);
        // Starting the task already marks the state as accepting and emits a third changed, before
        // anything is awaited.
        QCoro::Task<> sent = state.accept();
        QVERIFY(state.isAccepting());
        QCOMPARE(changed.count(), 3);
        // Runs the event loop until the task ends, which here is after the back end's yes.
        testing::waitFor(std::move(sent));
        QCOMPARE(_closes, 1);
        QVERIFY(state.isClosed());
        QVERIFY(!state.isAccepting());
        QVERIFY(_failures.empty());
        QCOMPARE(choices().size(), 1);
        // Preset 1 is 60 coins, and mission 0 in display order is victory, id 7, though it is
        // second in the JSON.
        QCOMPARE(choices().first().body, QByteArray(R"({"mission":7,"stake_coins":60})"));
        // Closing the offer stops its countdown timer.
        QCOMPARE(_clock->activeTimers(), 0);
    }

    // The reply's body is not read: whatever the back end says with a yes, the offer is taken.
    void anAcceptanceIsNotRead() {
        // A 201 with an HTML body that is not JSON; the test expects the state to close on the
        // status alone.
        _backend->on(QStringLiteral("POST"), kChoicePath,
                     [](const RecordedRequest&) { return FakeReply::text("<html>aceito</html>", 201, "text/html"); });
        ExtraMissionState& state = open();
        state.choosePreset(0);
        state.chooseMission(1);
        testing::waitFor(state.accept());
        QCOMPARE(_closes, 1);
        QVERIFY(_failures.empty());
    }

    // A refusal or a failure keeps the choice, says why, and the choice may be sent again.
    void aFailedAcceptanceKeepsTheChoice_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("worded");
        QTest::newRow("refused with a word")
            << 400 << QByteArray(R"({"detail": "Saldo insuficiente"})") << int(Failure::Kind::refused) << true;
        // Still a refusal, but the parsed error has no detail to show.
        QTest::newRow("refused without a word") << 400 << QByteArray("{}") << int(Failure::Kind::refused) << false;
        // A 5xx status counts as the request failing, not as a refusal.
        QTest::newRow("server fault") << 503 << QByteArray("fora do ar") << int(Failure::Kind::requestFailed) << false;
        // Status 0 marks the row in which the back end is destroyed before sending, so the request
        // cannot connect.
        QTest::newRow("back end stopped") << 0 << QByteArray() << int(Failure::Kind::requestFailed) << false;
    }
    void aFailedAcceptanceKeepsTheChoice() {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(int, kind);
        QFETCH(bool, worded);
        ExtraMissionState& state = open();
        // Preset 2 is 100 coins and mission 2 is kills, id 9, as the retried body shows.
        state.choosePreset(2);
        state.chooseMission(2);
        // The API still points at the destroyed server's address, so the send fails without a
        // reply.
        if (status == 0)
            _backend.reset();
        else
            _backend->on(QStringLiteral("POST"), kChoicePath, [status, reply](const RecordedRequest&) {
                return FakeReply::text(reply, status, "application/json");
            });
        // Made after the choices, so it counts only accept's own signals: one when sending starts
        // and one when the failure arrives.
        QSignalSpy changed(&state, &ExtraMissionState::changed);
        testing::waitFor(state.accept());
        QCOMPARE(changed.count(), 2);
        QVERIFY(!state.isAccepting());
        QCOMPARE(_closes, 0);
        QCOMPARE(int(_failures.size()), 1);
        QCOMPARE(int(_failures.front().kind), kind);
        // A worded failure is one whose parsed error carries a detail; the server-fault and
        // stopped rows have none.
        QCOMPARE(_failures.front().error && _failures.front().error->detail.has_value(), worded);
        if (worded)
            QCOMPARE(_failures.front().text, QStringLiteral("Saldo insuficiente"));
        // The state also keeps the failure, for a view that opens after the signal.
        QCOMPARE(state.acceptFailure()->kind, _failures.front().kind);
        QCOMPARE(state.offer().selectedStakeIndex(), std::optional<int>(2));
        QCOMPARE(state.offer().selectedMission(), std::optional<int>(2));
        QVERIFY(state.offer().canAccept());
        // With the back end gone there is nothing to send the retry to.
        if (status == 0)
            return;
        // Installs the demo routes again so the second send gets a yes, as the close count that
        // follows checks.
        installDemoMissionRoutes(*_backend);
        testing::waitFor(state.accept());
        QCOMPARE(_closes, 1);
        // Both the failed send and the retry were recorded.
        QCOMPARE(choices().size(), 2);
        QCOMPARE(choices().last().body, QByteArray(R"({"mission":9,"stake_coins":100})"));
    }

    // What may not be sent is not: no mission, a stake out of the limits or below a coin, a
    // mission without an id, a second press while the first is on its way, an ended offer.
    void nothingIsSentWithoutAChoice_data() {
        QTest::addColumn<QString>("offer");
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("mission");
        // The column holds text, so the offer is serialised here and parsed back in the test.
        const QString standard = QString::fromStdString(standardOffer().dump());
        // Mission -1 means no mission is chosen.
        QTest::newRow("no mission") << standard << 1 << QString() << -1;
        // Preset -1 means the typed stake is used instead; empty text gives no stake.
        QTest::newRow("no stake") << standard << -1 << QStringLiteral("") << 0;
        // 150 is above the maximum of 100, and the next row's 19 is below the minimum of 20.
        QTest::newRow("above the limit") << standard << -1 << QStringLiteral("150") << 0;
        QTest::newRow("below the limit") << standard << -1 << QStringLiteral("19") << 0;
        Json coinless = standardOffer();
        coinless["stake_coins"] = {{"min", 0}, {"max", 10}};
        // Limits of 0 to 10 coins; the row's name and expectation mean that preset 0 of this offer
        // falls under one coin.
        QTest::newRow("below a coin") << QString::fromStdString(coinless.dump()) << 0 << QString() << 0;
        // The only mission has no id, so there is nothing to put in the body.
        QTest::newRow("mission without id")
            << QStringLiteral(R"({"missions": [{"metric": "victory", "multiplier": 1.5}]})") << 0 << QString() << 0;
        // "missions" is a string rather than a list, so the offer has no mission to choose.
        QTest::newRow("unreadable offer") << QStringLiteral(R"({"missions": "nenhuma"})") << 0 << QString() << 0;
    }
    void nothingIsSentWithoutAChoice() {
        QFETCH(QString, offer);
        QFETCH(int, preset);
        QFETCH(QString, typed);
        QFETCH(int, mission);
        // Every row's offer is valid JSON, so the parsed value is dereferenced without a check.
        ExtraMissionState& state = open(*parseJson(offer));
        if (preset >= 0)
            state.choosePreset(preset);
        else
            state.typeStake(typed);
        state.chooseMission(mission);
        testing::waitFor(state.accept());
        QVERIFY(!state.isAccepting());
        // Nothing is in flight and nothing reached the back end, so accept returned without
        // starting a request.
        QCOMPARE(requestsUnderWay(), 0);
        QCOMPARE(_backend->requests().size(), 0);
        QCOMPARE(_closes, 0);
    }

    void oneAcceptanceAtATimeAndNoneAfterTheEnd() {
        ExtraMissionState& state = open();
        state.choosePreset(0);
        state.chooseMission(0);
        // The first send stays in flight while a second accept is awaited; the single recorded
        // POST shows that the second one sent nothing.
        QCoro::Task<> first = state.accept();
        testing::waitFor(state.accept());
        testing::waitFor(std::move(first));
        QCOMPARE(_closes, 1);
        QCOMPARE(choices().size(), 1);
        // After the close, neither another accept nor an explicit close() sends a request or emits
        // closed again.
        testing::waitFor(state.accept());
        state.close();
        QCOMPARE(_closes, 1);
        QCOMPARE(choices().size(), 1);
    }

    // A fault of ours (a battle without an id) goes to whoever started it; the choice may be sent again.
    void aFaultOfOursLeavesTheChoiceReady() {
        // An empty battle id makes accept throw std::invalid_argument through the task, and
        // waitFor rethrows it here. It is not reported through acceptFailed, and the accepting
        // flag is cleared.
        ExtraMissionState& state = open(standardOffer(), QString());
        state.choosePreset(0);
        state.chooseMission(0);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, testing::waitFor(state.accept()));
        QVERIFY(!state.isAccepting());
        QVERIFY(state.offer().canAccept());
        QVERIFY(_failures.empty());
        QCOMPARE(_closes, 0);
        QCOMPARE(_backend->requests().size(), 0);
    }

    void theCountdownEndsTheOffer() {
        ExtraMissionState& state = open();
        QSignalSpy changed(&state, &ExtraMissionState::changed);
        // One advance of a second leaves 299, so kOfferSeconds is 300.
        QCOMPARE(state.remainingSeconds(), ExtraMissionState::kOfferSeconds);
        _clock->advance(1s);
        QCOMPARE(state.remainingSeconds(), 299);
        // Each tick of the countdown emits changed.
        QCOMPARE(changed.count(), 1);
        _clock->advance(299s);
        // Reaching zero does not close the offer; the tick after it does.
        QCOMPARE(state.remainingSeconds(), 0);
        QCOMPARE(_closes, 0);
        _clock->advance(1s);
        QCOMPARE(_closes, 1);
        QVERIFY(state.isClosed());
        // Closing stops the timer, so the further 60 seconds below emit nothing more.
        QCOMPARE(_clock->activeTimers(), 0);
        _clock->advance(60s);
        QCOMPARE(_closes, 1);
    }

    // The offer ran out while the choice was on its way: its reply, yes or no, changes nothing.
    void aReplyAfterTheEndChangesNothing_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("taken") << 201;
        QTest::newRow("refused") << 400;
    }
    void aReplyAfterTheEndChangesNothing() {
        QFETCH(int, status);
        // Holds the reply's body until the test writes it: the headers go at once and the reply
        // stays open.
        auto held = std::make_shared<FakeStream>();
        const QByteArray body = R"({"detail": "Tarde demais"})";
        _backend->on(QStringLiteral("POST"), kChoicePath, [held, status, body](const RecordedRequest&) {
            // Announces the body's size as the content length, so the reply completes once the
            // body is written.
            return FakeReply::streamed(held, status, "application/json", body.size());
        });
        ExtraMissionState& state = open();
        state.choosePreset(0);
        state.chooseMission(0);
        QCoro::Task<> sent = state.accept();
        // Waits until the POST has reached the back end, so the choice is on its way before time
        // runs out.
        QTRY_COMPARE(choices().size(), 1);
        // 301 seconds passes the 300-second offer, so it closes with the request still pending and
        // stops accepting at once.
        _clock->advance(301s);
        QCOMPARE(_closes, 1);
        QVERIFY(!state.isAccepting());
        // Releasing the body finishes the request; for both 201 and 400 the closed offer emits
        // nothing further.
        held->write(body);
        testing::waitFor(std::move(sent));
        QCOMPARE(_closes, 1);
        QVERIFY(_failures.empty());
    }

    // The dialog went with its state while the choice was on its way: the reply reaches nobody.
    void aReplyAfterTheOwnerWentReachesNobody() {
        // A refusal held on a stream, as in the test above.
        auto held = std::make_shared<FakeStream>();
        const QByteArray body = R"({"detail": "Saldo insuficiente"})";
        _backend->on(QStringLiteral("POST"), kChoicePath, [held, body](const RecordedRequest&) {
            return FakeReply::streamed(held, 400, "application/json", body.size());
        });
        ExtraMissionState& state = open();
        state.choosePreset(0);
        state.chooseMission(0);
        QCoro::Task<> sent = state.accept();
        QTRY_COMPARE(choices().size(), 1);
        // The state is destroyed while its POST is pending, as when the dialog that owns it goes
        // away.
        _state.reset();
        held->write(body);
        testing::waitFor(std::move(sent));
        QCOMPARE(_closes, 0);
        QVERIFY(_failures.empty());
        // The countdown's timer went with the state.
        QCOMPARE(_clock->activeTimers(), 0);
    }
};

// Builds the application and runs each private slot in turn, with init and cleanup around every
// test.
QTEST_MAIN(ExtraMissionStateTest)
#include "tst_extra_mission_state.moc"
