#include "ui/friends/friend_list_drawer.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "core/shown_text.h"
#include "router/stack_router.h"
#include "theme/standard_icons.h"
#include "theme/vantor_aura_icons.h"
#include "ui/friends/friend_list_style.h"
#include "ui/friends/friend_rows.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/clickable_label.h"
#include "widgets/feedback/failure_notice.h"
#include "widgets/feedback/toast.h"
#include "widgets/form/vantor_aura_text_field.h"
#include "widgets/list_model.h"
#include "widgets/list_view.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/icon_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrova {

namespace {

using namespace friend_list_style;
using namespace friend_rows;

const QString kLoadFailure = QStringLiteral("Erro ao carregar dados de amigos.");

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
    : QWidget(parent), _router(router), _state(new FriendsState(services.api, services.webSocket, services.settings, QPointer<QObject>(this), this)) {
    setObjectName(QStringLiteral("friendListDrawer"));
    setFixedWidth(kWidth);
    setAttribute(Qt::WA_StyledBackground, false);

    _pages = new QStackedLayout(this);
    _pageLooks =
        LoadView(_pages, {.loading = buildLoadingPage(), .content = buildReadyPage(), .failure = buildFailurePage()});

    connect(_state, &FriendsState::pageChanged, this, &FriendListDrawer::showPage);
    connect(_state, &FriendsState::listsChanged, this, &FriendListDrawer::showRows);
    connect(_state, &FriendsState::addingChanged, this, [this] { _add->setEnabled(!_state->isAdding()); });
    connect(_state, &FriendsState::readFailed, this, &FriendListDrawer::onReadFailed);
    connect(_state, &FriendsState::done, this, &FriendListDrawer::onDone);
    connect(_state, &FriendsState::failed, this, &FriendListDrawer::onFailed);

    selectTab(0);
    showRows();
    start(_state->load(), QStringLiteral("friends load"));
}

FriendListDrawer::~FriendListDrawer() = default;

bool FriendListDrawer::isLoading() const {
    return _state->isLoading();
}

bool FriendListDrawer::isAdding() const {
    return _state->isAdding();
}

std::optional<QString> FriendListDrawer::errorText() const {
    if (!_state->loadFailure())
        return std::nullopt;
    return failureText(*_state->loadFailure(), {.text = kLoadFailure});
}

const std::vector<Friendship>& FriendListDrawer::friends() const {
    return _state->friends();
}

QSet<qint64> FriendListDrawer::busyIds() const {
    return _state->busyIds();
}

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

// --- parts ------------------------------------------------------------------------------------

QWidget* FriendListDrawer::buildLoadingPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* spinnerView = new CircularProgressIndicator(36, 3, spinner);
    spinnerView->setObjectName(QStringLiteral("loadingSpinner"));
    column->addWidget(spinnerView, 0, Qt::AlignCenter);
    return page;
}

QWidget* FriendListDrawer::buildFailurePage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(kPadding);
    column->addStretch(1);
    _errorLabel = textLabel(QString(), failure(), {.wordWrap = true, .alignment = Qt::AlignCenter});
    _errorLabel->setObjectName(QStringLiteral("loadFailure"));
    column->addWidget(_errorLabel);
    auto* retry = mainButton(QStringLiteral("Tentar Novamente"), QSize(220, 44),
                             [this] { start(_state->load(), QStringLiteral("friends retry")); });
    retry->setObjectName(QStringLiteral("retryButton"));
    column->addSpacing(16);
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

QWidget* FriendListDrawer::buildReadyPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(kPadding.left(), kPadding.top(), kPadding.right(), 0);
    column->setSpacing(16);
    auto* tabRow = new QHBoxLayout;
    tabRow->setSpacing(0);
    for (const QString& title : {QStringLiteral("AMIGOS"), QStringLiteral("MENSAGENS")}) {
        const int index = int(_tabs.size());
        auto* label = new TabLabel(title, [this, index] { selectTab(index); });
        label->setObjectName(index == 0 ? QStringLiteral("friendsTab") : QStringLiteral("messagesTab"));
        _tabs.append(label);
        tabRow->addWidget(label, 1);
    }
    column->addLayout(tabRow);
    _tabPages = new QStackedLayout;
    _tabPages->addWidget(buildFriendsPage());
    _tabPages->addWidget(buildMessagesPage());
    column->addLayout(_tabPages, 1);
    return page;
}

QWidget* FriendListDrawer::buildFriendsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("friendsPage"));
    auto* column = new QVBoxLayout(page);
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
                      [this] { start(_state->sendRequest(_field->text()), QStringLiteral("friend request")); });
    _add->setObjectName(QStringLiteral("addButton"));
    addRow->addWidget(_add, 0, Qt::AlignVCenter);
    tools->addLayout(addRow);

    auto* refreshButton = new VantorAuraIconButton(
        {.icon = ButtonIcon::of(StandardIcon::refresh, kIconSize), .disabledColor = {}, .onPressed = [this] {
             start(_state->refresh(), QStringLiteral("friends refresh"));
         }});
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
    return page;
}

