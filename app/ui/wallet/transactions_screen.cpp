/*
 * Builds the wallet's "Banco" page: a balance panel with gem and coin counters and the SACAR and
 * COMPRAR buttons, a chest picture, and the list of past transactions. A WalletState does the
 * loading; its account signal updates the counters, its read signal is passed on as accountLoaded,
 * and its statement signal fills the StatementRows model. StatementRowDelegate paints each row in
 * statementColumns and gives pending purchases with an order a "pay" zone, whose click pushes
 * checkout and reloads afterwards. goToWithdraw opens the withdrawal only for an identity-approved
 * account, re-reading it and asking for verification first when needed.
 */
#include "ui/wallet/transactions_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/loadable.h"
#include "core/async.h"
#include "core/log.h"
#include "theme/borders/custom_border.h"
#include "theme/gradients.h"
#include "ui/wallet/wallet_style.h"
#include "widgets/animated_flip_counter.h"
#include "widgets/list_model.h"
#include "widgets/list_view.h"
#include "widgets/painted_box.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/page_panel.h"
#include "widgets/vantor_aura/sliced_corner_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <limits>

namespace kestrova {

namespace {

namespace style = wallet_style;

// Pads to two digits with a zero: 5 gives "05" and 12 stays "12"; a wider number keeps all its
// digits.
QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// The balance panel: its cut outline stroked with the gold gradient.
PaintedBox* balanceBox() {
    return new PaintedBox([](QPainter& painter, const QRectF& box) {
        painter.setRenderHint(QPainter::Antialiasing);
        const VantorAuraCustomBorder border(style::balanceOutline(), BorderSide::solid(palette::white, 2), std::nullopt,
                                            goldGradient());
        // Inset by one pixel on each edge, half the 2-pixel side width.
        border.paint(painter, box.adjusted(1, 1, -1, -1));
    });
}

// A picture from the bundled assets at `height`, or an empty box of that size.
QLabel* picture(const QString& path, int height, int width = 0) {
    // With width 0 the picture is scaled to the height; with a width it fits inside width by
    // height keeping its shape, so a 200 by 100 image in a 50 by 50 box becomes 50 by 25. An empty
    // path or an image that fails to load leaves an empty label of that box, so the layout keeps
    // its space.
    auto* label = new QLabel;
    const QPixmap pixmap(path);
    if (!path.isEmpty() && !pixmap.isNull()) {
        const QPixmap scaled = width > 0 ? pixmap.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                         : pixmap.scaledToHeight(height, Qt::SmoothTransformation);
        label->setPixmap(scaled);
        label->setFixedSize(scaled.size());
    } else {
        label->setFixedSize(width > 0 ? width : height, height);
    }
    return label;
}

// One shared column set, so the header, the painted cells and the pay link's position all line up.
// The first two entries carry a size and no stretch, the last three only a stretch.
const ListColumns& statementColumns() {
    static const ListColumns columns({{style::kIdColumn, 0},
                                      {style::kDateColumn, 0},
                                      {0, style::kDescriptionStretch},
                                      {0, style::kValueStretch},
                                      {0, style::kStatusStretch}},
                                     12, QMargins(8, 0, 8, 0));
    return columns;
}

class StatementRows : public RecordListModel<Transaction> {
public:
    // Roles from Qt::UserRole on, in the order of the names given to RecordListModel.
    enum Role { publicId = Qt::UserRole, date, description, currency, amount, status, payable };

    explicit StatementRows(QObject* parent)
        : RecordListModel({"id", "date", "description", "currency", "amount", "status", "payable"}, parent) {}

protected:
    // The column is ignored: every value comes by role, and the display role gives the public id.
    // Missing fields turn into an empty string, or 0 for the amount.
    QVariant cell(const Transaction& transaction, int, int role) const override {
        switch (role) {
            case Qt::DisplayRole:
            case publicId:
                return transaction.publicId().value_or(QString());
            case date:
                return transaction.createdAt() ? TransactionsScreen::formatDateTime(*transaction.createdAt())
                                               : QString();
            case description:
                return transaction.typeDisplay().value_or(QString());
            case currency:
                return TransactionsScreen::currencyPicture(transaction.currency());
            case amount:
                return QString::number(transaction.amount().value_or(0));
            case status:
                return transaction.statusDisplay().value_or(QString());
            case payable:
                // Payable only when the status is exactly "PENDING" and the transaction has an
                // order id.
                return transaction.status() == QLatin1String("PENDING") && transaction.orderPublicId().has_value();
            default:
                return {};
        }
    }
};

// One transaction a line, with its thin rule under it; a purchase waiting for its payment offers
// "Pagar", a link reached with Tab as well.
class StatementRowDelegate : public ListDelegate {
public:
    using ListDelegate::ListDelegate;

