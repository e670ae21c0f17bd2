#pragma once

#include "core/date_time.h"
#include "models/raw_json.h"
#include "core/money.h"
#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct ShoppingCartFields {
    std::optional<std::int64_t> id;
    std::optional<DateTime> createdAt;
    std::optional<DateTime> updatedAt;
    std::optional<Money> total;       // before the coupon
    std::optional<Money> totalToPay;  // after the coupon
    std::optional<RawJson> items;      // the cart lines as they came, one object per unit of a pack
    std::optional<QString> couponName;
};

// The player's cart of packs, with its totals after the coupon; every
// field none is the empty cart.
class ShoppingCart final : public Record<ShoppingCart, ShoppingCartFields> {
public:
    using Record::Record;

    const auto& id() const { return d().id; }
    const auto& createdAt() const { return d().createdAt; }
    const auto& updatedAt() const { return d().updatedAt; }
    const auto& total() const { return d().total; }
    const auto& totalToPay() const { return d().totalToPay; }
    const auto& items() const { return d().items; }
    const auto& couponName() const { return d().couponName; }
};

template <>
const RecordSchema& recordSchema<ShoppingCart>();
extern template class Record<ShoppingCart, ShoppingCartFields>;

}  // namespace kestrova
