#pragma once

#include "fake_backend.h"

#include <QDateTime>
#include <QHash>
#include <QObject>

#include <chrono>
#include <memory>

namespace kestrova::testing {

class DemoAccounts;

// The coin shop of the fake back end: packs for sale, one cart per account, coupons and PIX
// orders. An order is paid, and its coins credited, once it has been read `approveAfterReads`
// times, or (with 0 reads) once `approveAfter` has passed since it was made.
class DemoStore : public QObject {
    Q_OBJECT
public:
    DemoStore(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts);

    // The shop installed on that back end.
    static DemoStore* of(FakeBackend& backend);

    int approveAfterReads = 0;
    std::chrono::milliseconds approveAfter{std::chrono::seconds(6)};
    std::chrono::minutes paymentWindow{30};
    // The status an order takes when its time comes.
    QString finalStatus = QStringLiteral("APPROVED");

    // The payment code of an order, which its QR picture encodes.
    QString pixCode(const QString& publicId) const;
    // The QR picture of a text, as the back end sends it: a PNG, each module `scale` pixels, with
    // a quiet zone of four modules.
    static QByteArray qrPng(const QString& text, int scale = 6);
    // The statement rows of an account's orders, as the transactions list gives them.
    Json orderTransactions(std::int64_t accountId) const;

private:
    struct Order {
        QString publicId;
        std::int64_t accountId = 0;
        Json lines;
        std::int64_t totalCents = 0;
        std::int64_t toPayCents = 0;
        std::int64_t coins = 0;
        QString coupon;
        QDateTime createdAt;
        QDateTime expiresAt;
        int reads = 0;
        QString status = QStringLiteral("PENDING");
    };
    struct Cart {
        QList<std::int64_t> packIds;
        QString coupon;
    };

    Json cartJson(std::int64_t accountId) const;
    Json orderJson(const Order& order) const;
    Json packJson(std::int64_t id) const;
    // Where the back end's pictures are served: its own address.
    QString mediaBase() const;
    std::int64_t discountCents(const QString& coupon, std::int64_t totalCents) const;

    std::shared_ptr<DemoAccounts> _accounts;
    QHash<std::int64_t, Cart> _carts;
    QHash<QString, Order> _orders;
    int _orderCount = 0;
};

}  // namespace kestrova::testing
