// The Steam link's state without its widgets, over the fake back end: the step each Steam record
// leads to, an account that is not the session's, failed and unreadable reads that keep what was
// read, the codes' save and its refusal, the validation's answers, and replies overtaken or
// arriving after the state went.
#include "app_services.h"
#include "core/async.h"
#include "demo_world.h"
#include "fake_backend.h"
#include "steam_records.h"
#include "test_support.h"
#include "ui/steam/steam_link_state.h"
#include "wait.h"
#include "world_test.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;

// Tests SteamLinkState on its own, built from the world's API and session plus an account id, with
// no widgets involved. Each call to state() replaces and destroys any earlier instance, so a test
// holds at most one live state, and a reference taken before the call must not be used after it.
// loaded() starts a state and waits both for its loaded signal and for any validation it began.
// Tests watch the state's signals with QSignalSpy, count recorded requests on the fake back end,
// and hold replies open with FakeStream to control the order in which answers arrive.
class SteamLinkStateTest : public WorldTest {
    Q_OBJECT
private:
    // Owned by the fixture so cleanup, or a test itself, can destroy the state at a chosen moment.
    std::unique_ptr<SteamLinkState> _state;

    SteamLinkState& state(int accountId = 1) {
        _state = std::make_unique<SteamLinkState>(_world.services().api, _world.services().session, accountId);
        return *_state;
    }
    // A state past its first read, and its validation when the record leads to one.
    SteamLinkState& loaded() {
        // The wrapping lambda gives the QVERIFY and QTRY macros a void function to return from on
        // failure.
        SteamLinkState& link = state();
        QSignalSpy loadedSpy(&link, &SteamLinkState::loaded);
        [&] {
            QVERIFY(link.start());
            QTRY_COMPARE(loadedSpy.count(), 1);
            QTRY_VERIFY(!link.isValidating());
        }();
        return link;
    }

private Q_SLOTS:
    void init() {
        _world.startSignedIn();
    }
    void cleanup() {
        _state.reset();
        _world.stop();
    }

    // Rows cover each step a record can lead to: 1 without a name, 2 with a name but a missing
    // code, 3 with both codes.
    void theRecordLeadsToItsStep_data() {
        QTest::addColumn<QString>("gamerName");
        QTest::addColumn<QString>("authCode");
        QTest::addColumn<QString>("matchCode");
        QTest::addColumn<int>("step");
        QTest::newRow("no Steam name") << ""
                                       << ""
                                       << "" << 1;
        QTest::newRow("no codes") << "jogador"
                                  << ""
                                  << "" << 2;
        QTest::newRow("an empty auth code") << "jogador"
                                            << ""
                                            << "CSGO-AAAAA" << 2;
        QTest::newRow("both codes") << "jogador"
                                    << "7BXX-ZRXXX-DHXXX"
                                    << "CSGO-AAAAA" << 3;
    }
    void theRecordLeadsToItsStep() {
        QFETCH(QString, gamerName);
        QFETCH(QString, authCode);
        QFETCH(QString, matchCode);
        QFETCH(int, step);
        // Empty names and match codes become Json(), but the auth code is always sent as a string,
        // even when empty.
        const auto orNull = [](const QString& text) { return text.isEmpty() ? Json() : Json(text.toStdString()); };
        backend().onJson("GET", kSteamPath,
                         steamRecord(orNull(gamerName), Json(authCode.toStdString()), orNull(matchCode)));
        backend().onJson("GET", kValidatePath, {{"match_id", 1}});
        SteamLinkState& link = state();
        // Before start the state is on no step at all, marked by -1.
        QCOMPARE(link.step(), -1);
        QSignalSpy recordRead(&link, &SteamLinkState::recordRead);
        QVERIFY(link.start());
        // Step 1 at once, shown as loading until the record comes.
        QCOMPARE(link.step(), 1);
        QVERIFY(link.isLoading());
        QTRY_VERIFY(!link.isLoading());
        QCOMPARE(recordRead.count(), 1);
        QCOMPARE(link.step(), step);
        QCOMPARE(link.gamerName(), gamerName);
        // Only the codes of a complete record are validated at once.
        QTRY_VERIFY(!link.isValidating());
        // A validation is started only for step 3, and only then may it link the account and reach
        // the back end.
        QCOMPARE(link.validationsStarted(), step == 3 ? 1 : 0);
        QCOMPARE(link.isLinked(), step == 3);
        QCOMPARE(int(backend().requestsTo("GET", kValidatePath).size()), step == 3 ? 1 : 0);
    }

