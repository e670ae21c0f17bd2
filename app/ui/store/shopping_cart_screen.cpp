#include "ui/store/shopping_cart_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/log.h"
#include "core/text_input_formatter.h"
#include "theme/vantor_aura_icons.h"
#include "ui/store/cart_frame.h"
#include "ui/store/store_style.h"
#include "widgets/feedback/failure_notice.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/form/form_field.h"
#include "core/text_editing_controller.h"
#include "widgets/form/vantor_aura_text_field.h"
#include "widgets/screen_action.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/shiny_button.h"
#include "widgets/vantor_aura/divider.h"
#include "widgets/vantor_aura/sliced_corner_container.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace style = store_style;

// "R$" beside an amount, the two as separate texts.
QWidget* amountRow(const QString& title, QLabel*& amount) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(textLabel(title, style::label()));
    layout->addStretch(1);
    layout->addWidget(textLabel(QStringLiteral("R$"), style::label()));
    amount = textLabel(Money().text(), style::value());
    layout->addWidget(amount);
    return row;
}

}  // namespace

ShoppingCartScreen::ShoppingCartScreen(AppServices& services, StackRouter& router, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      // First of the children: it goes before the widgets it tells about.
      _state(new CoinOrderState(services.api, services.session, Clock::system(), this)) {
    setObjectName(QStringLiteral("ShoppingCartRoute"));
    QVBoxLayout* column = cartFrame(this, QStringLiteral("Resumo da compra"), [this] { _router.pop(); });

    auto* coinsRow = new QHBoxLayout;
    auto* picture = new QLabel;
    picture->setPixmap(QPixmap(QStringLiteral(":/assets/images/coins.png"))
                           .scaled(56, 56, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    coinsRow->addWidget(picture);
    auto* coinsColumn = new QVBoxLayout;
    coinsColumn->addWidget(textLabel(QStringLiteral("Moedas"), style::label()));
    _coins = textLabel(QStringLiteral("0"), style::value());
    coinsColumn->addWidget(_coins);
    coinsRow->addLayout(coinsColumn);
    coinsRow->addStretch(1);
    coinsRow->addWidget(textLabel(QStringLiteral("R$"), style::label()));
    _price = textLabel(Money().text(), style::value());
    coinsRow->addWidget(_price);
    column->addLayout(coinsRow);
    column->addWidget(new VantorAuraDivider(style::divider));

    column->addWidget(textLabel(QStringLiteral("Cupom"), style::label()));
    _coupon = new TextEditingController(QString(), this);
    VantorAuraTextField::Params field;
    field.hintText = QStringLiteral("Insira seu cupom");
    field.controller = _coupon;
    field.inputFormatters = {std::make_shared<UpperCaseTextFormatter>()};
    field.validator = [this](const QString&) -> std::optional<QString> {
        const auto found = _fieldErrors.constFind(QStringLiteral("coupon"));
        if (found == _fieldErrors.constEnd())
            return std::nullopt;
        return *found;
    };
    auto* couponBox = new QWidget;
    auto* couponGrid = new QGridLayout(couponBox);
    couponGrid->setContentsMargins(0, 0, 0, 0);
    _couponField = new VantorAuraTextField(field);
    _couponField->setObjectName(QStringLiteral("coupon"));
    couponGrid->addWidget(_couponField, 0, 0);
    VantorAuraShiningIconButton::Params apply;
    apply.icon = ButtonIcon::of(VantorAuraIcons::confirm);
    apply.glowColor = style::glow;
    apply.onPressed = [this] { applyCoupon(); };
    _apply = new VantorAuraShiningIconButton(apply);
    _apply->setObjectName(QStringLiteral("applyCoupon"));
    couponGrid->addWidget(_apply, 0, 0, Qt::AlignRight | Qt::AlignTop);
    column->addWidget(couponBox);

    column->addWidget(amountRow(QStringLiteral("Descontos"), _discount));
    column->addWidget(amountRow(QStringLiteral("Total"), _total));

    VantorAuraElevatedButton::Params pay;
    pay.child = QStringLiteral("PAGAR");
    pay.color = style::packInCart;
    pay.contrastColor = style::onPackInCart;
    pay.icon = ButtonIcon::of(VantorAuraIcons::confirm);
    pay.onPressed = [this] { runDetached(this, createOrder(), QStringLiteral("order")); };
    _pay = new VantorAuraElevatedButton(pay);
    _pay->setObjectName(QStringLiteral("pay"));
    column->addWidget(_pay);
    _payAction = new ScreenAction(this);
    _payAction->bindButton(_pay, QStringLiteral("PAGAR"));

    connect(_state, &CoinOrderState::cartChanged, this, &ShoppingCartScreen::showCart);
    connect(_state, &CoinOrderState::cartRead, this,
            [this] { _coupon->setText(_state->cart().value()->cart.couponName().value_or(QString())); });
    connect(_state, &CoinOrderState::cartUnreadable, this,
            [this](const Failure& failure) { tellFailure(this, failure); });
    connect(_state, &CoinOrderState::couponApplied, this, [this] {
        throwSnackBar(this, QStringLiteral("Cupom aplicado"), style::couponApplied);
        _fieldErrors.clear();
    });
    // The HTTP client leaves the coupon's refusal to the page.
    connect(_state, &CoinOrderState::couponFailed, this,
            [this](const Failure& failure) { tellFailure(this, failure, {.background = style::couponFailed}); });
    // A failed read is the HTTP client's to tell; the page keeps what it had.
    runDetached(this, _state->loadCart(), QStringLiteral("cart"));
}

QString ShoppingCartScreen::coinsText() const {
    return _coins->text();
}
QString ShoppingCartScreen::priceText() const {
    return _price->text();
}
QString ShoppingCartScreen::discountText() const {
    return _discount->text();
}
QString ShoppingCartScreen::totalText() const {
    return _total->text();
}

void ShoppingCartScreen::showCart() {
    const CartContents& contents = _state->contents();
    _coins->setText(QString::number(contents.coinAmount()));
    _price->setText(contents.price().text());
    _discount->setText(contents.discount().text());
    _total->setText(contents.totalToPay().text());
    _apply->setEnabled(!_state->isApplyingCoupon());
    Q_EMIT updated();
}

void ShoppingCartScreen::applyCoupon() {
    _fieldErrors.clear();
    if (!validateForm(_couponField))
        return;
    runDetached(this, _state->applyCoupon(_coupon->text()), QStringLiteral("coupon"));
}

QCoro::Task<> ShoppingCartScreen::createOrder() {
    // An order without its id is a fault: the action shows the unexpected failure and passes it on.
    QCoro::Task<std::optional<ActionEnd<QString>>> placing = _payAction->run([this] { return _state->placeOrder(); });
    const std::optional<ActionEnd<QString>> outcome = co_await std::move(placing);
    if (!outcome || !outcome->value)
        co_return;
    const QString orderId = *outcome->value;
    const Liveness alive = _life.liveness();
    try {
        std::vector<PageRouteInfo> stack{LobbyRoute(), CheckoutRoute(orderId)};
        co_await _router.replaceAll(std::move(stack));
    } catch (const std::exception& error) {
        logLine(QStringLiteral("Não foi possível abrir o pagamento: ") + QString::fromUtf8(error.what()));
    }
    if (alive)
        _payAction->setBusy(false);
}

}  // namespace kestrova
