#pragma once

#include "core/lifeline.h"
#include "ui/store/coin_order_state.h"

#include <QHash>
#include <QWidget>

#include <optional>

class QLabel;

namespace kestrova {

class AppServices;
class ScreenAction;
class StackRouter;
class TextEditingController;
class VantorAuraElevatedButton;
class VantorAuraShiningIconButton;
class VantorAuraTextField;

// The cart's summary: its coins and price, the coupon, the discount and the total to pay.
// "PAGAR" turns the cart into an order and opens its PIX checkout with the lobby beneath it. A view
// of its CoinOrderState.
class ShoppingCartScreen : public QWidget {
    Q_OBJECT
public:
    ShoppingCartScreen(AppServices& services, StackRouter& router, QWidget* parent = nullptr);

    const std::optional<CoinCart>& cart() const { return _state->cart().value(); }
    CoinOrderState* state() const { return _state; }
    VantorAuraTextField* couponField() const { return _couponField; }
    VantorAuraShiningIconButton* applyButton() const { return _apply; }
    VantorAuraElevatedButton* payButton() const { return _pay; }
    QString coinsText() const;
    QString priceText() const;
    QString discountText() const;
    QString totalText() const;

Q_SIGNALS:
    void updated();

private:
    void applyCoupon();
    QCoro::Task<> createOrder();
    void showCart();

    Lifeline _life{this};
    AppServices& _services;
    StackRouter& _router;
    CoinOrderState* _state;
    QHash<QString, QString> _fieldErrors;
    TextEditingController* _coupon = nullptr;
    VantorAuraTextField* _couponField = nullptr;
    VantorAuraShiningIconButton* _apply = nullptr;
    VantorAuraElevatedButton* _pay = nullptr;
    ScreenAction* _payAction = nullptr;
    QLabel* _coins = nullptr;
    QLabel* _price = nullptr;
    QLabel* _discount = nullptr;
    QLabel* _total = nullptr;
};

}  // namespace kestrova
