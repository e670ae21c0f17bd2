#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kestrova {

class Account;
class AccountHero;
class CredentialStore;
class NtfyService;
class PreferencesStore;
class UserSession;
class WebSocketManager;

// The signed-in session: the account copy in the preferences ("current_user", never with the
// token) and the token in the protected credential store ("token"). The token is read from the
// store at most once and then held in memory until the session ends; a sign-in holds the token
// it stores. While a player is signed in it holds their UserSession (user()). The main window's
// services hold one.
class SessionManagerService : public QObject {
    Q_OBJECT
public:
    // Why a session ended: the player or the app ended it (sign-out, deletion, no session found),
    // or the back end refused its token (a 401 to a request that carried it, or the real-time
    // link closed for it).
    enum class EndCause { ended, rejected };
    Q_ENUM(EndCause)

    // `link` and `push` are what runs for the signed-in user: the end of the session stops them.
    SessionManagerService(PreferencesStore& preferences, CredentialStore& credentials, WebSocketManager& link,
                          NtfyService& push, QObject* parent = nullptr);
    ~SessionManagerService() override;

    // Reads the account of an id from the back end, its failure shown while `errorContext` is
    // there. The session stands above the repositories and names none: the services hand it the
    // reader once the client factory, which needs this session's token, is built.
    using AccountReader = std::function<QCoro::Task<Account>(qint64 id, QPointer<QObject> errorContext)>;
    void useAccountReader(AccountReader read) { _readAccount = std::move(read); }
    const AccountReader& accountReader() const { return _readAccount; }

    // The signed-in player's session; none while nobody is signed in. The first call after the
    // start finds an account stored by an earlier run and begins the session with it (an
    // unreadable copy is logged and begins none). Gone at logout(): hold it in a QPointer across
    // a wait.
    UserSession* user();
    // The open session, without looking for a stored one.
    UserSession* openUser() const { return _user.get(); }

    // The stored copy as it is. None when nothing is stored; DecodeError when the stored text is
    // not an account. Screens read user() instead.
    QCoro::Task<std::optional<Account>> getCurrentUser();
    // Stores the account without its token and makes it the session's (beginning one when none
    // is open: a sign-in); the token, when it carries one, goes to the credential store and is
    // held (an account without a token leaves the stored one).
    QCoro::Task<> setUser(Account account);
    // Replaces the stored account's equipped hero; nothing when no account is stored.
    QCoro::Task<> updateEquippedHero(AccountHero hero);
    // None when no token is stored. A token left in the preferences by older versions moves
    // into the credential store at the first read. Concurrent first calls share one read.
    QCoro::Task<std::optional<QString>> getToken();
    // Ends the session, whatever ends it (the account menu's sign-out, a 401 or the link's refusal,
    // the guard finding no session): removes the account copy and the token (settings and other keys stay), stops
    // the real-time link and the push stream, clears the error reports' user and emits
    // sessionEnded. All of it happens even when a store fails; that failure is thrown afterwards.
    // What each trigger does next (navigation, its log line) stays with the trigger, except after
    // a rejection, where nobody asked for it: the shell takes the player to the sign-in page.
    QCoro::Task<> logout(EndCause cause = EndCause::ended);

    static constexpr const char* kCurrentUserKey = "current_user";
    static constexpr const char* kTokenKey = "token";

Q_SIGNALS:
    // The session ended: whatever runs for the signed-in user stops here. Once per session,
    // however many triggers end it; `cause` is the first trigger's.
    void sessionEnded(kestrova::SessionManagerService::EndCause cause);
    // A read of the credential store finished; calls waiting for the same read go on.
    void tokenReadFinished();
    // user() is another session or none: one began or the session ended.
    void userChanged();

private:
    friend class UserSession;
    // Writes the preferences' copy of `account` ("current_user", without token and passwords).
    void storeCopy(const Account& account);
    std::optional<Account> storedAccount() const;
    // Makes the session of `account`, or keeps `account` in the open one.
    void begin(const Account& account);
    // From now on the held token is `token` (none: known to be absent).
    void hold(std::optional<QString> token);
    QCoro::Task<std::optional<QString>> readStoredToken();

    PreferencesStore& _preferences;
    CredentialStore& _credentials;
    WebSocketManager& _link;
    NtfyService& _push;  // the player's session listens on it while it lasts
    // Engaged once the store's token is known: a read, a sign-in or the end of the session.
    std::optional<std::optional<QString>> _held;
    // Counts the changes of the held token, so that a read overtaken by one is not kept.
    quint64 _changes = 0;
    bool _reading = false;
    // Ended and no session begun since: a further logout is not a second end.
    bool _ended = false;
    AccountReader _readAccount;
    std::unique_ptr<UserSession> _user;
};

}  // namespace kestrova
