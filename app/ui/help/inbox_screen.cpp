/*
 * Shows the inbox: an app bar, then the message list on the left and a rounded reader box with the
 * open message's Markdown on the right, with a spinner page while the messages load. InboxState
 * holds the account, the messages and the current message; the constructor starts three
 * independent tasks that read the account, read the messages and mark them seen, and the screen
 * reacts to the state's signals. The list is an InboxRows model drawn by InboxRowDelegate;
 * whenever the account, the messages or the current message change, every row's colour, expiry
 * line and selection are worked out again from a snapshot of the account, the current message and
 * the clock's time. A failed account read shows a failure notice, and a failed seen mark a snack
 * bar.
 */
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

// The messages as the list shows them at one moment: unread for the account known then, the open
// one selected.
class InboxRows : public RecordListModel<Message> {
public:
    // Roles start at Qt::UserRole and follow the same order as the names passed to RecordListModel
    // below.
    enum Role { title = Qt::UserRole, titleColor, expiry, icon, selected };

    explicit InboxRows(QObject* parent)
        : RecordListModel({"title", "titleColor", "expiry", "icon", "selected"}, parent) {}

    // The expiry lines use `now` as given here, so they change only when this is called again;
    // allRowsChanged makes every row's cells be asked anew.
    void setState(std::optional<Account> account, std::optional<Message> current, DateTime now) {
        _account = std::move(account);
        _current = std::move(current);
        _now = now;
        allRowsChanged();
    }

protected:
    QVariant cell(const Message& message, int, int role) const override {
        switch (role) {
            // The display text and the title role give the same text; a missing or empty title
            // reads "(sem título)".
            case Qt::DisplayRole:
            case title: {
                const QString text = message.title().value_or(QString());
                return text.isEmpty() ? QStringLiteral("(sem título)") : text;
            }
            case titleColor:
                return InboxState::isUnread(_account, message) ? style::unread : palette::white;
            case expiry:
                return InboxState::expiryLine(message.expirationDate(), _now);
            case icon:
                // A message with a sender gets the user icon, any other the system icon.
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
        // Each row is the padding plus the taller of the icon and the two text lines: with lines
        // of 20 and 17, texts = 20 + 2 + 17 = 39 and the row is 12 + 39 + 12 = 63; lines short
        // enough to total under 32 give 12 + 32 + 12 = 56.
        const int texts =
            list_paint::lineHeight(titleStyle()) + style::kRowLines + list_paint::lineHeight(expiryStyle());
        return style::kRowPadding.top() + std::max(style::kMessageIcon, texts) + style::kRowPadding.bottom();
    }
    std::vector<ListZone> zones(const QRect& row, const QModelIndex&) const override {
        // The whole row is one zone, so a click anywhere in it reaches zoneClicked.
        return {{QStringLiteral("row"), row}};
    }

protected:
    void paintRow(QPainter& painter, const ListRow& row, const QModelIndex& index) const override {
        if (index.data(InboxRows::selected).toBool())
            painter.fillRect(row.rect, style::selectedRow);
        const QRect inner = row.rect.marginsRemoved(style::kRowPadding);
        // The icon's box is kMessageIcon wide and the full inner height tall, with the picture
        // centred in it.
        list_paint::drawPicture(painter, QRect(inner.left(), inner.top(), style::kMessageIcon, inner.height()),
                                index.data(InboxRows::icon).toString(), QSize(style::kMessageIcon, style::kMessageIcon),
                                Qt::AlignCenter);
        // The texts start after the icon and its gap, 32 + 12 = 44 pixels from the inner left
        // edge.
        QRect line = inner.adjusted(style::kMessageIcon + style::kIconSpacing, 0, 0, 0);
        line.setHeight(list_paint::lineHeight(titleStyle()));
        list_paint::text(painter, line, index.data(InboxRows::title).toString(),
                         titleStyle().withColor(index.data(InboxRows::titleColor).value<QColor>()));
        // The expiry line begins kRowLines below the title line.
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
    // The same colour as a selected row, so the open message's row meets the reader's side in one
    // colour.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), style::selectedRow); }
};

}  // namespace

InboxScreen::InboxScreen(AppServices& services, StackRouter* router, Clock* clock, QWidget* parent)
    : QWidget(parent), _clock(clock != nullptr ? *clock : Clock::system()), _state(new InboxState(services.api, services.session, this)) {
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
    // A row index with no record behind it changes nothing.
    connect(list, &ListView::zoneClicked, this, [this](int row, const QString&) {
        if (const Message* message = _rows->recordAt(row))
            _state->setCurrentMessage(*message);
    });
    row->addWidget(list, style::kListStretch);

    auto* side = new ReaderSide;
    auto* sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(style::kReaderMargin, style::kReaderMargin, style::kReaderMargin,
                                   style::kReaderMargin);
    auto* box = new ReaderBox;
    // A fixed height; the stretch added below keeps the box at the top of its side.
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
    // The page shows first; the messages' load switches to the spinner.
    _body->setCurrentIndex(1);
    column->addWidget(body, 1);

    // Before anything loads the reader shows kNoMessage.
    showMessage();
    // The unread colour depends on the account, so a new account recolours the rows.
    connect(_state, &InboxState::accountChanged, this, &InboxScreen::rebuildList);
    connect(_state, &InboxState::accountUnread, this, [this](const Failure& failure) {
        tellFailure(this, failure, {{}, QStringLiteral("Erro ao atualizar os dados da conta"), feedback_colors::error});
    });
    connect(_state, &InboxState::messagesChanged, this, &InboxScreen::showMessages);
    // A new current message moves the selection in the list and fills the reader.
    connect(_state, &InboxState::currentChanged, this, [this] {
        rebuildList();
        showMessage();
    });
    connect(_state, &InboxState::seenUnmarked, this, [this] {
        throwSnackBar(this, QStringLiteral("Erro ao atualizar data de visualização de mensagem"),
                      style::seenFailureFill, style::seenFailureText);
    });
    // The three tasks run independently and may end in any order; they start after every connect,
    // so none of their signals is missed.
    runDetached(this, _state->loadAccount(), QStringLiteral("inbox account"));
    runDetached(this, _state->loadMessages(), QStringLiteral("inbox"));
    runDetached(this, _state->markSeen(), QStringLiteral("inbox seen"));
}

InboxScreen::~InboxScreen() = default;

void InboxScreen::paintEvent(QPaintEvent*) {
    // A page of its own over the whole window.
    QPainter(this).fillRect(rect(), palette::background);
}

void InboxScreen::showMessages() {
    const Loadable<std::vector<Message>>& messages = _state->messages();
    if (messages.isLoading()) {
        _body->setCurrentIndex(0);
        return;
    }
    // Only a read that gave a value replaces the rows; any other ending leaves them as they were
    // and shows the page again.
    if (messages.state() == Loadable<std::vector<Message>>::State::value) {
        _rows->setRecords(*messages.value());
        rebuildList();
        showMessage();
    }
    _body->setCurrentIndex(1);
}

void InboxScreen::rebuildList() {
    // The clock is read on each rebuild, so expiry lines are as of the last change to the account,
    // the messages or the selection.
    static_cast<InboxRows*>(_rows)->setState(account(), currentMessage(), _clock.now());
}

void InboxScreen::showMessage() {
    const std::optional<Message>& current = currentMessage();
    // A message without content falls back to kNoMessage as well.
    if (current && current->content())
        _reader->setMarkdownText(*current->content());
    else
        _reader->setMarkdownText(kNoMessage);
}

QString InboxScreen::readerText() const {
    return _reader->toPlainText();
}

}  // namespace kestrova
