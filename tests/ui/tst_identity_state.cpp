// The identity area's states without their widgets, over the fake back end: a social link from
// the press to its end on a stepped clock, the ways a link ends otherwise, the identity
// verification's poll, the trusted-user enrolment, and replies that a later read overtook.
#include "app_services.h"
#include "core/async.h"
#include "core/url_launcher.h"
#include "demo_identity.h"
#include "demo_world.h"
#include "fake_backend.h"
#include "manual_clock.h"
#include "test_support.h"
#include "ui/identity/identity_state.h"
#include "wait.h"
#include "world_test.h"

#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;

// Registering SocialNetwork lets it travel inside a QVariant, which both the data column in
// aLinkIsMade_data and reading the waiting signal's argument back with value<SocialNetwork>()
// depend on.
Q_DECLARE_METATYPE(kestrova::SocialNetwork)

class IdentityStateTest : public WorldTest {
    Q_OBJECT
private:
    // A fresh clock for each test, handed by reference to every state object, so their timers fire
    // only when a test advances it; activeTimers() then shows whether anything is still due.
    std::unique_ptr<ManualClock> _clock;
    // Every address the launcher was asked to open, in order; init clears it and installs the
    // handler that fills it.
    QList<QUrl> _opened;

    // The demo identity attached to the fake back end; tests set linkAfterChecks or trustedData on
    // it before building a state, so the back end's answers follow those values.
    DemoIdentity& identity() const { return *DemoIdentity::of(backend()); }
    // Counts recorded requests with the "/api/v1" prefix added, so requests("GET",
    // "/discord/check_status/") counts requests to "/api/v1/discord/check_status/".
    qsizetype requests(const char* method, const QString& path) const {
        return backend().requestsTo(QString::fromLatin1(method), QStringLiteral("/api/v1") + path).size();
    }
    // Built from the demo world's account; the verification tests expect its reads to go to
    // "/accounts/1/…".
    Account demoAccount() const { return Account::fromJson(_world.demo().account); }

    // Steps the clock by one check and waits until that check's reply is in or the flow ended.
    void nextCheck(SocialLinksState& state) {
        // The spy exists before the clock moves, so a reply that lands during advance() is still
        // counted.
        QSignalSpy checked(&state, &SocialLinksState::statusChecked);
        _clock->advance(SocialLinksState::kCheckInterval);
        // The second condition lets the wait finish when the step ended the flow without reporting
        // a check.
        QTRY_VERIFY(checked.size() > 0 || !state.isLinking());
    }

private Q_SLOTS:
    void init() {
        _world.startSignedIn();
        _clock = std::make_unique<ManualClock>();
        _opened.clear();
        // Returning true reports the address as opened; no browser starts, and the test reads the
        // address from _opened.
        url_launcher::setHandler([this](const QUrl& url) {
            _opened.append(url);
            return true;
        });
    }
    // The launcher handler is removed before the world stops, and the clock is reset last.
    void cleanup() {
        url_launcher::setHandler({});
        _world.stop();
        _clock.reset();
    }

    // --- social links ----------------------------------------------------------------------------

