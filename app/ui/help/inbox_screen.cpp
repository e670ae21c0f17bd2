#include "ui/help/inbox_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/log.h"
#include "ui/help/help_style.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/custom_app_bar.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/markdown_view.h"
#include "widgets/scroll_list.h"
#include "widgets/svg_view.h"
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

// One message; selected when it is the open one.
class MessageRow : public QWidget {
public:
    MessageRow(const Message& message, bool unread, const QString& expiry, std::function<void()> onClick)
        : _onClick(std::move(onClick)) {
        setObjectName(QStringLiteral("message"));
        setCursor(Qt::PointingHandCursor);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(style::kRowPadding);
        line->setSpacing(12);
        const QString icon = message.sender() ? QStringLiteral(":/assets/images/icons/inbox-user-message.svg")
                                              : QStringLiteral(":/assets/images/icons/inbox-system-message.svg");
        auto* picture = new SvgView(icon, Qt::AlignCenter);
        picture->setFixedSize(32, 32);
        picture->setObjectName(message.sender() ? QStringLiteral("userIcon") : QStringLiteral("systemIcon"));
        line->addWidget(picture, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        const QString title = message.title().value_or(QString());
        _title = textLabel(title.isEmpty() ? QStringLiteral("(sem título)") : title,
                           base().withSize(16).withWeight(700).withColor(unread ? style::unread : palette::white),
                           {.format = Qt::PlainText});
        _title->setObjectName(QStringLiteral("title"));
        texts->addWidget(_title);
        QLabel* expiryLine = textLabel(expiry, base().withSize(14), {.format = Qt::PlainText});
        expiryLine->setObjectName(QStringLiteral("expiry"));
        texts->addWidget(expiryLine);
        line->addLayout(texts, 1);
    }

    void setSelected(bool selected) {
        _selected = selected;
        setProperty("selected", selected);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (_selected)
            QPainter(this).fillRect(rect(), style::selectedRow);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            guarded(QStringLiteral("message row"), _onClick);
    }

private:
    std::function<void()> _onClick;
    QLabel* _title;
    bool _selected = false;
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
    column->addWidget(new CustomAppBar(QStringLiteral("Mensagens"), router));

    auto* body = new QWidget;
    _body = new QStackedLayout(body);
    _body->addWidget(new CircularProgressIndicator(40, 4, palette::accentGreen));
    auto* panes = new QWidget;
    auto* row = new QHBoxLayout(panes);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* scroll = transparentScrollArea();
    scroll->setObjectName(QStringLiteral("messageList"));
    auto* rowsView = new QWidget;
    _rows = new QVBoxLayout(rowsView);
    _rows->setContentsMargins(0, 0, 0, 0);
    _rows->setSpacing(0);
    _rows->addStretch(1);
    setTransparentWidget(scroll, rowsView);
    row->addWidget(scroll, style::kListStretch);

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
    const Liveness alive = _life.liveness();
    std::optional<Account> stored = co_await _services.session.getCurrentUser();
    if (!alive || !stored)
        co_return;
    _account = std::move(stored);
    rebuildList();
    co_await fetchAccount();
}

QCoro::Task<> InboxScreen::fetchAccount() {
    if (!_account || !_account->id())
        co_return;
    const Liveness alive = _life.liveness();
    try {
        Account fresh = co_await _accountRepository.getAccount(*_account->id());
        if (!alive)
            co_return;
        _account = std::move(fresh);
        rebuildList();
    } catch (const CustomApiError& error) {
        if (!alive)
            co_return;
        logLine(QString::fromUtf8(error.what()));
        throwSnackBar(this, QStringLiteral("Erro ao atualizar os dados da conta"), feedback_colors::error);
    }
}

QCoro::Task<> InboxScreen::fetchMessages() {
    const Liveness alive = _life.liveness();
    _loading = true;
    _body->setCurrentIndex(0);
    std::exception_ptr failure;
    try {
        std::vector<Message> messages = co_await _messageRepository.listMessages();
        if (alive) {
            _messages = std::move(messages);
            if (!_messages.empty())
                _current = _messages.front();
            rebuildList();
            showMessage();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive) {
        _loading = false;
        _body->setCurrentIndex(1);
    }
    if (failure)
        std::rethrow_exception(failure);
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
    for (int i = 0; i < int(_messages.size()); ++i)
        static_cast<MessageRow*>(_rows->itemAt(i)->widget())->setSelected(_messages[std::size_t(i)] == message);
    showMessage();
}

void InboxScreen::rebuildList() {
    clearLayout(_rows, 1);  // the closing stretch stays
    const DateTime now = _clock.now();
    for (std::size_t i = 0; i < _messages.size(); ++i) {
        const Message message = _messages[i];
        auto* row = new MessageRow(message, isUnread(_account, message),
                                   getDaysOrHoursUntilExpire(message.expirationDate(), now),
                                   [this, message] { setCurrentMessage(message); });
        row->setSelected(_current && *_current == message);
        _rows->insertWidget(int(i), row);
    }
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
