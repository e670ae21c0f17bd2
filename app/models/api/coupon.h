#pragma once

#include "models/record.h"

#include <QString>

#include <cstddef>
#include <optional>

namespace kestrova {

struct CouponFields {
    std::nullptr_t id = nullptr;  // always null on the wire
    std::optional<QString> name;  // the coupon code
};

// A coupon code applied to the cart; built by the client and only ever written.
class Coupon final : public Record<Coupon, CouponFields> {
public:
    using Record::Record;
    static Coupon fromJson(const Json&) = delete;  // only ever written

    const auto& id() const { return d().id; }
    const auto& name() const { return d().name; }
};

template <>
const RecordSchema& recordSchema<Coupon>();
extern template class Record<Coupon, CouponFields>;

}  // namespace kestrova
