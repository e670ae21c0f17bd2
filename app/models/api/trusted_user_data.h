#pragma once

#include "core/json.h"

#include <cstdint>

namespace kestrova {

struct TrustedUserDataFields {
    std::int64_t battleCount = 0;           // battles played
    bool kycCompleted = false;              // identity verification done
    double coinPurchaseValue = 0.0;         // value of the coins bought so far
    double coinPurchaseValueTarget = 0.0;   // the value to reach
    std::int64_t cashoutCount = 0;          // withdrawals made
    bool isTrusted = false;                 // member of the programme
    bool hasPendingTrustedRequest = false;  // an enrolment request waits for review
};

// The player's standing toward the trusted-user programme. Read only, and lenient: every odd value
// of the reply gives its default, except counts that are not numbers and a request status that is
// not text.
class TrustedUserData {
public:
    explicit TrustedUserData(const TrustedUserDataFields& fields = {}) : _f(fields) {}

    static TrustedUserData fromJson(const Json& object);

    std::int64_t battleCount() const { return _f.battleCount; }
    bool kycCompleted() const { return _f.kycCompleted; }
    double coinPurchaseValue() const { return _f.coinPurchaseValue; }
    double coinPurchaseValueTarget() const { return _f.coinPurchaseValueTarget; }
    std::int64_t cashoutCount() const { return _f.cashoutCount; }
    bool isTrusted() const { return _f.isTrusted; }
    bool hasPendingTrustedRequest() const { return _f.hasPendingTrustedRequest; }

private:
    TrustedUserDataFields _f;
};

}  // namespace kestrova
