#pragma once

#include "models/api/friendship.h"
#include "ui/friends/friends_state.h"
#include "widgets/load_view.h"

#include <QSet>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QStackedLayout;

namespace kestrova {

class AppServices;
class FriendRows;
class ListView;
class StackRouter;
class VantorAuraElevatedButton;
class VantorAuraIconButton;

// The lobby's social panel, 420 wide: the player's friends with their live status, the friend
// requests received and sent, a field to ask someone by username, and a challenge to an available
// friend. Made anew each time the panel opens, it loads everything as it starts. A view over its
// FriendsState, which reads and acts; the panel words what the state tells.
//
// The lobby opens it in a FriendListLayer as a router dialog; a challenge pops that layer before
// the battle page opens on `router`, the dashboard's router.
class FriendListDrawer : public QWidget {
    Q_OBJECT
public:
    FriendListDrawer(AppServices& services, StackRouter& router, QWidget* parent = nullptr);
    ~FriendListDrawer() override;

    FriendsState& state() const { return *_state; }
    bool isLoading() const;
    bool isAdding() const;
    // The failure page's text; none unless the last full load failed.
    std::optional<QString> errorText() const;
    const std::vector<Friendship>& friends() const;
    QSet<qint64> busyIds() const;
    QLineEdit* usernameField() const { return _field; }
    VantorAuraElevatedButton* addButton() const { return _add; }
    // Shows the "AMIGOS" tab (0) or the "MENSAGENS" tab (1).
    void selectTab(int index);
    int selectedTab() const { return _tab; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildLoadingPage();
    QWidget* buildFailurePage();
    QWidget* buildReadyPage();
    QWidget* buildFriendsPage();
    QWidget* buildMessagesPage();

    // Starts `task` from a control, reporting what escapes it.
    void start(QCoro::Task<> task, const QString& where);
    void showToast(const QString& title, const QColor& background, const QString& description = QString());
    void showPage();
    void showRows();
    void onReadFailed(FriendsState::Read read, const Failure& failure);
    void onDone(FriendsState::Command command, const QString& to);
    void onFailed(FriendsState::Command command, const Failure& failure);
    // A button of a row, by the row's place in the list.
    void onRowButton(int row, const QString& button);
    // Invites an available friend to a private battle and opens the battle page.
    void inviteToBattle(const QString& username);

    StackRouter& _router;
    FriendsState* _state;
    int _tab = 0;

    QStackedLayout* _pages;
    LoadView _pageLooks;
    QLabel* _errorLabel = nullptr;
    QList<QLabel*> _tabs;
    QStackedLayout* _tabPages = nullptr;
    QLineEdit* _field = nullptr;
    VantorAuraElevatedButton* _add = nullptr;
    FriendRows* _rows = nullptr;
    ListView* _list = nullptr;
};

// The drawer as the lobby opens it, over the whole window: the panel rises from the bottom edge
// at the left, under the control that opened it (its handle), over a dimmed barrier that closes
// it when clicked.
//     services.router.pushDialog(new FriendListLayer(services, dashboardRouter));
class FriendListLayer : public QWidget {
    Q_OBJECT
public:
    FriendListLayer(AppServices& services, StackRouter& router, QWidget* parent = nullptr);

    FriendListDrawer* drawer() const { return _drawer; }
    // The control shown on the panel's top edge, above the barrier (the lobby's "Social", open);
    // the layer takes it.
    void setHandle(QWidget* handle);
    QWidget* handle() const { return _handle; }
    // Takes the layer off the router.
    void close();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void arrange();

    AppServices& _services;
    FriendListDrawer* _drawer;
    QWidget* _handle = nullptr;
};

}  // namespace kestrova
