#include "ui/friends/friend_list_drawer.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "core/services/client_frames.h"
#include "models/online_users.h"
#include "router/stack_router.h"
#include "theme/standard_icons.h"
#include "theme/vantor_aura_icons.h"
#include "ui/friends/friend_list_style.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/feedback/toast.h"
#include "widgets/form/vantor_aura_text_field.h"
#include "widgets/scroll_list.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/icon_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace kestrova {

namespace {

using namespace friend_list_style;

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

// A tab's title, underlined while selected.
class TabLabel : public QLabel {
public:
    TabLabel(const QString& text, std::function<void()> onTap) : QLabel(text), _onTap(std::move(onTap)) {
        setTextFormat(Qt::PlainText);
        setCursor(Qt::PointingHandCursor);
        setAlignment(Qt::AlignCenter);
        setContentsMargins(0, 0, 0, 8);
    }
    void setSelected(bool selected) {
        _selected = selected;
        applyTextStyle(this, tab(selected));
        update();
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            guarded(QStringLiteral("friends tab"), _onTap);
    }
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        if (!_selected)
            return;
        QPainter painter(this);
        painter.fillRect(QRectF(0, height() - 3, width(), 3), tabMarker);
    }

private:
    std::function<void()> _onTap;
    bool _selected = false;
};

// A count in a small pill.
class CountBadge : public QLabel {
public:
    explicit CountBadge(int count) : QLabel(QString::number(count)) {
        applyTextStyle(this, badge());
        setAlignment(Qt::AlignCenter);
        setFixedHeight(kBadgeHeight);
        setMinimumWidth(kBadgeHeight + 8);
        setContentsMargins(6, 0, 6, 0);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(badgeFill);
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.end();
        QLabel::paintEvent(event);
    }
};

// A row's rounded plate.
class RowPlate : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(rowFill);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

VantorAuraIconButton* iconButton(char32_t glyph, const QString& tip, const QString& name,
                                 std::function<void()> onPressed, std::optional<QColor> color = std::nullopt) {
    ButtonIcon icon = ButtonIcon::of(glyph, kIconSize);
    icon.color = color;
    auto* button =
        new VantorAuraIconButton({.icon = icon, .disabledColor = battleIdle, .onPressed = std::move(onPressed)});
    button->setToolTip(tip);
    button->setObjectName(name);
    return button;
}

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
    auto* friendsScroll = transparentScrollArea();
    friendsScroll->setObjectName(QStringLiteral("friendsScroll"));
    auto* friendsColumn = new QWidget;
    auto* column = new QVBoxLayout(friendsColumn);
    column->setContentsMargins(0, 0, 10, kPadding.bottom());
    column->setSpacing(12);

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
    column->addLayout(addRow);

    auto* refreshButton = new VantorAuraIconButton({.icon = ButtonIcon::of(StandardIcon::refresh, kIconSize),
                                                    .disabledColor = {},
                                                    .onPressed = [this] { refresh(); }});
    refreshButton->setObjectName(QStringLiteral("refreshButton"));
    column->addWidget(refreshButton, 0, Qt::AlignRight);

    _lists = new QVBoxLayout;
    _lists->setSpacing(8);
    column->addLayout(_lists);
    column->addStretch(1);
    setTransparentWidget(friendsScroll, friendsColumn);
    _tabPages->addWidget(friendsScroll);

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
        try {
            std::rethrow_exception(failure);
        } catch (const CustomApiError&) {
            // Its own toast has told the player.
        } catch (...) {
            reportException(std::current_exception(), QStringLiteral("friends load"));
        }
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
    } catch (const CustomApiError& error) {
        if (!alive)
            co_return;
        logLine(error.message);
        showToast(QStringLiteral("Erro ao carregar amigos"), errorToast);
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
    } catch (const CustomApiError&) {
        if (!alive)
            co_return;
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
    } catch (const CustomApiError&) {
        if (alive) {
            showToast(QStringLiteral("Erro ao buscar solicitações enviadas"), errorToast);
            failure = std::current_exception();
        }
    } catch (...) {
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
    } catch (const CustomApiError& error) {
        if (alive)
            showToast(QStringLiteral("Erro"), errorToast, error.detail.value_or(QStringLiteral("Erro")));
    } catch (...) {
        failure = std::current_exception();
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
    } catch (const CustomApiError& error) {
        if (alive)
            showToast(error.message, errorColor);
    } catch (...) {
        failure = std::current_exception();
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
    clearLayout(_lists);
    _lists->addWidget(
        heading(QStringLiteral("Pedidos de Amizade"), int(_receivedRequests.size() + _sentRequests.size())));
    for (const FriendshipRequest& request : _receivedRequests)
        _lists->addWidget(requestRow(request, true));
    for (const FriendshipRequest& request : _sentRequests)
        _lists->addWidget(requestRow(request, false));

    const auto isOffline = [](const Friendship& f) {
        return f.status().value_or(FriendStatus::offline) == FriendStatus::offline;
    };
    const int offline = int(std::count_if(_friends.begin(), _friends.end(), isOffline));
    _lists->addSpacing(kSectionGap);
    _lists->addWidget(heading(QStringLiteral("Amigos Online"), int(_friends.size()) - offline));
    for (const Friendship& friendship : _friends)
        if (!isOffline(friendship))
            _lists->addWidget(friendRow(friendship));
    _lists->addSpacing(kSectionGap);
    _lists->addWidget(heading(QStringLiteral("Amigos Offline"), offline));
    for (const Friendship& friendship : _friends)
        if (isOffline(friendship))
            _lists->addWidget(friendRow(friendship));
}

