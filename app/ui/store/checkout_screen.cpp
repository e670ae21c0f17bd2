/*
 * Lays out the PIX payment page inside the shared cart frame and keeps it in step with a
 * CoinOrderState. The state's signals fill the copy code and the QR square, tick the countdown,
 * warn once per outage and, on the ending, start finish. finish rereads the account, throws a
 * snack bar with the ending's words and closes the page. The constructor starts the watch as its
 * last step, after every label the handlers touch exists and every connection is made.
 */
#include "ui/store/checkout_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/log.h"
#include "theme/vantor_aura_icons.h"
#include "ui/store/cart_frame.h"
#include "ui/store/store_style.h"
#include "widgets/feedback/failure_notice.h"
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

// Shown in the failure notice when a read of the order fails, once for each run of failures.
const QString kCannotLoad = QStringLiteral("Não conseguimos carregar este pedido");

// What the page says of how the order ended, and for how long.
struct EndingWords {
    QString text;
    QColor background;
    std::chrono::milliseconds duration;
};

// Paid and declined stay 4 s; expired stays 30 s because it asks the player to buy again. Declined
// breaks out to the return below, which also answers any value outside the three.
EndingWords wordsOf(CoinOrderState::Ending ending) {
    switch (ending) {
        case CoinOrderState::Ending::paid:
            return {QStringLiteral("Seu pagamento foi recebido"), style::paid, std::chrono::seconds(4)};
        case CoinOrderState::Ending::declined:
            break;
        case CoinOrderState::Ending::expired:
            return {QStringLiteral("Este pagamento está expirado. Entre na loja e compre novamente."), style::failure,
                    std::chrono::seconds(30)};
    }
    return {QStringLiteral("Seu pagamento foi recusado"), style::failure, std::chrono::seconds(4)};
}

// The thin rule leaning between the countdown's words and its clock, from its lower left corner to
// its upper right one.
class SlantedDivider : public QWidget {
public:
    SlantedDivider() {
        setObjectName(QStringLiteral("countdownDivider"));
        setFixedWidth(style::kSlantWidth);
        // Fixed width and expanding height: the slant spans the whole height of the countdown row.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        // Only drawn, so clicks pass through to what lies beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Inset one pixel from each edge so the antialiased 1-pixel stroke stays inside the widget.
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
      _router(router),
      _orderId(std::move(orderId)),
      // First of the children: it goes before the widgets it tells about.
      _state(new CoinOrderState(services.api, services.session, clock != nullptr ? *clock : Clock::system(), this)) {
    setObjectName(QStringLiteral("CheckoutRoute"));
    // The back button pops the router's top page.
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
    // The code and the copy button share grid cell (0,0); the 48-pixel right margin keeps the text
    // clear of the button aligned over the label's right edge.
    _code->setContentsMargins(12, 0, 48, 0);
    // Selectable, so the code can also be copied by hand.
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
    // The filled background draws a solid square even before a picture arrives or when none can be
    // read.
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
    // Reads "-" until the first countdown tick.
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
        // The router goes in as a parameter, so the coroutine frame holds its own reference; the
        // captureless lambda is gone once it returns. replaceAll swaps the whole stack for a
        // single lobby page.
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

    connect(_state, &CoinOrderState::orderRead, this, [this] {
        // A failed read leaves the last order on screen.
        if (!_state->order().failure() && _state->order().value())
            takeIn(*_state->order().value());
        // Emitted after every reply, taken in or failed, so watchers see each read end.
        Q_EMIT orderRead();
    });
    // One word per outage: the polls that follow while the back end stays away say nothing.
    connect(_state, &CoinOrderState::orderUnavailable, this, [this](const Failure& failure) {
        // The notice uses the page's own words and the failure colour rather than the back end's
        // message.
        tellFailure(this, failure, {.text = kCannotLoad, .background = style::failure});
    });
    // A missing expiry counts as zero, so the label then reads "00:00".
    connect(_state, &CoinOrderState::countdownTicked, this,
            [this] { _countdown->setText(printDuration(_state->timeLeft().value_or(std::chrono::milliseconds(0)))); });
    connect(_state, &CoinOrderState::ended, this, &CheckoutScreen::tellEnding);
    // Started only after every connection is in place, so no signal of the first read can be
    // missed.
    _state->watchOrder(_orderId);
}

CheckoutScreen::~CheckoutScreen() = default;

QString CheckoutScreen::copyCode() const {
    return _code->text();
}

QString CheckoutScreen::countdownText() const {
    return _countdown->text();
}

// Minutes are taken modulo 60, so hours drop out: 3,725,000 ms is 62 min 5 s and prints "02:05".
// Sub-second remainders are cut: 59,999 ms prints "00:59".
QString CheckoutScreen::printDuration(std::chrono::milliseconds duration) {
    if (duration.count() < 0)
        duration = std::chrono::milliseconds(0);
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(duration).count() % 60;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration).count() % 60;
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds, 2, 10, QLatin1Char('0'));
}

// Runs detached, owned by this page, because finish awaits the account read before it speaks.
void CheckoutScreen::tellEnding(CoinOrderState::Ending ending) {
    const EndingWords words = wordsOf(ending);
    runDetached(this, finish(words.text, words.background, words.duration), QStringLiteral("order"));
}

void CheckoutScreen::takeIn(const Order& order) {
    // Cleared first, so a reply without a readable picture leaves the square empty instead of
    // showing the last order's picture.
    _qrPicture = QImage();
    if (order.qrCodeBase64()) {
        // Strict decoding: invalid Base64 gives no bytes, and bytes QImage cannot parse give a
        // null image. Both are logged and leave the square clear. An order with no picture at all
        // is not logged.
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
        // KeepAspectRatio fits the picture into the kQrSide square; FastTransformation samples
        // nearest pixels instead of smoothing module edges.
        const QImage shown =
            _qrPicture.scaled(style::kQrSide, style::kQrSide, Qt::KeepAspectRatio, Qt::FastTransformation);
        _qrSquare->setPixmap(QPixmap::fromImage(shown));
    }
    // A missing code empties the label, so copyCode then returns an empty string.
    _code->setText(order.pixCopyAndPaste().value_or(QString()));
}

QCoro::Task<> CheckoutScreen::finish(QString text, QColor background, std::chrono::milliseconds duration) {
    // Taken before the await and tested after it, to learn whether the page still exists once the
    // account has been read.
    const Liveness alive = _life.liveness();
    // The payment's result stands whatever happens to the account read, and it is told, with the
    // header following, also when the page has gone meanwhile.
    const QPointer<QWidget> window = this->window();
    co_await _state->rereadAccount();
    // A live page hosts the snack bar itself; otherwise it goes to the window the page was in when
    // finish began.
    throwSnackBar(alive ? QPointer<QWidget>(this) : window, text, background, palette::white, duration);
    if (!alive)
        co_return;
    _router.popPage(this);
    // Emitted only while the page is alive, after it has been popped.
    Q_EMIT finished();
}

void CheckoutScreen::copyToClipboard() {
    // Copies from the order rather than from the label, and does nothing while no order or no code
    // is known.
    const std::optional<Order>& order = _state->order().value();
    if (!order || !order->pixCopyAndPaste())
        return;
    QGuiApplication::clipboard()->setText(*order->pixCopyAndPaste());
}

}  // namespace kestrova
