// The account page's state without its widgets, over the fake back end: the read and its
// failures, an overtaken read, the username's check on its own clock, and how a save ends.
#include "app_services.h"
#include "core/async.h"
#include "core/formatters.h"
#include "demo_world.h"
#include "fake_backend.h"
#include "manual_clock.h"
#include "session/session_manager_service.h"
#include "test_support.h"
#include "ui/profile/profile_state.h"
#include "wait.h"
#include "world_test.h"

#include <QSignalSpy>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;

// Each test starts from a signed-in world and a fresh manual clock, builds the state through
// started(), and tears the state down in cleanup before the world stops.
class ProfileStateTest : public WorldTest {
    Q_OBJECT
private:
    // This is the clock handed to every ProfileState built here. The tests move it with advance,
    // and that is what makes usernameCheckDue fire in theUsernameCheck.
    std::unique_ptr<ManualClock> _clock;
    // The state is kept in a member so that cleanup can destroy it before the services it was
    // built from. anOvertakenReadIsDropped also resets it early.
    std::unique_ptr<ProfileState> _state;

    // Handlers are registered with the ":id" pattern, but recorded requests carry the concrete id.
    // For example, an id of 7 with rest "avatar_and_username/" gives
    // "/api/v1/accounts/7/avatar_and_username/".
    QString accountPath(const QString& rest = QString()) const {
        return QStringLiteral("/api/v1/accounts/%1/").arg(_world.demo().account["id"].get<qint64>()) + rest;
    }

    // A state started as the page starts it: the stored account, then the back end's.
    ProfileState& started() {
        // Any earlier state is replaced. Awaiting start() means the stored account and the back
        // end's read have both landed before the test looks.
        _state = std::make_unique<ProfileState>(services().api, services().session, services().settings, *_clock);
        testing::waitFor(_state->start());
        return *_state;
    }

    // The form comes from resetForm before markLoaded is called. The caller gets a copy and edits
    // it further before passing it to save.
    ProfileForm filledForm(ProfileState& state) {
        ProfileForm form = state.resetForm();
        state.markLoaded();
        form.documentNumber = QStringLiteral("12345678901");
        form.phoneNumber = QStringLiteral("11987654321");
        return form;
    }

private Q_SLOTS:
    void init() {
        _world.startSignedIn();
        _clock = std::make_unique<ManualClock>();
    }
    // The order matters: the state goes first because it was given the services and the clock,
    // then the world, then the clock.
    void cleanup() {
        _state.reset();
        _world.stop();
        _clock.reset();
    }

    void theStartReadsTheAccountItsSteamRecordAndTheIdentityStatus() {
        // This reply is registered before the state exists, so the later refreshKyc is answered
        // with "DECLINED".
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/kyc_status/"),
                         {{"status", "DECLINED"}});
        ProfileState& state = started();
        QCOMPARE(state.account().state(), Loadable<Account>::State::value);
        QCOMPARE(state.account().value()->username(), std::optional<QString>(QStringLiteral("demo")));
        QVERIFY(state.steamGamerName().has_value());
        // The header service holds the same account that the state read at start.
        QCOMPARE(services().header.account()->id(), state.account().value()->id());