QWidget* FriendListDrawer::heading(const QString& title, int count) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("heading:") + title);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(textLabel(title, friend_list_style::heading()));
    auto* count_ = new CountBadge(count);
    count_->setObjectName(QStringLiteral("badge"));
    line->addWidget(count_, 0, Qt::AlignVCenter);
    line->addStretch(1);
    return box;
}

QWidget* FriendListDrawer::row(const QString& title, const QString& subtitle, std::optional<qint64> id,
                               QList<QWidget*> buttons) {
    auto* plate = new RowPlate;
    plate->setMinimumHeight(kRowHeight);
    auto* line = new QHBoxLayout(plate);
    line->setContentsMargins(16, 4, 8, 4);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = textLabel(title, rowTitle(), {.format = Qt::PlainText});
    titleLabel->setObjectName(QStringLiteral("rowTitle"));
    auto* subtitleLabel = textLabel(subtitle, rowSubtitle(), {.format = Qt::PlainText});
    subtitleLabel->setObjectName(QStringLiteral("rowSubtitle"));
    texts->addWidget(titleLabel);
    texts->addWidget(subtitleLabel);
    line->addLayout(texts, 1);
    if (id && _busyIds.contains(*id)) {
        qDeleteAll(buttons);
        auto* busy = new CircularProgressIndicator(20, 2, spinner);
        busy->setObjectName(QStringLiteral("rowSpinner"));
        busy->setFixedSize(kBusySpinner, kBusySpinner);
        line->addWidget(busy);
    } else {
        for (QWidget* button : buttons)
            line->addWidget(button);
    }
    return plate;
}

QWidget* FriendListDrawer::requestRow(const FriendshipRequest& request, bool received) {
    const std::optional<qint64> id = request.id();
    const QString who = (received ? request.fromUser() : request.toUser()).value_or(QStringLiteral("Erro"));
    QList<QWidget*> buttons;
    if (received) {
        buttons.append(
            iconButton(VantorAuraIcons::confirm, QStringLiteral("Aceitar"), QStringLiteral("acceptButton"), [this, id] {
                if (id)
                    start(acceptRequest(*id), QStringLiteral("friend request accept"));
            }));
        buttons.append(
            iconButton(VantorAuraIcons::close, QStringLiteral("Recusar"), QStringLiteral("refuseButton"), [this, id] {
                if (id)
                    start(refuseRequest(*id), QStringLiteral("friend request refuse"));
            }));
    } else {
        buttons.append(iconButton(VantorAuraIcons::close, QStringLiteral("Cancelar solicitação"),
                                  QStringLiteral("cancelButton"), [this, id] {
                                      if (id)
                                          start(cancelRequest(*id), QStringLiteral("friend request cancel"));
                                  }));
    }
    const QString date = dayOf(request.createdAt());
    QWidget* built =
        row(who, (received ? QStringLiteral("Recebida em ") : QStringLiteral("Enviada em ")) + date, id, buttons);
    built->setObjectName((received ? QStringLiteral("received:") : QStringLiteral("sent:")) + who);
    return built;
}

QWidget* FriendListDrawer::friendRow(const Friendship& friendship) {
    const std::optional<qint64> id = friendship.id();
    const QString username = friendship.friend_().value_or(QStringLiteral("Erro"));
    const FriendStatus status = friendship.status().value_or(FriendStatus::offline);
    QString subtitle;
    QString battleTip;
    switch (status) {
        case FriendStatus::online:
            subtitle = QStringLiteral("Disponível");
            battleTip = QStringLiteral("Batalhar");
            break;
        case FriendStatus::inBattle:
            subtitle = QStringLiteral("Em batalha");
            battleTip = QStringLiteral("Amigo já está em batalha");
            break;
        case FriendStatus::offline:
            subtitle = QStringLiteral("Ausente");
            battleTip = QStringLiteral("Amigo offline");
            break;
    }
    const bool available = status == FriendStatus::online;
    std::function<void()> challenge;
    if (available)
        challenge = [this, username] { inviteToBattle(username); };
    QList<QWidget*> buttons;
    buttons.append(iconButton(VantorAuraIcons::battleChallenge, battleTip, QStringLiteral("battleButton"),
                              std::move(challenge), available ? std::optional<QColor>(battleReady) : std::nullopt));
    buttons.append(iconButton(VantorAuraIcons::close, QStringLiteral("Remover amizade"), QStringLiteral("removeButton"),
                              [this, id, username] {
                                  if (id)
                                      start(removeFriend(*id, username), QStringLiteral("friend remove"));
                              }));
    QWidget* built = row(username, subtitle, id, buttons);
    built->setObjectName(QStringLiteral("friend:") + username);
    return built;
}

// --- layer ------------------------------------------------------------------------------------

FriendListLayer::FriendListLayer(AppServices& services, StackRouter& router, QWidget* parent)
    : QWidget(parent), _services(services), _drawer(new FriendListDrawer(services, router, this)) {
    setObjectName(QStringLiteral("friendListLayer"));
}

void FriendListLayer::close() {
    _services.router.popPage(this);
}

void FriendListLayer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), barrier);
}

void FriendListLayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _drawer->setGeometry(width() - kWidth, 0, kWidth, height());
}

void FriendListLayer::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // After the click is over: closing takes this view away.
    if (!_drawer->geometry().contains(event->position().toPoint()))
        QTimer::singleShot(0, this, [this] { guarded(QStringLiteral("friends barrier"), [this] { close(); }); });
}

}  // namespace kestrova
