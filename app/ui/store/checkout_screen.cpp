#include "ui/store/checkout_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/loadable.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/log.h"
#include "models/api/account.h"
#include "theme/vantor_aura_icons.h"
#include "ui/store/cart_frame.h"
#include "ui/store/store_style.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/glyph_view.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/shiny_button.h"
#include "widgets/vantor_aura/sliced_corner_container.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace style = store_style;

const QString kCannotLoad = QStringLiteral("Não conseguimos carregar este pedido");

// The thin rule leaning between the countdown's words and its clock, from its lower left corner to
// its upper right one.
class SlantedDivider : public QWidget {
public:
    SlantedDivider() {
        setObjectName(QStringLiteral("countdownDivider"));
        setFixedWidth(style::kSlantWidth);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    QLineF line() const { return QLineF(1, height() - 1, width() - 1, 1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(style::slant, 1));
        painter.drawLine(line());
    }
};

}  // namespace

CheckoutScreen::CheckoutScreen(AppServices& services, StackRouter& router, QString orderId, Clock* clock,
                               QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      _orderId(std::move(orderId)),
      _clock(clock != nullptr ? *clock : Clock::system()),
      _shoppingCartRepository(services.api, this),
      _pollRepository(services.api, nullptr) {
    setObjectName(QStringLiteral("CheckoutRoute"));
    QVBoxLayout* page = cartFrame(this, QStringLiteral("Pagamento"), [this] { _router.pop(); });

    auto* columnBox = new QWidget;
    columnBox->setFixedWidth(style::kCheckoutColumn);
    auto* column = new QVBoxLayout(columnBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(textLabel(QStringLiteral("Use o Pix Copie e Cole\nou o QR Code"), style::body(),
                                {.alignment = Qt::AlignCenter}));
    auto* codeBox = new QWidget;
    auto* codeGrid = new QGridLayout(codeBox);
    codeGrid->setContentsMargins(0, 0, 0, 0);
    _code = textLabel(QString(), style::body());
    _code->setObjectName(QStringLiteral("pixCode"));
    _code->setFixedHeight(48);
    _code->setContentsMargins(12, 0, 48, 0);
    _code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    codeGrid->addWidget(_code, 0, 0);
    VantorAuraShiningIconButton::Params copy;
    copy.icon = ButtonIcon::of(VantorAuraIcons::copy);
    copy.glowColor = style::glow;
    copy.onPressed = [this] { copyToClipboard(); };
    _copy = new VantorAuraShiningIconButton(copy);
    _copy->setObjectName(QStringLiteral("copy"));
    codeGrid->addWidget(_copy, 0, 0, Qt::AlignRight | Qt::AlignTop);
    column->addWidget(codeBox);

    _qrSquare = new QLabel;
    _qrSquare->setObjectName(QStringLiteral("qrCode"));
    _qrSquare->setFixedSize(style::kQrSide, style::kQrSide);
    _qrSquare->setAutoFillBackground(true);
    QPalette white = _qrSquare->palette();
    white.setColor(QPalette::Window, style::qrSquare);
    _qrSquare->setPalette(white);
    _qrSquare->setAlignment(Qt::AlignCenter);
    column->addWidget(_qrSquare, 0, Qt::AlignHCenter);

    auto* note = new QHBoxLayout;
    note->addWidget(new GlyphView(VantorAuraIcons::info, 20, palette::white), 0, Qt::AlignTop);
    note->addWidget(
        textLabel(QStringLiteral("Ao finalizar o pagamento, sua compra estará disponível em até 30 minutos."),
                  style::body(), {.wordWrap = true}),
        1);
    column->addLayout(note);

    auto* countdownRow = new QHBoxLayout;
    auto* words = new QVBoxLayout;
    words->addWidget(textLabel(QStringLiteral("TEMPO RESTANTE PARA O"), style::countdownSmall()));
    words->addWidget(textLabel(QStringLiteral("PAGAMENTO"), style::countdownLarge()));
    countdownRow->addLayout(words);
    countdownRow->addWidget(new SlantedDivider);
    auto* clockBox = new QWidget;
    clockBox->setFixedWidth(style::kCountdownBox);
    auto* clockColumn = new QVBoxLayout(clockBox);
    clockColumn->setContentsMargins(0, 0, 0, 0);
    clockColumn->addWidget(new GlyphView(VantorAuraIcons::liveStatus, 20, palette::white), 0, Qt::AlignHCenter);
    _countdown = textLabel(QStringLiteral("-"), style::countdownSmall(), {.alignment = Qt::AlignCenter});
    _countdown->setObjectName(QStringLiteral("countdown"));
    clockColumn->addWidget(_countdown);
    countdownRow->addWidget(clockBox);
    column->addLayout(countdownRow);
    page->addWidget(columnBox, 0, Qt::AlignHCenter);

    VantorAuraElevatedButton::Params lobby;
    lobby.child = QStringLiteral("VOLTAR PARA O LOBBY");
    lobby.color = style::packInCart;
    lobby.contrastColor = style::onPackInCart;
    lobby.onPressed = [this] {
        runDetached(
            this,
            [](StackRouter& router) -> QCoro::Task<> {
                std::vector<PageRouteInfo> stack{LobbyRoute()};
                co_await router.replaceAll(std::move(stack));
            }(_router),
            QStringLiteral("lobby"));
    };
    auto* toLobby = new VantorAuraElevatedButton(lobby);
    toLobby->setObjectName(QStringLiteral("toLobby"));
    page->addWidget(toLobby, 0, Qt::AlignRight);

    runDetached(this, fetchOrder(), QStringLiteral("order"));
}

CheckoutScreen::~CheckoutScreen() = default;

QString CheckoutScreen::copyCode() const {
    return _code->text();
}

QString CheckoutScreen::countdownText() const {
    return _countdown->text();
}

bool CheckoutScreen::isPolling() const {
    return _pollTimer && _pollTimer->isActive();
}

bool CheckoutScreen::isCountingDown() const {
    return _countdownTimer && _countdownTimer->isActive();
}

bool CheckoutScreen::isShown() const {
    for (const auto& entry : _router.stack())
        if (entry->page == this)
            return true;
    return false;
}

QString CheckoutScreen::printDuration(std::chrono::milliseconds duration) {
    if (duration.count() < 0)
        duration = std::chrono::milliseconds(0);
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(duration).count() % 60;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration).count() % 60;
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds, 2, 10, QLatin1Char('0'));
}

