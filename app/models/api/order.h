/*
 * Declares a PIX order: OrderFields holds optional Money amounts, the payment data and the
 * transaction state, and Order exposes each through a const getter. The schema specialization and
 * Record instantiation declared at the end are defined in order.cpp.
 */
#pragma once

#include "core/date_time.h"
#include "models/raw_json.h"
#include "core/money.h"
#include "models/record.h"

#include <QString>

#include <optional>

namespace kestrova {

struct OrderFields {
    std::optional<QString> publicId;
    // Three separate Money fields; nothing here works out totalToPay from total and discounts.
    std::optional<Money> total;
    std::optional<Money> totalToPay;
    std::optional<Money> discounts;
    std::optional<QString> couponName;
    std::optional<DateTime> paymentExpirationDatetime;
    std::optional<QString> qrCodeBase64;  // the PIX QR code picture, Base64
    std::optional<QString> pixCopyAndPaste;
    // Held as RawJson rather than as a typed list of items.
    std::optional<RawJson> items;
    std::optional<QString> transactionStatus;  // PENDING, APPROVED, or a refusal
};

// The PIX order made from the cart, with its payment data and state.
class Order final : public Record<Order, OrderFields> {
public:
    using Record::Record;

    const auto& publicId() const { return d().publicId; }
    const auto& total() const { return d().total; }
    const auto& totalToPay() const { return d().totalToPay; }
    const auto& discounts() const { return d().discounts; }
    const auto& couponName() const { return d().couponName; }
    const auto& paymentExpirationDatetime() const { return d().paymentExpirationDatetime; }
    const auto& qrCodeBase64() const { return d().qrCodeBase64; }
    const auto& pixCopyAndPaste() const { return d().pixCopyAndPaste; }
    const auto& items() const { return d().items; }
    const auto& transactionStatus() const { return d().transactionStatus; }
};

// Must be seen before any use of recordSchema<Order>, so that no file instantiates the primary
// template for Order.
template <>
const RecordSchema& recordSchema<Order>();
extern template class Record<Order, OrderFields>;

}  // namespace kestrova
