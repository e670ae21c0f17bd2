#include "session/session_manager_service.h"

#include "core/async.h"
#include "core/log.h"
#include "core/services/credential_store.h"
#include "core/services/local_storage_service.h"
#include "session/user_session.h"
#include "core/services/web_socket_manager.h"
#include "models/api/account.h"
#include "services/error_reporter.h"
#include "services/ntfy_service.h"

#include <QPointer>

#include <qcoro6/qcoro/qcorosignal.h>

#include <exception>

namespace kestrova {

SessionManagerService::SessionManagerService(PreferencesStore& preferences, CredentialStore& credentials,
                                             WebSocketManager& link, NtfyService& push, QObject* parent)
    : QObject(parent), _preferences(preferences), _credentials(credentials), _link(link), _push(push) {
    // The link refused the token as REST refuses it with a 401: the session is over by the back
    // end's word.
    connect(&link, &WebSocketManager::sessionRefused, this, [this] {
        if (!_ended)
            runDetached(this, logout(EndCause::rejected), QStringLiteral("session refused on the link"));
    });
}

SessionManagerService::~SessionManagerService() = default;

UserSession* SessionManagerService::user() {
    if (_user)
        return _user.get();
    std::optional<Account> stored;
    try {
        stored = storedAccount();
    } catch (const std::exception& error) {
        logLine(QStringLiteral("Stored account unreadable: ") + QString::fromUtf8(error.what()));
    }
    if (stored)
        begin(*stored);
    return _user.get();
}

void SessionManagerService::begin(const Account& account) {
    if (_user) {
        if (_user->hold(account))
            Q_EMIT _user->changed();
        return;
    }
    _user.reset(new UserSession(*this, account));
    Q_EMIT userChanged();
}

void SessionManagerService::hold(std::optional<QString> token) {
    _held = std::move(token);
    ++_changes;
    _reading = false;
}

std::optional<Account> SessionManagerService::storedAccount() const {
    const LocalStorageService storage(_preferences);
    const QString key = QString::fromLatin1(kCurrentUserKey);
    if (!storage.contains(key))
        return std::nullopt;
    const std::optional<Json> stored = parseJson(storage.getValue<QString>(key));
    if (!stored || !stored->is_object())
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The stored account is not a JSON object"));
    return Account::fromJson(*stored);
}

QCoro::Task<std::optional<Account>> SessionManagerService::getCurrentUser() {
    std::optional<Account> account = storedAccount();
    co_return account;
}

void SessionManagerService::storeCopy(const Account& account) {
    Json stored = account.toJson();
    stored["token"] = nullptr;
    // Nor do passwords belong in the stored copy.
    for (const char* secret : {"password", "new_password", "confirm_password", "confirm_new_password"})
        if (stored.contains(secret))
            stored[secret] = nullptr;
    LocalStorageService(_preferences)
        .setValue(QString::fromLatin1(kCurrentUserKey), QString::fromStdString(stored.dump()));
}

QCoro::Task<> SessionManagerService::setUser(Account account) {
    storeCopy(account);
    begin(account);
    if (!account.token() || account.token()->isEmpty())
        co_return;
    // The services, and this session with them, may go while the store writes.
    const QPointer<SessionManagerService> alive(this);
    co_await _credentials.write(QString::fromLatin1(kTokenKey), *account.token());
    if (!alive)
        co_return;
    hold(*account.token());
    _ended = false;
}

QCoro::Task<> SessionManagerService::updateEquippedHero(AccountHero hero) {
    const std::optional<Account> stored = co_await getCurrentUser();
    if (!stored)
        co_return;
    AccountFields fields = stored->fields();
    fields.equippedHero = hero;
    QCoro::Task<> keeping = setUser(Account(fields));
    co_await std::move(keeping);
}

QCoro::Task<std::optional<QString>> SessionManagerService::getToken() {
    const QPointer<SessionManagerService> alive(this);
    while (!_held && _reading) {
        co_await qCoro(this, &SessionManagerService::tokenReadFinished);
        if (!alive)
            co_return std::nullopt;
    }
    if (_held) {
        std::optional<QString> held = *_held;
        co_return held;
    }
    _reading = true;
    const quint64 changes = _changes;
    std::optional<QString> token;
    std::exception_ptr failure;
    try {
        token = co_await readStoredToken();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive) {
        if (failure)
            std::rethrow_exception(failure);
        co_return token;
    }
    const bool overtaken = _changes != changes;
    if (!overtaken) {
        _reading = false;
        // A failed read keeps nothing: the next call asks the store again.
        if (!failure)
            hold(token);
    }
    Q_EMIT tokenReadFinished();
    // A sign-in or the end of the session while the store was read decides.
    if (overtaken && _held) {
        std::optional<QString> held = *_held;
        co_return held;
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return token;
}

QCoro::Task<std::optional<QString>> SessionManagerService::readStoredToken() {
    const QString key = QString::fromLatin1(kTokenKey);
    // What these need is taken before the first wait: this session may go during one.
    PreferencesStore& preferences = _preferences;
    CredentialStore& credentials = _credentials;
    const QPointer<SessionManagerService> alive(this);
    if (const std::optional<Json> legacy = preferences.value(key)) {
        // Only a real token may replace the stored one; anything else would end the session or
        // fail every read from now on.
        if (legacy->is_string() && !legacy->get_ref<const std::string&>().empty()) {
            co_await credentials.write(key, jsonText(*legacy));
            if (!alive)
                co_return std::nullopt;
        } else {
            logLine(legacy->is_string() ? QStringLiteral("Old token preference dropped: it was empty")
                                        : QStringLiteral("Old token preference dropped: it was not text"));
        }
        preferences.remove(key);
    }
    std::optional<QString> token = co_await credentials.read(key);
    if (token && token->isEmpty())
        token.reset();
    co_return token;
}

QCoro::Task<> SessionManagerService::logout(EndCause cause) {
    const bool wasOpen = !_ended;
    _ended = true;
    // Nothing may use the token or the account from here on, whatever the store does.
    hold(std::nullopt);

    const LocalStorageService storage(_preferences);
    const QString tokenKey = QString::fromLatin1(kTokenKey);
    std::exception_ptr failure;
    try {
        storage.remove(QString::fromLatin1(kCurrentUserKey));
    } catch (...) {
        failure = std::current_exception();
    }
    // Once the stored copy is gone, so that nothing finds the ended session again; the player's
    // push messages stop with it.
    if (std::unique_ptr<UserSession> ended = std::move(_user)) {
        ended.reset();
        Q_EMIT userChanged();
    }
    const QPointer<SessionManagerService> alive(this);
    try {
        co_await _credentials.remove(tokenKey);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    // The services went with their window meanwhile: nothing of theirs is left to stop.
    if (!alive)
        co_return;
    try {
        storage.remove(tokenKey);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }

    // So that no connection made for the ended session stays open and the next sign-in starts
    // its own.
    _link.endSession();
    ErrorReporter::setUserOf(std::nullopt);
    if (wasOpen)
        Q_EMIT sessionEnded(cause);
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace kestrova
