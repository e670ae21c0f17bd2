// The battle page over the real link and the fake back end: whole matches of both games with
// every frame the back end receives, the stake rules, the end of a match, and what the page
// owns (its delayed actions and the game feeds) ending with it. The game feeds and the clock are
// the test's own.
#include "app.h"
#include "app_services.h"
#include "battle_page.h"
#include "game/calculator.h"
#include "core/services/client_frames.h"
#include "fake_live_client.h"
#include "hostile_server.h"
#include "list_testing.h"
#include "providers/header_provider.h"
#include "theme/fonts.h"
#include "ui/battle/battle_view.h"
#include "ui/battle/stake_panel.h"
#include "ui/missions/extra_mission_popup.h"
#include "wait.h"
#include "widgets/rive/avatar_profile.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/icon_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;
using Status = BattleSession::Status;

namespace {

// A live game with `events` game events and its score text.
BattleFeeds::LiveGame liveGame(int events, const QString& score) {
    // Event 0 is a `GameStart` and the rest are `ChampionKill`s, 10 s apart. For example, `events
    // = 2` gives `GameStart` at 0 s and `ChampionKill` at 10 s.
    Json list = Json::array();
    for (int i = 0; i < events; ++i)
        list.push_back({{"EventID", i}, {"EventName", i == 0 ? "GameStart" : "ChampionKill"}, {"EventTime", 10.0 * i}});
    // Apart from the events list, every document built here is the same. Games from this helper
    // therefore differ only in their number of events and the score text paired with them.
    const Json document = {{"activePlayer", {{"summonerName", "demo"}, {"currentGold", 500}}},
                           {"allPlayers", Json::array()},
                           {"events", {{"Events", list}}},
                           {"gameData", {{"gameMode", "CLASSIC"}, {"gameTime", 600.0}}}};
    // Pairs the parsed game data with the score text the feed hands the session for it.
    return {LOLGameData::fromJson(document), score};
}

// Turns a raw JSON literal into a `QString`, so expected frames can be written as raw strings and
// compared with what the back end received.
QString frame(const char* json) {
    return QString::fromUtf8(json);
}

}  // namespace

// Driven through the harness: `_world`, `_script`, `_clock`, `_feeds`, `_screen`, `session()` and
// `panel()` are its members. `_script` builds server frames from its `me` and `opponent` fields,
// so those fields are set before each `deliver`.
class BattleScreenTest : public QObject, private BattlePageHarness {
    Q_OBJECT
private:
    // Replaces the account reply with the demo account holding `coins`. Only reads made afterwards
    // see the new balance, so tests call this before the stake or the end is reached.
    void setBalance(std::int64_t coins) {
        Json account = _world.demo().account;
        account["coin_amount"] = coins;
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/1/"), account);
    }

private Q_SLOTS:
    // Fonts are loaded once for the whole case, so text widths and the geometry checks below do
    // not depend on the system fonts.
    void initTestCase() { loadAppFonts(); }

    void init() { startBattleWorld(); }
    void cleanup() { stopBattleWorld(); }

    // --- whole matches ---------------------------------------------------------------------