    int rowHeight(const QModelIndex&) const override { return style::kRowHeight; }
    // The zone's rect is the one paintRow draws the link in, so a click or Tab stop lands on the
    // visible "Pagar"; other rows have no zone.
    std::vector<ListZone> zones(const QRect& row, const QModelIndex& index) const override {
        if (!index.data(StatementRows::payable).toBool())
            return {};
        return {{.name = QStringLiteral("pay"), .rect = payRect(row, index), .focusable = true}};
    }

protected:
    void paintRow(QPainter& painter, const ListRow& row, const QModelIndex& index) const override {
        painter.fillRect(QRect(row.rect.left(), row.rect.bottom(), row.rect.width(), 1), style::rowLine);
        const std::vector<QRect> cells = statementColumns().cells(row.rect);
        list_paint::text(painter, cells[0], index.data(StatementRows::publicId).toString(), style::cell());
        list_paint::text(painter, cells[1], index.data(StatementRows::date).toString(), style::greyCell());
        list_paint::text(painter, cells[2], index.data(StatementRows::description).toString(), style::greyCell());

        QRect value = cells[3];
        // A square of kCurrencyPicture at the value cell's left, centred vertically.
        const QRect mark(value.left(), value.top() + (value.height() - style::kCurrencyPicture) / 2,
                         style::kCurrencyPicture, style::kCurrencyPicture);
        const QString picture = index.data(StatementRows::currency).toString();
        const QSize pictureSize(style::kCurrencyPicture, style::kCurrencyPicture);
        // Also taken when drawPicture reports that it could not draw the picture.
        if (picture.isEmpty() || !list_paint::drawPicture(painter, mark, picture, pictureSize, Qt::AlignCenter)) {
            // A currency the wallet has no picture of: an outlined empty square.
            painter.setPen(QPen(style::placeholder, 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(mark).adjusted(2, 2, -2, -2), 4, 4);
        }
        // The amount starts after the picture plus kValueSpacing: a picture at x 300 and 20 wide
        // has right() 319, so with a spacing of 6 the text starts at 326.
        value.setLeft(mark.right() + 1 + style::kValueSpacing);
        list_paint::text(painter, value, index.data(StatementRows::amount).toString(), style::cell());

        QRect statusCell = cells[4];
        if (index.data(StatementRows::payable).toBool()) {
            const QRect pay = payRect(row.rect, index);
            // The status text ends kStatusSpacing before the link, so the two do not overlap.
            statusCell.setRight(pay.left() - style::kStatusSpacing - 1);
            const bool active = row.activeZone == QLatin1String("pay");
            TextStyle link = style::payLink();
            // When the view marks the pay zone active, the link is drawn 30% lighter.
            link.color = active ? palette::payLink.lighter(130) : palette::payLink;
            list_paint::text(painter, pay.adjusted(1, 0, 0, 0), kPay, link);
        }
        list_paint::text(painter, statusCell, index.data(StatementRows::status).toString(), style::cell());
    }

private:
    inline static const QString kPay = QStringLiteral("Pagar");

    // After the status text, as narrow as the link's text, at most the cell's width.
    static QRect payRect(const QRect& row, const QModelIndex& index) {
        // The box is the text's advance plus 2 wide and its height plus 4 tall, centred
        // vertically. With a cell from 500 to 599, a box 42 wide and spacing 8, a status 40 wide
        // gives min(548, 558) = 548 and one 70 wide gives 558; max keeps the box from starting
        // left of the cell.
        const QRect cell = statementColumns().cell(row, 4);
        const QFontMetrics metrics(style::payLink().font());
        const QSize size(metrics.horizontalAdvance(kPay) + 2, metrics.height() + 4);
        const int statusWidth = list_paint::textWidth(index.data(StatementRows::status).toString(), style::cell());
        const int left = std::min(cell.left() + statusWidth + style::kStatusSpacing, cell.right() + 1 - size.width());
        return QRect(QPoint(std::max(left, cell.left()), cell.top() + (cell.height() - size.height()) / 2), size);
    }
};

}  // namespace

TransactionsScreen::TransactionsScreen(AppServices& services, StackRouter& router, WalletSeams seams, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      _seams(std::move(seams)),
      _state(new WalletState(services.api, services.session, nullptr, this)) {
    setObjectName(QStringLiteral("TransactionsRoute"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setSpacing(16);

    auto* top = new QHBoxLayout;
    auto* balancePanel = balanceBox();
    balancePanel->setObjectName(QStringLiteral("balancePanel"));
    auto* balanceColumn = new QVBoxLayout(balancePanel);
    balanceColumn->setContentsMargins(28, 20, 28, 24);
    balanceColumn->setSpacing(12);
    balanceColumn->addWidget(textLabel(QStringLiteral("Saldo atual"), style::sectionTitle()));
    auto* blocks = new QHBoxLayout;
    blocks->setSpacing(48);
    // Builds one balance block, picture, counter, label and button, and hands the counter and
    // button back through the two reference parameters into the members.
    const auto block = [&](const QString& button, const QString& label, const QString& image,
                           AnimatedFlipCounter*& counter, VantorAuraElevatedButton*& action,
                           std::function<void()> onPressed) {
        auto* box = new QVBoxLayout;
        box->setSpacing(10);
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        line->addWidget(picture(image, style::kBalancePicture));
        auto* figures = new QVBoxLayout;
        figures->setSpacing(0);
        counter = new AnimatedFlipCounter(style::counter(), style::kCounterRollMs);
        counter->setGrouping(false);
        figures->addWidget(counter, 0, Qt::AlignLeft);
        figures->addWidget(textLabel(label, style::balanceLabel()));
        line->addLayout(figures);
        line->addStretch(1);
        box->addLayout(line);
        VantorAuraElevatedButton::Params params;
        params.child = button;
        params.color = style::balanceButton;
        params.contrastColor = style::onBalanceButton;
        params.fontSize = 18;
        params.size = style::kBalanceButton;
        params.onPressed = std::move(onPressed);
        action = new VantorAuraElevatedButton(params);
        box->addWidget(action, 0, Qt::AlignLeft);
        blocks->addLayout(box);
    };
    // SACAR runs goToWithdraw, which ignores presses while a check or the withdrawal page is
    // already open.
    block(QStringLiteral("SACAR"), QStringLiteral("gemas"), QStringLiteral(":/assets/images/gem_100.png"), _gems,
          _withdraw, [this] { runDetached(this, goToWithdraw(), QStringLiteral("withdrawal gate")); });
    block(QStringLiteral("COMPRAR"), QStringLiteral("moedas"), QStringLiteral(":/assets/images/coin_100.png"), _coins,
          _buy, [this] {
              runDetached(this, _router.navigate(AppRouter::dashboardPath(CoinPurchaseRoute::kName)),
                          QStringLiteral("coin purchase"));
          });
    _gems->setObjectName(QStringLiteral("gemCounter"));
    _coins->setObjectName(QStringLiteral("coinCounter"));
    _withdraw->setObjectName(QStringLiteral("withdraw"));
    _buy->setObjectName(QStringLiteral("buy"));
    blocks->addStretch(1);
    balanceColumn->addLayout(blocks);
    top->addWidget(balancePanel, 2);
    auto* chest = picture(QStringLiteral(":/assets/images/transactions_chest.png"), style::kChestHeight);
    chest->setObjectName(QStringLiteral("chest"));
    top->addWidget(chest, 1, Qt::AlignRight | Qt::AlignTop);
    column->addLayout(top);

    column->addWidget(textLabel(QStringLiteral("Transações anteriores"), style::sectionTitle()));
    auto* head = new ListHeader(statementColumns(),
                                {{QStringLiteral("ID")},
                                 {QStringLiteral("Data")},
                                 {QStringLiteral("Descrição")},
                                 {QStringLiteral("Valor")},
                                 {QStringLiteral("Status")}},
                                style::columnTitle(), style::kHeadHeight);
    column->addWidget(head);
    _rows = new StatementRows(this);
    _table = new ListView;
    _table->setObjectName(QStringLiteral("table"));
    _table->setFocusPolicy(Qt::TabFocus);
    _table->setUniformItemSizes(true);
    _table->setModel(_rows);
    _table->setListDelegate(new StatementRowDelegate(_table));
    // The only zone is "pay", so its name is not checked. A row with no record is skipped, and the
    // transaction is copied into goToCheckout, so it outlives later changes to the model.
    connect(_table, &ListView::zoneClicked, this, [this](int row, const QString&) {
        if (const Transaction* transaction = _rows->recordAt(row))
            runDetached(this, goToCheckout(*transaction), QStringLiteral("checkout"));
    });
    column->addWidget(_table, 1);

    auto* frame = new SlicedCornerContainer(pagePanelParams(QStringLiteral("Banco"), content, style::kPanel));
    // The balance box starts under the title's band, with the gap every page leaves there.
    column->setContentsMargins(0, frame->titleReach() + style::kBelowTitle, 0, 0);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(frame);

    connect(_state, &WalletState::accountChanged, this, &TransactionsScreen::showBalances);
    connect(_state, &WalletState::accountRead, this, &TransactionsScreen::accountLoaded);
    connect(_state, &WalletState::statementRead, this, [this] {
        // Rows change only when the statement holds a value; on a failed read the old rows stay,
        // but transactionsLoaded is still emitted.
        if (_state->statement().state() == Loadable<std::vector<Transaction>>::State::value)
            _rows->setRecords(*_state->statement().value());
        Q_EMIT transactionsLoaded();
    });
    // Loads after the connections are made, so the first results reach the counters and the list.
    reload();
}

TransactionsScreen::~TransactionsScreen() = default;

// Local time as day/month/year hour:minute: day 3 and month 7 give "03/07/" followed by the full
// year, and hour 9, minute 5 give "09:05".
QString TransactionsScreen::formatDateTime(const DateTime& time) {
    const DateParts parts = time.toLocal().parts();
    return twoDigits(parts.day) + QLatin1Char('/') + twoDigits(parts.month) + QLatin1Char('/') +
           QString::number(parts.year) + QLatin1Char(' ') + twoDigits(parts.hour) + QLatin1Char(':') +
           twoDigits(parts.minute);
}

// An absent currency compares unequal to both names and gives an empty path, which the delegate
// draws as an empty outlined square.
QString TransactionsScreen::currencyPicture(const std::optional<QString>& currency) {
    // Only names we ship a picture for: the text comes from the back end.
    if (currency == QLatin1String("gem"))
        return QStringLiteral(":/assets/images/gem.png");
    if (currency == QLatin1String("coin"))
        return QStringLiteral(":/assets/images/coin.png");
    return QString();
}

// Both loads run detached; the account read's success flag is dropped by the empty callback.
void TransactionsScreen::reload() {
    runDetached(this, _state->loadStatement(), QStringLiteral("transactions"));
    runDetached(
        this, fetchAccount(), [](bool) {}, QStringLiteral("wallet account"));
}

// The account looked at is the one held before this read completes. When there is none, or it has
// no id, a line is logged and accountLoaded emitted at once; the read is still awaited and its
// result returned.
QCoro::Task<bool> TransactionsScreen::fetchAccount() {
    QCoro::Task<bool> read = _state->loadAccount();
    const std::optional<Account>& account = _state->account().value();
    if (!account || !account->id()) {
        logLine(QStringLiteral("Não há conta para ler o saldo"));
        Q_EMIT accountLoaded();
    }
    co_return co_await std::move(read);
}

void TransactionsScreen::showBalances() {
    _gems->setValue(_state->gems());
    _coins->setValue(_state->coins());
}

// Nothing happens for a transaction without an order. Otherwise it pushes the checkout for that
// order, waits for that push to finish, and reloads the statement and account if the page still
// exists.
QCoro::Task<> TransactionsScreen::goToCheckout(Transaction transaction) {
    if (!transaction.orderPublicId())
        co_return;
    const Liveness alive = _life.liveness();
    StackRouter& router = _router;
    QCoro::Task<std::optional<QVariant>> paying = router.push(CheckoutRoute(*transaction.orderPublicId()));
    co_await std::move(paying);
    if (alive)
        reload();
}

QCoro::Task<> TransactionsScreen::goToWithdraw() {
    // _gateOpen covers the account check below and _withdrawalShown the open withdrawal page, so a
    // repeated SACAR returns at once.
    if (_gateOpen || _withdrawalShown)
        co_return;
    _gateOpen = true;
    const Liveness alive = _life.liveness();
    // Clears _gateOpen on every way out of the coroutine, a throw included, unless the page has
    // been deleted.
    struct Close {
        TransactionsScreen* screen;
        Liveness alive;
        ~Close() {
            if (alive)
                screen->_gateOpen = false;
        }
    } close{this, alive};
    // _withdrawalShown stays set until the push's task finishes and its callback clears it.
    const auto openWithdrawal = [this] {
        _withdrawalShown = true;
        runDetached(
            this, _router.push(WithdrawRoute()), [this](std::optional<QVariant>) { _withdrawalShown = false; },
            QStringLiteral("withdrawal"));
    };
    // isKycApproved is compared with true, so an unknown answer counts as not approved and falls
    // through to a fresh read.
    if (account() && account()->isKycApproved() == true) {
        openWithdrawal();
        co_return;
    }
    const bool read = co_await fetchAccount();
    if (!read || !alive)
        co_return;
    if (account() && account()->isKycApproved() == true) {
        openWithdrawal();
        co_return;
    }
    // Without an identity-verification seam the press ends here with nothing shown.
    if (!_seams.identityVerification)
        co_return;
    const QString title = QString::fromUtf8(kVerificationTitle);
    const QString text = QString::fromUtf8(kVerificationText);
    const bool approved = co_await _seams.identityVerification(this, *account(), title, text);
    if (!alive || !approved)
        co_return;
    // After approval the account is read again, and the withdrawal opens whatever that read
    // returns.
    co_await fetchAccount();
    if (alive)
        openWithdrawal();
}

}  // namespace kestrova
