#pragma once

#include "demo_world.h"
#include "manual_clock.h"
#include "match_script.h"
#include "test_support.h"
#include "ui/battle/battle_feeds.h"
#include "ui/battle/battle_screen.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

namespace kestrova {
class AppRouter;
class AppServices;
class DefaultAlertDialog;
class OverlayApp;
class StakePanel;
class WebSocketManager;
class WindowEngine;
}  // namespace kestrova

namespace kestrova::testing {

// The two feeds as the battle sees them: a game-state server that sends what the test posts, and
// a live client that gives the games the test sets, one after another (the last one stays).
class FakeBattleFeeds : public QObject, public BattleFeeds {
    Q_OBJECT
public:
    struct ServerState {
        int starts = 0;
        int stops = 0;
        bool running = false;
        int port = 0;
        QString token;
        QString matchId;
        WebSocketManager* link = nullptr;
    };

    std::shared_ptr<ServerState> server = std::make_shared<ServerState>();
    QList<LiveGame> games;  // none: no game runs
    bool holdReads = false;
    int reads = 0;

    // What the game-state server sends when the game posts a higher score.
    void post(qint64 score);

    QCoro::Task<Cs2Credentials> cs2Credentials() override;
    std::unique_ptr<Cs2Server> cs2Server(const Cs2Credentials& credentials, QString matchId,
                                         WebSocketManager& link) override;
    QCoro::Task<std::optional<LiveGame>> readLiveGame() override;

Q_SIGNALS:
    void released();
};

// A battle page over the real link and the fake back end, with the test's feeds and clock: the
// demo player signed in, the lobby a placeholder (it would answer the match's frames too), the
// link up. A test object derives from it, calls startBattleWorld() from init() and
// stopBattleWorld() from cleanup().
class BattlePageHarness {
protected:
    void startBattleWorld();
    void stopBattleWorld();

    AppServices& services() const { return _world.services(); }
    FakeBackend& backend() const { return _world.backend(); }
    AppRouter& router() const { return _world.router(); }
    BattleSession& session() const { return _screen->session(); }
    StakePanel& panel() const { return *_screen->stakePanel(); }

    // Opens the battle page at `path` the way the app does, with the test's feeds (the app's own
    // with `realFeeds`) and clock.
    void openBattle(const QString& path = QStringLiteral("/dashboard/battle"), bool realFeeds = false);
    void startedAndMatchmaking(const QString& path = QStringLiteral("/dashboard/battle"), bool realFeeds = false);
    // The back end sends `text`; returns once the page has handled it.
    void deliver(const QString& text);
    // A round trip over the link: everything the client wrote before has reached the back end.
    void flushLink();
    // A free port and a token saved for the game-state server, as the set-up keeps them.
    int useFreeGameStatePort();
    void expectFrames(const QStringList& frames);
    DefaultAlertDialog* dialogNamed(const QString& name) const;
    void pressDialog(const QString& name);
    void pressButton(QWidget* button);
    // From the match found to the game under way, the stakes agreed at 100.
    void playToGameStart();
    // The app in its window's engine as the program runs it, with the overlay setting on and the
    // overlay window started as the program starts it.
    void showAppWithOverlay();

    DemoWorld _world;
    ManualClock _clock;
    std::shared_ptr<MatchScript> _script;
    std::shared_ptr<FakeBattleFeeds> _feeds;
    QPointer<BattleScreen> _screen;
    int _syncs = 0;
    std::unique_ptr<LogCapture> _log;
    bool _realOffer = false;  // the app's extra-missions dialog in place of the notice
};

// Posts a recorded Counter-Strike 2 document of tests/fixtures/cs2 to the game-state server on
// `port` as the game does, with the token useFreeGameStatePort() saved; the reply's status, 0 when
// nothing answered.
int postGameState(int port, const QString& name);
// The overlay window's app, when one is open.
OverlayApp* overlayApp();
// Windows of the process other than the main one.
int extraWindows();

}  // namespace kestrova::testing
