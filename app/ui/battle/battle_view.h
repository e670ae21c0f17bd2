#pragma once

#include "ui/battle/battle_marquee.h"
#include "ui/battle/battle_view_rules.h"
#include "widgets/kept_picture.h"

#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace kestrova {

class AnimatedValue;
class InSightTicker;
class LinkNotice;
class AppServices;
class BattleCentrePanel;
class BattleMetricsDrawer;
class BattlePlayersHeader;
class BattleScorePanel;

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
    // What the page was last told; tests read it to see what the session handed over.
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
    void buildBottomBar();
    QWidget* buildOverlayButton();
    QWidget* buildVeil();

    void rebuild();
    void rebuildHeroes();
    QWidget* makeHero(const QString& name, bool animated, bool mirrored);

    void arrange();
    void placeHeroes();
    void placeStakePanel(int w, int h, qreal raising);
    void placeDrawer(int w, int h);

    void paintFloor(QPainter& painter);
    void paintNegotiation(QPainter& painter, qreal raising);

    AppServices& _services;
    Actions _actions;
    BattleViewState _state;
    // What the last laying out read besides the state: a score alone lays nothing out again.
    bool _built = false;
    bool _builtAnimated = false;
    bool _builtWithOverlay = false;
    bool _showMetrics = false;

    AnimatedValue* _raising;
    AnimatedValue* _heroSmall;
    AnimatedValue* _winner;
    AnimatedValue* _loser;
    AnimatedValue* _drawer;
    InSightTicker* _marquee = nullptr;
    BattleMarquee _marqueeLine;
    KeptPicture _floor;
    QPair<qreal, qreal> _floorFor{-1, -1};  // the winner's and loser's fade it was drawn at

    BattlePlayersHeader* _header = nullptr;
    QWidget* _myHero = nullptr;
    QWidget* _opponentHero = nullptr;
    QString _myHeroKey;
    QString _opponentHeroKey;
    QWidget* _bottomBar = nullptr;
    QWidget* _abandon = nullptr;
    QWidget* _overlayButton = nullptr;
    BattleScorePanel* _scorePanel = nullptr;
    BattleCentrePanel* _centre = nullptr;
    QPointer<QWidget> _stakePanel;
    QWidget* _veil = nullptr;
    BattleMetricsDrawer* _metricsDrawer = nullptr;
    LinkNotice* _linkNotice = nullptr;
};

}  // namespace kestrova
