#pragma once

#include "ui/battle/battle_dialogs.h"
#include "ui/battle/battle_session.h"

#include <QPointer>
#include <QWidget>

namespace kestrova {

class AppServices;
class BattleOverlay;
class BattleView;
class StackRouter;
class StakePanel;
class WindowManager;
struct BattleViewState;

// The battle page: the session of one battle, drawn by its view, with the stake panel while the
// stake is open and the overlay window fed from it.
class BattleScreen : public QWidget, private BattleHost {
    Q_OBJECT
public:
    using Status = BattleSession::Status;

    struct Options {
        std::shared_ptr<BattleFeeds> feeds;     // none: the feeds are not available
        std::shared_ptr<OverlayHooks> overlay;  // none: the overlay window
        BattleDialogs dialogs = BattleDialogs::placeholders();
        Clock* clock = nullptr;  // the system clock when none
    };

    BattleScreen(AppServices& services, StackRouter& router, BattleSession::Params params, Options options,
                 QWidget* parent = nullptr);
    BattleScreen(AppServices& services, StackRouter& router, BattleSession::Params params);
    ~BattleScreen() override;

    BattleSession& session() const { return *_session; }
    StakePanel* stakePanel() const { return _stakePanel; }
    BattleView* view() const { return _view; }

    // What the view draws of a session.
    static BattleViewState viewStateOf(const BattleSession& session);

    // The surrender question; a yes gives up the battle.
    void openSurrenderModal();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // BattleHost
    void closePage() override;
    void showBattleList() override;
    QCoro::Task<> showExtraMissions(QString battleId, qint64 coins, Json offer) override;
    void showResult(QString publicId, std::function<void()> onClose) override;
    void showStartDialog() override;
    void showRemake() override;
    void bringWindowToFront() override;
    void destroyWindow() override;

    void refresh();
    // The overlay window's side of this battle, once the page stands in a window.
    BattleOverlay* overlay();
    // Navigation leaves this page, and the session with it: never from inside the session's own
    // handling, always on the next turn of the event loop.
    void later(const QString& where, std::function<void()> action);

    AppServices& _services;
    StackRouter& _router;
    BattleDialogs _dialogs;
    QPointer<WindowManager> _windowManager;
    BattleSession* _session;
    BattleOverlay* _overlay = nullptr;
    bool _disposing = false;
    bool _started = false;
    bool _metricsShownBySession = false;
    BattleView* _view;
    StakePanel* _stakePanel;
};

}  // namespace kestrova
