/*
 * Keeps the Steam link flow state for one account: the signed-in check, the Steam record read, the
 * current step, the code save and the last-match validation. start() must accept the account
 * before any read does anything. Each finished read picks step 1, 2 or 3 from the record, and step
 * 3 starts a validation. Reads and validations are Loadables, where a newer request overtakes an
 * older one. The page listens to changed, recordRead, stepChanged and loaded.
 */
#include "ui/steam/steam_link_state.h"

#include "repo/api_client_factory.h"
#include "session/session_manager_service.h"
#include "core/app_config.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "core/url_launcher.h"
#include "models/api/account.h"
#include "session/user_session.h"

#include <QUrlQuery>

#include <stdexcept>

namespace kestrova {

namespace {

// OpenID 2.0 namespace and identifier-select values, letting the provider choose which identity is
// returned.
const QString kOpenIdNamespace = QStringLiteral("http://specs.openid.net/auth/2.0");
const QString kIdentifierSelect = QStringLiteral("http://specs.openid.net/auth/2.0/identifier_select");

}  // namespace

// The repository is given the parent as context when there is one, otherwise this object. Save
// running changes re-emit changed, so the save button label follows.
SteamLinkState::SteamLinkState(ApiClientFactory& api, SessionManagerService& session, int accountId, QObject* parent)
    : QObject(parent),
      _repository(api, QPointer<QObject>(parent != nullptr ? parent : this), true),
      _session(session),
      _accountId(accountId) {
    connect(_save, &Action::runningChanged, this, &SteamLinkState::changed);
}

SteamLinkState::~SteamLinkState() = default;

// Builds an OpenID checkid_setup request. return_to is the public API's per-account link endpoint,
// and realm is its root. Example: account 42 gives a return_to ending in
// /api/v1/accounts/42/link_steam.
QUrl SteamLinkState::openIdAddress(int accountId) {
    const QString publicApi = AppConfig::current().publicApiUrl;
    QUrlQuery query;
    const auto add = [&query](const QString& key, const QString& value) {
        query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    };
    add(QStringLiteral("openid.ns"), kOpenIdNamespace);
    add(QStringLiteral("openid.mode"), QStringLiteral("checkid_setup"));
    add(QStringLiteral("openid.return_to"),
        publicApi + QStringLiteral("/api/v1/accounts/") + QString::number(accountId) + QStringLiteral("/link_steam"));
    add(QStringLiteral("openid.realm"), publicApi);
    add(QStringLiteral("openid.identity"), kIdentifierSelect);
    add(QStringLiteral("openid.claimed_id"), kIdentifierSelect);
    QUrl address(AppConfig::current().steamOpenIdUrl);
    address.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return address;
}

// An empty code counts as missing. A record is registered only with a gamer name and both codes
// non-empty.
bool SteamLinkState::isSteamRegistered(const SteamGamerName& record) {
    const auto& data = record.counterStrikeAdditionalData();
    const auto filled = [](const std::optional<QString>& text) { return text && !text->isEmpty(); };
    return record.gamerName() && data && filled(data->authCode()) && filled(data->matchId());
}

QString SteamLinkState::gamerName() const {
    return _record.value() ? _record.value()->gamerName().value_or(QString()) : QString();
}

// Both a refused and a failed validation count as a link error.
bool SteamLinkState::hasLinkError() const {
    using State = Loadable<std::optional<int>>::State;
    return _validation.state() == State::refused || _validation.state() == State::failed;
}

bool SteamLinkState::start() {
    // A path may name any account: only the signed-in player's own is linked here.
    const UserSession* user = _session.user();
    // An account without an id never matches the widened _accountId.
    if (user == nullptr || user->account().id() != std::optional<std::int64_t>(_accountId)) {
        logLine(QStringLiteral("Vínculo da Steam recusado: a conta do caminho não é a do jogador"));
        return false;
    }
    // _accepted is set before load() starts, since read() does nothing without it.
    _accepted = true;
    runDetached(this, load(), QStringLiteral("steam read"));
    // Step 1 is set while the first read is still loading, so the page places the pieces without a
    // slide.
    setStep(1);
    return true;
}

QCoro::Task<> SteamLinkState::load() {
    return read(true);
}

QCoro::Task<> SteamLinkState::readAgain() {
    return read(false);
}

QCoro::Task<> SteamLinkState::read(bool shown) {
    if (!_accepted)
        co_return;
    // Only a shown read raises the loading flag. A silent one leaves the page as it is.
    if (shown && !_loading) {
        _loading = true;
        Q_EMIT changed();
    }
    // A later read overtakes this one; the state's end drops it.
    const bool taken = co_await _record.load(_repository.getSteamGamerName(_accountId));
    if (!taken)
        co_return;
    // A failed read shows nothing: the page keeps what it had.
    logFailure(QStringLiteral("Conta Steam não lida"), _record);
    // Example choices: no name gives step 1. A name with both codes gives step 3 and a validation.
    // A name alone gives step 2.
    if (_record.state() == Loadable<SteamGamerName>::State::value) {
        Q_EMIT recordRead();
        // While loading the pieces take their places without a slide; once shown they slide,
        // and the third panel's slide starts one more validation when it ends.
        if (gamerName().isEmpty()) {
            setStep(1);
        } else if (isSteamRegistered(*_record.value())) {
            setStep(3);
            runDetached(this, validateLastMatch(), QStringLiteral("steam validation"));
        } else {
            setStep(2);
        }
    }
    // The flag is cleared even after a failed read. If this read was overtaken, the flag stays
    // until the newer read ends.
    if (_loading) {
        _loading = false;
        Q_EMIT loaded();
    }
    Q_EMIT changed();
}

void SteamLinkState::openSteam() {
    // A failed launch goes to the error sink as a runtime error.
    if (!url_launcher::launch(openIdAddress(_accountId)))
        reportException(std::make_exception_ptr(std::runtime_error("Não foi possível abrir a Steam.")),
                        QStringLiteral("steam sign-in"));
}

// Does nothing while no gamer name is known. The lambda copies the codes and the account id and
// holds the repository by reference. An empty end returns without changing anything. A refusal
// keeps step 2, and success moves to step 3.
QCoro::Task<> SteamLinkState::save(QString authCode, QString matchCode) {
    if (gamerName().isEmpty())
        co_return;
    AccountRepository& repository = _repository;
    const int accountId = _accountId;
    auto saving = _save->run([&repository, accountId, authCode = std::move(authCode), matchCode = std::move(matchCode)] {
        return repository.updateCounterStrikeAdditionalData(accountId, authCode, matchCode);
    });
    const std::optional<ActionEnd<CounterStrikeAdditionalData>> end = co_await std::move(saving);
    if (!end)
        co_return;
    // A refusal stays on the codes; the HTTP client told it with the back end's word.
    if (end->failure)
        logLine(QStringLiteral("Códigos da Steam não salvos: ") + end->failure->text);
    else
        setStep(3);
    Q_EMIT changed();
}

// The counter grows with every start, including those later overtaken. changed is emitted before
// waiting, so isValidating shows at once.
QCoro::Task<> SteamLinkState::validateLastMatch() {
    ++_validationsStarted;
    // A later validation overtakes this one: only the newest answer is shown.
    QCoro::Task<bool> pending = _validation.load(_repository.getLastCounterStrikeMatchId(_accountId));
    Q_EMIT changed();
    const bool taken = co_await std::move(pending);
    if (!taken)
        co_return;
    logFailure(QStringLiteral("Última partida não validada"), _validation);
    Q_EMIT changed();
}

// stepChanged is emitted even when the step is unchanged, so the page places its pieces again each
// time.
void SteamLinkState::setStep(int step) {
    _step = step;
    Q_EMIT stepChanged(step);
}

}  // namespace kestrova
