#pragma once

#include "widgets/vantor_aura/default_alert_dialog.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVariantAnimation;

namespace kestrova {

class AppServices;
class BaseAppScreen;
class BattlePassState;
class RewardItem;
class ScreenAction;

// The current season's battle pass: the player's level ring, the pass and its end date, the level
// track with the paid rewards above and the free ones below, and the missions panel. Available
// rewards are claimed here; without the paid track the pass is bought with coins or gems. A view
// over its BattlePassState.
class BattlePassScreen : public QWidget {
    Q_OBJECT
public:
    explicit BattlePassScreen(AppServices& services, QWidget* parent = nullptr);
    ~BattlePassScreen() override;

    BattlePassState& state() const { return *_state; }
    // The parts below are read by the tests and the pictures, which press and measure them.
    // The tile of a reward on the track, or none.
    RewardItem* rewardItem(qint64 rewardId) const;
    QScrollArea* track() const { return _track; }
    // The panel holding the track, its arrows and scroll bar.
    QWidget* trackPanel() const { return _trackPanel; }
    // How far the track stands in from the column's left edge to keep clear of the collapsed
    // missions panel: 0 where the page has the panel's room below the track.
    int trackInset() const;
    QWidget* missionsPanel() const { return _missionsPanel; }
    // The open purchase dialog, or none.
    DefaultAlertDialog* purchaseDialog() const { return _dialog; }

    // Opens the purchase dialog.
    void openPurchaseDialog();
    void scrollRewards(int delta);
    void setMissionsExpanded(bool expanded);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void closePurchaseDialog();
    void missionsExpandedChanged(bool expanded);
    void rebuild();
    QWidget* buildPassView();
    void showMissionsPanel();
    void placeOverlays();
    QImage blurredBackdrop();

    AppServices& _services;
    BattlePassState* _state;
    ScreenAction* _purchase;
    QPointer<DefaultAlertDialog> _dialog;
    QWidget* _body = nullptr;
    QScrollArea* _track = nullptr;
    QWidget* _passHeader = nullptr;
    QWidget* _trackPanel = nullptr;
    QWidget* _trackInset = nullptr;
    QVariantAnimation* _scroll = nullptr;
    int _trackOffset = 0;
    QWidget* _dim = nullptr;
    QWidget* _missionsPanel = nullptr;
    QWidget* _missionsList = nullptr;
    QVariantAnimation* _missionsSize = nullptr;
    QImage _backdrop;
    QPointer<BaseAppScreen> _frame;  // the dashboard's frame this page lies over, once found
};

}  // namespace kestrova
