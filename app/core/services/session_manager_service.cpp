#include "core/services/session_manager_service.h"

#include "core/log.h"
#include "core/services/credential_store.h"
#include "core/services/local_storage_service.h"
#include "models/api/account.h"

namespace kestrova {

QCoro::Task<std::optional<Account>> SessionManagerService::getCurrentUser() {
    const LocalStorageService storage(_preferences);
    const QString key = QString::fromLatin1(kCurrentUserKey);
    if (!storage.contains(key))
        co_return std::nullopt;
    const std::optional<Json> stored = parseJson(storage.getValue<QString>(key));
    if (!stored || !stored->is_object())
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The stored account is not a JSON object"));
    std::optional<Account> account = Account::fromJson(*stored);
    co_return account;
}

QCoro::Task<> SessionManagerService::setUser(Account account) {
    Json stored = account.toJson();
    stored["token"] = nullptr;
    // Nor do passwords belong in the stored copy.
    for (const char* secret : {"password", "new_password", "confirm_password", "confirm_new_password"})
        if (stored.contains(secret))
            stored[secret] = nullptr;
    LocalStorageService(_preferences)
        .setValue(QString::fromLatin1(kCurrentUserKey), QString::fromStdString(stored.dump()));
    if (account.token() && !account.token()->isEmpty())
        co_await _credentials.write(QString::fromLatin1(kTokenKey), *account.token());
}

QCoro::Task<> SessionManagerService::updateEquippedHero(AccountHero hero) {
    const std::optional<Account> stored = co_await getCurrentUser();
    if (!stored)
        co_return;
    AccountFields fields = stored->fields();
    fields.equippedHero = hero;
    co_await setUser(Account(fields));
}

QCoro::Task<std::optional<QString>> SessionManagerService::getToken() {
    const QString key = QString::fromLatin1(kTokenKey);
    if (const std::optional<Json> legacy = _preferences.value(key)) {
        // Only a real token may replace the stored one; anything else would end the session or
        // fail every read from now on.
        if (legacy->is_string() && !legacy->get_ref<const std::string&>().empty()) {
            co_await _credentials.write(key, jsonText(*legacy));
        } else {
            logLine(legacy->is_string() ? QStringLiteral("Old token preference dropped: it was empty")
                                        : QStringLiteral("Old token preference dropped: it was not text"));
        }
        _preferences.remove(key);
    }
    std::optional<QString> token = co_await _credentials.read(key);
    if (token && token->isEmpty())
        token.reset();
    co_return token;
}

QCoro::Task<> SessionManagerService::logout() {
    const QString tokenKey = QString::fromLatin1(kTokenKey);
    _preferences.remove(QString::fromLatin1(kCurrentUserKey));
    co_await _credentials.remove(tokenKey);
    _preferences.remove(tokenKey);
}

}  // namespace kestrova
