#pragma once

#include "core/api/action.h"
#include "core/api/loadable.h"
#include "core/clock.h"
#include "core/date_time.h"
#include "core/lifeline.h"
#include "models/api/account.h"
#include "models/api/steam_gamer_name.h"
#include "repo/account_repo.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <functional>
#include <optional>

namespace kestrova {

class ApiClientFactory;
class GlobalSettings;
class SessionManagerService;
class ClockTimer;

// The account form's values as the back end words them: no masks, the country code on its own.
// The birth date as its field writes it ("dd/mm/yyyy").
struct ProfileForm {
    QString username;
    QString email;
    QString firstName;
    QString lastName;
    QString birthdate;
    QString documentNumber;
    QString countryCode;
    QString phoneNumber;
};

// What the account page knows and does, without its widgets: the account as last read or saved,
// the Steam record, the identity status, the username's check, the server's field errors, the
// social removals under way and the save. The page shows it and words its failures.
class ProfileState : public QObject {
    Q_OBJECT
public:
    // How a save ended.
    enum class SaveEnd {
        saved,
        usernameNotChecked,  // the username was not found free: nothing was sent
        usernameRefused,     // the back end refused the username: the rest was not sent
        refused,             // the back end refused the account: fieldErrors() holds its words
        ignored,             // a save was under way, no account was read, or the state went
    };

    static constexpr std::chrono::milliseconds kUsernameCheckDelay{500};

    ProfileState(ApiClientFactory& api, SessionManagerService& session, GlobalSettings& settings, Clock& clock,
                 QObject* parent = nullptr);
    ~ProfileState() override;

    // The account stored at sign-in until the back end's copy arrives; kept through a failed read.
    const Loadable<Account>& account() const { return _account; }
    const std::optional<SteamGamerName>& steamGamerName() const { return _steamGamerName; }
    // The identity verification's status word ("DECLINED"...); empty before the first answer.
    const Loadable<QString>& kycStatus() const { return _kycStatus; }
    bool isLoaded() const { return _loaded; }
    // The stored identity document is a complete CPF: the form only shows it.
    bool isCpfStored() const;

    std::optional<bool> isUsernameAvailable() const { return _isUsernameAvailable; }
    bool usernameChanged() const { return _usernameChanged; }
    // An account without a name (a new one, straight from the hero choice) must choose one.
    bool needsUsername() const;

    bool isSaving() const { return _save->isRunning(); }
    // The save, which the page's button binds to.
    Action& saveAction() const { return *_save; }
    const QHash<QString, QString>& fieldErrors() const { return _fieldErrors; }
    std::optional<QString> serverError(const QString& key) const;
    void clearFieldErrors() { _fieldErrors.clear(); }

    bool isSocialRemoving(const QString& network) const { return _removingSocial.contains(network); }
    void setSocialRemoving(const QString& network, bool removing);

    // Reads the account stored at sign-in, then the back end's.
    QCoro::Task<> start();
    // The form as the account fills it; the username counts as checked and unchanged again.
    ProfileForm resetForm();
    // The page has filled its form: typing counts from now on.
    void markLoaded();

    // Reads the account and its Steam record again. False when it failed (accountUnread told
    // why) or a later read overtook it.
    QCoro::Task<bool> fetchAccount();
    QCoro::Task<> refreshKyc();

    // The username field's text changed (by the player or the form's fill).
    void usernameTyped(const QString& text);
    // The player typed in the username field: usernameCheckDue once typing rests.
    void usernameEdited();
    // Asks the back end whether `name` is free; one that fails the field's own checks is not.
    QCoro::Task<> checkUsername(QString name, bool passesChecks);

    // Writes the username, then the rest of the account.
    QCoro::Task<SaveEnd> save(ProfileForm form, DateTime birthdate);

    bool isStreamerModeActive() const;
    // Stored with the settings.
    void setStreamerMode(bool active);
    // Shows the personal data for this run only; the setting stays as stored.
    void revealForThisRun();

Q_SIGNALS:
    // The form is filled (tests wait on it: the page itself fills the form).
    void loaded();
    void accountChanged();
    void accountUnread(const Failure& failure);
    // The identity status was asked for or answered.
    void kycChanged();
    void kycUnread(const Failure& failure);
    // Whether the username changed, and its availability as far as known.
    void usernameStateChanged();
    void usernameCheckDue();
    // The back end answered a check (tests wait on it; the page follows usernameStateChanged).
    void usernameChecked();
    void savingChanged(bool saving);
    // A save failed in a way that is no refusal: it is reported, the page says so.
    void unexpectedFailure();
    void socialRemovingChanged();
    void streamerModeChanged();

private:
    // Runs one write of the save and stores the account it returns. None when the back end
    // refused it (`refused` says how), the reply was unreadable (told as unexpected) or the state went.
    QCoro::Task<std::optional<Account>> send(std::function<QCoro::Task<Account>()> start,
                                             std::optional<CustomApiError>& refused);

    SessionManagerService& _session;
    GlobalSettings& _settings;
    Clock& _clock;
    AccountRepository _repository;

    Loadable<Account> _account;
    std::optional<SteamGamerName> _steamGamerName;
    Loadable<QString> _kycStatus;
    bool _loaded = false;

    std::optional<bool> _isUsernameAvailable;
    bool _usernameChanged = false;
    QString _savedUsername;
    std::unique_ptr<ClockTimer> _usernameTimer;

    Action* _save;
    QHash<QString, QString> _fieldErrors;
    QSet<QString> _removingSocial;
    Lifeline _lifeline{this};
};

}  // namespace kestrova
