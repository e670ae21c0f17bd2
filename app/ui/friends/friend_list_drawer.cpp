#include "ui/friends/friend_list_drawer.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/loadable.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "core/services/client_frames.h"
#include "models/online_users.h"
#include "router/stack_router.h"
#include "theme/standard_icons.h"
#include "theme/vantor_aura_icons.h"
#include "ui/friends/friend_list_style.h"
#include "ui/friends/friend_rows.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/clickable_label.h"
#include "widgets/feedback/toast.h"
#include "widgets/form/vantor_aura_text_field.h"
#include "widgets/list_model.h"
#include "widgets/list_view.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/icon_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace kestrova {

namespace {

using namespace friend_list_style;
using namespace friend_rows;

const QString kLoadFailure = QStringLiteral("Erro ao carregar dados de amigos.");

// The calendar day of the time as the back end wrote it: the UTC day when it carries a zone,
// never the machine's.
QString dayOf(const std::optional<DateTime>& date) {
    if (!date)
        return QString();
    const DateParts parts = date->parts();
    return QStringLiteral("%1/%2/%3")
        .arg(parts.day, 2, 10, QLatin1Char('0'))
        .arg(parts.month, 2, 10, QLatin1Char('0'))
        .arg(parts.year, 4, 10, QLatin1Char('0'));
}

// What a task left behind: its failure, or none.
struct Outcome {
    std::exception_ptr failure;
};

QCoro::Task<Outcome> outcomeOf(QCoro::Task<> task) {
    Outcome outcome;
    try {
        co_await std::move(task);
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

// Whether `fault` is the back end's answer (which the panel tells in a toast of its own), not a
// reply that cannot be read or a fault of ours.
bool isRefusal(const std::exception_ptr& fault) {
    const std::optional<Failure> failure = Failure::of(fault);
    return failure && failure->error;
}

// A tab's title, underlined while selected.
class TabLabel : public ClickableLabel {
public:
    TabLabel(const QString& text, std::function<void()> onTap)
        : ClickableLabel({.what = QStringLiteral("friends tab"), .onClick = std::move(onTap)}) {
        setText(text);
        setAlignment(Qt::AlignCenter);
        setContentsMargins(0, 0, 0, 8);
    }
    void setSelected(bool selected) {
        _selected = selected;
        applyTextStyle(this, tab(selected));
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        if (!_selected)
            return;
        QPainter painter(this);
        painter.fillRect(QRectF(0, height() - 3, width(), 3), tabMarker);
    }

private:
    bool _selected = false;
};

}  // namespace

FriendListDrawer::FriendListDrawer(AppServices& services, StackRouter& router, QWidget* parent)
    : QWidget(parent), _services(services), _router(router), _repository(services.api, QPointer<QObject>(this), false) {
    setObjectName(QStringLiteral("friendListDrawer"));
    setFixedWidth(kWidth);
    setAttribute(Qt::WA_StyledBackground, false);

    _pages = new QStackedLayout(this);

    _loadingPage = new QWidget;
    auto* loadingColumn = new QVBoxLayout(_loadingPage);
    auto* spinnerView = new CircularProgressIndicator(36, 3, spinner);
    spinnerView->setObjectName(QStringLiteral("loadingSpinner"));
    loadingColumn->addWidget(spinnerView, 0, Qt::AlignCenter);
    _pages->addWidget(_loadingPage);

    _errorPage = new QWidget;
    auto* errorColumn = new QVBoxLayout(_errorPage);
    errorColumn->setContentsMargins(kPadding);
    errorColumn->addStretch(1);
    _errorLabel = textLabel(QString(), failure(), {.wordWrap = true, .alignment = Qt::AlignCenter});
    _errorLabel->setObjectName(QStringLiteral("loadFailure"));
    errorColumn->addWidget(_errorLabel);
    auto* retry = mainButton(QStringLiteral("Tentar Novamente"), QSize(220, 44),
                             [this] { start(fetchAllFriendshipData(), QStringLiteral("friends retry")); });
    retry->setObjectName(QStringLiteral("retryButton"));
    errorColumn->addSpacing(16);
    errorColumn->addWidget(retry, 0, Qt::AlignHCenter);
    errorColumn->addStretch(1);
    _pages->addWidget(_errorPage);

    _readyPage = new QWidget;
    auto* readyColumn = new QVBoxLayout(_readyPage);
    readyColumn->setContentsMargins(kPadding.left(), kPadding.top(), kPadding.right(), 0);
    readyColumn->setSpacing(16);
    auto* tabRow = new QHBoxLayout;
    tabRow->setSpacing(0);
    for (const QString& title : {QStringLiteral("AMIGOS"), QStringLiteral("MENSAGENS")}) {
        const int index = int(_tabs.size());
        auto* label = new TabLabel(title, [this, index] { selectTab(index); });
        label->setObjectName(index == 0 ? QStringLiteral("friendsTab") : QStringLiteral("messagesTab"));
        _tabs.append(label);
        tabRow->addWidget(label, 1);
    }
    readyColumn->addLayout(tabRow);

    _tabPages = new QStackedLayout;
    auto* friendsPage = new QWidget;
    friendsPage->setObjectName(QStringLiteral("friendsPage"));
    auto* column = new QVBoxLayout(friendsPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kToolsSpacing);
    auto* tools = new QVBoxLayout;
    tools->setContentsMargins(0, 0, kListRightInset, 0);
    tools->setSpacing(kToolsSpacing);

    auto* addRow = new QHBoxLayout;
    addRow->setSpacing(8);
    VantorAuraTextField::Params fieldParams;
    fieldParams.hintText = QStringLiteral("Buscar usuário");
    fieldParams.prefixIcon = VantorAuraIcons::search;
    // Only the button sends a request: Enter in the field does nothing.
    auto* field = new VantorAuraTextField(fieldParams);
    field->setObjectName(QStringLiteral("usernameField"));
    _field = field->lineEdit();
    addRow->addWidget(field, 1);
    _add = mainButton(QStringLiteral("ADICIONAR"), QSize(120, 44),
                      [this] { start(addFriend(), QStringLiteral("friend request")); });
    _add->setObjectName(QStringLiteral("addButton"));
    addRow->addWidget(_add, 0, Qt::AlignVCenter);
    tools->addLayout(addRow);

    auto* refreshButton = new VantorAuraIconButton({.icon = ButtonIcon::of(StandardIcon::refresh, kIconSize),
                                                    .disabledColor = {},
                                                    .onPressed = [this] { refresh(); }});
    refreshButton->setObjectName(QStringLiteral("refreshButton"));
    tools->addWidget(refreshButton, 0, Qt::AlignRight);
    column->addLayout(tools);

    _rows = new FriendRows(this);
    _list = new ListView;
    _list->setObjectName(QStringLiteral("friendsList"));
    _list->setFocusPolicy(Qt::TabFocus);
    _list->setModel(_rows);
    _list->setListDelegate(friend_rows::delegate(_list));
    _list->setRowInsets(QMargins(0, 0, kListRightInset, 0));
    connect(_list, &ListView::zoneClicked, this, &FriendListDrawer::onRowButton);
    // The field and the refresh button keep in line with the rows when the bar shows.
    QScrollBar* bar = _list->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [tools, bar](int, int maximum) {
        tools->setContentsMargins(0, 0, kListRightInset + (maximum > 0 ? bar->sizeHint().width() : 0), 0);
    });
    column->addWidget(_list, 1);
    _tabPages->addWidget(friendsPage);

    auto* messages = new QWidget;
    auto* messagesColumn = new QVBoxLayout(messages);
    messagesColumn->addWidget(textLabel(QStringLiteral("Em breve"), soon()), 0, Qt::AlignCenter);
    _tabPages->addWidget(messages);
    readyColumn->addLayout(_tabPages, 1);
    _pages->addWidget(_readyPage);

    selectTab(0);
    rebuild();
    start(fetchAllFriendshipData(), QStringLiteral("friends load"));
}

FriendListDrawer::~FriendListDrawer() = default;

QSize FriendListDrawer::sizeHint() const {
    return QSize(kWidth, 720);
}

void FriendListDrawer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), background);
}