    void wholeCounterStrikeMatch() {
        // Without a match id, opening the battle matchmakes by game, as the first frame shows.
        openBattle();
        expectFrames({frame(R"({"action":"matchmake","game":"COUNTER_STRIKE"})")});
        QCOMPARE(toString(session().status()), toString(Status::matchmaking));
        QCOMPARE(BattleScreen::viewStateOf(session()).stage, BattleViewState::Stage::waiting);

        deliver(_script->userConnected());
        QCOMPARE(toString(session().status()), toString(Status::waitingForYourConfirmation));
        QVERIFY(session().isConfirmCountdownRunning());
        _script->me.confirmed = true;  // the lobby's dialog confirmed
        // The same `userConnected` frame, now with `me.confirmed` set, moves the session on to
        // waiting for the opponent.
        deliver(_script->userConnected());
        QCOMPARE(toString(session().status()), toString(Status::waitingForOpponentConfirmation));
        // The opponent's account comes by its own request: empty until then.
        QTRY_VERIFY(session().opponentAccount().has_value());
        QCOMPARE(session().opponentAccount()->username(), QStringLiteral("rival_bot"));

        // No stake yet: the editor on 100; two steps up and sent.
        _script->opponent.confirmed = true;
        deliver(_script->matchStarted());
        QCOMPARE(toString(session().status()), toString(Status::raising));
        QVERIFY(!session().isConfirmCountdownRunning());
        QVERIFY(panel().isVisible());
        QVERIFY(panel().isEditorShown());
        pressButton(panel().plus());
        pressButton(panel().plus());
        QCOMPARE(session().stakeValue(), 200);
        pressButton(panel().accept());
        QCOMPARE(toString(session().status()), toString(Status::waitingForOpponentsRaise));
        // After sending, the header shows the sending word while the session waits for the
        // opponent's raise.
        QCOMPARE(panel().header()->text(), QStringLiteral("ENVIANDO"));

        // The opponent raised to 300: accepted as proposed.
        _script->me.stake = 200;
        _script->opponent.stake = 300;
        deliver(_script->userRaised());
        QCOMPARE(toString(session().status()), toString(Status::raising));
        QCOMPARE(panel().header()->text(), QStringLiteral("NOVO VALOR SUGERIDO"));
        QCOMPARE(session().stakeValue(), 300);
        pressButton(panel().accept());

        _script->me.stake = 300;
        // A game start after the stakes enters a 10 s countdown. At 9 s the status is still
        // `endingRaise`; the tenth second starts the game.
        deliver(_script->gameStarted());
        QCOMPARE(toString(session().status()), toString(Status::endingRaise));
        _clock.advance(9s);
        QCOMPARE(toString(session().status()), toString(Status::endingRaise));
        _clock.advance(1s);
        QCOMPARE(toString(session().status()), toString(Status::gameStarted));
        // No missions on offer: the start dialog, then the feeds.
        pressDialog(QStringLiteral("gameStartDialog"));
        QTRY_COMPARE(_feeds->server->starts, 1);
        QCOMPARE(_feeds->server->port, 31234);
        QCOMPARE(_feeds->server->matchId, _script->matchId);
        QTRY_VERIFY(_log->contains(QStringLiteral("GSI Pronto na porta FIXA 31234. Aguardando o CS2 enviar dados...")));
        QVERIFY(session().isPollingLiveGame());

        // A score of 15 posted through the test's feed becomes the `sendScore` frame with 15 in
        // the list below.
        _feeds->post(15);
        _script->me.started = _script->opponent.started = true;
        _script->me.score = 15;
        _script->opponent.score = 10;
        deliver(_script->scoreChanged());
        // The view state is derived from the session. The scores here are the ones in the
        // `scoreChanged` frame, 15 against 10.
        const BattleViewState drawn = BattleScreen::viewStateOf(session());
        QCOMPARE(drawn.myPlayer->score(), 15.0);
        QCOMPARE(drawn.opponent->score(), 10.0);
        QCOMPARE(_screen->findChild<QLabel*>(QStringLiteral("messageText"))->text(),
                 QStringLiteral("Você e seu oponente estão em partida."));

        _script->me.finished = true;
        // A `gameEnded` with `me.finished` set stops the live-game polling.
        deliver(_script->gameEnded());
        QVERIFY(!session().isPollingLiveGame());

        // The balance the battle left, as the back end reads it at the end.
        setBalance(4321);
        deliver(_script->matchEnded());
        QTRY_VERIFY(dialogNamed(QStringLiteral("battleResultDialog")) != nullptr);
        QVERIFY(session().isWinner());
        // The finished battle is read once, by its public id.
        QCOMPARE(backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/battles/b-7f3a/")).size(), 1);
        // The whole conversation, in order: matchmake, the two stakes, the one score, then
        // `checkGameStatus`.
        expectFrames({
            frame(R"({"action":"matchmake","game":"COUNTER_STRIKE"})"),
            frame(R"({"action":"setVantorStake","value":200,"match_id":"m-7f3a"})"),
            frame(R"({"action":"setVantorStake","value":300,"match_id":"m-7f3a"})"),
            frame(R"({"action":"sendScore","score":15,"match_id":"m-7f3a"})"),
            frame(R"({"action":"checkGameStatus"})"),
        });

        // Closing the result goes to the lobby with the account read at the end; the header shows
        // the new balance only then.
        const auto coins = [this] {
            const std::optional<Account>& shown = services().header.account();
            return shown ? shown->coinAmount() : std::nullopt;
        };
        // The header does not yet show the balance left by the battle while the result dialog is
        // open.
        QVERIFY(coins() != std::optional<std::int64_t>(4321));
        pressDialog(QStringLiteral("battleResultDialog"));
        QTRY_COMPARE(router().currentPath(), QStringLiteral("/dashboard/lobby"));
        QTRY_COMPARE(coins(), std::optional<std::int64_t>(4321));
        // Leaving for the lobby destroys the page, and the game-state server stops once with it.
        QTRY_VERIFY(!_screen);
        QCOMPARE(_feeds->server->stops, 1);
    }

    void wholeLeagueOfLegendsMatch() {
        // The script is set to this game and these ids before opening. A path with a match id
        // makes the first frame join that match instead of matchmaking by game, and the status
        // starts at `fetchingMatch`.
        _script->game = QStringLiteral("LEAGUE_OF_LEGENDS");
        _script->matchId = QStringLiteral("m-lol");
        _script->publicId = QStringLiteral("b-lol");
        openBattle(QStringLiteral("/dashboard/battle/m-lol"));
        expectFrames({frame(R"({"action":"matchmake","match_id":"m-lol"})")});
        QCOMPARE(toString(session().status()), toString(Status::fetchingMatch));

        // Both have a stake of 100: the proposal of 100 is accepted as it is.
        _script->me.confirmed = _script->opponent.confirmed = true;
        _script->me.stake = _script->opponent.stake = 100;
        deliver(_script->matchStarted());
        QCOMPARE(toString(session().status()), toString(Status::raising));
        // With equal stakes the accept button reads `"ACEITAR"` and there is no refuse button.
        QCOMPARE(panel().accept()->params().child, QStringLiteral("ACEITAR"));
        QVERIFY(!panel().refuse()->isVisible());
        pressButton(panel().accept());
        deliver(_script->gameStarted());
        _clock.advance(10s);
        QCOMPARE(toString(session().status()), toString(Status::gameStarted));
        pressDialog(QStringLiteral("gameStartDialog"));
        // This game has no game-state server; its scores come from the live-client reads below.
        QVERIFY(!session().hasCs2Server());

        // A score each time the last event changes, as the live client's text.
        _feeds->games = {liveGame(1, QStringLiteral("12.500")), liveGame(1, QStringLiteral("12.500")),
                         liveGame(2, QStringLiteral("20.000"))};
        for (int i = 0; i < 3; ++i) {
            _clock.advance(1s);
            QTRY_COMPARE(_feeds->reads, i + 1);
        }
        // The reads also start the match timer.
        QTRY_VERIFY(session().isMatchTimerRunning());

        _script->me.finished = true;
        deliver(_script->gameEnded());
        // The end without a public id: no battle read, the account refreshed, the history.
        const int accountReads =
            backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/1/")).size();
        // The end without a public id: the page goes to the battle history, and no battle read is
        // made with the empty id, which would be the doubled slash.
        deliver(_script->matchEnded(false));
        QTRY_COMPARE(router().currentPath(), QStringLiteral("/dashboard/battles"));
        QCOMPARE(backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/battles//")).size(), 0);
        // The history page may read the account too, for its own header.
        QTRY_VERIFY(backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/1/")).size() >=
                    accountReads + 1);
        expectFrames({
            frame(R"({"action":"matchmake","match_id":"m-lol"})"),
            frame(R"({"action":"setVantorStake","value":100,"match_id":"m-lol"})"),
            frame(R"({"action":"sendScore","score":"12.500","match_id":"m-lol"})"),
            frame(R"({"action":"sendScore","score":"20.000","match_id":"m-lol"})"),
            frame(R"({"action":"checkGameStatus"})"),
        });
    }

    // The same over the window's own feeds: Counter-Strike 2 posting to the loopback game-state
    // server, League of Legends read from a stand-in live client.
    void matchesOverTheRealFeeds_data() {
        QTest::addColumn<QString>("game");
        QTest::newRow("Counter-Strike 2") << "COUNTER_STRIKE";
        QTest::newRow("League of Legends") << "LEAGUE_OF_LEGENDS";
    }
    void matchesOverTheRealFeeds() {
        QFETCH(QString, game);
        _script->game = game;
        // A free port is taken for the real game-state server, so the test does not depend on the
        // fixed one being unused.
        const int port = useFreeGameStatePort();
        const Json document =
            FakeLiveClient::currentFixture(QStringLiteral("mingwei-1121-practicetool-early-140s.json"));
        FakeLiveClient liveClient(document);
        // The API is given the fake live client's trust before the battle starts.
        services().api.setLiveClientTrust(liveClient.trust());

        startedAndMatchmaking(QStringLiteral("/dashboard/battle"), true);
        playToGameStart();
        QString scoreFrame;
        QStringList scoreFrames;
        if (game == QLatin1String("COUNTER_STRIKE")) {
            QTRY_VERIFY(session().hasCs2Server());
            QTRY_VERIFY(_log->containsText(QStringLiteral("GSI Pronto na porta FIXA %1").arg(port)));
            // Two recorded game states are posted, each answered with 200. The expected scores are
            // 5 after the first and 7 after the second.
            for (const char* name : {"aon4o-live-kill-bomb-planted", "aon4o-round-over-previously-added"})
                QCOMPARE(postGameState(port, QLatin1String(name)), 200);
            // A kill, then the round won on top of it.
            scoreFrame = frame(R"({"action":"sendScore","score":5,"match_id":"m-7f3a"})");
            scoreFrames.append(frame(R"({"action":"sendScore","score":7,"match_id":"m-7f3a"})"));
        } else {
            QVERIFY(!session().hasCs2Server());
            _clock.advance(1s);
            QTRY_COMPARE(liveClient.reads(), 1);
            // The expected score is computed from the same fixture with the same `Calculator`. The
            // test therefore checks that the read's result is carried, not how it is scored.
            const QString score = Calculator(LOLGameData::fromJson(document)).score();
            scoreFrame = QStringLiteral(R"({"action":"sendScore","score":"%1","match_id":"m-7f3a"})").arg(score);
        }
        // The first score goes first, ahead of the second score in the branch that has one.
        scoreFrames.prepend(scoreFrame);
        QStringList frames{frame(R"({"action":"matchmake","game":"COUNTER_STRIKE"})"),
                           frame(R"({"action":"setVantorStake","value":100,"match_id":"m-7f3a"})")};
        frames += scoreFrames;
        expectFrames(frames);
        _script->me.finished = true;
        deliver(_script->gameEnded());
        deliver(_script->matchEnded());
        QTRY_VERIFY(dialogNamed(QStringLiteral("battleResultDialog")) != nullptr);
        // After the end, `checkGameStatus` follows the frames already checked.
        expectFrames(frames + QStringList{frame(R"({"action":"checkGameStatus"})")});
        pressDialog(QStringLiteral("battleResultDialog"));
        QTRY_VERIFY(!_screen);
        // The game-state server went with the page.
        QTcpServer again;
        QVERIFY(again.listen(QHostAddress::LocalHost, quint16(port)));
    }

    // --- the stake --------------------------------------------------------------------------

    void stakeRules_data() {
        QTest::addColumn<qint64>("mine");    // -1: absent
        QTest::addColumn<qint64>("theirs");  // -1: absent
        QTest::addColumn<qint64>("balance");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("header");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("countdown");  // 0: none
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<bool>("change");
        QTest::addColumn<QString>("accept");  // empty: the waiting mark
        QTest::addColumn<qint64>("floor");    // as low as minus goes
        QTest::addColumn<qint64>("ceiling");  // as high as plus goes
        // The status goes in the rows as an `int` and is compared through
        // `int(session().status())`.
        const int raising = int(Status::raising), waiting = int(Status::waitingForOpponentsRaise);
        const QString suggest = BattleSession::kSuggestHeader, newValue = BattleSession::kNewValueHeader,
                      wait = BattleSession::kWaitingHeader;
        // No stake on either side: the editor opens on 100 with a 30 s countdown. The floor is 100
        // and the ceiling is the whole balance, 3400.
        QTest::newRow("no own stake yet") << -1LL << -1LL << 3400LL << raising << suggest << 100LL << true << 30
                                          << false << false << "ENVIAR" << 100LL << 3400LL;
        // The proposed 300 is more than the balance of 260. The value becomes 250, the editor
        // opens and the accept button reads `"ENVIAR"`. Starting from 100 in steps of 50, 250 is
        // the last value not above 260.
        QTest::newRow("their 300 over my 100, balance 260")
            << 100LL << 300LL << 260LL << raising << newValue << 250LL << true << 30 << true << false << "ENVIAR"
            << 100LL << 250LL;
        // A balance of 1000 covers the proposed 300, so it is offered as it stands: no editor,
        // change and refuse shown, and accept reads `"ACEITAR"`.
        QTest::newRow("their 300 over my 100, balance 1000")
            << 100LL << 300LL << 1000LL << raising << newValue << 300LL << false << 30 << true << true << "ACEITAR"
            << 100LL << 1000LL;
        QTest::newRow("equal stakes of 100") << 100LL << 100LL << 1000LL << raising << newValue << 100LL << false << 30
                                             << false << true << "ACEITAR" << 100LL << 1000LL;
        // My stake is above theirs, so the session waits. There is no countdown, and the accept
        // button shows only the waiting mark, with no handler. The floor is my own 200.
        QTest::newRow("my 200 over their 150") << 200LL << 150LL << 1000LL << waiting << wait << 200LL << false << 0
                                               << false << true << "" << 200LL << 1000LL;
        QTest::newRow("theirs not chosen") << 100LL << -1LL << 1000LL << waiting << wait << 100LL << false << 0 << false
                                           << true << "" << 100LL << 1000LL;
        // With no balance, floor and ceiling are both my own 150, so minus stays disabled even at
        // the ceiling.
        QTest::newRow("no balance") << 150LL << 200LL << 0LL << raising << newValue << 150LL << true << 30 << true
                                    << false << "ENVIAR" << 150LL << 150LL;
    }
    void stakeRules() {
        QFETCH(qint64, mine);
        QFETCH(qint64, theirs);
        QFETCH(qint64, balance);
        QFETCH(int, status);
        QFETCH(QString, header);
        QFETCH(qint64, value);
        QFETCH(bool, editing);
        QFETCH(int, countdown);
        QFETCH(bool, refuse);
        QFETCH(bool, change);
        QFETCH(QString, accept);
        QFETCH(qint64, floor);
        QFETCH(qint64, ceiling);
        setBalance(balance);
        startedAndMatchmaking();
        // -1 in a row means the stake is absent from the frame.
        _script->me.stake = mine < 0 ? std::nullopt : std::optional<std::int64_t>(mine);
        _script->opponent.stake = theirs < 0 ? std::nullopt : std::optional<std::int64_t>(theirs);
        deliver(_script->matchStarted());
        QCOMPARE(int(session().status()), status);
        QCOMPARE(panel().header()->text(), header);
        QCOMPARE(session().stakeValue(), value);
        QCOMPARE(panel().isEditorShown(), editing);
        QCOMPARE(panel().countdown()->isVisible(), countdown > 0);
        if (countdown > 0)
            QCOMPARE(panel().countdown()->text(), QString::number(countdown));
        QCOMPARE(panel().refuse()->isVisible(), refuse);
        QCOMPARE(panel().change()->isVisible(), change);
        // The change button is enabled only while the session is raising.
        if (change)
            QCOMPARE(panel().change()->isEnabled(), status == int(Status::raising));
        QCOMPARE(panel().accept()->params().child, accept);
        // The accept button has a press handler exactly when it has text, so the waiting mark
        // cannot be pressed.
        QCOMPARE(bool(panel().accept()->params().onPressed), !accept.isEmpty());

        // The steps, in the editor: down to the floor, up to the ceiling and no further.
        if (!panel().isEditorShown() && panel().change()->isVisible() && panel().change()->isEnabled())
            pressButton(panel().change());
        // Waiting rows end here: there is no editor to step.
        if (status != int(Status::raising))
            return;
        QVERIFY(panel().isEditorShown());
        // 100 presses each way are more than any row's range. For example, from 100 up to 3400
        // takes 66 steps, so the value must stop at the bounds.
        for (int i = 0; i < 100; ++i)
            session().lowerStake();
        QCOMPARE(session().stakeValue(), floor);
        QVERIFY(!panel().minus()->isEnabled());
        for (int i = 0; i < 100; ++i)
            session().raiseStake();
        QCOMPARE(session().stakeValue(), ceiling);
        // At the ceiling, minus is enabled only when the range leaves room to go down.
        QCOMPARE(panel().minus()->isEnabled(), ceiling > floor);
    }

    // What the panel shows changes under the pointer ("RECUSAR" after the first "+", a header of
    // another length, the countdown gone); its controls stay where they are. A click on the value
    // box leaves the value in it. Long names are cut, the "VS" stays in the middle.
    void stakeControlsKeepTheirPlace() {
        setBalance(3400);
        // 68 letters plus two characters outside the basic plane make the name long enough to be
        // cut on the plate.
        _script->opponent.username = QString(68, QLatin1Char('W')) + QStringLiteral("\U0001F525\U0001F525");
        startedAndMatchmaking();
        deliver(_script->matchStarted());
        QTRY_VERIFY(panel().opponentName()->text().startsWith(QStringLiteral("WWW")));
        // Animations are finished before measuring, so the boxes are their settled geometry.
        _screen->view()->finishAnimations();
        QVERIFY(panel().isEditorShown());
        QVERIFY(!panel().refuse()->isVisible());
        // A widget's box in the screen's coordinates, so boxes of different parents can be
        // compared.
        const auto where = [this](QWidget* view) { return QRect(view->mapTo(_screen, QPoint()), view->size()); };
        const QRect panelBox = where(&panel());
        const QRect plus = where(panel().plus());
        const QRect minus = where(panel().minus());
        const QRect field = where(panel().stakeField());
        const QRect accept = where(panel().accept());

        // The player clicks at one spot, as many times as it takes: each click is one step.
        const QPoint spot = plus.center();
        for (int i = 0; i < 6; ++i) {
            QWidget* under = _screen->childAt(spot);
            QVERIFY(under != nullptr);
            QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(_screen, spot));
        }
        QCOMPARE(session().stakeValue(), 400);
        QVERIFY(panel().refuse()->isVisible());
        _screen->view()->finishAnimations();
        QCOMPARE(where(&panel()), panelBox);
        QCOMPARE(where(panel().plus()), plus);
        QCOMPARE(where(panel().minus()), minus);
        QCOMPARE(where(panel().stakeField()), field);
        QCOMPARE(where(panel().accept()), accept);
        // Everything has its room: "RECUSAR" below the cards, the countdown inside the panel.
        QWidget* stakeCard = panel().stakeField()->parentWidget()->parentWidget()->parentWidget();
        QCOMPARE(stakeCard->objectName(), QStringLiteral("stakeCard"));
        QVERIFY(where(panel().refuse()).top() > where(stakeCard).bottom());
        QVERIFY(where(panel().refuse()).bottom() < accept.top());
        QVERIFY(panelBox.contains(where(panel().countdown())));
        QVERIFY(accept.bottom() < where(panel().countdown()).top());

        // The value box shows the value as text, and a click leaves it there.
        QTest::mouseClick(panel().stakeField(), Qt::LeftButton);
        QCOMPARE(panel().stakeField()->text(), QStringLiteral("400"));
        QVERIFY(!panel().stakeField()->hasFocus());

        // Another header, then the waiting mark: still nothing moves, and the mark is centred.
        _script->me.stake = 100;
        _script->opponent.stake = 300;
        deliver(_script->userRaised());
        QCOMPARE(panel().header()->text(), QString(BattleSession::kNewValueHeader));
        QCOMPARE(where(panel().accept()), accept);
        pressButton(panel().accept());
        QCOMPARE(toString(session().status()), toString(Status::waitingForOpponentsRaise));
        _screen->view()->finishAnimations();
        QCOMPARE(where(&panel()), panelBox);
        QCOMPARE(where(panel().accept()), accept);
        // The waiting mark is centred in the accept button to within one pixel on each axis.
        const QRectF mark = panel().accept()->iconRect();
        QVERIFY(!mark.isEmpty());
        QVERIFY(qAbs(mark.center().x() - panel().accept()->width() / 2.0) <= 1);
        QVERIFY(qAbs(mark.center().y() - panel().accept()->height() / 2.0) <= 1);

        // The names share the plates' width: the long one is cut, the "VS" in the middle.
        const QRect versus = where(panel().findChild<QLabel*>(QStringLiteral("stakeVs")));
        QVERIFY(qAbs(versus.center().x() - panelBox.center().x()) <= 2);
        QVERIFY(qAbs(panel().opponentName()->width() - panel().playerName()->width()) <= 1);
        QVERIFY(panelBox.contains(where(panel().opponentName())));
    }

    // An opponent whose account has no hero: the header shows the placeholder hero, where a
    // spinner used to turn for ever; the spinner is only for an account still on its way.
    void anOpponentWithoutAHeroShowsThePlaceholder() {
        startedAndMatchmaking();
        // While the opponent's account is on its way the avatar shows a spinner.
        auto* avatar = _screen->view()->findChild<AvatarProfile*>(QStringLiteral("opponentAvatar"));
        QVERIFY(avatar != nullptr);
        QVERIFY(avatar->spinner() != nullptr);
        deliver(_script->matchStarted());
        QTRY_VERIFY(session().opponentAccount().has_value());
        QVERIFY(!session().opponentAccount()->equippedHero());
        // An account without a hero replaces the spinner with a skin.
        QTRY_VERIFY(avatar->spinner() == nullptr);
        QVERIFY(avatar->skin() != nullptr);
    }

    void stakeActionsSend_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<qint64>("sent");
        // Accepting sends the proposed 300. Refusing, or letting the countdown run out, sends my
        // own 100.
        QTest::newRow("accept the proposal") << "accept" << 300LL;
        QTest::newRow("refuse: my own minimum") << "refuse" << 100LL;
        QTest::newRow("the countdown runs out: my minimum") << "countdown" << 100LL;
    }
    void stakeActionsSend() {
        QFETCH(QString, action);
        QFETCH(qint64, sent);
        setBalance(1000);
        startedAndMatchmaking();
        _script->me.stake = 100;
        _script->opponent.stake = 300;
        deliver(_script->matchStarted());
        if (action == QLatin1String("accept"))
            pressButton(panel().accept());
        else if (action == QLatin1String("refuse"))
            pressButton(panel().refuse());
        else {
            // At 29 s only the matchmake frame has gone out and the countdown shows 1. The
            // thirtieth second sends the stake.
            _clock.advance(29s);
            QCOMPARE(backend().receivedMessages().size(), 1);
            QCOMPARE(panel().countdown()->text(), QStringLiteral("1"));
            _clock.advance(1s);
        }
        QCOMPARE(toString(session().status()), toString(Status::waitingForOpponentsRaise));
        QVERIFY(!panel().countdown()->isVisible());
        expectFrames({frame(R"({"action":"matchmake","game":"COUNTER_STRIKE"})"),
                      QStringLiteral(R"({"action":"setVantorStake","value":%1,"match_id":"m-7f3a"})").arg(sent)});
    }

