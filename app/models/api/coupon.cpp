/*
 * Defines the Coupon schema over its id and name and instantiates Record for Coupon. The header
 * deletes fromJson, so this schema serves writing only.
 */
#include "models/api/coupon.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<Coupon>() {
    using namespace schema;
    static const RecordSchema instance{
        "Coupon",
        field("id", "id", &CouponFields::id),
        field("name", "name", &CouponFields::name),
    };
    return instance;
}

template class Record<Coupon, CouponFields>;

}  // namespace kestrova
