#pragma once

#include "ui/battle/battle_dialogs.h"
#include "ui/battle/battle_session.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace kestrova {

class AppServices;
class StackRouter;
class StakePanel;
class VantorAuraElevatedButton;
class WindowManager;

// The battle page: the session of one battle and, for now, a plain view of where it stands (every
// state as text, both players and their scores) with the stake panel while the stake is open.
class BattleScreen : public QWidget, private BattleHost {
    Q_OBJECT
public:
    using Status = BattleSession::Status;

    struct Options {
        std::shared_ptr<BattleFeeds> feeds;  // none: the feeds are not available
        std::shared_ptr<OverlayHooks> overlay;
        BattleDialogs dialogs = BattleDialogs::placeholders();
        Clock* clock = nullptr;  // the system clock when none
    };

    BattleScreen(AppServices& services, StackRouter& router, BattleSession::Params params, Options options,
                 QWidget* parent = nullptr);
    BattleScreen(AppServices& services, StackRouter& router, BattleSession::Params params);
    ~BattleScreen() override;

    BattleSession& session() const { return *_session; }
    StakePanel* stakePanel() const { return _stakePanel; }
    QLabel* statusLabel() const { return _status; }
    QLabel* detailLabel() const { return _detail; }
    QLabel* scoreLabel() const { return _scores; }
    VantorAuraElevatedButton* surrenderButton() const { return _surrender; }

    // What the page says of a state.
    static QString statusText(Status status);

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
    // Navigation leaves this page, and the session with it: never from inside the session's own
    // handling, always on the next turn of the event loop.
    void later(const QString& where, std::function<void()> action);
    void pushNotice(const QString& title, const QString& text, const QString& button);

    AppServices& _services;
    StackRouter& _router;
    BattleDialogs _dialogs;
    QPointer<WindowManager> _windowManager;
    BattleSession* _session;
    QLabel* _status;
    QLabel* _detail;
    QLabel* _players;
    QLabel* _scores;
    StakePanel* _stakePanel;
    VantorAuraElevatedButton* _surrender;
};

}  // namespace kestrova
