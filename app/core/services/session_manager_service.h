#pragma once

#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <optional>

namespace kestrova {

class Account;
class AccountHero;
class CredentialStore;
class PreferencesStore;

// The signed-in session: the account copy in the preferences ("current_user", never with the
// token) and the token in the protected credential store ("token"). Keeps nothing in memory.
class SessionManagerService {
public:
    SessionManagerService(PreferencesStore& preferences, CredentialStore& credentials)
        : _preferences(preferences), _credentials(credentials) {}

    // None when nothing is stored; DecodeError when the stored text is not an account.
    QCoro::Task<std::optional<Account>> getCurrentUser();
    // Stores the account without its token; the token, when it carries one, goes to the
    // credential store (an account without a token leaves the stored one).
    QCoro::Task<> setUser(Account account);
    // Replaces the stored account's equipped hero; nothing when no account is stored.
    QCoro::Task<> updateEquippedHero(AccountHero hero);
    // None when no token is stored. A token left in the preferences by older versions moves
    // into the credential store at the first read.
    QCoro::Task<std::optional<QString>> getToken();
    // Removes the account copy and the token; settings and other keys stay.
    QCoro::Task<> logout();

    static constexpr const char* kCurrentUserKey = "current_user";
    static constexpr const char* kTokenKey = "token";

private:
    PreferencesStore& _preferences;
    CredentialStore& _credentials;
};

}  // namespace kestrova
