#pragma once

#include "core/api/loadable.h"
#include "core/clock.h"
#include "core/date_time.h"
#include "core/json.h"
#include "core/lifeline.h"
#include "core/services/link_watch.h"
#include "core/services/server_frame.h"
#include "models/api/account.h"
#include "models/battle/battle_player.h"
#include "models/battle/in_battle.h"
#include "ui/battle/battle_feeds.h"
#include "ui/battle/battle_opponent.h"
#include "ui/battle/battle_stake.h"

#include <QObject>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <functional>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace kestrova {

class AppServices;
class GameFollowing;

// What a battle asks of the page that shows it: navigation, dialogs and the window.
class BattleHost {
public:
    virtual ~BattleHost() = default;
    // Removes the battle page.
    virtual void closePage() = 0;
    // Puts the battle history in the battle page's place.
    virtual void showBattleList() = 0;
    // The extra-missions offer; completes when the player is done with it.
    virtual QCoro::Task<> showExtraMissions(QString battleId, qint64 coins, Json offer) = 0;
    // The result; `onClose` runs when the player closes it, then the page goes to the lobby.
    virtual void showResult(QString publicId, std::function<void()> onClose) = 0;
    // "INICIE SUA PARTIDA": not waited for.
    virtual void showStartDialog() = 0;
    virtual void showRemake() = 0;
    // The main window shown and focused.
    virtual void bringWindowToFront() = 0;
    // The main window destroyed, which ends the program.
    virtual void destroyWindow() = 0;
};

// One battle from the player's entry until the result: follows the server's events on the
// real-time link, confirms, negotiates the stake, starts the game and its feeds, forwards the
// scores and ends with the result. Every timer and every wait belongs to it: once it is gone,
// nothing more is sent.
class BattleSession : public QObject {
    Q_OBJECT
public:
    enum class Status {
        none,
        connecting,
        connected,
        matchmaking,
        fetchingMatch,
        waitingForOpponent,
        waitingForYourConfirmation,
        waitingForOpponentConfirmation,
        raising,
        waitingForOpponentsRaise,
        endingRaise,
        gameStarted,
        exitingMatch,
        surrender,
    };
    Q_ENUM(Status)

    // The real-time link as the page shows it: up, lost (reconnecting), or back a moment ago.
    using Link = LinkWatch::Link;

    struct Params {
        bool privateBattle = false;
        std::optional<QString> specificMatchId;
    };

    // A countdown shown on the stake panel: whole seconds left.
    using StakeCountdown = StakeNegotiation::Countdown;

    // Fixed figures of the stake negotiation, in coins and seconds.
    static constexpr qint64 kStakeStep = 50;
    static constexpr qint64 kStakeFloor = 100;
    static constexpr int kDecisionSeconds = 30;
    static constexpr int kStartSeconds = 10;
    static constexpr int kConfirmSeconds = 30;
    static constexpr int kMatchSeconds = 3600;
    // How long a surrender waits for its match's end before the page leaves for the lobby.
    static constexpr int kSurrenderWaitSeconds = 10;

    static inline const QString kSuggestHeader = QStringLiteral("DESEJA SUGERIR UM NOVO VALOR PARA A COMPETIÇÃO?");
    static inline const QString kWaitingHeader = QStringLiteral("AGUARDANDO OPONENTE");
    static inline const QString kNewValueHeader = QStringLiteral("NOVO VALOR SUGERIDO");
    static inline const QString kSendingHeader = QStringLiteral("ENVIANDO");
    static inline const QString kStartingHeader = QStringLiteral("INICIANDO A COMPETIÇÃO...");

