/*
 * Decodes the trusted-user reply into TrustedUserData by hand, without a schema. Each key goes
 * through a helper for its kind (count, flag or decimal), which turns absent or odd values into
 * defaults. A reply that is not an object, a count that is not a number or is out of range, and a
 * request status that is neither null nor text all throw DecodeError.
 */
#include "models/api/trusted_user_data.h"

#include "core/string_to_double_converter.h"
#include "models/converters.h"
#include "core/decode_error.h"

namespace kestrova {

namespace {

// Hands back a static null for a missing key, so absent and null are handled alike and the
// returned reference never points at a temporary.
const Json& valueAt(const Json& object, const char* key) {
    static const Json null;
    const auto found = object.find(key);
    return found == object.end() ? null : *found;
}

// The message reads, for example, "TrustedUserData.cashout_count: expected a number".
[[noreturn]] void throwTrustedWrongType(const char* key, const char* expected) {
    throw DecodeError(
        DecodeError::Kind::WrongType,
        QStringLiteral("TrustedUserData.%1: expected %2").arg(QLatin1String(key), QLatin1String(expected)));
}

// A count: the integer part of a number; 0 when absent or null.
std::int64_t countAt(const Json& object, const char* key) {
    const Json& value = valueAt(object, key);
    if (value.is_null())
        return 0;
    // A string such as "3" is rejected here, although decimalAt accepts text.
    if (!value.is_number())
        throwTrustedWrongType(key, "a number");
    const std::optional<std::int64_t> count = toInt(value);
    // When toInt gives no value, the error is reported as OutOfRange rather than WrongType.
    if (!count) {
        throw DecodeError(DecodeError::Kind::OutOfRange,
                          QStringLiteral("TrustedUserData.%1: number out of range").arg(QLatin1String(key)));
    }
    return *count;
}

// True only for JSON true.
bool flagAt(const Json& object, const char* key) {
    const Json& value = valueAt(object, key);
    // Anything else, including the text "true" or the number 1, gives false.
    return value.is_boolean() && value.get<bool>();
}

// A loose decimal: a number, or a text that reads as one; 0.0 for anything else.
double decimalAt(const Json& object, const char* key) {
    const Json& value = valueAt(object, key);
    // An integer such as 100 comes back as 100.0.
    if (value.is_number())
        return value.get<double>();
    if (value.is_string())
        return parseDecimalText(QString::fromStdString(value.get_ref<const std::string&>())).value_or(0.0);
    return 0.0;
}

}  // namespace

TrustedUserData TrustedUserData::fromJson(const Json& object) {
    // A non-object, even null, throws at once, before any key is read.
    if (!object.is_object())
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("TrustedUserData: expected an object"));
    TrustedUserDataFields fields;
    // Keys are read in this order, and the first throw stops decoding, so no partial object is
    // returned.
    fields.battleCount = countAt(object, "battle_count");
    fields.kycCompleted = flagAt(object, "kyc_completed");
    fields.coinPurchaseValue = decimalAt(object, "coin_purchase_value");
    fields.coinPurchaseValueTarget = decimalAt(object, "coin_purchase_value_target");
    fields.cashoutCount = countAt(object, "cashout_count");
    fields.isTrusted = flagAt(object, "is_trusted");
    // Checked, though nothing keeps it.
    const Json& requestStatus = valueAt(object, "trusted_request_status");
    if (!requestStatus.is_null() && !requestStatus.is_string())
        throwTrustedWrongType("trusted_request_status", "a text");
    fields.hasPendingTrustedRequest = flagAt(object, "has_pending_trusted_request");
    // Builds the result from the filled fields, in which every member has been set.
    return TrustedUserData(fields);
}

}  // namespace kestrova
