#pragma once

#include "core/lifeline.h"
#include "models/api/friendship.h"
#include "models/api/friendship_request.h"
#include "repo/friendship_repo.h"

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
// friend. Made anew each time the panel opens, it loads everything as it starts. Statuses come
// only from the real-time link's answer to "verifyUsers", never from the friends' read.
//
// The lobby opens it in a FriendListLayer as a router dialog; a challenge pops that layer before
// the battle page opens on `router`, the dashboard's router.
class FriendListDrawer : public QWidget {
    Q_OBJECT
public:
    FriendListDrawer(AppServices& services, StackRouter& router, QWidget* parent = nullptr);
    ~FriendListDrawer() override;

    bool isLoading() const { return _isLoading; }
    bool isAdding() const { return _isAdding; }
    const std::optional<QString>& errorText() const { return _errorText; }
    const std::vector<Friendship>& friends() const { return _friends; }
    const std::vector<FriendshipRequest>& receivedRequests() const { return _receivedRequests; }
    const std::vector<FriendshipRequest>& sentRequests() const { return _sentRequests; }
    const QSet<qint64>& busyIds() const { return _busyIds; }
    QLineEdit* usernameField() const { return _field; }
    VantorAuraElevatedButton* addButton() const { return _add; }
    // Shows the "AMIGOS" tab (0) or the "MENSAGENS" tab (1).
    void selectTab(int index);
    int selectedTab() const { return _tab; }

    // Every load again: friends, received and sent requests. Waits for all three.
    QCoro::Task<> fetchAllFriendshipData();
    // The refresh button: the full load and, beside it, both request lists once more.
    void refresh();
    // "ADICIONAR": a friend request to the trimmed username; a blank field sends nothing.
    QCoro::Task<> addFriend();
    QCoro::Task<> acceptRequest(qint64 id);
    QCoro::Task<> refuseRequest(qint64 id);
    QCoro::Task<> cancelRequest(qint64 id);
    QCoro::Task<> removeFriend(qint64 id, QString username);
    // Invites an available friend to a private battle and opens the battle page.
    void inviteToBattle(const QString& username);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> fetchFriends();
    QCoro::Task<> fetchReceivedRequests();
    QCoro::Task<> fetchSentRequests();
    // One row action: the id busy while `call` and the reloads run, a toast on a refusal.
    QCoro::Task<> rowAction(qint64 id, QString what, QCoro::Task<> call, QColor errorColor);
    // Applies an "onlineUsers" answer to `loaded`; false when the frame is not that answer.
    bool takeOnlineUsers(const QString& frame, const std::vector<Friendship>& loaded);
    // Starts `task` from a button, reporting what escapes it.
    void start(QCoro::Task<> task, const QString& where);
    void showToast(const QString& title, const QColor& background, const QString& description = QString());
    void rebuild();
    void rebuildLists();
    // A button of a row, by the row's place in the list.
    void onRowButton(int row, const QString& button);

    AppServices& _services;
    StackRouter& _router;
    Lifeline _life{this};
    FriendshipRepository _repository;
    QSet<qint64> _busyIds;
    std::vector<Friendship> _friends;
    std::vector<FriendshipRequest> _receivedRequests;
    std::vector<FriendshipRequest> _sentRequests;
    bool _isLoading = true;
    bool _isAdding = false;
    std::optional<QString> _errorText;
    int _tab = 0;

    QStackedLayout* _pages;
    QWidget* _loadingPage;
    QWidget* _errorPage;
    QLabel* _errorLabel;
    QWidget* _readyPage;
    QList<QLabel*> _tabs;
    QStackedLayout* _tabPages;
    QLineEdit* _field = nullptr;
    VantorAuraElevatedButton* _add = nullptr;
    FriendRows* _rows = nullptr;
    ListView* _list = nullptr;
};

// The drawer as the lobby opens it, over the whole window: the panel along the right edge, over
// a dimmed barrier that closes it when clicked.
//     services.router.pushDialog(new FriendListLayer(services, dashboardRouter));
class FriendListLayer : public QWidget {
    Q_OBJECT
public:
    FriendListLayer(AppServices& services, StackRouter& router, QWidget* parent = nullptr);

    FriendListDrawer* drawer() const { return _drawer; }
    // Takes the layer off the router.
    void close();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    AppServices& _services;
    FriendListDrawer* _drawer;
};

}  // namespace kestrova