QWidget* FriendListDrawer::buildMessagesPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addWidget(textLabel(QStringLiteral("Em breve"), soon()), 0, Qt::AlignCenter);
    return page;
}

// --- what the state tells ---------------------------------------------------------------------

void FriendListDrawer::showPage() {
    if (_state->isLoading()) {
        _pageLooks.show(LoadView::Look::loading);
    } else if (const std::optional<QString> text = errorText()) {
        _errorLabel->setText(*text);
        _pageLooks.show(LoadView::Look::failure);
    } else {
        _pageLooks.show(LoadView::Look::content);
    }
    showRows();
}

void FriendListDrawer::showRows() {
    static const std::vector<FriendshipRequest> none;
    _rows->setRecords(rowsOf(_state->received().value() ? *_state->received().value() : none,
                             _state->sent().value() ? *_state->sent().value() : none, _state->friends(),
                             _state->busyIds()));
}

void FriendListDrawer::showToast(const QString& title, const QColor& backgroundColor, const QString& description) {
    NotificationOptions options;
    options.backgroundColor = backgroundColor;
    if (!description.isEmpty())
        options.description = textLabel(description, toastLine(), {.wordWrap = true, .format = Qt::PlainText});
    throwNotification(this, title, std::move(options));
}

void FriendListDrawer::onReadFailed(FriendsState::Read read, const Failure& failure) {
    // A list that came back unreadable is told by the failure page alone.
    if (failure.kind == Failure::Kind::unreadable)
        return;
    const QString title = read == FriendsState::Read::friends ? QStringLiteral("Erro ao carregar amigos")
                          : read == FriendsState::Read::received
                              ? QStringLiteral("Erro ao buscar solicitações recebidas")
                              : QStringLiteral("Erro ao buscar solicitações enviadas");
    const FailureTelling how{.text = title, .background = errorToast};
    showToast(failureText(failure, how), how.background);
}

void FriendListDrawer::onDone(FriendsState::Command command, const QString& to) {
    switch (command) {
        case FriendsState::Command::send:
            _field->clear();
            showToast(QStringLiteral("Solicitação enviada"), feedback_colors::neutral,
                      QStringLiteral("Você enviou uma solicitação de amizade para %1.").arg(shownOneLine(to)));
            break;
        case FriendsState::Command::accept:
            showToast(QStringLiteral("Solicitação aceita"), feedback_colors::neutral);
            break;
        case FriendsState::Command::refuse:
            showToast(QStringLiteral("Solicitação recusada"), feedback_colors::neutral);
            break;
        case FriendsState::Command::cancel:
            break;
        case FriendsState::Command::remove:
            showToast(QStringLiteral("Amizade removida"), feedback_colors::neutral);
            break;
    }
}

void FriendListDrawer::onFailed(FriendsState::Command command, const Failure& failure) {
    if (command == FriendsState::Command::send) {
        // Under the title, the back end's detail ("Erro" when it gave none).
        const FailureTelling how{.text = failure.error
                                             ? std::optional(failure.error->detail.value_or(QStringLiteral("Erro")))
                                             : std::nullopt,
                                 .background = errorToast};
        showToast(QStringLiteral("Erro"), how.background, failureText(failure, how));
        return;
    }
    // The error's own words as the title; accepting and cancelling in the softer red.
    const bool soft = command == FriendsState::Command::accept || command == FriendsState::Command::cancel;
    const FailureTelling how{.text = failure.error ? std::optional(failure.error->message) : std::nullopt,
                             .background = soft ? softErrorToast : errorToast};
    showToast(failureText(failure, how), how.background);
}

void FriendListDrawer::onRowButton(int index, const QString& button) {
    const FriendsRow* row = _rows->recordAt(index);
    if (row == nullptr || !row->id)
        return;
    const qint64 id = *row->id;
    if (button == kAccept)
        start(_state->accept(id), QStringLiteral("friend request accept"));
    else if (button == kRefuse)
        start(_state->refuse(id), QStringLiteral("friend request refuse"));
    else if (button == kCancel)
        start(_state->cancel(id), QStringLiteral("friend request cancel"));
    else if (button == kRemove)
        start(_state->remove(id, row->title), QStringLiteral("friend remove"));
    else if (button == kBattle && row->status == FriendStatus::online)
        inviteToBattle(row->title);
}

void FriendListDrawer::inviteToBattle(const QString& username) {
    _state->invite(username);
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

}  // namespace kestrova