    // A path that names another account reads nothing, not even once the app is back in front.
    void anotherAccountReadsNothing() {
        // start refuses a state whose account is not the session's and returns false; later reads
        // and loads then do nothing and the step stays -1.
        SteamLinkState& link = state(2);
        QVERIFY(!link.start());
        testing::waitFor(link.readAgain());
        testing::waitFor(link.load());
        QCOMPARE(link.step(), -1);
        QCOMPARE(int(backend().requestsTo("GET", QStringLiteral("/api/v1/accounts/2/steam_gamer_name/")).size()), 0);
    }

    // Nor does a state that was never started.
    void nothingIsReadBeforeStart() {
        // readAgain on a state never started sends no request.
        SteamLinkState& link = state();
        testing::waitFor(link.readAgain());
        QCOMPARE(int(backend().requestsTo("GET", kSteamPath).size()), 0);
    }

    // A read that fails, is refused or cannot be read keeps what the page had; the first one
    // still ends the loading.
    void aFailedReadKeepsWhatWasRead_data() {
        // Each row pairs a reply with the failure kind it must produce: a 500 is requestFailed, a
        // 403 is refused, and a 200 whose gamer_name is a number is unreadable.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kind");
        QTest::newRow("server fault") << 500 << QByteArray(R"({"detail": "Erro."})")
                                      << int(Failure::Kind::requestFailed);
        QTest::newRow("refused") << 403 << QByteArray(R"({"detail": "Sem permissão."})") << int(Failure::Kind::refused);
        QTest::newRow("unreadable") << 200 << QByteArray(R"({"gamer_name": 7})") << int(Failure::Kind::unreadable);
    }
    void aFailedReadKeepsWhatWasRead() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        backend().onJson("GET", kSteamPath, steamRecord("jogador", nullptr, nullptr));
        // A good first read places the state on step 2 before the failing reply is installed.
        SteamLinkState& link = loaded();
        QCOMPARE(link.step(), 2);
        backend().on("GET", kSteamPath,
                     [=](const RecordedRequest&) { return FakeReply::text(body, status, "application/json"); });
        QSignalSpy stepChanged(&link, &SteamLinkState::stepChanged);
        QSignalSpy recordRead(&link, &SteamLinkState::recordRead);
        // After the failed reread the failure is recorded, yet the name and step stay as they were
        // and neither stepChanged nor recordRead is emitted.
        testing::waitFor(link.readAgain());
        QVERIFY(link.record().failure().has_value());
        QCOMPARE(int(link.record().failure()->kind), kind);
        QCOMPARE(link.gamerName(), QStringLiteral("jogador"));
        QCOMPARE(link.step(), 2);
        QCOMPARE(stepChanged.count(), 0);
        QCOMPARE(recordRead.count(), 0);

