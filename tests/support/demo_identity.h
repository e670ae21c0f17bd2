#pragma once

#include "fake_backend.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace kestrova::testing {

class DemoAccounts;

// The identity side of the fake back end: identity verifications, the trusted-user programme and
// the Discord, Twitch and X links. Each account's verification, once started, answers the statuses
// of `kycStatuses` in turn, the last one from then on ("APPROVED" marks that account verified); an
// account that never started one has no status. A social link turns linked at the
// `linkAfterChecks`-th status check after its connect.
class DemoIdentity : public QObject {
    Q_OBJECT
public:
    DemoIdentity(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts);

    // The identity side installed on that back end.
    static DemoIdentity* of(FakeBackend& backend);

    QStringList kycStatuses{QStringLiteral("CREATED"), QStringLiteral("CREATED"), QStringLiteral("APPROVED")};
    int linkAfterChecks = 3;
    // Refuses every start as the back end refuses a profile without first and last name.
    bool incompleteProfile = false;
    // When set, start replies wait on it (a test or picture of the loading state writes or closes it).
    std::shared_ptr<FakeStream> heldStart;
    // What the trusted-user progress reads; enrolment marks a request pending.
    Json trustedData = {{"battle_count", 12},
                        {"kyc_completed", false},
                        {"coin_purchase_value", "35.50"},
                        {"coin_purchase_value_target", "100.00"},
                        {"cashout_count", 1},
                        {"is_trusted", false},
                        {"has_pending_trusted_request", false},
                        {"trusted_request_status", nullptr}};

    // The address a verification shows as its QR code.
    QString verificationUrl(int attempt) const;

private:
    FakeBackend& _backend;
    std::shared_ptr<DemoAccounts> _accounts;
    int _starts = 0;
    QHash<std::int64_t, int> _statusReads;  // by account, since its last start
    QHash<QString, int> _checks;  // by network, since its last connect
};

}  // namespace kestrova::testing