    void stakeFigures_data() {
        QTest::addColumn<qint64>("stake");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("gems");
        QTest::addColumn<QString>("prize");
        // In every row the money is 5% of the stake, the gems 40% and the prize 8%. For example,
        // 2650 gives R$ 132,50, 1060 gems and R$ 212,00.
        QTest::newRow("100") << 100LL << "R$ 5,00"
                             << "40"
                             << "R$ 8,00";
        QTest::newRow("250") << 250LL << "R$ 12,50"
                             << "100"
                             << "R$ 20,00";
        QTest::newRow("150") << 150LL << "R$ 7,50"
                             << "60"
                             << "R$ 12,00";
        QTest::newRow("2650") << 2650LL << "R$ 132,50"
                              << "1060"
                              << "R$ 212,00";
    }
    void stakeFigures() {
        QFETCH(qint64, stake);
        QFETCH(QString, money);
        QFETCH(QString, gems);
        QFETCH(QString, prize);
        setBalance(10000);
        startedAndMatchmaking();
        _script->me.stake = stake;
        _script->opponent.stake = stake;
        deliver(_script->matchStarted());
        // Animations are finished so the labels show their final values.
        panel().finishAnimations();
        QCOMPARE(panel().stakeMoney()->text(), money);
        QCOMPARE(panel().prizeGems()->text(), gems);
        QCOMPARE(panel().prizeMoney()->text(), prize);
        QCOMPARE(panel().balance()->text(), QStringLiteral("10000"));
    }