void FriendListDrawer::selectTab(int index) {
    _tab = qBound(0, index, 1);
    for (int i = 0; i < _tabs.size(); ++i)
        static_cast<TabLabel*>(_tabs[i])->setSelected(i == _tab);
    _tabPages->setCurrentIndex(_tab);
}

void FriendListDrawer::start(QCoro::Task<> task, const QString& where) {
    runDetached(this, std::move(task), where);
}

void FriendListDrawer::showToast(const QString& title, const QColor& backgroundColor, const QString& description) {
    NotificationOptions options;
    options.backgroundColor = backgroundColor;
    if (!description.isEmpty())
        options.description = textLabel(description, toastLine(), {.wordWrap = true, .format = Qt::PlainText});
    throwNotification(this, title, std::move(options));
}

// --- loads ------------------------------------------------------------------------------------

QCoro::Task<> FriendListDrawer::fetchAllFriendshipData() {
    const Liveness alive = _life.liveness();
    _isLoading = true;
    _errorText.reset();
    rebuild();
    // All three run at once; each one replaces its own list when it is in.
    QCoro::Task<Outcome> friends = outcomeOf(fetchFriends());
    QCoro::Task<Outcome> received = outcomeOf(fetchReceivedRequests());
    QCoro::Task<Outcome> sent = outcomeOf(fetchSentRequests());
    bool failed = false;
    for (QCoro::Task<Outcome>* load : {&friends, &received, &sent}) {
        const std::exception_ptr failure = (co_await std::move(*load)).failure;
        if (!failure)
            continue;
        failed = true;
        // A refusal's own toast has told the player.
        if (!isRefusal(failure))
            reportException(failure, QStringLiteral("friends load"));
    }
    if (!alive)
        co_return;
    if (failed)
        _errorText = kLoadFailure;
    _isLoading = false;
    rebuild();
}

