#pragma once

#include "core/api/loadable.h"
#include "core/json.h"
#include "core/lifeline.h"
#include "core/notice_throttle.h"
#include "core/services/server_frame.h"
#include "enums/battle_status.h"
#include "models/api/account.h"
#include "models/api/announcement.h"
#include "models/api/banner.h"
#include "models/api/steam_gamer_name.h"
#include "repo/account_repo.h"
#include "repo/announcement_repo.h"
#include "repo/banners_repo.h"
#include "repo/config_repo.h"
#include "repo/message_repo.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kestrova {

class ApiClientFactory;
class GlobalSettings;
class SessionManagerService;
class WebSocketManager;
struct PlatformNumbers;
class Clock;
class ClockTimer;

// A challenge from another player as the lobby shows it.
struct Challenge {
    QString battleId;
    QString gameName;        // "League of Legends", "Counter Strike 2", "o jogo"
    QString challengerName;  // "Oponente" when the challenger's account could not be read
    std::optional<AccountHero> hero;
};

// What the lobby knows and does apart from its widgets: the player's account, the banners, the
// version check, the real-time link it drives and the frames it reads from it, matchmaking, match
// offers and challenges. The lobby's view shows it and tells what it emits.
class LobbyState : public QObject {
    Q_OBJECT
public:
    // The reads whose failure the view tells.
    enum class Read { appVersion, account, messages, banners };

    // `view` is the page the repositories tell their failures on; it owns the state.
    LobbyState(ApiClientFactory& api, SessionManagerService& session, WebSocketManager& link, GlobalSettings& settings,
               PlatformNumbers& platformNumbers, Clock& clock, QObject* view);
    ~LobbyState() override;

    // Whether a "matchmake" may go out now (the lobby is the page in sight); always when unset.
    void setMayMatchmake(std::function<bool()> may) { _mayMatchmake = std::move(may); }

    // --- what the lobby shows ---
    BattleStatus battleStatus() const { return _battleStatus; }
    bool isInQueue() const { return _isInQueue; }
    // While a match offer waits for a confirmation, the lobby's parts step aside.
    bool hideGUI() const;
    const QString& battleButtonText() const { return _battleButtonText; }
    const std::vector<Json>& matches() const { return _matches; }
    qint64 onlineUsers() const;
    qint64 queueTime() const;
    const QString& matchId() const { return _matchId; }
    bool isLoading() const { return _account.isLoading() || _isLoadingStoredAccount; }
    const std::optional<Account>& account() const { return _account.value(); }
    const Loadable<std::vector<Banner>>& banners() const { return _banners; }
    bool linkConnected() const;
    bool sessionOver() const { return _sessionOver; }

    // --- the account ---
    // The stored account, read by the page's entry, as the lobby's own until it is read again.
    void setStoredAccount(const std::optional<Account>& stored);
    void setLoadingStoredAccount(bool loading);
    // Reads the account again (a failure is told, the old one stays).
    QCoro::Task<> fetchAccount();
    // The account's Steam record, when the account has an id; a failure is only logged.
    QCoro::Task<> fetchSteamGamerName();
    // Whether the current game's account is linked.
    bool isGameLinked() const;
    void setBattleButtonText();

    // --- what the entry reads ---
    QCoro::Task<> checkAppVersion(int appBuild);
    QCoro::Task<> fetchLastMessageDateTime();
    QCoro::Task<> fetchBanners();
    // The active announcements; none when they could not be read.
    QCoro::Task<std::vector<Announcement>> activeAnnouncements();

    // --- the link and matchmaking ---
    void driveLink();
    void matchmake();
    void exitQueue();
    void confirmMatch();
    void acceptChallenge(const QString& battleId);
    void declineChallenge();
    // Asks for the battles under way, when the link is up.
    void askActiveMatches();
    // One frame from the link, as the lobby reads it (tests hand frames straight in too).
    void onFrame(const ServerFrame& frame);
    void onFrame(const QString& frame) { onFrame(ServerFrame(frame)); }
    // Whether another page covers the lobby now: a score then asks nothing, and the lobby asks
    // for the battles under way once it shows again. None: never covered.
    void setCovered(std::function<bool()> covered) { _covered = std::move(covered); }

Q_SIGNALS:
    // Something the page shows changed.
    void changed();
    // The list of battles under way changed.
    void matchesChanged();
    void bannersChanged();
    // A toast to show; no `autoClose`: it stays until it is closed.
    void told(const QString& title, const QString& description, std::optional<std::chrono::milliseconds> autoClose);
    void readFailed(LobbyState::Read read, const Failure& failure);
    // The back end asks for a newer build.
    void updateRequired();
    // An offer stands: the match-found dialog, brought to the front when the player must confirm.
    void matchOffered(const Account& player, const Account& opponent, bool bringToFront);
    void matchStarted();
    void gameStarted();
    // The opponent left: the offer's dialog and the challenge's toast go (a queue is joined again).
    void opponentLeft();
    void challenged(const Challenge& challenge);

private:
    QCoro::Task<> connectToWebSocket();
    void subscribe();
    void send(const QString& frame);
    void dispatch(const std::string& event, const Json& frame);
    void onUpdatePlatform(const Json& frame);
    QCoro::Task<> onUserConnected(Json frame);
    QCoro::Task<> onUserInvited(Json frame);
    void onUserDisconnected();
    void onMatchStarted();
    void onGameStarted();
    void onMatchEnded();
    void onActiveMatches(const Json& frame);
    void onScoreChanged();
    void onMatchmakeError(const Json& frame);
    void onGettingLastCounterStrikeMatch();
    void onUserNotify(const Json& frame);
    void onMatchmakeNotCompleted();
    void resetQueue();
    void toast(const QString& title, const QString& description,
               std::optional<std::chrono::milliseconds> autoClose = std::chrono::milliseconds(10000));
    void refresh() { Q_EMIT changed(); }

    SessionManagerService& _session;
    WebSocketManager& _link;
    GlobalSettings& _settings;
    PlatformNumbers& _platformNumbers;
    Clock& _clock;
    QPointer<QObject> _view;
    Lifeline _life{this};
    std::function<bool()> _mayMatchmake;
    // The back end's notices: one toast a window, a burst once with its count.
    NoticeThrottle _notices;

    AccountRepository _accountRepository;
    MessageRepository _messageRepository;
    ConfigRepository _configRepository;
    BannersRepository _bannersRepository;
    AnnouncementRepository _announcementRepository;

    Loadable<Account> _account;
    std::optional<SteamGamerName> _steamGamerName;
    bool _isLoadingStoredAccount = false;
    bool _sessionOver = false;
    Loadable<std::vector<Banner>> _banners;

    BattleStatus _battleStatus = BattleStatus::none;
    bool _isInQueue = false;
    std::unique_ptr<ClockTimer> _matchmakeTimer;
    quint64 _matchmakeAttempt = 0;  // counts the "matchmake" frames sent, so a queued one knows its own
    QString _matchId;
    QString _battleButtonText = QStringLiteral("COMPETIR");
    std::vector<Json> _matches;
    QMetaObject::Connection _messageSubscription;
    std::function<bool()> _covered;
    bool _everSubscribed = false;
    bool _driving = false;
    bool _driveAgain = false;
};

}  // namespace kestrova
