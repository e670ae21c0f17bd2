#include "ui/wallet/transactions_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "core/async.h"
#include "core/log.h"
#include "theme/borders/custom_border.h"
#include "theme/gradients.h"
#include "ui/wallet/wallet_style.h"
#include "widgets/animated_flip_counter.h"
#include "widgets/scroll_list.h"
#include "widgets/text_label.h"
#include "widgets/text_link_button.h"
#include "widgets/thin_scroll_bar.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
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

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// The balance panel: its cut outline stroked with the gold gradient.
class BalancePanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const VantorAuraCustomBorder border(style::balanceOutline(), BorderSide::solid(palette::white, 2), std::nullopt,
                                            goldGradient());
        border.paint(painter, QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

// A picture from the bundled assets at `height`, or an empty box of that size.
QLabel* picture(const QString& path, int height, int width = 0) {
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

// What stands for a currency the wallet has no picture of: an outlined empty square.
class CurrencyPlaceholder : public QWidget {
public:
    CurrencyPlaceholder() { setFixedSize(style::kCurrencyPicture, style::kCurrencyPicture); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(style::placeholder, 1.5));
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 4, 4);
    }
};

void addCell(QHBoxLayout* line, QWidget* cell, int fixedWidth, int stretch) {
    if (fixedWidth > 0) {
        cell->setFixedWidth(fixedWidth);
        line->addWidget(cell);
        return;
    }
    cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(cell, stretch);
}

QHBoxLayout* rowLine(QWidget* owner) {
    auto* line = new QHBoxLayout(owner);
    line->setContentsMargins(8, 0, 8, 0);
    line->setSpacing(12);
    return line;
}

// One line of the table with its thin rule under it.
class TableRow : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRect(0, height() - 1, width(), 1), style::rowLine);
    }
};

}  // namespace

