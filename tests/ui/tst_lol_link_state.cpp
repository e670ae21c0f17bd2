// The League of Legends states without their widgets, over the fake live client and the fake back
// end: the link's read, save and failed saves, reading on while no game runs, a page no longer
// wanted, a reply after the state went, and the live-match page's score.
#include "app_services.h"
#include "core/async.h"
#include "demo_world.h"
#include "fake_backend.h"
#include "fake_live_client.h"
#include "test_authority.h"
#include "test_support.h"
#include "ui/lol/lol_link_state.h"
#include "wait.h"
#include "world_test.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;

namespace {

const QString kDocument = QStringLiteral("mingwei-1121-practicetool-vs-bot-objectives-2288s.json");

}  // namespace

class LolLinkStateTest : public WorldTest {
    Q_OBJECT
private:
    std::unique_ptr<LolLinkState> _link;
    std::unique_ptr<InGameState> _inGame;

    QString gamerNamePath() const {
        return QStringLiteral("/api/v1/accounts/%1/gamer_name/").arg(_world.demo().account["id"].get<qint64>());
    }
    qsizetype saves() const { return backend().requestsTo(QStringLiteral("PATCH"), gamerNamePath()).size(); }
    LolLinkState& link() {
        _link = std::make_unique<LolLinkState>(services().api, services().session, 20ms);
        return *_link;
    }

private Q_SLOTS:
    void init() {
        _world.startSignedIn();
    }
    void cleanup() {
        _link.reset();
        _inGame.reset();
        _world.stop();
    }

    // The first document names the player: reading stops and the name is saved on the session's
    // account, the rest of it unchanged.
    void theFirstDocumentIsSaved() {
        FakeLiveClient game(FakeLiveClient::currentFixture(kDocument));
        services().api.setLiveClientTrust(game.trust());
        LolLinkState& state = link();
        QSignalSpy found(&state, &LolLinkState::nameFound);
        QSignalSpy saved(&state, &LolLinkState::saved);
        state.startReading();
        QVERIFY(state.isReading());
        QTRY_COMPARE(saved.count(), 1);
        QCOMPARE(found.count(), 1);
        QCOMPARE(found.first().first().toString(), QStringLiteral("LugnutsK"));
        QCOMPARE(state.gamerName(), std::optional<QString>(QStringLiteral("LugnutsK")));
        QVERIFY(!state.isReading());
        QVERIFY(!state.isSaving());
        QCOMPARE(saves(), 1);
        const RecordedRequest save = backend().requestsTo(QStringLiteral("PATCH"), gamerNamePath()).first();
        QVERIFY(save.json().at("gamer_name") == Json("LugnutsK"));
        QVERIFY(save.json().at("email") == _world.demo().account.at("email"));
        QCOMPARE(game.reads(), 1);
    }

    // No game, or a document that names nobody or cannot be read: reading goes on, nothing saved.
    void withoutANameItKeepsReading_data() {
        QTest::addColumn<QString>("game");
        QTest::newRow("no game") << "none";
        QTest::newRow("not a document") << "unreadable";
        QTest::newRow("a blank name") << "blank";
    }
    void withoutANameItKeepsReading() {
        QFETCH(QString, game);
        Json document = FakeLiveClient::currentFixture(kDocument);
        document["activePlayer"]["summonerName"] = "  ";
        FakeLiveClient client(document);
        if (game == QLatin1String("unreadable"))
            client.server().setReplyBody(R"({"activePlayer": 3})");
        services().api.setLiveClientTrust(game == QLatin1String("none") ? FakeLiveClient::noGameRunning() : client.trust());
        LolLinkState& state = link();
        QSignalSpy told(&state, &LolLinkState::gamerNameChanged);
        state.startReading();
        QTRY_VERIFY(told.count() >= 3);
        QVERIFY(state.isReading());
        QVERIFY(!state.gamerName());
        QCOMPARE(saves(), 0);
        QCOMPARE(state.reads().document().failure().has_value(), game != QLatin1String("blank"));
    }

