/*
 * Gives Order its schema and its one Record instantiation. The ten entries follow the order of
 * OrderFields, and items alone carries rawList, fitting its RawJson type.
 */
#include "models/api/order.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<Order>() {
    using namespace schema;
    // coupon__name and transaction__status carry a double underscore that their camelCase names,
    // couponName and transactionStatus, drop.
    static const RecordSchema instance{
        "Order",
        field("public_id", "publicId", &OrderFields::publicId),
        field("total", "total", &OrderFields::total),
        field("total_to_pay", "totalToPay", &OrderFields::totalToPay),
        field("discounts", "discounts", &OrderFields::discounts),
        field("coupon__name", "couponName", &OrderFields::couponName),
        field("payment_expiration_datetime", "paymentExpirationDatetime", &OrderFields::paymentExpirationDatetime),
        field("qr_code_base64", "qrCodeBase64", &OrderFields::qrCodeBase64),
        field("pix_copy_and_paste", "pixCopyAndPaste", &OrderFields::pixCopyAndPaste),
        field("items", "items", &OrderFields::items, rawList),
        field("transaction__status", "transactionStatus", &OrderFields::transactionStatus),
    };
    return instance;
}

template class Record<Order, OrderFields>;

}  // namespace kestrova