    // `parent`, the page, is where failed requests are shown.
    BattleSession(AppServices& services, Params params, BattleHost& host, std::shared_ptr<BattleFeeds> feeds,
                  std::shared_ptr<OverlayHooks> overlay, Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~BattleSession() override;

    // The entry: reads the avatars and the account, then joins the link and asks for the match.
    void start();

    // Every server frame of the link: a frame this page has no use for (another match's score,
    // another page's event) changes nothing of it.
    void digestMessage(const ServerFrame& frame);

    // The player's actions.
    void surrender();
    void setVantorStake();
    void refuseVantorStake();
    void setAnotherVantorStake();
    void lowerStake();
    void raiseStake();
    // The window is being closed during the battle.
    void onWindowClose();

    Status status() const { return _status; }
    Link link() const { return _linkWatch ? _linkWatch->link() : Link::up; }
    bool raising() const {
        return _status == Status::raising || _status == Status::waitingForOpponentsRaise ||
               _status == Status::endingRaise;
    }
    const QString& game() const { return _game; }
    const QString& matchId() const { return _matchId; }
    const std::optional<Account>& account() const { return _account.value(); }
    const std::optional<BattlePlayer>& myPlayer() const { return _myPlayer; }
    const std::optional<BattlePlayer>& opponent() const { return _opponent; }
    const std::optional<Account>& opponentAccount() const { return _opponentLook.account(); }
    const std::optional<QString>& opponentImage() const { return _opponentLook.image(); }
    const std::optional<QString>& opponentArtboard() const { return _opponentLook.artboard(); }
    bool showMetrics() const { return _showMetrics; }
    bool isWinner() const { return _isWinner; }
    bool isLoser() const { return _isLoser; }
    bool hasCs2Server() const;
    bool isPollingLiveGame() const;
    bool isMatchTimerRunning() const;
    bool isConfirmCountdownRunning() const { return _confirmTimer != nullptr; }
    int confirmRemaining() const { return _confirmRemaining; }

    // The stake negotiation.
    qint64 stakeValue() const { return _stake.value(); }
    qint64 minimumStake() const { return _stake.minimum(); }
    bool isEditingStake() const { return _stake.isEditing(); }
    const QString& stakeHeader() const { return _stake.header(); }
    const std::optional<StakeCountdown>& stakeCountdown() const { return _stake.countdown(); }
    qint64 balance() const;
    // The balance rounded down to a multiple of the step.
    qint64 balanceCeiling() const;
    // Which controls the panel offers and whether they act.
    bool canRefuse() const {
        return _status != Status::endingRaise && _stake.value() > kStakeFloor &&
               _status != Status::waitingForOpponentsRaise;
    }
    // "Alterar valor" is there.
    bool canChangeValue() const { return _status != Status::endingRaise && !_stake.isEditing(); }
    bool changeValueEnabled() const { return _status != Status::waitingForOpponentsRaise; }
    bool canLower() const { return _stake.value() > _stake.minimum(); }
    bool acceptEnabled() const { return _status != Status::waitingForOpponentsRaise && _status != Status::endingRaise; }

    // The figures of a stake: money in whole cents, prize in gems and in cents (2 x 0.8 x 0.05
    // reais a coin is 8 cents a coin).
    static qint64 stakeCents(qint64 coins) { return coins * 5; }
    static qint64 prizeGems(qint64 coins) { return qint64(std::trunc(2.0 * double(coins) * 0.8 * 0.25)); }
    static qint64 prizeCents(qint64 coins) { return coins * 8; }

Q_SIGNALS:
    // Anything shown changed.
    void changed();

private:
    // Where failed requests are shown: the page, when the session has one.
    QObject* context();
    QCoro::Task<> fetchAccount();
    void connectToWebsocket();
    void matchmake();
    void send(const QString& frame);
    // Whether the frame was one of this page's.
    bool dispatch(const QString& event, const Json& frame, const Json& data);
    void setPlayers(const std::vector<BattlePlayer>& players);
    void onUserConnected(const Json& frame);
    void onUserDisconnected();
    bool onScoreChanged(const Json& data);
    void onMatchStarted(const Json& data);
    void startEndingRaise(const Json& data);
    void onGameStarted(const Json& data);
    QCoro::Task<> startGame(InBattle match, std::optional<DateTime> lolStartedAt);
    QCoro::Task<> offerExtraMissions(InBattle match);
    void onGameEnded(const InBattle& match);
    void onMatchEndedFrame(const Json& data);
    QCoro::Task<> onMatchEnded(Json data);
    // A match's end without a battle to read: the account is read again and the history shows it.
    QCoro::Task<> endWithoutBattle(InBattle match);
    void startConfirmCountdown();
    void stopTimer();
    void exitMatch();
    void stopGameFeeds();
    // A surrender the back end will not settle: back to the lobby.
    void leaveUnsettled();
    void setStatus(Status status);
    void notify();
    // Sends the shown names and scores to the overlay when they changed, or `always`.
    void updateOverlay(bool always);

    AppServices& _services;
    const Params _params;
    BattleHost& _host;
    std::shared_ptr<BattleFeeds> _feeds;
    std::shared_ptr<OverlayHooks> _overlay;
    Clock& _clock;
    Lifeline _lifeline{this};

    Status _status = Status::none;
    QString _game = QStringLiteral("COUNTER_STRIKE");
    QString _matchId;
    Loadable<Account> _account;
    std::optional<BattlePlayer> _myPlayer;
    std::optional<BattlePlayer> _opponent;
    std::unique_ptr<ClockTimer> _confirmTimer;
    int _confirmTicks = 0;
    int _confirmRemaining = 0;
    std::unique_ptr<ClockTimer> _rematchTimer;
    bool _gameStartHandled = false;
    bool _showMetrics = false;
    bool _isWinner = false;
    bool _isLoser = false;
    bool _windowClosing = false;
    // From the moment the battle joins the link.
    LinkWatch* _linkWatch = nullptr;
    std::unique_ptr<ClockTimer> _surrenderTimer;
    OverlayScores _overlayTold;
    OpponentLook _opponentLook;
    StakeNegotiation _stake;
    // The game once it started: its feeds and the scores they send.
    std::unique_ptr<GameFollowing> _following;
};

QString toString(BattleSession::Status status);

}  // namespace kestrova