    // The browser gets the network's address, a check every 2 s until the back end says linked,
    // then the username (X's with its "@") and nothing left to fall due.
    void aLinkIsMade_data() {
        // The path column is the segment expected both at the end of the opened address and in the
        // connect and check_status request paths.
        QTest::addColumn<SocialNetwork>("network");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("username");
        QTest::newRow("discord") << SocialNetwork::discord << "discord"
                                 << "demo_discord";
        QTest::newRow("twitch") << SocialNetwork::twitch << "twitch"
                                << "demo_twitch";
        QTest::newRow("x") << SocialNetwork::x << "x"
                           << "@demo_x";
    }
    void aLinkIsMade() {
        QFETCH(SocialNetwork, network);
        QFETCH(QString, path);
        QFETCH(QString, username);
        // The back end says linked on the second check, so after the first nextCheck the flow must
        // still be linking and must not have ended.
        identity().linkAfterChecks = 2;
        SocialLinksState state(services().api, *_clock, nullptr);
        QSignalSpy waiting(&state, &SocialLinksState::waiting);
        QSignalSpy ended(&state, &SocialLinksState::linkEnded);
        QSignalSpy done(&state, &SocialLinksState::linkFlowDone);
        state.link(network);
        QVERIFY(state.isLinking());
        // This second press must be ignored: waiting is still emitted once, one address is opened,
        // and connect is requested once.
        state.link(SocialNetwork::discord);  // one flow at a time
        QTRY_COMPARE(waiting.size(), 1);
        QCOMPARE(waiting.at(0).at(0).value<SocialNetwork>(), network);
        QCOMPARE(_opened.size(), 1);
        QVERIFY(_opened.at(0).path().endsWith(QStringLiteral("/demo-social/") + path));
        // No check is sent before the clock moves; the first falls due only after kCheckInterval.
        QCOMPARE(requests("GET", QStringLiteral("/%1/check_status/").arg(path)), 0);

        nextCheck(state);
        QVERIFY(state.isLinking());
        QVERIFY(ended.isEmpty());
        nextCheck(state);
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(ended.size(), 1);
        // Argument 1 of linkEnded is how the flow ended and argument 2 is its text, here the
        // username.
        QCOMPARE(ended.at(0).at(1).value<SocialLinksState::LinkEnd>(), SocialLinksState::LinkEnd::linked);
        QCOMPARE(ended.at(0).at(2).toString(), username);
        QVERIFY(!state.isLinking());
        // Once linked, no check timer is left running.
        QCOMPARE(_clock->activeTimers(), 0);
        QCOMPARE(requests("GET", QStringLiteral("/%1/connect/").arg(path)), 1);
        // Trace for each row: one connect, then two checks, the second of which answered linked.
        QCOMPARE(requests("GET", QStringLiteral("/%1/check_status/").arg(path)), 2);
    }

