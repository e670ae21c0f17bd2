#pragma once

#include "core/json.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace kestrova {

class Account;
class ApiClientFactory;
class CashOut;
class Clock;
class CounterStrikeAdditionalData;
class SteamGamerName;
class TrustedUserData;

// How a registration waits for the identity-provider session: a check every `interval`, giving
// up once `limit` has passed without a confirmation.
struct IdentitySessionPoll {
    Clock* clock = nullptr;  // the system clock when none
    std::chrono::milliseconds interval{2000};
    std::chrono::milliseconds limit{std::chrono::minutes(10)};
};

// The account resources of the back end ("/accounts/", "/trusted/"). Holds no data: each method
// makes one request (the registration several) for the screen that built it and decodes the
// reply. Failures of the request arrive as CustomApiError; with `withInterceptors` the error
// presenter has already shown the server's error text on the screen (a red snack bar).
class AccountRepository {
public:
    AccountRepository(ApiClientFactory& api, QPointer<QObject> context, bool withInterceptors);

    // The account with its session token.
    QCoro::Task<Account> login(Account account);
    // Creates the account; when the back end first wants the identity-provider session confirmed
    // (202), checks it until confirmed and sends the account again. The wait ends with
    // CustomApiError when the screen goes away or after IdentitySessionPoll::limit.
    QCoro::Task<Account> createAccount(Account account);
    QCoro::Task<> recoveryPassword(Account account);
    QCoro::Task<Account> getAccount(qint64 id);
    QCoro::Task<Account> updateAccount(Account account);
    QCoro::Task<> setNewPassword(Account account);
    QCoro::Task<Account> selectAvatarAndSetUsername(Account account);
    QCoro::Task<Account> updateGamerName(Account account);
    // Whether the back end takes the username (the first value of its reply).
    QCoro::Task<bool> validateUsername(std::optional<QString> username);
    QCoro::Task<SteamGamerName> getSteamGamerName(qint64 id);
    QCoro::Task<CounterStrikeAdditionalData> updateCounterStrikeAdditionalData(qint64 id,
                                                                               std::optional<QString> authCode,
                                                                               std::optional<QString> matchId);
    // The reply's status code; the body is not read.
    QCoro::Task<std::optional<int>> getLastCounterStrikeMatchId(qint64 id);
    // The reply object as it is ("verification_url", "status"); a refusal for an incomplete
    // profile gives {"requires_profile_update": true, "message": <its detail>}.
    QCoro::Task<Json> startKycVerification(qint64 id);
    // The reply object as it is ("status", "failure_reason").
    QCoro::Task<Json> getKycStatus(qint64 id);
    QCoro::Task<TrustedUserData> getTrustedUserData();
    QCoro::Task<> enrollTrustedUser();
    QCoro::Task<> deactivateAccount(Account account);
    // `version` is the app version, "+" and the build number.
    QCoro::Task<> updateLastAppVersion(QString version);
    QCoro::Task<> updateLastMessageSeenAt();
    QCoro::Task<bool> isInGame(qint64 id);
    // The bank data of the last withdrawal; every field none when there was none (204).
    QCoro::Task<CashOut> getLastTransferData(qint64 id);

    static constexpr const char* kIncompleteProfileDetail =
        "É necessário preencher o nome e sobrenome para iniciar a verificação de identidade.";
    static constexpr const char* kIdentityTimeoutMessage =
        "A verificação de identidade não foi confirmada a tempo. Tente novamente.";

    // Tests step the registration's wait on their own clock.
    static void setIdentitySessionPoll(IdentitySessionPoll poll);
    static IdentitySessionPoll identitySessionPoll();

private:
    // The body of every account write: every key of the account in order, texts trimmed with
    // their inner runs of white space made one blank and an empty text sent as null; passwords
    // go as typed.
    static Json _cleanedAccountJson(const Account& account);
    // One text cleaned the same way; none stays none.
    static std::optional<QString> _cleanString(const std::optional<QString>& text);

    ApiClientFactory& _api;
    QPointer<QObject> _context;
    bool _withInterceptors;
};

}  // namespace kestrova
