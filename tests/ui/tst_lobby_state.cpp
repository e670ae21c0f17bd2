// The lobby's state without its widgets, over the fake back end's real HTTP and WebSocket: the
// frames it reads, matchmaking and its acknowledgement, match offers, challenges, the reads it
// tells and an account reply that comes too late. The link's timers run on a manual clock.
#include "app_services.h"
#include "core/async.h"
#include "core/package_info.h"
#include "core/services/client_frames.h"
#include "demo_world.h"
#include "manual_clock.h"
#include "test_support.h"
#include "ui/lobby/lobby_state.h"
#include "wait.h"
#include "world_test.h"

#include <QSignalSpy>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(kestrova::LobbyState::Read)

namespace {

QString frameOf(const Json& frame) {
    return QString::fromStdString(frame.dump());
}

// A frame with the demo player (account 1) and another player.
Json withPlayers(const char* event, const QString& id, std::int64_t other, const char* game = "COUNTER_STRIKE") {
    const Json players = Json::array({{{"account_id", 1}, {"username", "demo"}, {"is_match_confirmed", false}},
                                      {{"account_id", other}, {"username", "Rival"}, {"is_match_confirmed", true}}});
    return {{"event", event}, {"data", {{"id", id.toStdString()}, {"game", game}, {"players", players}}}};
}

}  // namespace

class LobbyStateTest : public WorldTest {
    Q_OBJECT
private:
    std::unique_ptr<ManualClock> _clock;
    std::unique_ptr<LobbyState> _state;

    QStringList sent() const { return backend().receivedMessages(); }

