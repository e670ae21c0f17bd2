// The development back end's identity side (see demo_identity.h).
#include "demo_accounts.h"
#include "demo_identity.h"

#include "repo/account_repo.h"

namespace kestrova::testing {

namespace {

// The same 401 serves a missing session and a path naming another account, because owner() returns
// null for both.
FakeReply signedOut() {
    return FakeReply::json({{"detail", "As credenciais de autenticação não foram fornecidas."}}, 401);
}

// A missing key, a non-string value and an empty string all count as blank.
bool blank(const Json& account, const char* key) {
    const auto found = account.find(key);
    return found == account.end() || !found->is_string() || found->get<std::string>().empty();
}

}  // namespace

// Parented to the back end, so Qt deletes it with the back end, and of() finds it by its object
// name. The handlers capture this.
DemoIdentity::DemoIdentity(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts)
    : QObject(&backend), _backend(backend), _accounts(std::move(accounts)) {
    setObjectName(QStringLiteral("demoIdentity"));
    // The caller's own account, or none when the request names another one or carries no session.
    const auto owner = [this](const RecordedRequest& request) -> DemoAccounts::Entry* {
        DemoAccounts::Entry* entry = _accounts->byAuthorization(request);
        if (entry == nullptr)
            return nullptr;
        // Routes without :id, such as the trusted and social ones, accept any signed-in caller.
        if (request.params.contains(QStringLiteral("id")) &&
            request.params.value(QStringLiteral("id")) != QString::number(entry->account["id"].get<std::int64_t>()))
            return nullptr;
        return entry;
    };

    backend.on(QStringLiteral("POST"), QStringLiteral("/api/v1/accounts/:id/kyc_start/"),
               [this, owner](const RecordedRequest& request) {
                   DemoAccounts::Entry* entry = owner(request);
                   if (entry == nullptr)
                       return signedOut();
                   // A held start is answered before the profile check and neither counts a start
                   // nor resets the status reads.
                   if (heldStart)
                       return FakeReply::streamed(heldStart, 200, "application/json");
                   if (incompleteProfile || blank(entry->account, "first_name") || blank(entry->account, "last_name"))
                       return FakeReply::json({{"detail", AccountRepository::kIncompleteProfileDetail}}, 400);
                   // Resetting the reads makes the next status read begin at the first entry of
                   // kycStatuses. _starts is shared across accounts, so attempts number 1, 2 and
                   // so on in the URL.
                   _statusReads[entry->account["id"].get<std::int64_t>()] = 0;
                   return FakeReply::json({{"requires_profile_update", false},
                                           {"verification_url", verificationUrl(++_starts).toStdString()},
                                           {"status", "CREATED"}});
               });
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/kyc_status/"),
               [this, owner](const RecordedRequest& request) {
                   DemoAccounts::Entry* entry = owner(request);
                   if (entry == nullptr)
                       return signedOut();
                   const auto reads = _statusReads.find(entry->account["id"].get<std::int64_t>());
                   // An account that never started a verification gets a null status.
                   if (reads == _statusReads.end())
                       return FakeReply::json({{"status", nullptr}, {"failure_reason", nullptr}});
                   // The index stops at the last entry. With the defaults, reads 0 and 1 give
                   // CREATED and reads 2 and later give APPROVED. An empty list always gives
                   // CREATED.
                   const QString status = kycStatuses.isEmpty()
                                              ? QStringLiteral("CREATED")
                                              : kycStatuses.value(std::min<int>(*reads, kycStatuses.size() - 1));
                   ++*reads;
                   if (status == QStringLiteral("APPROVED")) {
                       entry->account["is_kyc_approved"] = true;
                       // trustedData is one object for all accounts, so one approval marks
                       // kyc_completed for every caller.
                       trustedData["kyc_completed"] = true;
                   }
                   return FakeReply::json({{"status", status.toStdString()}, {"failure_reason", nullptr}});
               });

    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/trusted/user-data/"),
               [this, owner](const RecordedRequest& request) {
                   return owner(request) != nullptr ? FakeReply::json(trustedData) : signedOut();
               });
    backend.on(QStringLiteral("POST"), QStringLiteral("/api/v1/trusted/enroll/"),
               [this, owner](const RecordedRequest& request) {
                   if (owner(request) == nullptr)
                       return signedOut();
                   // accepted_terms must be exactly true; a truthy string or a number is refused.
                   if (!request.json().is_object() || request.json().value("accepted_terms", false) != true)
                       return FakeReply::json({{"accepted_terms", Json::array({"Aceite os termos."})}}, 400);
                   trustedData["has_pending_trusted_request"] = true;
                   trustedData["trusted_request_status"] = "PENDING";
                   return FakeReply::json({{"detail", "Solicitação recebida."}});
               });

    // Each network gets four routes. The account field is, for example, "discord_username".
    for (const QString& network : {QStringLiteral("discord"), QStringLiteral("twitch"), QStringLiteral("x")}) {
        const QString prefix = QStringLiteral("/api/v1/") + network;
        const std::string field = (network + QStringLiteral("_username")).toStdString();
        backend.on(QStringLiteral("GET"), prefix + QStringLiteral("/connect/"),
                   [this, owner, network](const RecordedRequest& request) {
                       if (owner(request) == nullptr)
                           return signedOut();
                       // The counter is kept per network, not per account, and a connect restarts
                       // it.
                       _checks[network] = 0;
                       const QString url = _backend.baseUrl() + QStringLiteral("/demo-social/") + network;
                       return FakeReply::json({{"url", url.toStdString()}});
                   });
        backend.on(QStringLiteral("GET"), prefix + QStringLiteral("/check_status/"),
                   [this, owner, network, field](const RecordedRequest& request) {
                       DemoAccounts::Entry* entry = owner(request);
                       if (entry == nullptr)
                           return signedOut();
                       // With linkAfterChecks 3, checks 1 and 2 answer pending, and check 3 and
                       // later link as "demo_discord". At 1 or below, the first check links.
                       if (++_checks[network] < linkAfterChecks)
                           return FakeReply::json({{"status", "pending"}});
                       const std::string username = "demo_" + network.toStdString();
                       entry->account[field] = username;
                       return FakeReply::json({{"status", "linked"}, {"username", username}});
                   });
        backend.on(QStringLiteral("POST"), prefix + QStringLiteral("/disconnect/"),
                   [owner, field](const RecordedRequest& request) {
                       DemoAccounts::Entry* entry = owner(request);
                       if (entry == nullptr)
                           return signedOut();
                       // Only the field is cleared; the network's counter is kept, so a later
                       // check without a new connect reports linked again.
                       entry->account[field] = nullptr;
                       return FakeReply::json("Conta desconectada.");
                   });
        // Where the browser lands: the demo has no network to ask, the status checks do the rest.
        backend.on(QStringLiteral("GET"), QStringLiteral("/demo-social/") + network, [](const RecordedRequest&) {
            return FakeReply::text("Vínculo de demonstração: volte ao aplicativo.", 200, "text/plain; charset=utf-8");
        });
    }
    // The verification page the QR code leads to.
    backend.on(QStringLiteral("GET"), QStringLiteral("/demo-verification/:attempt"), [](const RecordedRequest&) {
        return FakeReply::text("Verificação de demonstração.", 200, "text/plain; charset=utf-8");
    });
}

// Looks only at direct children with that name, giving null when none is installed on that back
// end.
DemoIdentity* DemoIdentity::of(FakeBackend& backend) {
    return backend.findChild<DemoIdentity*>(QStringLiteral("demoIdentity"), Qt::FindDirectChildrenOnly);
}

// The attempt number fills the :attempt of the verification page route.
QString DemoIdentity::verificationUrl(int attempt) const {
    return _backend.baseUrl() + QStringLiteral("/demo-verification/") + QString::number(attempt);
}

}  // namespace kestrova::testing