QCoro::Task<> FriendListDrawer::fetchFriends() {
    const Liveness alive = _life.liveness();
    std::vector<Friendship> loaded;
    try {
        loaded = co_await _repository.getFriends();
    } catch (...) {
        const std::optional<Failure> failure = Failure::of(std::current_exception());
        if (failure && failure->error && !alive)
            co_return;
        if (failure && failure->error) {
            logLine(failure->error->message);
            showToast(QStringLiteral("Erro ao carregar amigos"), errorToast);
        }
        throw;
    }
    // A panel closed meanwhile neither listens nor asks.
    if (!alive)
        co_return;
    QStringList usernames;
    for (const Friendship& friendship : loaded) {
        if (!friendship.friend_())
            throw std::runtime_error("A friend of the list has no username");
        usernames.append(*friendship.friend_());
    }
    WebSocketManager& link = _services.webSocket;
    // The first answer after the question is the one: this load stops listening once it has it.
    auto subscription = std::make_shared<QMetaObject::Connection>();
    *subscription = link.listen(this, [this, loaded, subscription](const QString& frame) {
        if (takeOnlineUsers(frame, loaded))
            QObject::disconnect(*subscription);
    });
    link.sendMessage(clientFrames::verifyUsers(usernames));
}

bool FriendListDrawer::takeOnlineUsers(const QString& frame, const std::vector<Friendship>& loaded) {
    OnlineUsersReading reading = readOnlineUsers(frame, loaded);
    switch (reading.kind) {
        case OnlineUsersReading::Kind::otherFrame:
            return false;
        case OnlineUsersReading::Kind::unreadable:
            logLine(QStringLiteral("Friends: dropped %1").arg(reading.problem));
            return false;
        case OnlineUsersReading::Kind::answer:
            break;
    }
    _friends = std::move(reading.friends);
    rebuildLists();
    return true;
}

QCoro::Task<> FriendListDrawer::fetchReceivedRequests() {
    const Liveness alive = _life.liveness();
    try {
        std::vector<FriendshipRequest> requests = co_await _repository.getRequests(false);
        if (!alive)
            co_return;
        _receivedRequests = std::move(requests);
        rebuildLists();
    } catch (...) {
        const bool refusal = isRefusal(std::current_exception());
        if (refusal && !alive)
            co_return;
        if (refusal)
            showToast(QStringLiteral("Erro ao buscar solicitações recebidas"), errorToast);
        throw;
    }
}

QCoro::Task<> FriendListDrawer::fetchSentRequests() {
    const Liveness alive = _life.liveness();
    _isLoading = true;
    rebuild();
    std::exception_ptr failure;
    try {
        std::vector<FriendshipRequest> requests = co_await _repository.getRequests(true);
        if (alive)
            _sentRequests = std::move(requests);
    } catch (...) {
        // A refusal told to a panel that has gone ends quietly.
        const bool refusal = isRefusal(std::current_exception());
        if (refusal && alive)
            showToast(QStringLiteral("Erro ao buscar solicitações enviadas"), errorToast);
        if (alive || !refusal)
            failure = std::current_exception();
    }
    if (alive) {
        _isLoading = false;
        rebuild();
    }
    if (failure)
        std::rethrow_exception(failure);
}