QCoro::Task<> CheckoutScreen::fetchOrder(bool polled) {
    if (_loading || _finished)
        co_return;
    const Liveness alive = _life.liveness();
    _loading = true;
    std::optional<Order> order;
    try {
        // A failed read leaves no order: the HTTP client has told it, the page says it below.
        ShoppingCartRepository& repository = polled ? _pollRepository : _shoppingCartRepository;
        order = co_await valueOrNone(repository.getOrder(_orderId), QStringLiteral("order"));
    } catch (...) {
        if (alive)
            _loading = false;
        throw;
    }
    if (!alive)
        co_return;
    _loading = false;
    if (_finished)
        co_return;
    if (!order) {
        // One word per outage: the polls that follow while the back end stays away say nothing.
        if (!_outage)
            throwSnackBar(this, kCannotLoad, style::failure);
        _outage = true;
        Q_EMIT orderRead();
        co_return;
    }
    _outage = false;
    const std::optional<QString>& status = order->transactionStatus();
    if (status != QStringLiteral("PENDING")) {
        const bool paid = status == QStringLiteral("APPROVED");
        co_await finish(
            paid ? QStringLiteral("Seu pagamento foi recebido") : QStringLiteral("Seu pagamento foi recusado"),
            paid ? style::paid : style::failure, std::chrono::seconds(4));
        co_return;
    }
    if (!_pollTimer)
        _pollTimer = _clock.periodic(kPollInterval, [this] { poll(); });
    const std::optional<DateTime>& expiry = order->paymentExpirationDatetime();
    if (expiry && expiry->microsecondsSinceEpoch() > _clock.now().microsecondsSinceEpoch()) {
        if (!_countdownTimer)
            _countdownTimer = _clock.periodic(kCountdownInterval, [this] { tick(); });
    } else {
        co_await finish(QStringLiteral("Este pagamento está expirado. Entre na loja e compre novamente."),
                        style::failure, std::chrono::seconds(30));
        co_return;
    }
    if (isShown())
        takeIn(*order);
    Q_EMIT orderRead();
}

void CheckoutScreen::takeIn(const Order& order) {
    _order = order;
    _qrPicture = QImage();
    if (order.qrCodeBase64()) {
        const auto decoded =
            QByteArray::fromBase64Encoding(order.qrCodeBase64()->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            _qrPicture = QImage::fromData(*decoded);
        if (_qrPicture.isNull())
            logLine(QStringLiteral("O QR Code do pedido não pôde ser lido"));
    }
    // Scaled by whole pixels, so every module stays a crisp square.
    if (_qrPicture.isNull()) {
        _qrSquare->clear();
    } else {
        const QImage shown =
            _qrPicture.scaled(style::kQrSide, style::kQrSide, Qt::KeepAspectRatio, Qt::FastTransformation);
        _qrSquare->setPixmap(QPixmap::fromImage(shown));
    }
    _code->setText(order.pixCopyAndPaste().value_or(QString()));
}

QCoro::Task<> CheckoutScreen::finish(QString text, QColor background, std::chrono::milliseconds duration) {
    _finished = true;
    _pollTimer.reset();
    _countdownTimer.reset();
    const Liveness alive = _life.liveness();
    // The payment's result stands whatever happens to the account read, and it is told, with the
    // header following, also when the page has gone meanwhile.
    const QPointer<QWidget> window = this->window();
    UserSession* user = _services.user();
    if (user != nullptr)
        co_await valueOrNone(user->refresh(this), QStringLiteral("A conta não pôde ser relida"));
    throwSnackBar(alive ? QPointer<QWidget>(this) : window, text, background, palette::white, duration);
    if (!alive)
        co_return;
    _router.popPage(this);
    Q_EMIT finished();
}

void CheckoutScreen::poll() {
    if (_finished)
        return;
    if (!_order || _order->transactionStatus() != QStringLiteral("PENDING")) {
        _pollTimer.reset();
        return;
    }
    if (_loading)
        return;  // the last read is still under way
    runDetached(this, fetchOrder(true), QStringLiteral("order"));
}

void CheckoutScreen::tick() {
    if (!_order || !_order->paymentExpirationDatetime()) {
        _countdownTimer.reset();
        return;
    }
    const std::int64_t remaining =
        _order->paymentExpirationDatetime()->microsecondsSinceEpoch() - _clock.now().microsecondsSinceEpoch();
    _countdown->setText(printDuration(std::chrono::milliseconds(remaining / 1000)));
}

void CheckoutScreen::copyToClipboard() {
    if (!_order || !_order->pixCopyAndPaste())
        return;
    QGuiApplication::clipboard()->setText(*_order->pixCopyAndPaste());
}

}  // namespace kestrova