TransactionsScreen::TransactionsScreen(AppServices& services, StackRouter& router, WalletSeams seams, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      _seams(std::move(seams)),
      _shoppingCartRepository(services.api, this),
      _accountRepository(services.api, this, true) {
    setObjectName(QStringLiteral("TransactionsRoute"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, style::kContentTop, 0, 0);
    column->setSpacing(16);

    auto* top = new QHBoxLayout;
    auto* balancePanel = new BalancePanel;
    balancePanel->setObjectName(QStringLiteral("balancePanel"));
    auto* balanceColumn = new QVBoxLayout(balancePanel);
    balanceColumn->setContentsMargins(28, 20, 28, 24);
    balanceColumn->setSpacing(12);
    balanceColumn->addWidget(textLabel(QStringLiteral("Saldo atual"), style::sectionTitle()));
    auto* blocks = new QHBoxLayout;
    blocks->setSpacing(48);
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
    auto* head = new QWidget;
    head->setFixedHeight(32);
    QHBoxLayout* headLine = rowLine(head);
    addCell(headLine, textLabel(QStringLiteral("ID"), style::columnTitle()), style::kIdColumn, 0);
    addCell(headLine, textLabel(QStringLiteral("Data"), style::columnTitle()), style::kDateColumn, 0);
    addCell(headLine, textLabel(QStringLiteral("Descrição"), style::columnTitle()), 0, style::kDescriptionStretch);
    addCell(headLine, textLabel(QStringLiteral("Valor"), style::columnTitle()), 0, style::kValueStretch);
    addCell(headLine, textLabel(QStringLiteral("Status"), style::columnTitle()), 0, style::kStatusStretch);
    column->addWidget(head);
    QScrollArea* scroll = transparentScrollArea();
    scroll->setObjectName(QStringLiteral("table"));
    auto* rowsView = new QWidget;
    _rows = new QVBoxLayout(rowsView);
    _rows->setContentsMargins(0, 0, 0, 0);
    _rows->setSpacing(0);
    _rows->addStretch(1);
    setTransparentWidget(scroll, rowsView);
    column->addWidget(scroll, 1);

    SlicedCornerContainer::Params panel;
    panel.title = QStringLiteral("Banco");
    panel.child = content;
    panel.outlinePoints = style::pageOutline();
    panel.width = std::numeric_limits<qreal>::infinity();
    panel.margin = style::kPanelMargin;
    panel.padding = style::kPanelPadding;
    panel.backgroundColor = style::panel;
    auto* frame = new SlicedCornerContainer(panel);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(frame);

    runDetached(this, fetchTransactions(), QStringLiteral("transactions"));
    runDetached(
        this, fetchAccount(), [](bool) {}, QStringLiteral("wallet account"));
}

TransactionsScreen::~TransactionsScreen() = default;

QString TransactionsScreen::formatDateTime(const DateTime& time) {
    const DateParts parts = time.toLocal().parts();
    return twoDigits(parts.day) + QLatin1Char('/') + twoDigits(parts.month) + QLatin1Char('/') +
           QString::number(parts.year) + QLatin1Char(' ') + twoDigits(parts.hour) + QLatin1Char(':') +
           twoDigits(parts.minute);
}

QString TransactionsScreen::currencyPicture(const std::optional<QString>& currency) {
    // Only names we ship a picture for: the text comes from the back end.
    if (currency == QLatin1String("gem"))
        return QStringLiteral(":/assets/images/gem.png");
    if (currency == QLatin1String("coin"))
        return QStringLiteral(":/assets/images/coin.png");
    return QString();
}

QCoro::Task<> TransactionsScreen::fetchTransactions() {
    const Liveness alive = _life.liveness();
    try {
        std::vector<Transaction> list = co_await _shoppingCartRepository.listTransactions();
        if (!alive)
            co_return;
        _transactions = std::move(list);
        rebuildTable();
    } catch (const CustomApiError& error) {
        logLine(error.message);
    }
    if (alive)
        Q_EMIT transactionsLoaded();
}

QCoro::Task<bool> TransactionsScreen::fetchAccount() {
    const Liveness alive = _life.liveness();
    SessionManagerService& session = _services.session;
    const std::optional<Account> stored = co_await session.getCurrentUser();
    if (!alive)
        co_return false;
    if (stored) {
        _account = stored;
        showBalances();
    }
    if (!stored || !stored->id()) {
        logLine(QStringLiteral("Não há conta para ler o saldo"));
        Q_EMIT accountLoaded();
        co_return false;
    }
    bool read = false;
    try {
        Account fresh = co_await _accountRepository.getAccount(*stored->id());
        if (!alive)
            co_return false;
        _account = std::move(fresh);
        showBalances();
        read = true;
    } catch (const CustomApiError& error) {
        logLine(error.message);
    }
    if (alive)
        Q_EMIT accountLoaded();
    co_return read&& alive;
}

void TransactionsScreen::showBalances() {
    _gems->setValue(_account ? _account->gemAmount().value_or(0) : 0);
    _coins->setValue(_account ? _account->coinAmount().value_or(0) : 0);
}

void TransactionsScreen::rebuildTable() {
    clearLayout(_rows, 1);
    int index = 0;
    for (const Transaction& transaction : _transactions) {
        auto* row = new TableRow;
        row->setObjectName(QStringLiteral("transaction"));
        row->setFixedHeight(style::kRowHeight);
        QHBoxLayout* line = rowLine(row);
        const LabelOptions plain{.format = Qt::PlainText};
        addCell(line, textLabel(transaction.publicId().value_or(QString()), style::cell(), plain), style::kIdColumn, 0);
        addCell(line,
                textLabel(transaction.createdAt() ? formatDateTime(*transaction.createdAt()) : QString(),
                          style::greyCell(), plain),
                style::kDateColumn, 0);
        addCell(line, textLabel(transaction.typeDisplay().value_or(QString()), style::greyCell(), plain), 0,
                style::kDescriptionStretch);
        auto* value = new QWidget;
        auto* valueLine = new QHBoxLayout(value);
        valueLine->setContentsMargins(0, 0, 0, 0);
        valueLine->setSpacing(6);
        const QString image = currencyPicture(transaction.currency());
        QWidget* mark = nullptr;
        if (image.isEmpty())
            mark = new CurrencyPlaceholder;
        else
            mark = picture(image, style::kCurrencyPicture, style::kCurrencyPicture);
        mark->setObjectName(QStringLiteral("currency"));
        valueLine->addWidget(mark);
        auto* amount = textLabel(QString::number(transaction.amount().value_or(0)), style::cell(), plain);
        amount->setObjectName(QStringLiteral("amount"));
        valueLine->addWidget(amount);
        valueLine->addStretch(1);
        addCell(line, value, 0, style::kValueStretch);
        auto* status = new QWidget;
        auto* statusLine = new QHBoxLayout(status);
        statusLine->setContentsMargins(0, 0, 0, 0);
        statusLine->setSpacing(8);
        statusLine->addWidget(textLabel(transaction.statusDisplay().value_or(QString()), style::cell(), plain));
        if (transaction.status() == QLatin1String("PENDING") && transaction.orderPublicId()) {
            TextLinkButton::Params pay;
            pay.text = QStringLiteral("Pagar");
            pay.style = style::payLink();
            pay.color = palette::payLink;
            pay.onPressed = [this, transaction] {
                runDetached(this, goToCheckout(transaction), QStringLiteral("checkout"));
            };
            auto* link = new TextLinkButton(pay);
            link->setObjectName(QStringLiteral("pay"));
            statusLine->addWidget(link);
        }
        statusLine->addStretch(1);
        addCell(line, status, 0, style::kStatusStretch);
        _rows->insertWidget(index++, row);
    }
}

QCoro::Task<> TransactionsScreen::goToCheckout(Transaction transaction) {
    if (!transaction.orderPublicId())
        co_return;
    const Liveness alive = _life.liveness();
    StackRouter& router = _router;
    co_await router.push(CheckoutRoute(*transaction.orderPublicId()));
    if (!alive)
        co_return;
    runDetached(this, fetchTransactions(), QStringLiteral("transactions"));
    runDetached(
        this, fetchAccount(), [](bool) {}, QStringLiteral("wallet account"));
}

QCoro::Task<> TransactionsScreen::goToWithdraw() {
    if (_gateOpen || _withdrawalShown)
        co_return;
    _gateOpen = true;
    const Liveness alive = _life.liveness();
    struct Close {
        TransactionsScreen* screen;
        Liveness alive;
        ~Close() {
            if (alive)
                screen->_gateOpen = false;
        }
    } close{this, alive};
    const auto openWithdrawal = [this] {
        _withdrawalShown = true;
        runDetached(
            this, _router.push(WithdrawRoute()), [this](std::optional<QVariant>) { _withdrawalShown = false; },
            QStringLiteral("withdrawal"));
    };
    if (_account && _account->isKycApproved() == true) {
        openWithdrawal();
        co_return;
    }
    if (!co_await fetchAccount() || !alive)
        co_return;
    if (_account && _account->isKycApproved() == true) {
        openWithdrawal();
        co_return;
    }
    if (!_seams.identityVerification)
        co_return;
    const QString title = QString::fromUtf8(kVerificationTitle);
    const QString text = QString::fromUtf8(kVerificationText);
    const bool approved = co_await _seams.identityVerification(this, *_account, title, text);
    if (!alive || !approved)
        co_return;
    co_await fetchAccount();
    if (alive)
        openWithdrawal();
}

}  // namespace kestrova