        // The first read failing: the page leaves its loading look on step 1.
        SteamLinkState& fresh = state();
        QSignalSpy loadedSpy(&fresh, &SteamLinkState::loaded);
        QVERIFY(fresh.start());
        QTRY_COMPARE(loadedSpy.count(), 1);
        QVERIFY(!fresh.isLoading());
        QCOMPARE(fresh.step(), 1);
        QCOMPARE(fresh.gamerName(), QString());
    }

    void savingTheCodes() {
        backend().onJson("GET", kSteamPath, steamRecord("jogador", nullptr, nullptr));
        SteamLinkState& link = loaded();
        // save returns a task without running it to the end; isSaving is already true right after
        // the call.
        QCoro::Task<> saving = link.save(QStringLiteral("7BXX-ZRX"), QStringLiteral("CSGO-A1B2C"));
        QVERIFY(link.isSaving());
        // One save at a time.
        testing::waitFor(link.save(QStringLiteral("X"), QStringLiteral("Y")));
        testing::waitFor(std::move(saving));
        QVERIFY(!link.isSaving());
        QCOMPARE(link.step(), 3);
        const QList<RecordedRequest> saves = backend().requestsTo("PATCH", kSavePath);
        QCOMPARE(int(saves.size()), 1);
        QCOMPARE(saves.first().body, QByteArray(R"({"auth_code":"7BXX-ZRX","match_id":"CSGO-A1B2C"})"));
        // The saved codes now pass the validation.
        testing::waitFor(link.validateLastMatch());
        QVERIFY(link.isLinked());
    }

    void aRefusedSaveStaysOnTheCodes() {
        backend().onJson("GET", kSteamPath, steamRecord("jogador", nullptr, nullptr));
        backend().onJson("PATCH", kSavePath, {{"detail", "Código inválido."}}, 400);
        SteamLinkState& link = loaded();
        testing::waitFor(link.save(QStringLiteral("7BXX"), QStringLiteral("CSGO")));
        QCOMPARE(link.step(), 2);
        QVERIFY(!link.isSaving());
    }

    // Without a Steam name there is nothing to save the codes on.
    void noSaveWithoutASteamName() {
        // With no Steam name, save sends no PATCH and the state stays on step 1.
        backend().onJson("GET", kSteamPath, steamRecord(nullptr, nullptr, nullptr));
        SteamLinkState& link = loaded();
        testing::waitFor(link.save(QStringLiteral("7BXX"), QStringLiteral("CSGO")));
        QCOMPARE(int(backend().requestsTo("PATCH", kSavePath).size()), 0);
        QCOMPARE(link.step(), 1);
    }

    // A 500 counts as a link error just as a 404 does; 200 and 204 link.
    void validationAnswers_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("linked");
        QTest::newRow("200") << 200 << true;
        QTest::newRow("204") << 204 << true;
        QTest::newRow("404") << 404 << false;
        QTest::newRow("500") << 500 << false;
    }
    void validationAnswers() {
        QFETCH(int, status);
        QFETCH(bool, linked);
        backend().onJson("GET", kSteamPath, steamRecord("jogador", nullptr, nullptr));
        backend().on("GET", kValidatePath, [status](const RecordedRequest&) {
            return status == 204 ? FakeReply::text(QByteArray(), 204)
                                 : FakeReply::json({{"detail", "Sem partida."}}, status);
        });
        SteamLinkState& link = loaded();
        // Starting a validation sets validating and clears both the linked and error flags before
        // the reply comes.
        QCoro::Task<> validating = link.validateLastMatch();
        QVERIFY(link.isValidating());
        QVERIFY(!link.isLinked() && !link.hasLinkError());
        testing::waitFor(std::move(validating));
        QVERIFY(!link.isValidating());
        QCOMPARE(link.isLinked(), linked);
        QCOMPARE(link.hasLinkError(), !linked);
    }

    // Two validations under way: only the newer one's answer stands.
    void anOvertakenValidationIsDropped() {
        backend().onJson("GET", kSteamPath, steamRecord("jogador", nullptr, nullptr));
        SteamLinkState& link = loaded();
        // The first validation's reply is held open while a second one runs to completion with a
        // 404.
        auto held = std::make_shared<FakeStream>();
        const QByteArray late = R"({"match_id": 1})";
        int calls = 0;
        // The counter decides which reply each request gets: the first is held, every later one is
        // a 404.
        backend().on("GET", kValidatePath, [&calls, held, late](const RecordedRequest&) {
            return ++calls == 1 ? FakeReply::streamed(held, 200, "application/json", late.size())
                                : FakeReply::json({{"detail", "Sem partida."}}, 404);
        });
        QCoro::Task<> first = link.validateLastMatch();
        QTRY_COMPARE(calls, 1);
        testing::waitFor(link.validateLastMatch());
        QVERIFY(link.hasLinkError());
        // Releasing the held 200 completes the first validation, but its answer must not overwrite
        // the newer error.
        held->write(late);
        testing::waitFor(std::move(first));
        QVERIFY(link.hasLinkError());
        QVERIFY(!link.isLinked());
        QCOMPARE(link.validationsStarted(), 2);
    }

    // The record comes after its state went: nothing is told, nothing breaks.
    void aReplyAfterTheStateWentIsDropped() {
        auto held = std::make_shared<FakeStream>();
        const QByteArray late = QByteArray::fromStdString(steamRecord("jogador", nullptr, nullptr).dump());
        backend().on("GET", kSteamPath, [held, late](const RecordedRequest&) {
            return FakeReply::streamed(held, 200, "application/json", late.size());
        });
        SteamLinkState& link = state();
        QPointer<SteamLinkState> watched = &link;
        bool told = false;
        connect(&link, &SteamLinkState::recordRead, this, [&told] { told = true; });
        QVERIFY(link.start());
        QTRY_COMPARE(int(backend().requestsTo("GET", kSteamPath).size()), 1);
        _state.reset();
        QVERIFY(watched.isNull());
        held->write(late);
        // The request is allowed to finish, so its reply is actually delivered after the state is
        // gone; told staying false shows no signal reached the test.
        QTRY_COMPARE(requestsUnderWay(kSteamPath), 0);
        QVERIFY(!told);
    }
};

QTEST_MAIN(SteamLinkStateTest)
#include "tst_steam_link_state.moc"