void FriendListDrawer::refresh() {
    start(fetchAllFriendshipData(), QStringLiteral("friends refresh"));
    start(fetchReceivedRequests(), QStringLiteral("friends refresh"));
    start(fetchSentRequests(), QStringLiteral("friends refresh"));
}

// --- actions ----------------------------------------------------------------------------------

QCoro::Task<> FriendListDrawer::addFriend() {
    const QString username = _field->text().trimmed();
    if (username.isEmpty())
        co_return;
    const Liveness alive = _life.liveness();
    _isAdding = true;
    rebuild();
    std::exception_ptr failure;
    try {
        const FriendshipRequest sent = co_await _repository.sendRequest(username);
        if (alive) {
            _field->clear();
            showToast(QStringLiteral("Solicitação enviada"), feedback_colors::neutral,
                      QStringLiteral("Você enviou uma solicitação de amizade para %1.")
                          .arg(sent.toUser().value_or(username)));
            co_await fetchSentRequests();
        }
    } catch (...) {
        const std::optional<Failure> refusal = Failure::of(std::current_exception());
        if (!refusal || !refusal->error)
            failure = std::current_exception();
        else if (alive)
            showToast(QStringLiteral("Erro"), errorToast, refusal->error->detail.value_or(QStringLiteral("Erro")));
    }
    if (alive) {
        _isAdding = false;
        rebuild();
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> FriendListDrawer::rowAction(qint64 id, QString what, QCoro::Task<> call, QColor errorColor) {
    const Liveness alive = _life.liveness();
    std::exception_ptr failure;
    try {
        co_await std::move(call);
    } catch (...) {
        const std::optional<Failure> refusal = Failure::of(std::current_exception());
        if (!refusal || !refusal->error)
            failure = std::current_exception();
        else if (alive)
            showToast(refusal->error->message, errorColor);
    }
    if (alive) {
        _busyIds.remove(id);
        rebuildLists();
    }
    if (failure) {
        logLine(QStringLiteral("Friends: %1 failed").arg(what));
        std::rethrow_exception(failure);
    }
}

QCoro::Task<> FriendListDrawer::acceptRequest(qint64 id) {
    _busyIds.insert(id);
    rebuildLists();
    const Liveness alive = _life.liveness();
    auto call = [](FriendListDrawer* self, Liveness alive, qint64 id) -> QCoro::Task<> {
        co_await self->_repository.respondRequest(id, true);
        if (!alive)
            co_return;
        self->showToast(QStringLiteral("Solicitação aceita"), feedback_colors::neutral);
        QCoro::Task<Outcome> received = outcomeOf(self->fetchReceivedRequests());
        QCoro::Task<Outcome> friends = outcomeOf(self->fetchFriends());
        const std::exception_ptr first = (co_await std::move(received)).failure;
        const std::exception_ptr second = (co_await std::move(friends)).failure;
        if (first)
            std::rethrow_exception(first);
        if (second)
            std::rethrow_exception(second);
    };
    QCoro::Task<> work = call(this, alive, id);
    co_await rowAction(id, QStringLiteral("accept"), std::move(work), softErrorToast);
}

QCoro::Task<> FriendListDrawer::refuseRequest(qint64 id) {
    _busyIds.insert(id);
    rebuildLists();
    const Liveness alive = _life.liveness();
    auto call = [](FriendListDrawer* self, Liveness alive, qint64 id) -> QCoro::Task<> {
        co_await self->_repository.respondRequest(id, false);
        if (!alive)
            co_return;
        self->showToast(QStringLiteral("Solicitação recusada"), feedback_colors::neutral);
        co_await self->fetchReceivedRequests();
    };
    QCoro::Task<> work = call(this, alive, id);
    co_await rowAction(id, QStringLiteral("refuse"), std::move(work), errorToast);
}

QCoro::Task<> FriendListDrawer::cancelRequest(qint64 id) {
    _busyIds.insert(id);
    rebuildLists();
    const Liveness alive = _life.liveness();
    auto call = [](FriendListDrawer* self, Liveness alive, qint64 id) -> QCoro::Task<> {
        co_await self->_repository.cancelRequest(id);
        if (!alive)
            co_return;
        co_await self->fetchSentRequests();
    };
    QCoro::Task<> work = call(this, alive, id);
    co_await rowAction(id, QStringLiteral("cancel"), std::move(work), softErrorToast);
}

QCoro::Task<> FriendListDrawer::removeFriend(qint64 id, QString username) {
    _busyIds.insert(id);
    rebuildLists();
    const Liveness alive = _life.liveness();
    auto call = [](FriendListDrawer* self, Liveness alive, QString username) -> QCoro::Task<> {
        co_await self->_repository.removeFriend(username);
        if (!alive)
            co_return;
        self->showToast(QStringLiteral("Amizade removida"), feedback_colors::neutral);
        co_await self->fetchFriends();
    };
    QCoro::Task<> work = call(this, alive, std::move(username));
    co_await rowAction(id, QStringLiteral("remove"), std::move(work), errorToast);
}

void FriendListDrawer::inviteToBattle(const QString& username) {
    _services.webSocket.sendMessage(clientFrames::invite(username, _services.settings.currentGame));
    // After the button's own click is over: closing the panel takes the button with it.
    QTimer::singleShot(0, this, [this] {
        guarded(QStringLiteral("friend challenge"), [this] {
            StackRouter& router = _router;
            // The panel's layer, or the panel itself when it is the router's layer.
            if (auto* layer = qobject_cast<FriendListLayer*>(parentWidget()))
                layer->close();
            else
                router.root().popPage(this);
            runDetached(
                &router, router.push(BattleRoute(true)), [](const std::optional<QVariant>&) {},
                QStringLiteral("friend challenge"));
        });
    });
}

// --- view -------------------------------------------------------------------------------------

void FriendListDrawer::rebuild() {
    if (_isLoading)
        _pages->setCurrentWidget(_loadingPage);
    else if (_errorText) {
        _errorLabel->setText(*_errorText);
        _pages->setCurrentWidget(_errorPage);
    } else
        _pages->setCurrentWidget(_readyPage);
    _add->setEnabled(!_isAdding);
    rebuildLists();
}

void FriendListDrawer::rebuildLists() {
    std::vector<FriendsRow> rows;
    const auto headingRow = [&](const QString& title, int count) {
        rows.push_back({.kind = FriendsRow::Kind::heading, .title = title, .count = count});
    };
    const auto busy = [this](const std::optional<qint64>& id) { return id && _busyIds.contains(*id); };
    headingRow(QStringLiteral("Pedidos de Amizade"), int(_receivedRequests.size() + _sentRequests.size()));
    for (const bool received : {true, false}) {
        for (const FriendshipRequest& request : received ? _receivedRequests : _sentRequests)
            rows.push_back(
                {.kind = received ? FriendsRow::Kind::received : FriendsRow::Kind::sent,
                 .title = (received ? request.fromUser() : request.toUser()).value_or(QStringLiteral("Erro")),
                 .subtitle = (received ? QStringLiteral("Recebida em ") : QStringLiteral("Enviada em ")) +
                             dayOf(request.createdAt()),
                 .id = request.id(),
                 .busy = busy(request.id())});
    }
    const auto statusOf = [](const Friendship& f) { return f.status().value_or(FriendStatus::offline); };
    const auto isOffline = [&](const Friendship& f) { return statusOf(f) == FriendStatus::offline; };
    const int offline = int(std::count_if(_friends.begin(), _friends.end(), isOffline));
    for (const bool online : {true, false}) {
        headingRow(online ? QStringLiteral("Amigos Online") : QStringLiteral("Amigos Offline"),
                   online ? int(_friends.size()) - offline : offline);
        for (const Friendship& friendship : _friends)
            if (isOffline(friendship) != online)
                rows.push_back({.kind = FriendsRow::Kind::friendship,
                                .title = friendship.friend_().value_or(QStringLiteral("Erro")),
                                .subtitle = statusTexts(statusOf(friendship)).first,
                                .id = friendship.id(),
                                .status = statusOf(friendship),
                                .busy = busy(friendship.id())});
    }
    _rows->setRecords(std::move(rows));
}

void FriendListDrawer::onRowButton(int index, const QString& button) {
    const FriendsRow* row = _rows->recordAt(index);
    if (row == nullptr || !row->id)
        return;
    const qint64 id = *row->id;
    if (button == kAccept)
        start(acceptRequest(id), QStringLiteral("friend request accept"));
    else if (button == kRefuse)
        start(refuseRequest(id), QStringLiteral("friend request refuse"));
    else if (button == kCancel)
        start(cancelRequest(id), QStringLiteral("friend request cancel"));
    else if (button == kRemove)
        start(removeFriend(id, row->title), QStringLiteral("friend remove"));
    else if (button == kBattle && row->status == FriendStatus::online)
        inviteToBattle(row->title);
}

}  // namespace kestrova