    // Stakes of 300 and 200 when the game starts: 200, no action, the game 10 s later; a second
    // start during the countdown starts it at once and the countdown's end changes nothing.
    void startCountdown_data() {
        QTest::addColumn<bool>("secondStart");
        QTest::newRow("countdown") << false;
        QTest::newRow("second start") << true;
    }
    void startCountdown() {
        QFETCH(bool, secondStart);
        startedAndMatchmaking();
        // With stakes of 300 and 200 the game starts on the lower, 200, with no buttons to press.
        _script->me.stake = 300;
        _script->opponent.stake = 200;
        deliver(_script->matchStarted());
        deliver(_script->gameStarted());
        QCOMPARE(toString(session().status()), toString(Status::endingRaise));
        QCOMPARE(panel().header()->text(), QStringLiteral("INICIANDO A COMPETIÇÃO..."));
        QCOMPARE(session().stakeValue(), 200);
        QVERIFY(!panel().refuse()->isVisible());
        QVERIFY(!panel().change()->isVisible());
        QVERIFY(!panel().accept()->params().onPressed);
        QCOMPARE(panel().countdown()->text(), QStringLiteral("10"));
        // A second start during the countdown starts the game at once.
        if (secondStart) {
            deliver(_script->gameStarted());
        } else {
            _clock.advance(9s);
            QCOMPARE(toString(session().status()), toString(Status::endingRaise));
            _clock.advance(1s);
        }
        QCOMPARE(toString(session().status()), toString(Status::gameStarted));
        pressDialog(QStringLiteral("gameStartDialog"));
        QTRY_COMPARE(_feeds->server->starts, 1);
        // Another 15 s, past where the countdown would have ended, starts nothing again.
        _clock.advance(15s);
        QCOMPARE(_feeds->server->starts, 1);
        QVERIFY(!panel().isVisible());
    }

