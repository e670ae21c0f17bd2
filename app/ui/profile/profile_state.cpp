/*
 * Holds the account page's data and the calls that change it. That data is the account as a
 * Loadable, its Steam record, the KYC status, the username availability, the server's field errors
 * and the set of social links being removed. Reads go through the session's refresh and the
 * account repository. A save is two writes chained on one Action: the username first, then the
 * other fields. Results go out through signals the page listens to. Coroutines take a liveness
 * token before awaiting, so a destroyed state returns without touching its members. start() seeds
 * the account from the session, and fetchAccount needs that id before it can read.
 */
#include "ui/profile/profile_state.h"

#include "repo/api_client_factory.h"
#include "session/session_manager_service.h"
#include "session/user_session.h"
#include "settings/global_settings.h"
#include "core/error_sink.h"
#include "core/json.h"

#include <algorithm>

namespace kestrova {

namespace {

// The account and, when the back end knows one, its Steam record; an unknown record is no failure:
// the page offers the link.
// The session keeps the account (the header follows it) unless it has ended meanwhile. The page
// tells a failed read itself: the HTTP client shows nothing of its own.
QCoro::Task<Account> readAccount(UserSession& user, AccountRepository repository, qint64 id,
                                 std::shared_ptr<std::optional<SteamGamerName>> steam) {
    // A failed refresh throws out of this task before the Steam read is tried.
    Account account = co_await user.refresh();
    try {
        *steam = co_await repository.getSteamGamerName(id);
    } catch (...) {
        steam->reset();
    }
    co_return account;
}

// An answer without a status leaves the one known.
QCoro::Task<QString> readKycStatus(AccountRepository repository, qint64 id, QString known) {
    const Json reply = co_await repository.getKycStatus(id);
    const auto status = reply.find("status");
    // A reply with no "status" key, or a non-string one such as {"status": 5}, returns known
    // unchanged.
    co_return status != reply.end() && status->is_string() ? jsonText(*status) : known;
}

// Day and month are padded to two digits: 3 March 2001 gives "03/03/2001".
QString dateText(const DateTime& date) {
    const DateParts day = date.parts();
    return QStringLiteral("%1/%2/%3")
        .arg(day.day, 2, 10, QLatin1Char('0'))
        .arg(day.month, 2, 10, QLatin1Char('0'))
        .arg(day.year);
}

}  // namespace

ProfileState::ProfileState(ApiClientFactory& api, SessionManagerService& session, GlobalSettings& settings,
                           Clock& clock, QObject* parent)
    : QObject(parent),
      _session(session),
      _settings(settings),
      _clock(clock),
      _repository(api, this, true),
      _save(new Action(this)) {
    connect(_save, &Action::runningChanged, this, &ProfileState::savingChanged);
}

ProfileState::~ProfileState() = default;

bool ProfileState::isCpfStored() const {
    const std::optional<Account>& account = _account.value();
    if (!account || !account->documentNumber())
        return false;
    const QString& stored = *account->documentNumber();
    // Counts digits only, so "123.456.789-09" and "12345678909" both count 11 and pass. Any other
    // count, or no number at all, gives false.
    return std::count_if(stored.begin(), stored.end(), [](QChar c) { return c.isDigit(); }) == 11;
}

bool ProfileState::needsUsername() const {
    // Also true for a username made only of spaces. Always false before an account is known.
    return _account.hasValue() && _account.value()->username().value_or(QString()).trimmed().isEmpty();
}

std::optional<QString> ProfileState::serverError(const QString& key) const {
    const auto found = _fieldErrors.constFind(key);
    if (found == _fieldErrors.constEnd())
        return std::nullopt;
    return *found;
}

void ProfileState::setSocialRemoving(const QString& network, bool removing) {
    // A call that changes nothing emits nothing, so repeated calls do not rebuild the tile column.
    if (_removingSocial.contains(network) == removing)
        return;
    if (removing)
        _removingSocial.insert(network);
    else
        _removingSocial.remove(network);
    Q_EMIT socialRemovingChanged();
}

// --- reading -------------------------------------------------------------------------------------

QCoro::Task<> ProfileState::start() {
    // The session's cached account shows at once. With no signed-in user the account is cleared,
    // and fetchAccount then emits accountUnread.
    if (const UserSession* user = _session.user())
        _account.set(user->account());
    else
        _account.reset();
    co_await fetchAccount();
}

ProfileForm ProfileState::resetForm() {
    ProfileForm form;
    _savedUsername.clear();
    if (const std::optional<Account>& account = _account.value()) {
        _savedUsername = account->username().value_or(QString());
        form.username = _savedUsername;
        form.email = account->email().value_or(QString());
        form.firstName = account->firstName().value_or(QString());
        form.lastName = account->lastName().value_or(QString());
        form.birthdate = account->birthdate() ? dateText(*account->birthdate()) : QString();
        form.documentNumber = account->documentNumber().value_or(QString());
        // "+55" is used when the account has no country code; other missing fields become empty
        // text.
        form.countryCode = account->countryCode().value_or(QStringLiteral("+55"));
        form.phoneNumber = account->phoneNumber().value_or(QString());
    }
    // A fresh form counts as unchanged and available, so save() passes its username gate until the
    // name is edited.
    _usernameChanged = false;
    _isUsernameAvailable = true;
    Q_EMIT usernameStateChanged();
    return form;
}

void ProfileState::markLoaded() {
    _loaded = true;
    Q_EMIT loaded();
}

QCoro::Task<bool> ProfileState::fetchAccount() {
    const std::optional<Account>& known = _account.value();
    UserSession* user = _session.user();
    // A read needs a known account id and a live session; otherwise an empty Failure is told.
    if (!known || !known->id() || user == nullptr) {
        Q_EMIT accountUnread(Failure{});
        co_return false;
    }
    const qint64 id = *known->id();
    auto steam = std::make_shared<std::optional<SteamGamerName>>();
    const bool taken = co_await _account.load(readAccount(*user, _repository, id, steam));
    // When load does not take this result, nothing is emitted and the old values stay.
    if (!taken)
        co_return false;
    if (_account.state() != Loadable<Account>::State::value) {
        Q_EMIT accountUnread(*_account.failure());
        co_return false;
    }
    // The Steam record is replaced only after an accepted, successful account read.
    _steamGamerName = std::move(*steam);
    Q_EMIT accountChanged();
    co_return true;
}

QCoro::Task<> ProfileState::refreshKyc() {
    const std::optional<Account>& known = _account.value();
    if (!known || !known->id()) {
        Q_EMIT kycUnread(Failure{});
        co_return;
    }
    QCoro::Task<bool> loading =
        _kycStatus.load(readKycStatus(_repository, *known->id(), _kycStatus.value().value_or(QString())));
    // Emitted before the await so the row can show the load, then again once the load is taken.
    Q_EMIT kycChanged();
    const bool taken = co_await std::move(loading);
    if (!taken)
        co_return;
    // A failure keeps the status known; the HTTP client has shown the server's word.
    Q_EMIT kycChanged();
}

// --- the username --------------------------------------------------------------------------------

void ProfileState::usernameTyped(const QString& text) {
    // Before markLoaded, text changes, including the form's own fill, leave the username state
    // alone.
    if (!_loaded)
        return;
    _usernameChanged = text != _savedUsername;
    // A name that differs from the saved one has unknown availability until checked. Typing the
    // saved name back keeps the last answer, whatever it was.
    if (_usernameChanged)
        _isUsernameAvailable.reset();
    Q_EMIT usernameStateChanged();
}

void ProfileState::usernameEdited() {
    if (_usernameTimer)
        _usernameTimer->cancel();
    // Each edit cancels the pending timer, so the check is due kUsernameCheckDelay after the last
    // edit only.
    _usernameTimer = _clock.singleShot(kUsernameCheckDelay, [this] { Q_EMIT usernameCheckDue(); });
}

QCoro::Task<> ProfileState::checkUsername(QString name, bool passesChecks) {
    const Liveness alive = _lifeline.liveness();
    // A name that fails the form's local checks is marked unavailable without asking the server.
    if (!passesChecks) {
        _isUsernameAvailable = false;
        Q_EMIT usernameStateChanged();
        Q_EMIT usernameChecked();
        co_return;
    }
    const bool taken = co_await _repository.validateUsername(name);
    if (!alive)
        co_return;
    _isUsernameAvailable = !taken;
    Q_EMIT usernameStateChanged();
    Q_EMIT usernameChecked();
}

// --- saving --------------------------------------------------------------------------------------

QCoro::Task<std::optional<Account>> ProfileState::send(std::function<QCoro::Task<Account>()> start,
                                                      std::optional<CustomApiError>& refused) {
    const Liveness alive = _lifeline.liveness();
    // A reply that comes after the session ended is kept by nobody.
    const QPointer<UserSession> user = _session.user();
    // The save's two writes are one action: the second follows the first.
    QCoro::Task<std::optional<ActionEnd<Account>>> sending =
        _save->isRunning() ? _save->next(std::move(start), Action::AfterValue::stayRunning)
                           : _save->run(std::move(start), Action::AfterValue::stayRunning);
    std::optional<ActionEnd<Account>> end;
    try {
        end = co_await std::move(sending);
    } catch (...) {
        if (alive)
            Q_EMIT unexpectedFailure();
        throw;
    }
    if (!alive || !end)
        co_return std::nullopt;
    // A refusal that carries a CustomApiError is handed back through refused. A failure without
    // one counts as unexpected.
    if (!end->value) {
        if (end->failure->error)
            refused = end->failure->error;
        else
            Q_EMIT unexpectedFailure();
        co_return std::nullopt;
    }
    try {
        // The session takes the new account only if it still exists.
        if (user)
            user->setAccount(*end->value);
    } catch (...) {
        // If updating the session throws, the action is finished, so it does not stay running.
        if (alive)
            _save->finish();
        throw;
    }
    if (!alive)
        co_return std::nullopt;
    co_return std::move(end->value);
}

QCoro::Task<ProfileState::SaveEnd> ProfileState::save(ProfileForm form, DateTime birthdate) {
    if (_save->isRunning() || !_account.hasValue())
        co_return SaveEnd::ignored;
    // Refuses both a nullopt availability (a new name not yet checked) and false.
    if (_isUsernameAvailable != true)
        co_return SaveEnd::usernameNotChecked;
    const Liveness alive = _lifeline.liveness();
    std::optional<CustomApiError> refused;
    // The first write carries only the new username on the known account.
    const Account withName = _account.value()->copyWith({.username = form.username});
    QCoro::Task<std::optional<Account>> naming =
        send([this, withName] { return _repository.selectAvatarAndSetUsername(withName); }, refused);
    std::optional<Account> named = co_await std::move(naming);
    if (!named)
        co_return alive && refused ? SaveEnd::usernameRefused : SaveEnd::ignored;
    // The named account is kept even if the second write then fails.
    _account.set(*named);

    // The second write builds on the account returned by the first, not on the older one.
    const Account edited = named->copyWith({
        .email = form.email,
        .firstName = form.firstName,
        .lastName = form.lastName,
        .documentNumber = form.documentNumber,
        .countryCode = form.countryCode,
        .phoneNumber = form.phoneNumber,
        .birthdate = birthdate,
    });
    QCoro::Task<std::optional<Account>> saving =
        send([this, edited] { return _repository.updateAccount(edited); }, refused);
    std::optional<Account> saved = co_await std::move(saving);
    if (!saved) {
        if (!alive || !refused)
            co_return SaveEnd::ignored;
        // Errors are merged by key, replacing an older message under the same key.
        if (refused->fieldErrors)
            for (const auto& [key, message] : *refused->fieldErrors)
                _fieldErrors.insert(key, message);
        co_return SaveEnd::refused;
    }
    // Ends the action that was kept running across both writes.
    _save->finish();
    // The saved name becomes the reference that later typing is compared with.
    _savedUsername = form.username;
    _usernameChanged = false;
    _account.set(*saved);
    Q_EMIT usernameStateChanged();
    Q_EMIT accountChanged();
    co_return SaveEnd::saved;
}

// --- streamer mode -------------------------------------------------------------------------------

bool ProfileState::isStreamerModeActive() const {
    return _settings.isStreamerModeActive;
}

void ProfileState::setStreamerMode(bool active) {
    // The setting changes in memory and the view updates before the write to storage. A failed
    // write is only reported.
    _settings.isStreamerModeActive = active;
    Q_EMIT streamerModeChanged();
    try {
        _settings.saveSettings();
    } catch (...) {
        reportException(std::current_exception(), QStringLiteral("streamer mode"));
    }
}

void ProfileState::revealForThisRun() {
    // Changes the setting in memory and never calls saveSettings.
    _settings.isStreamerModeActive = false;
    Q_EMIT streamerModeChanged();
}

}  // namespace kestrova