        QSignalSpy changed(&state, &ProfileState::kycChanged);
        // The task is kept without awaiting it, so kycStatus can be seen loading before the answer
        // arrives.
        QCoro::Task<> refresh = state.refreshKyc();
        QVERIFY(state.kycStatus().isLoading());
        testing::waitFor(std::move(refresh));
        QCOMPARE(state.kycStatus().value(), std::optional<QString>(QStringLiteral("DECLINED")));
        QCOMPARE(changed.count(), 2);  // asked, then answered
    }

    // A refused or failed read keeps the account known and says why once.
    void aFailedReadKeepsTheAccount_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("kind");
        // The rows map an HTTP status to the Failure kind the signal must carry: 403 gives
        // refused, and 500 gives requestFailed.
        QTest::newRow("refused") << 403 << int(Failure::Kind::refused);
        QTest::newRow("server fault") << 500 << int(Failure::Kind::requestFailed);
    }
    void aFailedReadKeepsTheAccount() {
        QFETCH(int, status);
        QFETCH(int, kind);
        ProfileState& state = started();
        // The failing reply is registered only after started(). The start's read therefore
        // succeeded, and the username "demo" is what must survive.
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/"),
                         {{"detail", "Sem permissão."}}, status);
        QSignalSpy unread(&state, &ProfileState::accountUnread);
        QSignalSpy changed(&state, &ProfileState::accountChanged);
        // fetchAccount yields false when the read fails.
        QVERIFY(!testing::waitFor(state.fetchAccount()));
        QCOMPARE(unread.count(), 1);
        QCOMPARE(int(unread[0][0].value<Failure>().kind), kind);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(state.account().value()->username(), std::optional<QString>(QStringLiteral("demo")));
    }

    // A read that a later one overtook is dropped: the later one's account shows.
    void anOvertakenReadIsDropped() {
        ProfileState& state = started();
        Json renamed = _world.demo().account;
        renamed["username"] = "mais_novo";
        int calls = 0;
        // calls is captured by reference, so the first GET stalls before any headers arrive and
        // every later GET returns the renamed account.
        backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/"), [&](const RecordedRequest&) {
            return ++calls == 1 ? FakeReply::stalled(FakeReply::Stall::BeforeHeaders) : FakeReply::json(renamed);
        });
        QSignalSpy unread(&state, &ProfileState::accountUnread);
        // The first read is left running and stalled. Only the second, later read is awaited.
        runDetached(&state, state.fetchAccount(), [](bool) {});
        QVERIFY(testing::waitFor(state.fetchAccount()));
        QCOMPARE(state.account().value()->username(), std::optional<QString>(QStringLiteral("mais_novo")));
        _state.reset();  // the stalled read gives up with its owner
        // The dropped read raises no accountUnread, not even when its owner's destruction ends it.
        QCOMPARE(unread.count(), 0);
    }

    // Typing rests for the delay before one check goes out; a name that fails the field's own
    // checks is unavailable without asking.
    void theUsernameCheck() {
        ProfileState& state = started();
        filledForm(state);
        QSignalSpy due(&state, &ProfileState::usernameCheckDue);
        // Worked case with a delay D: the edit at 0 is followed by an edit at D/2, which restarts
        // the wait. At D the rest is only D/2, so nothing is due yet; at 2D exactly one check is
        // due.
        state.usernameTyped(QStringLiteral("nov"));
        state.usernameEdited();
        _clock->advance(ProfileState::kUsernameCheckDelay / 2);
        state.usernameEdited();
        _clock->advance(ProfileState::kUsernameCheckDelay / 2);
        QCOMPARE(due.count(), 0);
        _clock->advance(ProfileState::kUsernameCheckDelay);
        QCOMPARE(due.count(), 1);
        QVERIFY(state.usernameChanged());
        // The availability stays unknown until a check has answered.
        QCOMPARE(state.isUsernameAvailable(), std::nullopt);

        testing::waitFor(state.checkUsername(QStringLiteral("novo"), true));
        QCOMPARE(state.isUsernameAvailable(), std::optional<bool>(true));
        // The records are cleared so the next check's requests can be counted alone.
        backend().clearRecords();
        // An empty name passed with false is judged unavailable without any request reaching the
        // back end.
        testing::waitFor(state.checkUsername(QString(), false));
        QCOMPARE(state.isUsernameAvailable(), std::optional<bool>(false));
        QVERIFY(backend().requests().isEmpty());
    }

    void howASaveEnds_data() {
        QTest::addColumn<QString>("refusedPath");  // the PATCH the back end refuses; none when empty
        QTest::addColumn<bool>("checked");         // the username was found free
        QTest::addColumn<int>("endAsInt");
        QTest::addColumn<int>("patches");
        // In the "saved" row both PATCHes go out. In "username unchecked" none go. In "username
        // refused" only the username PATCH goes, so the account PATCH is not sent after it. In
        // "account refused" both go.
        QTest::newRow("saved") << QString() << true << int(ProfileState::SaveEnd::saved) << 2;
        QTest::newRow("username unchecked") << QString() << false << int(ProfileState::SaveEnd::usernameNotChecked) << 0;
        QTest::newRow("username refused") << QStringLiteral("/api/v1/accounts/:id/avatar_and_username/") << true
                                          << int(ProfileState::SaveEnd::usernameRefused) << 1;
        QTest::newRow("account refused") << QStringLiteral("/api/v1/accounts/:id/") << true
                                         << int(ProfileState::SaveEnd::refused) << 2;
    }
    void howASaveEnds() {
        QFETCH(QString, refusedPath);
        QFETCH(bool, checked);
        QFETCH(int, endAsInt);
        const auto end = ProfileState::SaveEnd(endAsInt);
        QFETCH(int, patches);
        if (!refusedPath.isEmpty())
            backend().onJson(QStringLiteral("PATCH"), refusedPath, {{"first_name", Json::array({"Nome recusado."})}},
                             400);
        ProfileState& state = started();
        ProfileForm form = filledForm(state);
        form.firstName = QStringLiteral("Ana");
        // Typing a different name after filledForm leaves the username unchecked, so the save
        // stops before any PATCH.
        if (!checked)
            state.usernameTyped(QStringLiteral("outro"));
        // The records are cleared so that only the save's own PATCHes are counted.
        backend().clearRecords();
        QSignalSpy saving(&state, &ProfileState::savingChanged);

        QCOMPARE(int(testing::waitFor(state.save(form, toDateTime(QStringLiteral("12/04/1998"))))), endAsInt);
        QCOMPARE(backend().requestsTo(QStringLiteral("PATCH"), accountPath()).size() +
                     backend().requestsTo(QStringLiteral("PATCH"), accountPath(QStringLiteral("avatar_and_username/")))
                         .size(),
                 patches);
        QVERIFY(!state.isSaving());
        // savingChanged fires twice, on and off, whenever a request went out, and never when the
        // save ends first.
        QCOMPARE(saving.count(), patches > 0 ? 2 : 0);
        // The session's stored account holds "Ana" only after a full save. Otherwise the stored
        // name stays "Demo".
        const std::optional<Account> stored = testing::waitFor(services().session.getCurrentUser());
        QCOMPARE(stored->firstName(), std::optional<QString>(end == ProfileState::SaveEnd::saved
                                                                 ? QStringLiteral("Ana")
                                                                 : QStringLiteral("Demo")));
        // A first_name error is kept only when the account PATCH refused it. The same body on the
        // username PATCH sets none.
        QCOMPARE(state.serverError(QStringLiteral("first_name")).has_value(), end == ProfileState::SaveEnd::refused);
    }
};

QTEST_MAIN(ProfileStateTest)
#include "tst_profile_state.moc"