    void aFailedSaveSaysWhy_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("detail") << 400 << QByteArray(R"({"detail": "Esse nome já pertence a outra conta."})")
                                << QStringLiteral("Esse nome já pertence a outra conta.");
        QTest::newRow("field error") << 400 << QByteArray(R"({"gamer_name": ["Nome inválido."]})")
                                     << QStringLiteral("Nome inválido.");
        QTest::newRow("server fault") << 502 << QByteArray("<html>Bad gateway</html>")
                                      << QStringLiteral(
                                             "Tivemos um problema ao salvar o nome LugnutsK. Tente novamente.");
        QTest::newRow("unreadable") << 200 << QByteArray(R"({"id": "um"})")
                                    << QStringLiteral(
                                           "Tivemos um problema ao salvar o nome LugnutsK. Tente novamente.");
    }
    void aFailedSaveSaysWhy() {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, shown);
        FakeLiveClient game(FakeLiveClient::currentFixture(kDocument));
        services().api.setLiveClientTrust(game.trust());
        backend().on(
            QStringLiteral("PATCH"), QStringLiteral("/api/v1/accounts/:id/gamer_name/"), [=](const RecordedRequest&) {
                return FakeReply::text(reply, status, reply.startsWith('{') ? "application/json" : "text/html");
            });
        LolLinkState& state = link();
        QSignalSpy failed(&state, &LolLinkState::saveFailed);
        QSignalSpy saved(&state, &LolLinkState::saved);
        state.startReading();
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(saved.count(), 0);
        const auto failure = failed.first().at(0).value<Failure>();
        QCOMPARE(LolLinkState::saveFailureText(failure, failed.first().at(1).toString()), shown);
        // The name read stays; no second read or save follows.
        QCOMPARE(state.gamerName(), std::optional<QString>(QStringLiteral("LugnutsK")));
        QVERIFY(!state.isReading());
        QCOMPARE(saves(), 1);
    }

    // A page that is no longer wanted reads nothing more, and a reply already on its way is not told.
    void aPageNoLongerWantedStopsReading() {
        FakeLiveClient game(FakeLiveClient::currentFixture(kDocument));
        game.server().setHoldReplies(true);
        services().api.setLiveClientTrust(game.trust());
        LolLinkState& state = link();
        bool wanted = true;
        state.reads().setWanted([&wanted] { return wanted; });
        QSignalSpy told(&state, &LolLinkState::gamerNameChanged);
        state.startReading();
        QTRY_COMPARE(game.server().heldCount(), 1);
        wanted = false;
        QTRY_VERIFY(!state.isReading());  // the next tick stopped the timer
        game.server().releaseHeld();
        QTRY_VERIFY(!state.reads().isReading());
        QCOMPARE(told.count(), 0);
        QCOMPARE(game.reads(), 1);
        QCOMPARE(saves(), 0);
    }

    // The document comes after the state went: nothing is told, nothing saved.
    void aReplyAfterTheStateWentIsDropped() {
        FakeLiveClient game(FakeLiveClient::currentFixture(kDocument));
        game.server().setHoldReplies(true);
        services().api.setLiveClientTrust(game.trust());
        LolLinkState& state = link();
        QPointer<LolLinkState> watched = &state;
        state.startReading();
        QTRY_COMPARE(game.server().heldCount(), 1);
        _link.reset();
        QVERIFY(watched.isNull());
        game.server().releaseHeld();
        QTRY_COMPARE(requestsUnderWay(QStringLiteral("/liveclientdata")), 0);
        QCOMPARE(saves(), 0);
    }

    // The live-match page: a running match's score, then the match ends; an unreadable document
    // in between leaves the score as it was.
    void theLiveMatchScore() {
        FakeLiveClient game(FakeLiveClient::currentFixture(kDocument));
        services().api.setLiveClientTrust(game.trust());
        _inGame = std::make_unique<InGameState>(services().api);
        InGameState& state = *_inGame;
        QSignalSpy changed(&state, &InGameState::changed);
        QVERIFY(!state.inGame());
        QVERIFY(state.reads().check());
        QVERIFY(!state.reads().check());  // one at a time
        QTRY_COMPARE(changed.count(), 1);
        QVERIFY(state.inGame());
        QCOMPARE(state.calculator()->score(), QStringLiteral("589.153"));

        game.server().setReplyBody(R"({"activePlayer": {"summonerName": "X", "currentGold": 1},
            "allPlayers": [], "events": {}, "gameData": {}})");
        QVERIFY(state.reads().check());
        QTRY_VERIFY(!state.reads().isReading());
        QCOMPARE(changed.count(), 1);
        QVERIFY(state.inGame());
        QCOMPARE(state.calculator()->score(), QStringLiteral("589.153"));

        game.setStatus(404);
        QVERIFY(state.reads().check());
        QTRY_COMPARE(changed.count(), 2);
        QVERIFY(!state.inGame());
    }
};

QTEST_MAIN(LolLinkStateTest)
#include "tst_lol_link_state.moc"