    // --- the match around the stake -----------------------------------------------------------

    void privateBattleWaitsWithoutMatchmaking() {
        openBattle(QStringLiteral("/dashboard/settings"));  // only sets the battle's builder
        // The pointer to the page from `openBattle` is dropped, so the waits below see the page
        // the push creates.
        _screen.clear();
        // As the friends panel opens it after an invitation.
        QCoro::Task<std::optional<QVariant>> shown = router().activeChild()->push(BattleRoute(true));
        QTRY_VERIFY(_screen);
        QTRY_COMPARE(toString(session().status()), toString(Status::connected));
        // Five seconds and a platform update later nothing has been sent: this battle waits
        // instead of matchmaking.
        _clock.advance(5s);
        deliver(frame(R"({"event":"onUpdatePlatform","online_users":1,"queue_time":1})"));
        QCOMPARE(backend().receivedMessages(), QStringList());
        deliver(_script->userConnected());
        QCOMPARE(toString(session().status()), toString(Status::waitingForYourConfirmation));
    }

    void otherMatchesAreFiltered() {
        startedAndMatchmaking();
        deliver(_script->userConnected());
        QCOMPARE(session().matchId(), QStringLiteral("m-7f3a"));
        _script->me.score = 50;
        // A score for another match id is logged and ignored, so my score stays 0.
        deliver(_script->event(QStringLiteral("onScoreChanged"), QStringLiteral("other")));
        QVERIFY(_log->contains(QStringLiteral("Ignorando score de outra partida: other (Atual: m-7f3a)")));
        QCOMPARE(session().myPlayer()->score(), 0.0);
        deliver(_script->event(QStringLiteral("onMatchEnded"), QStringLiteral("other")));
        QVERIFY(_log->contains(QStringLiteral("Ignorando finalização de outra partida: other (Atual: m-7f3a)")));
        // Every other event applies whatever its id.
        deliver(_script->event(QStringLiteral("onUserConnected"), QStringLiteral("other")));
        QCOMPARE(session().matchId(), QStringLiteral("other"));
        // The end for the other match was ignored, so the finished battle was never read.
        QCOMPARE(backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/battles/b-7f3a/")).size(), 0);
    }

    // Frames the page has no use for (the lobby's list of battles, another match's score, a chat
    // line) touch nothing of it; its own match's score does.
    void framesThePageDoesNotUseTouchNothing() {
        startedAndMatchmaking();
        playToGameStart();
        // What the page reads by itself is in.
        QTRY_VERIFY(session().opponentAccount().has_value());
        QSignalSpy changes(&session(), &BattleSession::changed);
        // A lobby list naming me with score 30, another match's score and a chat line together
        // cause no `changed` signal. Only this match's score of 50 does.
        deliver(QStringLiteral(
            R"({"event":"activeMatches","matches":[{"is_game_finished":false,"players":[{"is_me":true,"username":"demo","score":30}]}]})"));
        _script->me.score = 50;
        deliver(_script->event(QStringLiteral("onScoreChanged"), QStringLiteral("other")));
        deliver(QStringLiteral(R"({"event":"onChatMessage","data":{"text":"oi"}})"));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(session().myPlayer()->score(), 0.0);
        deliver(_script->scoreChanged());
        QVERIFY(changes.count() > 0);
        QCOMPARE(session().myPlayer()->score(), 50.0);
    }

    void confirmationCountdown_data() {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("waiting for me") << false;
        QTest::newRow("waiting for the opponent") << true;
    }
    void confirmationCountdown() {
        QFETCH(bool, confirmed);
        startedAndMatchmaking();
        _script->me.confirmed = confirmed;
        deliver(_script->userConnected());
        _clock.advance(20s);
        // The second connection at 20 s restarts the countdown at 30. At 49 s in total only one
        // frame has gone out, and at 50 s `endMatch` follows.
        deliver(_script->userConnected());  // starts again at 30
        _clock.advance(29s);
        QCOMPARE(backend().receivedMessages().size(), 1);
        _clock.advance(1s);
        // The page stays while exiting. The opponent's disconnection then takes it to the lobby
        // and sends `exitQueue`.
        QCOMPARE(toString(session().status()), toString(Status::exitingMatch));
        expectFrames({frame(R"({"action":"matchmake","game":"COUNTER_STRIKE"})"), frame(R"({"action":"endMatch"})")});
        QVERIFY(_screen);
        deliver(_script->userDisconnected());
        QTRY_VERIFY(!_screen);
        QCOMPARE(router().currentPath(), QStringLiteral("/dashboard/lobby"));
        expectFrames({frame(R"({"action":"matchmake","game":"COUNTER_STRIKE"})"), frame(R"({"action":"endMatch"})"),
                      frame(R"({"action":"exitQueue"})")});
    }

    void opponentLeavingMatchmakesAgain() {
        startedAndMatchmaking();
        deliver(_script->userConnected());
        deliver(_script->userDisconnected());
        // When the opponent leaves, the session drops them and matchmakes again after 3 s: nothing
        // at 2 s, the second matchmake at 3 s.
        QCOMPARE(toString(session().status()), toString(Status::waitingForOpponent));
        QVERIFY(!session().opponent());
        _clock.advance(2s);
        QCOMPARE(backend().receivedMessages().size(), 1);
        _clock.advance(1s);
        expectFrames({frame(R"({"action":"matchmake","game":"COUNTER_STRIKE"})"),
                      frame(R"({"action":"matchmake","game":"COUNTER_STRIKE"})")});
    }

    // Nothing the page delayed goes out once it is gone: the matchmake after a departure, the
    // start after the stakes, the confirmation countdown.
    void delayedActionsEndWithThePage_data() {
        QTest::addColumn<QString>("pending");
        QTest::newRow("matchmake after 3 s") << "rematch";
        QTest::newRow("start after 10 s") << "start";
        QTest::newRow("confirmation countdown") << "confirm";
    }
    void delayedActionsEndWithThePage() {
        QFETCH(QString, pending);
        startedAndMatchmaking();
        deliver(_script->userConnected());
        if (pending == QLatin1String("rematch")) {
            deliver(_script->userDisconnected());
        } else if (pending == QLatin1String("start")) {
            _script->me.stake = _script->opponent.stake = 100;
            deliver(_script->matchStarted());
            deliver(_script->gameStarted());
        }
        // Frames are counted before leaving. Exactly one more arrives once the page is gone, so no
        // delayed action added any.
        const int sent = backend().receivedMessages().size();
        testing::waitFor(router().navigate(AppRouter::dashboardPath(LobbyRoute::kName)));
        QTRY_VERIFY(!_screen);
        _clock.advance(60s);
        // No timer of the page is left on the test clock after 60 s.
        QCOMPARE(_clock.activeTimers(), 0);
        // Whatever might still be on its way has had its chance.
        flushLink();
        QCOMPARE(backend().receivedMessages().size(), sent + 1);
        QCOMPARE(_feeds->server->starts, 0);
    }

    void inviteDeclinedLeaves() {
        startedAndMatchmaking();
        // A declined invitation closes the page and leaves the queue.
        deliver(_script->inviteDeclined());
        QTRY_VERIFY(!_screen);
        expectFrames({frame(R"({"action":"matchmake","game":"COUNTER_STRIKE"})"), frame(R"({"action":"exitQueue"})")});
    }

    void badFramesAreDroppedAndTheRestApplies() {
        startedAndMatchmaking();
        // Text that is not JSON is dropped. A match start without a game logs an error from its
        // digest, yet the match id still applies and the status stays at matchmaking.
        deliver(QStringLiteral("not json"));
        deliver(frame(R"({"event":"onMatchStarted","data":{"id":"m-x","players":[]}})"));  // no game
        QVERIFY(_log->containsText(QStringLiteral("at digestMessage(onMatchStarted)")));
        QCOMPARE(session().matchId(), QStringLiteral("m-x"));
        QCOMPARE(toString(session().status()), toString(Status::matchmaking));
        deliver(_script->userConnected());
        QCOMPARE(toString(session().status()), toString(Status::waitingForYourConfirmation));
    }

    // --- the game ---------------------------------------------------------------------------

    // A League of Legends game read during a Counter-Strike 2 battle scores nothing there, and
    // still starts the match timer.
    void leagueScoresOnlyInLeagueBattles() {
        startedAndMatchmaking();
        playToGameStart();
        // Two reads of this game in a battle of the other game: the timer starts, but no
        // `sendScore` frame goes out.
        _feeds->games = {liveGame(1, QStringLiteral("9.000")), liveGame(2, QStringLiteral("11.000"))};
        for (int i = 0; i < 2; ++i) {
            _clock.advance(1s);
            QTRY_COMPARE(_feeds->reads, i + 1);
        }
        QTRY_VERIFY(session().isMatchTimerRunning());
        const QStringList frames = backend().receivedMessages();
        QVERIFY(frames.filter(QStringLiteral("sendScore")).isEmpty());
    }

    void oneLiveClientReadAtATime() {
        _script->game = QStringLiteral("LEAGUE_OF_LEGENDS");
        startedAndMatchmaking();
        playToGameStart();
        // With reads held, 5 s of ticks start only one read, so reads never overlap. Releasing it
        // lets its score go out, and the next tick starts read 2.
        _feeds->holdReads = true;
        _feeds->games = {liveGame(1, QStringLiteral("3.000"))};
        _clock.advance(5s);
        QCOMPARE(_feeds->reads, 1);
        Q_EMIT _feeds->released();
        QTRY_COMPARE(backend().receivedMessages().filter(QStringLiteral("sendScore")).size(), 1);
        _clock.advance(1s);
        QCOMPARE(_feeds->reads, 2);
        Q_EMIT _feeds->released();
    }

    void matchTimerEndsTheMatchOnce() {
        _script->game = QStringLiteral("LEAGUE_OF_LEGENDS");
        startedAndMatchmaking();
        playToGameStart();
        // A game with no events is read once. After that, 3598 more seconds bring no `endMatch`,
        // and one comes within 3 more.
        _feeds->games = {liveGame(0, QStringLiteral("0.000"))};
        _clock.advance(1s);
        QTRY_VERIFY(session().isMatchTimerRunning());
        _clock.advance(3598s);
        QVERIFY(backend().receivedMessages().filter(QStringLiteral("endMatch")).isEmpty());
        _clock.advance(3s);
        QTRY_COMPARE(backend().receivedMessages().filter(QStringLiteral("endMatch")).size(), 1);
        _clock.advance(60s);
        // A later frame, 60 s on, does not make the timer send a second `endMatch`.
        deliver(frame(R"({"event":"onChatMessage","action":"receiveChat","message":"oi","from":"me"})"));
        QCOMPARE(backend().receivedMessages().filter(QStringLiteral("endMatch")).size(), 1);
    }

    // The matched opponent's name shows as written on the stake panel: markup in it is text, and
    // nothing it names is fetched.
    void opponentsMarkupNameShowsAsText() {
        // The probe's name is the opponent's name. The test expects `shownAsText` on the panel to
        // return an empty string and the probe to count no requests.
        MarkupProbe probe;
        _script->opponent.username = probe.name();
        startedAndMatchmaking();
        _script->me.confirmed = true;
        deliver(_script->userConnected());
        QTRY_VERIFY(session().opponentAccount().has_value());
        QCOMPARE(session().opponentAccount()->username(), std::optional<QString>(probe.name()));
        _script->opponent.confirmed = true;
        deliver(_script->matchStarted());
        QVERIFY(panel().isVisible());
        QTRY_COMPARE(probe.shownAsText(&panel()), QString());
        QCOMPARE(probe.requests(), 0);
    }

    // The opponent's name reads as typed on the stake plate and in the page's header.
    void theOpponentsNameReadsAsTyped_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        // In each row, the expected text is the typed name with its format characters removed.
        QTest::newRow("an override") << QStringLiteral("\u202Eevil_\u202Cana") << "evil_ana";
        QTest::newRow("marks and isolates")
            << QStringLiteral("\u200Fa\u200Eb\u061Cc\u2067d\u2069\u202Be\u202C") << "abcde";
    }
    void theOpponentsNameReadsAsTyped() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        _script->opponent.username = name;
        startedAndMatchmaking();
        _script->me.confirmed = true;
        deliver(_script->userConnected());
        QTRY_VERIFY(session().opponentAccount().has_value());
        _script->opponent.confirmed = true;
        deliver(_script->matchStarted());
        QTRY_COMPARE(panel().findChild<QLabel*>(QStringLiteral("stakeOpponentName"))->text(), shown);
        QWidget* header = _screen->findChild<QWidget*>(QStringLiteral("playersHeader"));
        QVERIFY(header != nullptr);
        // The header is painted into a recorder, so the drawn text can be searched for the
        // expected name.
        PaintRecorder recorder(header->size());
        header->render(&recorder);
        QVERIFY(recorder.textStarting(shown).has_value());
    }

    // A start less than a match before the latest date the reader takes ends the match on that
    // date, not at the first tick.
    void matchTimerWithAStartAtTheLatestDate() {
        _script->game = QStringLiteral("LEAGUE_OF_LEGENDS");
        // A start at the latest date the reader takes. The timer must still be running, with no
        // `endMatch`, 6 s after the reads begin.
        _script->me.lolStartedAt = QStringLiteral("+275760-09-12T23:30:00.000Z");
        startedAndMatchmaking();
        playToGameStart();
        _feeds->games = {liveGame(0, QStringLiteral("0.000"))};
        _clock.advance(1s);
        QTRY_VERIFY(session().isMatchTimerRunning());
        _clock.advance(5s);
        QVERIFY(session().isMatchTimerRunning());
        QVERIFY(backend().receivedMessages().filter(QStringLiteral("endMatch")).isEmpty());
    }

    void reenteringAFinishedGameStartsNothing() {
        startedAndMatchmaking();
        // My game already finished in a bot battle: the status still becomes `gameStarted` with
        // the bot avatar, but no read, start dialog or server follows.
        _script->me.finished = true;
        _script->botBattle = true;
        deliver(_script->gameStarted());
        QCOMPARE(toString(session().status()), toString(Status::gameStarted));
        QCOMPARE(session().opponentImage(), QStringLiteral("assets/avatars/bot.gif"));
        _clock.advance(5s);
        QCOMPARE(_feeds->reads, 0);
        QVERIFY(dialogNamed(QStringLiteral("gameStartDialog")) == nullptr);
        QCOMPARE(_feeds->server->starts, 0);
    }

    void extraMissionsComeBeforeTheFeeds() {
        // An offer with one mission and stake bounds of 20 to 100 makes the offer dialog appear
        // before the start dialog.
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/battles/b-7f3a/mission/"),
                         {{"stake_coins", {{"min", 20}, {"max", 100}}},
                          {"missions", Json::array({{{"id", 5}, {"name", "Vença"}, {"tier", 1}}})},
                          {"lives", 2}});
        startedAndMatchmaking();
        _script->me.stake = _script->opponent.stake = 100;
        deliver(_script->gameStarted());
        QTRY_VERIFY(dialogNamed(QStringLiteral("extraMissionsDialog")) != nullptr);
        // Scores still apply while the offer is open; the feeds wait for it.
        _script->me.score = 4;
        deliver(_script->scoreChanged());
        QCOMPARE(session().myPlayer()->score(), 4.0);
        QCOMPARE(_feeds->server->starts, 0);
        pressDialog(QStringLiteral("extraMissionsDialog"));
        pressDialog(QStringLiteral("gameStartDialog"));
        QTRY_COMPARE(_feeds->server->starts, 1);
    }

    // The app's own dialog: the player's choice reaches the back end, then the game goes on.
    void extraMissionChoiceBeforeTheFeeds() {
        // With `_realOffer` set, the test expects the app's own `ExtraMissionPopup` to appear.
        _realOffer = true;
        backend().onJson(
            QStringLiteral("GET"), QStringLiteral("/api/v1/battles/b-7f3a/mission/"),
            {{"stake_coins", {{"min", 20}, {"max", 100}}},
             {"missions",
              Json::array({{{"id", 5}, {"name", "Vença"}, {"metric", "victory"}, {"multiplier", "1.5"}}})}});
        startedAndMatchmaking();
        _script->me.stake = _script->opponent.stake = 100;
        deliver(_script->gameStarted());
        QTRY_VERIFY(_world.app()->findChild<ExtraMissionPopup*>() != nullptr);
        auto* popup = _world.app()->findChild<ExtraMissionPopup*>();
        // Preset 1 and the first mission are chosen. The request body expected is mission 5 with
        // `stake_coins` 60, and nothing starts until it is accepted.
        popup->choosePreset(1);
        popup->chooseMission(0);
        QCOMPARE(_feeds->server->starts, 0);
        popup->acceptMission();
        QTRY_VERIFY(_world.app()->findChild<ExtraMissionPopup*>() == nullptr);
        const auto sent =
            backend().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/battles/b-7f3a/mission/"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().body, QByteArray(R"({"mission":5,"stake_coins":60})"));
        pressDialog(QStringLiteral("gameStartDialog"));
        QTRY_COMPARE(_feeds->server->starts, 1);
    }

    void surrenderStopsTheServerAndWaits_data() {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("a click") << false;
        // The second click of a double click sends no second frame.
        QTest::newRow("a double click") << true;
    }
    void surrenderStopsTheServerAndWaits() {
        QFETCH(bool, doubleClick);
        startedAndMatchmaking();
        playToGameStart();
        QTRY_COMPARE(_feeds->server->starts, 1);
        _screen->openSurrenderModal();
        QTRY_VERIFY(_world.app()->findChild<QAbstractButton*>(QStringLiteral("confirmSurrender")) != nullptr);
        auto* confirm = _world.app()->findChild<QAbstractButton*>(QStringLiteral("confirmSurrender"));
        // Tracks the confirm button, which may be destroyed once pressed.
        QPointer<QAbstractButton> pressed(confirm);
        confirm->click();
        // A double click's second click comes before the event loop turns.
        if (doubleClick && pressed)
            pressed->click();
        QTRY_VERIFY(pressed.isNull() || !pressed->isVisible());
        QTRY_COMPARE(toString(session().status()), toString(Status::surrender));
        // Surrendering stops the game-state server once but keeps the page, which waits in the
        // surrender state.
        QCOMPARE(_feeds->server->stops, 1);
        QVERIFY(_screen);
        expectFrames({frame(R"({"action":"matchmake","game":"COUNTER_STRIKE"})"),
                      frame(R"({"action":"setVantorStake","value":100,"match_id":"m-7f3a"})"),
                      frame(R"({"action":"surrender","match_id":"m-7f3a"})")});
        // A frame sent after them arrives after any second surrender: none came before it.
        services().webSocket.sendMessage(QStringLiteral(R"({"action":"marker"})"));
        expectFrames({frame(R"({"action":"matchmake","game":"COUNTER_STRIKE"})"),
                      frame(R"({"action":"setVantorStake","value":100,"match_id":"m-7f3a"})"),
                      frame(R"({"action":"surrender","match_id":"m-7f3a"})"), frame(R"({"action":"marker"})")});
    }

    void remakeOnlyForMe() {
        startedAndMatchmaking();
        deliver(_script->userConnected());
        // The test expects no remake dialog for `remake(900)` and one for `remake(1)`.
        deliver(_script->remake(900));
        QVERIFY(dialogNamed(QStringLiteral("remakeDialog")) == nullptr);
        deliver(_script->remake(1));
        QTRY_VERIFY(dialogNamed(QStringLiteral("remakeDialog")) != nullptr);
        // "INICIE UMA NOVA PARTIDA" closes it and leaves the battle as it was.
        pressDialog(QStringLiteral("remakeDialog"));
        QCOMPARE(toString(session().status()), toString(Status::waitingForYourConfirmation));
    }

    // --- the end ----------------------------------------------------------------------------

    void equalScoresCountAsALoss() {
        startedAndMatchmaking();
        deliver(_script->userConnected());
        // Equal scores of 30 count as a loss, both in the session and in the view state.
        _script->me.score = _script->opponent.score = 30;
        deliver(_script->matchEnded());
        QTRY_VERIFY(dialogNamed(QStringLiteral("battleResultDialog")) != nullptr);
        QVERIFY(!session().isWinner());
        QVERIFY(session().isLoser());
        QVERIFY(_screen->view()->state().isLoser);
        QVERIFY(!_screen->view()->state().isWinner);
    }

    // A failed read of the finished battle is shown by the repository, and the page still leaves
    // for the history.
    void failedEndReadLeavesForTheHistory() {
        // Any battle read fails with 500. The detail shows as a snack, no result dialog opens, and
        // the page still moves to the history.
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/battles/:id/"),
                         {{"detail", "Batalha indisponível."}}, 500);
        startedAndMatchmaking();
        deliver(_script->userConnected());
        deliver(_script->matchEnded());
        QTRY_COMPARE(router().currentPath(), QStringLiteral("/dashboard/battles"));
        QVERIFY(_world.snackTexts().contains(QStringLiteral("Batalha indisponível.")));
        QVERIFY(dialogNamed(QStringLiteral("battleResultDialog")) == nullptr);
    }

    void withoutAnAccountNothingIsJoined() {
        // With the account read failing, the session stays at `none` and sends no frame.
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/1/"), {{"detail", "Erro."}}, 500);
        openBattle();
        // The repository shows the failure, then the session logs it and stops there.
        QTRY_VERIFY(_log->contains(QStringLiteral("Ops, tivemos um erro")));
        QCOMPARE(toString(session().status()), toString(Status::none));
        QCOMPARE(backend().receivedMessages(), QStringList());
    }

    // A link to a battle asks first; only a yes opens it, which then joins that match.
    void aBattleLinkAsksFirst() {
        router().setPageBuilder(BattleRoute::kName, {});
        // A battle link raises a dialog. Declining keeps the lobby; confirming on a second link
        // opens the battle, which joins `m-link` by its match id.
        _world.app()->onProtocolUrlReceived(QStringLiteral("kestrova://dashboard/battle/m-link"));
        QTRY_VERIFY(_world.app()->findChild<DefaultAlertDialog*>() != nullptr);
        _world.app()->findChild<DefaultAlertDialog*>()->findChild<QAbstractButton*>(QStringLiteral("decline"))->click();
        QTRY_VERIFY(_world.app()->findChild<DefaultAlertDialog*>() == nullptr);
        QCOMPARE(router().currentPath(), QStringLiteral("/dashboard/lobby"));
        _world.app()->onProtocolUrlReceived(QStringLiteral("kestrova://dashboard/battle/m-link"));
        QTRY_VERIFY(_world.app()->findChild<DefaultAlertDialog*>() != nullptr);
        _world.app()->findChild<DefaultAlertDialog*>()->findChild<QAbstractButton*>(QStringLiteral("confirm"))->click();
        QTRY_COMPARE(router().currentPath(), QStringLiteral("/dashboard/battle/m-link"));
        expectFrames({frame(R"({"action":"matchmake","match_id":"m-link"})")});
    }
};

QTEST_MAIN(BattleScreenTest)
#include "tst_battle_screen.moc"
