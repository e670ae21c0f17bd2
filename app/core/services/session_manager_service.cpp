#include "core/services/session_manager_service.h"

#include "core/services/credential_store.h"
#include "core/services/local_storage_service.h"

namespace kestrova {

QCoro::Task<std::optional<QString>> SessionManagerService::getToken() {
    const QString key = QString::fromLatin1(kTokenKey);
    if (LocalStorageService::contains(key)) {
        const QString legacy = LocalStorageService::getValue<QString>(key);
        co_await CredentialStore::instance().write(key, legacy);
        LocalStorageService::remove(key);
    }
    std::optional<QString> token = co_await CredentialStore::instance().read(key);
    if (token && token->isEmpty())
        token.reset();
    co_return token;
}

QCoro::Task<> SessionManagerService::logout() {
    const QString tokenKey = QString::fromLatin1(kTokenKey);
    LocalStorageService::remove(QString::fromLatin1(kCurrentUserKey));
    co_await CredentialStore::instance().remove(tokenKey);
    LocalStorageService::remove(tokenKey);
}

}  // namespace kestrova
