#pragma once

#include "core/json.h"
#include "core/lifeline.h"
#include "core/notice_throttle.h"
#include "core/package_info.h"
#include "enums/battle_status.h"
#include "models/api/account.h"
#include "models/api/steam_gamer_name.h"
#include "repo/account_repo.h"
#include "repo/announcement_repo.h"
#include "repo/banners_repo.h"
#include "repo/config_repo.h"
#include "repo/message_repo.h"
#include "router/stack_router.h"
#include "ui/lobby/lobby_seams.h"
#include "widgets/feedback/toast.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QScrollArea;

namespace kestrova {

class AppServices;
class BannerCarousel;
class Clock;
class ClockTimer;
class FriendListLayer;
class GameListDrawer;
class ToastItem;
class VantorAuraBattleButton;
class VantorAuraElevatedButton;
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

    // What the page shows and where matchmaking stands (tests, pictures).
    BattleStatus battleStatus() const { return _battleStatus; }
    bool isInQueue() const { return _isInQueue; }
    bool hideGUI() const;
    const QString& battleButtonText() const { return _battleButtonText; }
    const std::vector<Json>& matches() const { return _matches; }
    qint64 onlineUsers() const { return _onlineUsers; }
    qint64 queueTime() const { return _queueTime; }
    const QString& matchId() const { return _matchId; }
    bool isMatchModalOpen() const { return _isMatchModalOpen; }
    QWidget* matchDialog() const { return _matchDialog; }
    ToastItem* inviteNotification() const { return _inviteNotification; }
    bool isLoading() const { return _isLoading || _isLoadingLocalAccount; }
    const std::optional<Account>& account() const { return _account; }
    bool isGameListOpen() const { return _isGameListOpen; }
    bool isFriendsMenuOpen() const { return _isFriendsMenuOpen; }
    bool openMatchmakeAtStart() const { return _openMatchmakeAtStart; }
    VantorAuraBattleButton* battleButton() const { return _battleButton; }
    BannerCarousel* bannerCarousel() const { return _banners; }
    GameListDrawer* gameListDrawer() const { return _gameList; }
    QLabel* statusLabel() const { return _status; }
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
    // --- the real-time side ---
    void driveLink();
    QCoro::Task<> connectToWebSocket();
    void subscribe();
    void notifyUser(const QString& frame);
    void onUpdatePlatform(const Json& frame);
    QCoro::Task<> onUserConnected(Json frame);
    QCoro::Task<> onUserInvited(Json frame);
    void onUserDisconnected();
    void onMatchStarted();
    void onGameStarted();
    void onMatchEnded();
    void onActiveMatches(const Json& frame);
    void onMatchmakeError(const Json& frame);
    void onGettingLastCounterStrikeMatch();
    void onUserNotify(const Json& frame);
    void toast(const QString& title, const QString& description,
               std::optional<std::chrono::milliseconds> autoClose = std::chrono::milliseconds(10000));
    void matchmake();
    void onMatchmakeNotCompleted();
    void resetQueue();
    void confirmMatch();
    void cancelMatchmake();
    void openMatchModal(const Account& player, const Account& opponent);
    // Closes the match-found dialog without its cancel action; whether one was open.
    bool closeMatchDialog();
    // The page above the lobby, or else the top-most dialog.
    void popAboveLobby(bool dialogClosed);
    bool linkConnected() const;
    void send(const QString& frame);
    void setBattleButtonText();
    QCoro::Task<bool> showWarning(bool restart);
    QCoro::Task<> goToLinkGameAccount();
    QCoro::Task<> readLinkedAccount();

    // --- entry and the page ---
    void start();
    QCoro::Task<> checkAppVersion();
    QCoro::Task<> fetchLocalAccount();
    QCoro::Task<> fetchAccount();
    // The account's Steam record, when the account has an id; a failure is only logged.
    QCoro::Task<> fetchSteamGamerName();
    QCoro::Task<> fetchLastMessageDateTime();
    QCoro::Task<> fetchBanners();
    QCoro::Task<> showTourAndAnnouncements();
    void afterFirstFrame();
    void buildPage();
    void refresh();
    void relayout(bool animate);
    void place(QWidget* widget, QRect target, bool animate);
    void fade(QWidget* widget, bool hidden, bool animate);
    void rebuildOngoing();
    void rebuildGameBlock();

    AppServices& _services;
    StackRouter& _router;
    LobbySeams _seams;
    Clock& _clock;
    // The back end's notices: one toast a window, a burst once with its count.
    NoticeThrottle _notices;
    Lifeline _life{this};

    AccountRepository _accountRepository;
    MessageRepository _messageRepository;
    ConfigRepository _configRepository;
    BannersRepository _bannersRepository;
    AnnouncementRepository _announcementRepository;
    PackageInfo _packageInfo;

    // The page's state.
    bool _openMatchmakeAtStart = false;
    std::optional<Account> _account;
    std::optional<SteamGamerName> _steamGamerName;
    bool _isLoading = false;
    bool _isLoadingLocalAccount = false;
    bool _awaitsProfile = false;  // a page above must be popped before the entry goes on
    bool _awaitsLink = false;     // a game account link page was opened: read the account on return
    bool _isGameListOpen = false;
    bool _isFriendsMenuOpen = false;
    bool _shown = false;
    bool _sessionOver = false;

    // Matchmaking.
    BattleStatus _battleStatus = BattleStatus::none;
    bool _isInQueue = false;
    std::unique_ptr<ClockTimer> _matchmakeTimer;
    quint64 _matchmakeAttempt = 0;  // counts the "matchmake" frames sent, so a queued one knows its own
    QString _matchId;
    bool _isMatchModalOpen = false;
    QPointer<QWidget> _matchDialog;
    QString _battleButtonText = QStringLiteral("COMPETIR");
    std::vector<Json> _matches;
    qint64 _onlineUsers = 0;
    qint64 _queueTime = 0;
    QPointer<ToastItem> _inviteNotification;
    QMetaObject::Connection _messageSubscription;
    bool _everSubscribed = false;
    bool _driving = false;
    bool _driveAgain = false;

    // The views.
    QLabel* _loading = nullptr;
    QWidget* _gameBlock = nullptr;
    QWidget* _gameLogo = nullptr;
    VantorAuraElevatedButton* _selectGame = nullptr;
    QLabel* _online = nullptr;
    QLabel* _queue = nullptr;
    QScrollArea* _ongoing = nullptr;
    QWidget* _bannerBlock = nullptr;
    BannerCarousel* _banners = nullptr;
    QWidget* _entryFee = nullptr;
    VantorAuraBattleButton* _battleButton = nullptr;
    QLabel* _status = nullptr;
    VantorAuraSquaredIconButton* _support = nullptr;
    VantorAuraShelfButton* _gamesShelf = nullptr;
    VantorAuraShelfButton* _socialShelf = nullptr;
    QWidget* _chooser = nullptr;
    GameListDrawer* _gameList = nullptr;
    QPointer<FriendListLayer> _friendsLayer;
    QHash<QWidget*, QPropertyAnimation*> _moves;
    QHash<QWidget*, QPropertyAnimation*> _fades;
};

}  // namespace kestrova
