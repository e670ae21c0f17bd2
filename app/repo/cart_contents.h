#pragma once

#include "core/money.h"

#include <QList>

namespace kestrova {

class GemPack;
class ShoppingCart;

// What the pages show of a cart, read once from its lines: each line is one unit of a pack. A
// line that cannot be read fails the whole cart with a DecodeError, so a page keeps the cart it
// had rather than show wrong sums.
class CartContents {
public:
    CartContents() = default;
    explicit CartContents(const ShoppingCart& cart);

    // The pack of every line, in line order.
    const QList<qint64>& packIds() const { return _packIds; }
    int quantityOf(const GemPack& pack) const;
    bool isEmpty() const { return _packIds.isEmpty(); }
    // The lines' prices added up.
    Money price() const { return _price; }
    // The lines' coins added up.
    qint64 coinAmount() const { return _coins; }
    // The coupon's share: total minus total to pay, each 0 when absent.
    Money discount() const { return _discount; }
    Money totalToPay() const { return _totalToPay; }

private:
    QList<qint64> _packIds;
    Money _price;
    qint64 _coins = 0;
    Money _discount;
    Money _totalToPay;
};

}  // namespace kestrova
