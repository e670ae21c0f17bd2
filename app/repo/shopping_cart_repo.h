#pragma once

#include "core/money.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <vector>

namespace kestrova {

class ApiClientFactory;
class Bank;
class CashOut;
class GemPack;
class Order;
class ShoppingCart;
class Transaction;

// The cart, its coupon and orders, the wallet's statement, banks, the gem quote and the PIX
// withdrawal. The back end keeps the cart: each change answers with the whole cart as it then
// stands. Failures arrive as CustomApiError, shown on the screen first except for the coupon, the
// quote and the withdrawal, whose screens say it their own way.
class ShoppingCartRepository {
public:
    ShoppingCartRepository(ApiClientFactory& api, QPointer<QObject> context);

    // No reply, or an empty text, is the empty cart; any other text is a malformed reply.
    QCoro::Task<ShoppingCart> retrieveShoppingCart();
    // No reply is the empty cart.
    QCoro::Task<ShoppingCart> addItem(GemPack pack);
    // No reply, or any text, is the empty cart.
    QCoro::Task<ShoppingCart> removeItem(qint64 packId);
    QCoro::Task<ShoppingCart> applyCoupon(QString code);
    QCoro::Task<Order> createOrder();
    QCoro::Task<Order> getOrder(QString publicId);
    // The first page only.
    QCoro::Task<std::vector<Transaction>> listTransactions();
    QCoro::Task<std::vector<Bank>> listBanks();
    // What the back end pays for that many gems.
    QCoro::Task<Money> calculateGems(qint64 gemAmount);
    QCoro::Task<> withdraw(CashOut cashOut);

private:
    ApiClientFactory& _api;
    QPointer<QObject> _context;
};

}  // namespace kestrova
