#include "ui/help/inbox_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/log.h"
#include "router/stack_router.h"
#include "ui/help/help_style.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/custom_app_bar.h"
#include "widgets/feedback/failure_notice.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/list_model.h"
#include "widgets/list_view.h"
#include "widgets/markdown_view.h"
#include "widgets/text_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace style = help_style;

const QString kNoMessage = QStringLiteral("Você ainda não recebeu nenhuma mensagem.");
constexpr std::int64_t kMicrosPerHour = 3'600'000'000;
constexpr std::int64_t kMicrosPerDay = 86'400'000'000;

// The messages as the list shows them at one moment: unread for the account known then, the open
// one selected.
class InboxRows : public RecordListModel<Message> {
public:
    enum Role { title = Qt::UserRole, titleColor, expiry, icon, selected };

    explicit InboxRows(QObject* parent)
        : RecordListModel({"title", "titleColor", "expiry", "icon", "selected"}, parent) {}

    void setState(std::optional<Account> account, std::optional<Message> current, DateTime now) {
        _account = std::move(account);
        _current = std::move(current);
        _now = now;
        allRowsChanged();
    }

protected:
    QVariant cell(const Message& message, int, int role) const override {
        switch (role) {
            case Qt::DisplayRole:
            case title: {
                const QString text = message.title().value_or(QString());
                return text.isEmpty() ? QStringLiteral("(sem título)") : text;
            }
            case titleColor:
                return InboxScreen::isUnread(_account, message) ? style::unread : palette::white;
            case expiry:
                return InboxScreen::getDaysOrHoursUntilExpire(message.expirationDate(), _now);
            case icon:
                return message.sender() ? QStringLiteral(":/assets/images/icons/inbox-user-message.svg")
                                        : QStringLiteral(":/assets/images/icons/inbox-system-message.svg");
            case selected:
                return _current && *_current == message;
            default:
                return {};
        }
    }

private:
    std::optional<Account> _account;
    std::optional<Message> _current;
    DateTime _now;
};

// One message a row, its icon beside its title and expiry; the open one on the reader's colour.
class InboxRowDelegate : public ListDelegate {
public:
    using ListDelegate::ListDelegate;

    int rowHeight(const QModelIndex&) const override {
        const int texts =
            list_paint::lineHeight(titleStyle()) + style::kRowLines + list_paint::lineHeight(expiryStyle());
        return style::kRowPadding.top() + std::max(style::kMessageIcon, texts) + style::kRowPadding.bottom();
    }
    std::vector<ListZone> zones(const QRect& row, const QModelIndex&) const override {
        return {{QStringLiteral("row"), row}};
    }

protected:
    void paintRow(QPainter& painter, const ListRow& row, const QModelIndex& index) const override {
        if (index.data(InboxRows::selected).toBool())
            painter.fillRect(row.rect, style::selectedRow);
        const QRect inner = row.rect.marginsRemoved(style::kRowPadding);
        list_paint::drawPicture(painter, QRect(inner.left(), inner.top(), style::kMessageIcon, inner.height()),
                                index.data(InboxRows::icon).toString(), QSize(style::kMessageIcon, style::kMessageIcon),
                                Qt::AlignCenter);
        QRect line = inner.adjusted(style::kMessageIcon + style::kIconSpacing, 0, 0, 0);
        line.setHeight(list_paint::lineHeight(titleStyle()));
        list_paint::text(painter, line, index.data(InboxRows::title).toString(),
                         titleStyle().withColor(index.data(InboxRows::titleColor).value<QColor>()));
        line.translate(0, line.height() + style::kRowLines);
        line.setHeight(list_paint::lineHeight(expiryStyle()));
        list_paint::text(painter, line, index.data(InboxRows::expiry).toString(), expiryStyle());
    }

private:
    static TextStyle titleStyle() { return base().withSize(16).withWeight(700); }
    static TextStyle expiryStyle() { return base().withSize(14); }
};

// The reader's dark rounded box.
class ReaderBox : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), style::kReaderRadius, style::kReaderRadius);
        painter.fillPath(path, style::readerBox);
    }
};

// The reader's side of the page.
class ReaderSide : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), style::selectedRow); }
};

}  // namespace

