#pragma once

#include "core/lifeline.h"
#include "models/api/shopping_cart.h"
#include "repo/cart_contents.h"
#include "repo/shopping_cart_repo.h"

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
// "PAGAR" turns the cart into an order and opens its PIX checkout with the lobby beneath it.
class ShoppingCartScreen : public QWidget {
    Q_OBJECT
public:
    ShoppingCartScreen(AppServices& services, StackRouter& router, QWidget* parent = nullptr);

    const std::optional<ShoppingCart>& cart() const { return _cart; }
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
    QCoro::Task<> fetchShoppingCart();
    QCoro::Task<> applyCoupon();
    QCoro::Task<> createOrder();
    void applyCart(const ShoppingCart& cart);
    void showCart();

    Lifeline _life{this};
    AppServices& _services;
    StackRouter& _router;
    ShoppingCartRepository _shoppingCartRepository;
    std::optional<ShoppingCart> _cart;
    CartContents _contents;
    QHash<QString, QString> _fieldErrors;
    bool _applying = false;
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