    // The link up and subscribed, as the lobby's entry leaves it.
    void linkUp() {
        _state->driveLink();
        QTRY_COMPARE(services().webSocket.status(), ConnectionStatus::connected);
        QTRY_VERIFY(sent().contains(clientFrames::getActiveMatches()));
    }
    // Every frame sent before has been read. (A frame the state acts on would not do: the back
    // end's own answer to the link's first frames may still be on its way.)
    void settle() { awaitFramesHeard(services(), backend()); }

private Q_SLOTS:
    void init() {
        qRegisterMetaType<LobbyState::Read>();
        _clock = std::make_unique<ManualClock>();
        _world.startSignedIn(_clock.get());
        services().settings.currentGame = QStringLiteral("COUNTER_STRIKE");
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/9001/"),
                         {{"id", 9001},
                          {"username", "KestrovaBot"},
                          {"avatar_id", 2},
                          {"equipped_hero", {{"hero", {{"artboard_name", "Villager"}}}}}});
        _state = std::make_unique<LobbyState>(services().api, services().session, services().webSocket,
                                              services().settings, services().platformNumbers, *_clock, nullptr);
        _state->setStoredAccount(Account::fromJson(_world.demo().account));
    }
    void cleanup() {
        _state.reset();
        _world.stop();
        _clock.reset();
    }

    // The platform's numbers come from their frame; a frame that is not what its event needs,
    // and events the lobby does not know, change nothing.
    void platformNumbersAndFramesThatChangeNothing() {
        linkUp();
        backend().sendFrame(frameOf({{"event", "onUpdatePlatform"}, {"online_users", 128}, {"queue_time", 75}}));
        backend().sendFrame(frameOf({{"event", "onUpdatePlatform"}, {"online_users", "9"}, {"queue_time", 1}}));
        backend().sendFrame(QStringLiteral("{not json"));
        backend().sendFrame(frameOf({{"event", "somethingNew"}, {"online_users", 1}}));
        backend().sendFrame(frameOf({{"event", "activeMatches"}, {"matches", "none"}}));
        settle();
        QCOMPARE(_state->onlineUsers(), 128);
        QCOMPARE(_state->queueTime(), 75);
        QCOMPARE(_state->battleStatus(), BattleStatus::none);
        QVERIFY(_state->matches().empty());
    }

    // "matchmake" goes out, the acknowledgement with an offer reads the opponent's account and
    // offers the match; the player's confirmation goes back with the offer's id.
    void matchmakeThenAnOfferWithTheOpponentsAccount() {
        linkUp();
        QSignalSpy offers(_state.get(), &LobbyState::matchOffered);
        _state->matchmake();
        QCOMPARE(_state->battleStatus(), BattleStatus::connecting);
        QCOMPARE(_state->battleButtonText(), QStringLiteral("ENTRANDO"));
        QTRY_VERIFY(sent().contains(clientFrames::matchmake(QStringLiteral("COUNTER_STRIKE"))));
        backend().sendFrame(frameOf(withPlayers("onUserConnected", QStringLiteral("m-1"), 9001)));
        QTRY_COMPARE(offers.count(), 1);
        QCOMPARE(offers[0][0].value<Account>().id(), std::optional<std::int64_t>(1));
        QCOMPARE(offers[0][1].value<Account>().username(), std::optional<QString>(QStringLiteral("KestrovaBot")));
        QVERIFY(offers[0][2].toBool());
        QCOMPARE(_state->matchId(), QStringLiteral("m-1"));
        QCOMPARE(_state->battleStatus(), BattleStatus::waitingForYourConfirmation);
        QVERIFY(_state->isInQueue());
        QVERIFY(_state->hideGUI());
        _state->confirmMatch();
        QCOMPARE(_state->battleStatus(), BattleStatus::waitingForOpponentConfirmation);
        QTRY_VERIFY(sent().contains(clientFrames::confirmMatch(QStringLiteral("m-1"))));
    }

    // Without an answer the attempt ends after five seconds, and says why.
    void aMatchmakeWithoutAnAnswerEnds() {
        // The label goes back to the linked game's own.
        testing::waitFor(_state->fetchSteamGamerName());
        linkUp();
        QSignalSpy told(_state.get(), &LobbyState::told);
        _state->matchmake();
        _clock->advance(5s);
        QCOMPARE(told.count(), 1);
        QCOMPARE(told[0][0].toString(), QStringLiteral("Erro ao entrar na fila"));
        QCOMPARE(told[0][1].toString(), QStringLiteral("Não foi possível entrar na fila: o servidor não respondeu."));
        QCOMPARE(_state->battleStatus(), BattleStatus::none);
        QCOMPARE(_state->battleButtonText(), QStringLiteral("COMPETIR"));
    }

    void challengeShowsItsChallenger_data() {
        QTest::addColumn<std::int64_t>("challenger");
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hero");
        QTest::addColumn<QString>("gameName");
        QTest::newRow("readable") << std::int64_t(9001) << QStringLiteral("COUNTER_STRIKE")
                                  << QStringLiteral("KestrovaBot") << QStringLiteral("Villager")
                                  << QStringLiteral("Counter Strike 2");
        // The back end has no such account (404): the challenge stands without it.
        QTest::newRow("unreadable") << std::int64_t(9002) << QStringLiteral("LEAGUE_OF_LEGENDS")
                                    << QStringLiteral("Oponente") << QStringLiteral("Placeholder")
                                    << QStringLiteral("League of Legends");
    }
    // The challenge is decoded, its challenger's account read, and the answers go back.
    void challengeShowsItsChallenger() {
        QFETCH(std::int64_t, challenger);
        QFETCH(QString, game);
        QFETCH(QString, name);
        QFETCH(QString, hero);
        QFETCH(QString, gameName);
        linkUp();
        QSignalSpy challenges(_state.get(), &LobbyState::challenged);
        backend().sendFrame(
            frameOf(withPlayers("onUserInvited", QStringLiteral("b-7"), challenger, game.toUtf8().constData())));
        QTRY_COMPARE(challenges.count(), 1);
        const auto challenge = challenges[0][0].value<Challenge>();
        QCOMPARE(challenge.battleId, QStringLiteral("b-7"));
        QCOMPARE(challenge.gameName, gameName);
        QCOMPARE(challenge.challengerName, name);
        QVERIFY(challenge.hero && challenge.hero->hero());
        QCOMPARE(challenge.hero->hero()->artboardName(), std::optional<QString>(hero));
        _state->acceptChallenge(challenge.battleId);
        _state->declineChallenge();
        QTRY_VERIFY(sent().contains(clientFrames::confirmMatch(QStringLiteral("b-7"))));
        QTRY_VERIFY(sent().contains(clientFrames::declineInvite()));
    }

    void refusedReadsAreTold_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("told");
        QTest::newRow("banners refused") << QStringLiteral("/api/v1/banners/") << 403 << true;
        QTest::newRow("version failed") << QStringLiteral("/api/v1/minimum_version/") << 500 << true;
        // A refused session is told by the shell as it ends, not here.
        QTest::newRow("version unauthorized") << QStringLiteral("/api/v1/minimum_version/") << 401 << false;
    }
    void refusedReadsAreTold() {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(bool, told);
        backend().onJson(QStringLiteral("GET"), path, {{"detail", "Não agora."}}, status);
        QSignalSpy failures(_state.get(), &LobbyState::readFailed);
        const bool banners = path.contains(QStringLiteral("banners"));
        if (banners)
            testing::waitFor(_state->fetchBanners());
        else
            testing::waitFor(_state->checkAppVersion(PackageInfo::current().buildNumber.toInt()));
        QCOMPARE(failures.count(), told ? 1 : 0);
        if (told) {
            const auto failure = failures[0][1].value<Failure>();
            QCOMPARE(failure.kind, status < 500 ? Failure::Kind::refused : Failure::Kind::requestFailed);
            QCOMPARE(failures[0][0].value<LobbyState::Read>(),
                     banners ? LobbyState::Read::banners : LobbyState::Read::appVersion);
        }
        if (banners)
            QCOMPARE(_state->banners().state(), Loadable<std::vector<Banner>>::State::refused);
    }

    // The account read again, overtaken by the stored account set meanwhile: the late reply is
    // dropped and the page stops loading at once.
    void aLateAccountReplyIsDropped() {
        auto held = std::make_shared<FakeStream>();
        Json stale = _world.demo().account;
        stale["username"] = "Stale";
        const QByteArray late = QByteArray::fromStdString(stale.dump());
        backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/1/"), [held, late](const RecordedRequest&) {
            return FakeReply::streamed(held, 200, "application/json", late.size());
        });
        QSignalSpy failures(_state.get(), &LobbyState::readFailed);
        QCoro::Task<> first = _state->fetchAccount();
        QVERIFY(_state->isLoading());
        QTRY_COMPARE(backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/1/")).size(), 1);
        Json renamed = _world.demo().account;
        renamed["username"] = "Renamed";
        _state->setStoredAccount(Account::fromJson(renamed));
        QVERIFY(!_state->isLoading());
        held->write(late);
        testing::waitFor(std::move(first));
        QCOMPARE(_state->account()->username(), std::optional<QString>(QStringLiteral("Renamed")));
        QVERIFY(!_state->isLoading());
        QCOMPARE(failures.count(), 0);
    }
};

QTEST_MAIN(LobbyStateTest)
#include "tst_lobby_state.moc"