    // How a flow ends short of a link: the words it ends with and the checks it made.
    void aLinkEndsOtherwise_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("text");
        // The number of check_status requests the flow should have sent by the end.
        QTest::addColumn<int>("checks");
        QTest::newRow("connect refused") << "refused" << int(SocialLinksState::LinkEnd::failed) << "Conta bloqueada."
                                         << 0;
        QTest::newRow("address not for the web")
            << "scheme" << int(SocialLinksState::LinkEnd::failed) << "Não foi possível abrir o navegador." << 0;
        QTest::newRow("check fails") << "status" << int(SocialLinksState::LinkEnd::failed) << "Fora do ar." << 1;
        // With linkAfterChecks at 1000, no check ever says linked, so this row expects the flow to
        // time out after 30 checks with an empty text.
        QTest::newRow("never linked") << "timeout" << int(SocialLinksState::LinkEnd::timedOut) << "" << 30;
        // Cancelled after one answered check, so exactly one check was sent.
        QTest::newRow("cancelled") << "cancel" << int(SocialLinksState::LinkEnd::cancelled) << "" << 1;
    }
    void aLinkEndsOtherwise() {
        QFETCH(QString, how);
        QFETCH(int, end);
        QFETCH(QString, text);
        QFETCH(int, checks);
        // Large enough that no row here can end as linked.
        identity().linkAfterChecks = 1000;
        if (how == QStringLiteral("refused"))
            backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/discord/connect/"),
                             {{"detail", "Conta bloqueada."}}, 403);
        if (how == QStringLiteral("scheme"))
            backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/discord/connect/"),
                             {{"url", "file:///etc/passwd"}});
        if (how == QStringLiteral("status"))
            backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/discord/check_status/"),
                             {{"detail", "Fora do ar."}}, 503);
        SocialLinksState state(services().api, *_clock, nullptr);
        QSignalSpy ended(&state, &SocialLinksState::linkEnded);
        QSignalSpy done(&state, &SocialLinksState::linkFlowDone);
        state.link(SocialNetwork::discord);
        if (how == QStringLiteral("cancel")) {
            // The clock is not stepped until the connect reply has produced an address.
            QTRY_VERIFY(!_opened.isEmpty());
            // The check's reply has arrived before the cancel, so no check is pending when
            // cancelLink runs.
            nextCheck(state);
            state.cancelLink();
        }
        // Drives the clock until the flow ends, capped at kMaxChecks steps. The refused and scheme
        // rows end without any step.
        for (int i = 0; i < SocialLinksState::kMaxChecks && done.isEmpty(); ++i) {
            // Holds each step until the connect reply has been handled, whether it opened an
            // address or ended the flow.
            QTRY_VERIFY(!_opened.isEmpty() || !ended.isEmpty());
            nextCheck(state);
        }
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(ended.size(), 1);
        QCOMPARE(int(ended.at(0).at(1).value<SocialLinksState::LinkEnd>()), end);
        QCOMPARE(ended.at(0).at(2).toString(), text);
        QVERIFY(!state.isLinking());
        // Stepping 10 s after the end and then counting shows that no further check fell due.
        _clock->advance(10s);
        QCOMPARE(requests("GET", QStringLiteral("/discord/check_status/")), checks);
    }

    // Cancelled while a check's reply is under way: the reply still counts, and says linked.
    void aReplyUnderWayOutlivesTheCancel() {
        // The shared stream keeps the check's reply open until the test writes to it.
        auto held = std::make_shared<FakeStream>();
        backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/twitch/check_status/"),
                     [held](const RecordedRequest&) { return FakeReply::streamed(held, 200, "application/json"); });
        SocialLinksState state(services().api, *_clock, nullptr);
        QSignalSpy ended(&state, &SocialLinksState::linkEnded);
        state.link(SocialNetwork::twitch);
        QTRY_VERIFY(!_opened.isEmpty());
        _clock->advance(SocialLinksState::kCheckInterval);
        // One request recorded means the check is under way and its reply is held.
        QTRY_COMPARE(requests("GET", QStringLiteral("/twitch/check_status/")), 1);
        state.cancelLink();
        // A cancel made while a reply is pending leaves the flow linking and ends nothing yet.
        QVERIFY(state.isLinking());
        QVERIFY(ended.isEmpty());
        held->write(R"({"status":"linked","username":"ana"})");
        held->close();
        QTRY_COMPARE(ended.size(), 1);
        // The held reply, once it arrives, still decides the end: linked, not cancelled.
        QCOMPARE(ended.at(0).at(1).value<SocialLinksState::LinkEnd>(), SocialLinksState::LinkEnd::linked);
        QVERIFY(!state.isLinking());
        QCOMPARE(_clock->activeTimers(), 0);
    }

    // A refused removal gives the back end's words and is ready again; one done stays busy until
    // its dialog has gone. A second removal while one runs sends nothing.
    void aRemoval_data() {
        QTest::addColumn<bool>("refused");
        QTest::newRow("removed") << false;
        QTest::newRow("refused") << true;
    }
    void aRemoval() {
        QFETCH(bool, refused);
        if (refused)
            backend().onJson(QStringLiteral("POST"), QStringLiteral("/api/v1/x/disconnect/"),
                             {{"detail", "Vínculo inexistente."}}, 400);
        SocialLinksState state(services().api, *_clock, nullptr);
        QSignalSpy busy(&state, &SocialLinksState::disconnectingChanged);
        // The task is held, not yet awaited, and the state already reports x as disconnecting.
        QCoro::Task<std::optional<ActionEnd<QString>>> removal = state.disconnect(SocialNetwork::x);
        QVERIFY(state.isDisconnecting(SocialNetwork::x));
        // A second removal of the same network returns no end; the single POST counted below
        // confirms it sent nothing.
        QVERIFY(!testing::waitFor(state.disconnect(SocialNetwork::x)).has_value());
        const std::optional<ActionEnd<QString>> end = testing::waitFor(std::move(removal));
        QVERIFY(end.has_value());
        QCOMPARE(end->failure ? std::optional<QString>(end->failure->text) : std::nullopt,
                 refused ? std::optional<QString>(QStringLiteral("Vínculo inexistente.")) : std::nullopt);
        // After success the network stays busy until endDisconnect; after a refusal it is already
        // free.
        QCOMPARE(state.isDisconnecting(SocialNetwork::x), !refused);
        state.endDisconnect(SocialNetwork::x);
        QVERIFY(!state.isDisconnecting(SocialNetwork::x));
        // Trace: busy is signalled on the start, then on becoming free, which is either the
        // refusal or endDisconnect; an endDisconnect after a refusal adds nothing, so both rows
        // give 2.
        QCOMPARE(busy.size(), 2);
        QCOMPARE(requests("POST", QStringLiteral("/x/disconnect/")), 1);
    }

    // --- identity verification -------------------------------------------------------------------

    // The start gives the address; a read every 5 s on the clock until approved, then nothing.
    void aVerificationIsApproved() {
        KycState state(services().api, demoAccount(), *_clock, nullptr);
        QSignalSpy polled(&state, &KycState::polled);
        QSignalSpy approved(&state, &KycState::approved);
        testing::waitFor(state.start());
        QCOMPARE(state.status(), QStringLiteral("CREATED"));
        // verificationUrl(1) is the demo identity's address for account 1.
        QCOMPARE(state.verificationUrl(), std::optional<QString>(identity().verificationUrl(1)));
        QVERIFY(state.isPolling());
        // At 4999 ms the first read is not yet due.
        _clock->advance(4999ms);
        QCOMPARE(requests("GET", QStringLiteral("/accounts/1/kyc_status/")), 0);
        for (int read = 1; read <= 3; ++read) {
            // Reads fall due at 5 s, 10 s and 15 s; the third answers approved.
            _clock->advance(read == 1 ? 1ms : 5s);
            QTRY_COMPARE(polled.size(), read);
        }
        QCOMPARE(approved.size(), 1);
        QVERIFY(!state.isPolling());
        // Approval stops the polling and leaves no timer.
        QCOMPARE(_clock->activeTimers(), 0);
        QCOMPARE(requests("GET", QStringLiteral("/accounts/1/kyc_status/")), 3);
    }

    // What the start's reply leaves: a refusal reads as declined, an unreadable reply as nothing;
    // neither polls.
    void aStartThatGivesNoAddress_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("status");
        QTest::newRow("refused") << 400 << QByteArray(R"({"detail":"Recusado."})") << "DECLINED";
        // A flag that is not a boolean leaves the status empty instead of LACK_INFO.
        QTest::newRow("flag not a boolean") << 200 << QByteArray(R"({"requires_profile_update":"sim"})") << "";
        QTest::newRow("profile incomplete") << 200 << QByteArray(R"({"requires_profile_update":true})") << "LACK_INFO";
    }
    void aStartThatGivesNoAddress() {
        QFETCH(int, code);
        QFETCH(QByteArray, body);
        QFETCH(QString, status);
        // ":id" matches the start for any account id.
        backend().on(QStringLiteral("POST"), QStringLiteral("/api/v1/accounts/:id/kyc_start/"),
                     [code, body](const RecordedRequest&) { return FakeReply::text(body, code, "application/json"); });
        KycState state(services().api, demoAccount(), *_clock, nullptr);
        testing::waitFor(state.start());
        QCOMPARE(state.status(), status);
        QVERIFY(!state.isPolling());
        QCOMPARE(_clock->activeTimers(), 0);
    }

    // A second start overtakes the first: the first's late reply changes nothing.
    void anOvertakenStartIsDropped() {
        auto held = std::make_shared<FakeStream>();
        int starts = 0;
        backend().on(QStringLiteral("POST"), QStringLiteral("/api/v1/accounts/:id/kyc_start/"),
                     [held, &starts](const RecordedRequest&) {
                         // Only the first start is held open; every later start answers at once
                         // with a new address.
                         return ++starts == 1
                                    ? FakeReply::streamed(held, 200, "application/json")
                                    : FakeReply::json({{"status", "CREATED"}, {"verification_url", "https://a/2"}});
                     });
        KycState state(services().api, demoAccount(), *_clock, nullptr);
        QCoro::Task<> first = state.start();
        QTRY_COMPARE(starts, 1);
        // The second start completes while the first's reply is still held.
        testing::waitFor(state.start());
        QCOMPARE(state.verificationUrl(), std::optional<QString>(QStringLiteral("https://a/2")));
        held->write(R"({"status":"DECLINED"})");
        held->close();
        testing::waitFor(std::move(first));
        // The first's late DECLINED has arrived, yet the status, address and single poll timer all
        // remain the second start's.
        QCOMPARE(state.status(), QStringLiteral("CREATED"));
        QVERIFY(state.isPolling());
        QCOMPARE(_clock->activeTimers(), 1);
    }

    // --- trusted user ----------------------------------------------------------------------------

    // Every requirement met: the request goes once, the progress is read again and shows it pending.
    void anEnrolment() {
        // Progress that meets every requirement, with no request pending or decided, so fetch
        // makes the user eligible.
        identity().trustedData = {{"battle_count", 20},
                                  {"kyc_completed", true},
                                  {"coin_purchase_value", "100.00"},
                                  {"coin_purchase_value_target", "100.00"},
                                  {"cashout_count", 3},
                                  {"is_trusted", false},
                                  {"has_pending_trusted_request", false},
                                  {"trusted_request_status", nullptr}};
        TrustedUserState state(services().api, nullptr);
        testing::waitFor(state.fetch());
        QVERIFY(state.isEligible());
        QSignalSpy enrolled(&state, &TrustedUserState::enrolled);
        QCoro::Task<> enrolment = state.enroll();
        QVERIFY(state.isEnrolling());
        // While enrolling, eligibility is withdrawn, so the request cannot be sent twice.
        QVERIFY(!state.isEligible());
        testing::waitFor(std::move(enrolment));
        QCOMPARE(enrolled.size(), 1);
        QVERIFY(!state.isEnrolling());
        QVERIFY(state.data().value()->hasPendingTrustedRequest());
        QVERIFY(!state.isEligible());
        QCOMPARE(requests("POST", QStringLiteral("/trusted/enroll/")), 1);
        // Two reads of the progress, the fetch and the read after enrolling, and one POST.
        QCOMPARE(requests("GET", QStringLiteral("/trusted/user-data/")), 2);
    }

    // A refused read keeps nothing and tells why; nobody may enrol without the progress.
    void aRefusedRead() {
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/trusted/user-data/"),
                         {{"detail", "Indisponível."}}, 403);
        TrustedUserState state(services().api, nullptr);
        QSignalSpy failed(&state, &TrustedUserState::failed);
        testing::waitFor(state.fetch());
        // The 403 leaves the progress in the refused state, holding no data.
        QCOMPARE(state.data().state(), Loadable<TrustedUserData>::State::refused);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).value<Failure>().text, QStringLiteral("Indisponível."));
        QVERIFY(!state.isEligible());
        // Without progress, enroll returns without sending anything.
        testing::waitFor(state.enroll());
        QCOMPARE(requests("POST", QStringLiteral("/trusted/enroll/")), 0);
    }
};

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(IdentityStateTest)
#include "tst_identity_state.moc"
