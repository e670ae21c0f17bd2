/*
 * Stores the signed-in account in local storage as JSON with token and passwords nulled, and the
 * token in the credential store. The token is cached in _held; each change bumps _changes so a
 * slow store read that another change overtakes cannot overwrite it. followStore drops the cache
 * when the credential store's generation moves. getToken lets one read run while later callers
 * wait for tokenReadFinished. logout clears the cache first, removes the stored copies, stops live
 * connections and rethrows the first failure afterwards.
 */
#include "core/services/session_manager_service.h"

#include "core/log.h"
#include "core/services/credential_store.h"
#include "core/services/local_storage_service.h"
#include "core/services/web_socket_service.h"
#include "models/api/account.h"
#include "services/error_reporter.h"
#include "services/ntfy_service.h"

#include <qcoro6/qcoro/qcorosignal.h>

#include <exception>

namespace kestrova {

// Created once and never deleted.
SessionManagerService& SessionManagerService::instance() {
    static SessionManagerService* service = new SessionManagerService;
    return *service;
}

// A new generation makes the cached token unknown and counts as a change, so a read still in
// flight is treated as overtaken.
void SessionManagerService::followStore() {
    const quint64 generation = CredentialStore::generation();
    if (generation == _storeGeneration)
        return;
    _storeGeneration = generation;
    _held.reset();
    ++_changes;
    _reading = false;
    _ended = false;
}

// An engaged cache holding no token, as after logout, answers "none" without reading the store.
void SessionManagerService::hold(std::optional<QString> token) {
    _held = std::move(token);
    ++_changes;
    _reading = false;
}

QCoro::Task<std::optional<Account>> SessionManagerService::getCurrentUser() {
    const QString key = QString::fromLatin1(kCurrentUserKey);
    if (!LocalStorageService::contains(key))
        co_return std::nullopt;
    const std::optional<Json> stored = parseJson(LocalStorageService::getValue<QString>(key));
    if (!stored || !stored->is_object())
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The stored account is not a JSON object"));
    std::optional<Account> account = Account::fromJson(*stored);
    co_return account;
}

QCoro::Task<> SessionManagerService::setUser(Account account) {
    followStore();
    Json stored = account.toJson();
    // Null rather than erased, so the key stays present with no value.
    stored["token"] = nullptr;
    // Nor do passwords belong in the stored copy.
    for (const char* secret : {"password", "new_password", "confirm_password", "confirm_new_password"})
        if (stored.contains(secret))
            stored[secret] = nullptr;
    LocalStorageService::setValue(QString::fromLatin1(kCurrentUserKey), QString::fromStdString(stored.dump()));
    // An account without a token leaves the stored token and the cache as they were.
    if (!account.token() || account.token()->isEmpty())
        co_return;
    // Written before hold: if the write throws, nothing is cached.
    co_await CredentialStore::instance().write(QString::fromLatin1(kTokenKey), *account.token());
    hold(*account.token());
    _ended = false;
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
    followStore();
    // Only one store read runs at a time; others wait, then check the cache again.
    while (!_held && _reading) {
        co_await qCoro(this, &SessionManagerService::tokenReadFinished);
        followStore();
    }
    if (_held) {
        std::optional<QString> held = *_held;
        co_return held;
    }
    _reading = true;
    // Example: a read starts at _changes 5, setUser calls hold during it, making 6; the read is
    // overtaken and the held token wins.
    const quint64 changes = _changes;
    std::optional<QString> token;
    std::exception_ptr failure;
    try {
        token = co_await readStoredToken();
    } catch (...) {
        failure = std::current_exception();
    }
    const bool overtaken = _changes != changes;
    if (!overtaken) {
        _reading = false;
        // A failed read keeps nothing: the next call asks the store again.
        if (!failure)
            hold(token);
    }
    // Emitted on success and failure alike, so waiters always wake.
    Q_EMIT tokenReadFinished();
    // A sign-in or the end of the session while the store was read decides.
    if (overtaken && _held) {
        std::optional<QString> held = *_held;
        co_return held;
    }
    // Reached when not overtaken, or overtaken with nothing cached.
    if (failure)
        std::rethrow_exception(failure);
    co_return token;
}

QCoro::Task<std::optional<QString>> SessionManagerService::readStoredToken() {
    const QString key = QString::fromLatin1(kTokenKey);
    // A token left in the preferences is moved into the credential store.
    if (const std::optional<Json> legacy = LocalStorageService::setInstance().value(key)) {
        // Only a real token may replace the stored one; anything else would end the session or
        // fail every read from now on.
        if (legacy->is_string() && !legacy->get_ref<const std::string&>().empty()) {
            co_await CredentialStore::instance().write(key, jsonText(*legacy));
        } else {
            logLine(legacy->is_string() ? QStringLiteral("Old token preference dropped: it was empty")
                                        : QStringLiteral("Old token preference dropped: it was not text"));
        }
        // Only after a successful write: if the write throws, the preference stays for the next
        // read.
        LocalStorageService::remove(key);
    }
    std::optional<QString> token = co_await CredentialStore::instance().read(key);
    // An empty stored token counts as none.
    if (token && token->isEmpty())
        token.reset();
    co_return token;
}

QCoro::Task<> SessionManagerService::logout() {
    followStore();
    // sessionEnded goes out once: later logouts see _ended until setUser or a store change clears
    // it.
    const bool wasOpen = !_ended;
    _ended = true;
    // Nothing may use the token from here on, whatever the store does.
    hold(std::nullopt);

    const QString tokenKey = QString::fromLatin1(kTokenKey);
    std::exception_ptr failure;
    // Each removal is tried even when an earlier one fails; only the first failure is kept.
    try {
        LocalStorageService::remove(QString::fromLatin1(kCurrentUserKey));
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        co_await CredentialStore::instance().remove(tokenKey);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    try {
        LocalStorageService::remove(tokenKey);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }

    // So that no connection made for the ended session stays open and the next sign-in starts
    // its own.
    WebSocketService::instance().disconnect();
    NtfyService::instance().stopListening();
    ErrorReporter::setUserOf(std::nullopt);
    if (wasOpen)
        Q_EMIT sessionEnded();
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace kestrova
