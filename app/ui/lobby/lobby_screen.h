#pragma once

#include "core/json.h"
#include "core/lifeline.h"
#include "core/package_info.h"
#include "enums/battle_status.h"
#include "models/api/account.h"
#include "router/stack_router.h"
#include "ui/lobby/lobby_parts.h"
#include "ui/lobby/lobby_seams.h"
#include "ui/lobby/lobby_state.h"
#include "widgets/feedback/toast.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QScrollArea;

namespace kestrova {

class AppServices;
class BannerCarousel;
class Clock;
class FriendListLayer;
class GameListDrawer;
class LinkNotice;
class ToastItem;
class VantorAuraBattleButton;
class VantorAuraShelfButton;
class VantorAuraSquaredIconButton;

// The lobby ("/dashboard/lobby"), the signed-in player's first page. On entry it checks the app's
// version, loads and refreshes the account, starts the push topic, reports the app's version,
// starts the Counter-Strike 2 set-up and loads the banners; after its first frame come the tour
// and the announcements. It keeps the real-time link driven and subscribed, queues the player,
// answers match offers and challenges and hands over to the battle page.
class LobbyScreen : public QWidget, public RouteAware {
    Q_OBJECT
public:
    struct Options {
        bool openMatchmakeAtStart = false;
        LobbySeams seams;
        Clock* clock = nullptr;  // the 5 s acknowledgement, the queue clock, the banners; system when none
    };
    // `router` is the dashboard's router, the lobby's own stack.
    LobbyScreen(AppServices& services, StackRouter& router, Options options, QWidget* parent = nullptr);
    ~LobbyScreen() override;

    // What the page knows and does apart from its widgets.
    LobbyState& state() const { return *_state; }
    // Its entry waits for the page above it (the profile) to be popped.
    bool awaitsProfile() const { return _awaitsProfile; }
    // What the page shows and where matchmaking stands (tests, pictures).
    BattleStatus battleStatus() const { return _state->battleStatus(); }
    bool isInQueue() const { return _state->isInQueue(); }
    bool hideGUI() const { return _state->hideGUI(); }
    const QString& battleButtonText() const { return _state->battleButtonText(); }
    const std::vector<Json>& matches() const { return _state->matches(); }
    qint64 onlineUsers() const { return _state->onlineUsers(); }
    qint64 queueTime() const { return _state->queueTime(); }
    const QString& matchId() const { return _state->matchId(); }
    bool isMatchModalOpen() const { return _isMatchModalOpen; }
    QWidget* matchDialog() const { return _matchDialog; }
    ToastItem* inviteNotification() const { return _inviteNotification; }
    bool isLoading() const { return _state->isLoading(); }
    const std::optional<Account>& account() const { return _state->account(); }
    bool isGameListOpen() const { return _isGameListOpen; }
    bool isFriendsMenuOpen() const { return _isFriendsMenuOpen; }
    bool openMatchmakeAtStart() const { return _openMatchmakeAtStart; }
    VantorAuraBattleButton* battleButton() const { return _battleButton; }
    BannerCarousel* bannerCarousel() const { return _banners; }
    GameListDrawer* gameListDrawer() const { return _gameList; }
    QLabel* statusLabel() const { return _status; }
    LinkNotice* linkNotice() const { return _linkNotice; }
    // Ends the moves and fades under way (pictures).
    void finishAnimations();

    // The battle button's press, as the lobby chooses it: the game chooser, the matchmake
    // sequence or the account link.
    void pressBattleButton();
    // The game warnings, then "matchmake".
    QCoro::Task<> openMatchmakeModal();
    void exitQueue();
    void openGameTab();
    void openFriendsMenu();
    void onSelectGame();

    // RouteAware
    void didPopNext() override;
    void didChangeArguments(const RouteData& data) override;

    // Whether a lobby reached with these route data starts matchmaking at once.
    static bool opensMatchmake(const RouteData& data);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // --- what the state tells (lobby_screen.cpp) ---
    void connectState();
    void showChallenge(const Challenge& challenge);
    void onMatchOffered(const Account& player, const Account& opponent, bool bringToFront);
    void onMatchStarted();
    void onGameStarted();
    void onOpponentLeft();
    void openMatchModal(const Account& player, const Account& opponent);
    void cancelMatchmake();
    // Closes the match-found dialog without its cancel action; whether one was open.
    bool closeMatchDialog();
    // The page above the lobby, or else the top-most dialog.
    void popAboveLobby(bool dialogClosed);
    void pushBattle(bool privateBattle);
    // The game warning (or the restart warning) until it closes.
    QCoro::Task<> showWarning(bool restart);
    QCoro::Task<> goToLinkGameAccount();
    QCoro::Task<> readLinkedAccount();

    // --- entry ---
    void start();
    QCoro::Task<> fetchLocalAccount();
    QCoro::Task<> showTourAndAnnouncements();
    void afterFirstFrame();

    // --- the page: its parts (lobby_parts.h) ---
    void buildPage();
    // The parts that fade while the page hides them.
    std::array<QWidget*, 6> fadingParts() const;
    void chooseGame();
    void refresh(bool animate = true);
    void relayout(bool animate);
    void placeLinkNotice();

    AppServices& _services;
    StackRouter& _router;
    LobbySeams _seams;
    Clock& _clock;
    Lifeline _life{this};
    LobbyState* _state;
    PackageInfo _packageInfo;

    // The page's own state.
    bool _openMatchmakeAtStart = false;
    bool _awaitsProfile = false;  // a page above must be popped before the entry goes on
    bool _awaitsLink = false;     // a game account link page was opened: read the account on return
    bool _isGameListOpen = false;
    bool _isFriendsMenuOpen = false;
    bool _shown = false;
    bool _ongoingStale = false;      // matches came while the page was hidden
    bool _refreshWhenShown = false;  // so did a change of the state
    bool _isMatchModalOpen = false;
    QPointer<QWidget> _matchDialog;
    QPointer<ToastItem> _inviteNotification;

    // The views.
    QLabel* _loading = nullptr;
    lobby_parts::GameBlock _game;
    QScrollArea* _ongoing = nullptr;
    QWidget* _bannerBlock = nullptr;
    BannerCarousel* _banners = nullptr;
    QWidget* _entryFee = nullptr;
    VantorAuraBattleButton* _battleButton = nullptr;
    QLabel* _status = nullptr;
    LinkNotice* _linkNotice = nullptr;
    VantorAuraSquaredIconButton* _support = nullptr;
    VantorAuraShelfButton* _gamesShelf = nullptr;
    VantorAuraShelfButton* _socialShelf = nullptr;
    QWidget* _chooser = nullptr;
    GameListDrawer* _gameList = nullptr;
    QPointer<FriendListLayer> _friendsLayer;
    PartMotion* _motion = nullptr;
};

}  // namespace kestrova
