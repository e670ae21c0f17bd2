#pragma once

#include "models/api/account.h"
#include "models/battle/battle_player.h"
#include "theme/gradient.h"
#include "widgets/kept_picture.h"

#include <QList>
#include <QPair>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QLabel;

namespace kestrova {

class AnimatedValue;
class InSightTicker;
class AppServices;
class StackRouter;

// One row of the points drawer, with the notes under it.
struct GameMetric {
    QString title;
    QString points;
    QList<GameMetric> subMetrics;
};

// How points are counted, by game.
const QList<GameMetric>& lolMetrics();
const QList<GameMetric>& cs2Metrics();

// What the battle page draws: the battle session's state, read after each of its changes.
struct BattleViewState {
    // `waiting`: none, connecting, matchmaking; `raising`: the stake negotiation; `playing`: the rest.
    enum class Stage { waiting, raising, playing };
    // The real-time link: up, lost and reconnecting, or back a moment ago.
    enum class Link { up, lost, back };

    Stage stage = Stage::waiting;
    QString game = QStringLiteral("COUNTER_STRIKE");
    std::optional<Account> account;
    std::optional<Account> opponentAccount;
    std::optional<BattlePlayer> myPlayer;
    std::optional<BattlePlayer> opponent;
    std::optional<QString> opponentImage;
    std::optional<QString> opponentArtboard;
    qint64 stakeValue = 100;
    bool isWinner = false;
    bool isLoser = false;
    Link link = Link::up;
};

namespace battle_view {
// The green and purple shares of the score bar.
std::pair<int, int> getVantorSizes(const BattleViewState& state);
QString messageTitle(const BattleViewState& state);
QString messageAreaContent(const BattleViewState& state);
// The notice of a lost or restored link; empty while it is up.
QString linkNotice(const BattleViewState& state);
// Whether "Competir" shows: the player's own game is over.
bool canCompete(const BattleViewState& state);
// The prize of a stake, in gems.
qint64 prizeInGems(qint64 stake);
const QList<GameMetric>& metricsOf(const QString& game);
QString metricsIntro(const QString& game);
// A ranking position's outline and badge picture.
const LinearGradient& positionGradient(std::optional<std::int64_t> position);
QString positionBadge(std::optional<std::int64_t> position);
// The still picture of an avatar image: its first ".gif" as ".png".
QString stillImage(const QString& image);
}  // namespace battle_view

// The battle page's drawing: floor, result backgrounds, both players, scores, the centre message,
// the stake panel's place and the points drawer. It changes only whether the drawer is open.
class BattleView : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> abandon;      // "ABANDONAR": the surrender dialog
        std::function<void()> openOverlay;  // "ABRIR OVERLAY"
        std::function<void()> compete;      // "Competir": back to the lobby's queue
    };

    BattleView(AppServices& services, Actions actions, QWidget* parent = nullptr);
    ~BattleView() override;

    void setState(BattleViewState state);
    const BattleViewState& state() const { return _state; }
    // The stake negotiation's panel, placed and faded with the stage.
    void setStakePanel(QWidget* panel);

    bool showMetrics() const { return _showMetrics; }
    void setShowMetrics(bool show);

    // Ends every running animation, so a picture shows the settled page.
    void finishAnimations();
    // Where the result's running line moves.
    QRect marqueeStrip() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class ScorePanel;
    class CentrePanel;
    class Header;
    class MetricsDrawer;

    void rebuild();
    void arrange();
    void placeHeroes();
    void rebuildHeroes();

    AppServices& _services;
    Actions _actions;
    BattleViewState _state;
    bool _showMetrics = false;

    AnimatedValue* _raising;
    AnimatedValue* _heroSmall;
    AnimatedValue* _winner;
    AnimatedValue* _loser;
    AnimatedValue* _drawer;
    qint64 _marqueeStart = 0;
    InSightTicker* _marquee = nullptr;
    QPixmap _marqueeLine;
    bool _marqueeWon = false;
    qreal _marqueeAdvance = 0;
    std::optional<bool> _marqueeAdvanceWon;  // which line `_marqueeAdvance` measures
    KeptPicture _floor;
    QPair<qreal, qreal> _floorFor{-1, -1};  // the winner's and loser's fade it was drawn at

    Header* _header;
    QWidget* _myHero = nullptr;
    QWidget* _opponentHero = nullptr;
    QString _myHeroKey;
    QString _opponentHeroKey;
    QWidget* _bottomBar;
    QWidget* _abandon;
    QWidget* _overlayButton;
    ScorePanel* _scorePanel;
    CentrePanel* _centre;
    QPointer<QWidget> _stakePanel;
    QWidget* _veil;
    MetricsDrawer* _metricsDrawer;
    QLabel* _linkNotice;
};

// The battle's dialogs, pushed on the root router.
void openSurrenderModal(StackRouter& root, std::function<void()> surrender);
void openRemakeModal(StackRouter& root, std::function<void()> surrender);
void showGameStartDialog(StackRouter& root, const QString& game);
// The game-start dialog's text for `game`; empty for a game it does not know.
QString gameStartText(const QString& game);

}  // namespace kestrova