InboxScreen::InboxScreen(AppServices& services, StackRouter* router, Clock* clock, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _clock(clock != nullptr ? *clock : Clock::system()),
      _messageRepository(services.api, QPointer<QObject>(this), true),
      _accountRepository(services.api, QPointer<QObject>(this), true) {
    setObjectName(InboxRoute::kName);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CustomAppBar(QStringLiteral("Mensagens"), popOf(router)));

    auto* body = new QWidget;
    _body = new QStackedLayout(body);
    _body->addWidget(new CircularProgressIndicator(40, 4, palette::accentGreen));
    auto* panes = new QWidget;
    auto* row = new QHBoxLayout(panes);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    _rows = new InboxRows(this);
    auto* list = new ListView;
    list->setObjectName(QStringLiteral("messageList"));
    list->setModel(_rows);
    list->setListDelegate(new InboxRowDelegate(list));
    connect(list, &ListView::zoneClicked, this, [this](int row, const QString&) {
        if (const Message* message = _rows->recordAt(row))
            setCurrentMessage(*message);
    });
    row->addWidget(list, style::kListStretch);

    auto* side = new ReaderSide;
    auto* sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(style::kReaderMargin, style::kReaderMargin, style::kReaderMargin,
                                   style::kReaderMargin);
    auto* box = new ReaderBox;
    box->setFixedHeight(style::kReaderHeight);
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(style::kReaderPadding);
    _reader = new MarkdownView(style::messageParagraph(), style::messageLink);
    _reader->setObjectName(QStringLiteral("reader"));
    boxColumn->addWidget(_reader);
    sideColumn->addWidget(box);
    sideColumn->addStretch(1);
    row->addWidget(side, style::kReaderStretch);
    _body->addWidget(panes);
    _body->setCurrentIndex(1);
    column->addWidget(body, 1);

    showMessage();
    runDetached(this, fetchLocalAccount(), QStringLiteral("inbox account"));
    runDetached(this, fetchMessages(), QStringLiteral("inbox"));
    runDetached(this, setMessageSeenAt(), QStringLiteral("inbox seen"));
}

InboxScreen::~InboxScreen() = default;

void InboxScreen::paintEvent(QPaintEvent*) {
    // A page of its own over the whole window.
    QPainter(this).fillRect(rect(), palette::background);
}

QString InboxScreen::getDaysOrHoursUntilExpire(const std::optional<DateTime>& expiry, const DateTime& now) {
    if (!expiry)
        return {};
    const std::int64_t left = expiry->microsecondsSinceEpoch() - now.microsecondsSinceEpoch();
    if (left <= 0)
        return QStringLiteral("Expirada");
    const std::int64_t days = left / kMicrosPerDay;
    if (days > 1)
        return QStringLiteral("Expira em %1 dias").arg(days);
    if (days == 1)
        return QStringLiteral("Expira em 1 dia");
    return QStringLiteral("Expira em %1 horas").arg(left / kMicrosPerHour);
}

bool InboxScreen::isUnread(const std::optional<Account>& account, const Message& message) {
    if (!account || !account->messageSeenAt() || !message.createdAt())
        return false;
    return account->messageSeenAt()->isBefore(*message.createdAt());
}

QCoro::Task<> InboxScreen::fetchLocalAccount() {
    const UserSession* user = _services.user();
    if (user == nullptr)
        co_return;
    _account = user->account();
    rebuildList();
    co_await fetchAccount();
}

QCoro::Task<> InboxScreen::fetchAccount() {
    UserSession* user = _services.user();
    if (user == nullptr)
        co_return;
    const Liveness alive = _life.liveness();
    try {
        Account fresh = co_await user->refresh(this);
        if (!alive)
            co_return;
        _account = std::move(fresh);
        rebuildList();
    } catch (...) {
        const std::optional<Failure> failure = Failure::of(std::current_exception());
        if (!failure)
            throw;
        if (!alive)
            co_return;
        logLine(failure->text);
        tellFailure(this, *failure,
                    {{}, QStringLiteral("Erro ao atualizar os dados da conta"), feedback_colors::error});
    }
}

QCoro::Task<> InboxScreen::fetchMessages() {
    _body->setCurrentIndex(0);
    const bool taken = co_await _messages.load(_messageRepository.listMessages());
    if (!taken)
        co_return;
    if (const std::optional<Failure>& failure = _messages.failure()) {
        logLine(QStringLiteral("Mensagens não lidas: ") + failure->text);
    } else {
        std::vector<Message> messages = *_messages.value();
        if (!messages.empty())
            _current = messages.front();
        _rows->setRecords(std::move(messages));
        rebuildList();
        showMessage();
    }
    _body->setCurrentIndex(1);
}

QCoro::Task<> InboxScreen::setMessageSeenAt() {
    const Liveness alive = _life.liveness();
    try {
        co_await _accountRepository.updateLastMessageSeenAt();
    } catch (...) {
        if (alive)
            throwSnackBar(this, QStringLiteral("Erro ao atualizar data de visualização de mensagem"),
                          style::seenFailureFill, style::seenFailureText);
    }
}

void InboxScreen::setCurrentMessage(const Message& message) {
    _current = message;
    rebuildList();
    showMessage();
}

void InboxScreen::rebuildList() {
    static_cast<InboxRows*>(_rows)->setState(_account, _current, _clock.now());
}

void InboxScreen::showMessage() {
    if (_current && _current->content())
        _reader->setMarkdownText(*_current->content());
    else
        _reader->setMarkdownText(kNoMessage);
}

QString InboxScreen::readerText() const {
    return _reader->toPlainText();
}

}  // namespace kestrova
