#include "ui/identity/identity_state.h"

#include "repo/api_client_factory.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "core/url_launcher.h"

#include <QUrl>

#include <algorithm>

namespace kestrova {

namespace {

Money moneyOf(double value) {
    return Money::fromJson(Json(value)).value_or(Money());
}

bool endsPoll(const QString& status) {
    return status == QStringLiteral("DECLINED") || status == QStringLiteral("EXPIRED") ||
           status == QStringLiteral("ABANDONED");
}

void logUnreadableStart() {
    logLine(QStringLiteral("A resposta da verificação de identidade não pôde ser lida"));
}

}  // namespace

// --- trusted user --------------------------------------------------------------------------------

// The page tells a failure once: the client shows nothing of its own.
TrustedUserState::TrustedUserState(ApiClientFactory& api, QPointer<QObject> context, QObject* parent)
    : QObject(parent), _repository(api, std::move(context), false) {}

Money TrustedUserState::purchaseValue() const {
    return _data.hasValue() ? moneyOf(_data.value()->coinPurchaseValue()) : Money();
}

Money TrustedUserState::purchaseTarget() const {
    return _data.hasValue() ? moneyOf(_data.value()->coinPurchaseValueTarget()) : Money::fromCents(10000);
}

bool TrustedUserState::isEligible() const {
    if (!_data.hasValue() || _enroll->isRunning())
        return false;
    const TrustedUserData& data = *_data.value();
    const Money target = purchaseTarget();
    return !data.isTrusted() && !data.hasPendingTrustedRequest() && data.kycCompleted() && target.cents() > 0 &&
           purchaseValue() >= target && data.battleCount() >= kBattleTarget && data.cashoutCount() >= kCashOutTarget;
}

QCoro::Task<> TrustedUserState::fetch() {
    const std::function<void()> notify = [this] { Q_EMIT changed(); };
    const bool taken = co_await noticedLoad(_data.load(_repository.getTrustedUserData()), notify);
    if (!taken)
        co_return;
    if (const std::optional<Failure>& failure = _data.failure())
        Q_EMIT failed(*failure);
    Q_EMIT changed();
    Q_EMIT dataRead();
}

QCoro::Task<> TrustedUserState::enroll() {
    if (!isEligible())
        co_return;
    const Liveness alive = _life.liveness();
    AccountRepository& repository = _repository;
    // Busy through the progress read again after it.
    QCoro::Task<std::optional<ActionEnd<std::monostate>>> enrolling =
        _enroll->run([&repository] { return repository.enrollTrustedUser(); }, Action::AfterValue::stayRunning);
    Q_EMIT changed();
    std::optional<ActionEnd<std::monostate>> end;
    try {
        end = co_await std::move(enrolling);
    } catch (...) {
        if (alive)
            Q_EMIT changed();
        throw;
    }
    if (!end)
        co_return;
    if (end->value) {
        Q_EMIT enrolled();
        QCoro::Task<> reading = fetch();
        co_await std::move(reading);
        if (!alive)
            co_return;
        _enroll->finish();
    } else {
        Q_EMIT failed(*end->failure);
    }
    Q_EMIT changed();
    Q_EMIT enrolmentEnded();
}

// --- identity verification -----------------------------------------------------------------------

KycState::KycState(ApiClientFactory& api, Account account, Clock& clock, QPointer<QObject> context, QObject* parent)
    : QObject(parent),
      _account(std::move(account)),
      _clock(clock),
      _repository(api, std::move(context), true) {}

KycState::~KycState() = default;

bool KycState::isPolling() const {
    return _pollTimer && _pollTimer->isActive();
}

void KycState::stop() {
    _stopped = true;
    _pollTimer.reset();
}

QCoro::Task<> KycState::start() {
    if (_stopped)
        co_return;
    _pollTimer.reset();
    if (!_account.id()) {
        _start.reset();
        _status.clear();
        Q_EMIT changed();
        co_return;
    }
    const std::function<void()> notify = [this] { Q_EMIT changed(); };
    const bool taken = co_await noticedLoad(_start.load(_repository.startKycVerification(*_account.id())), notify);
    if (!taken || _stopped)
        co_return;
    if (const std::optional<Failure>& failure = _start.failure()) {
        // A reply that is not what was asked for says nothing of the player's verification.
        if (failure->kind == Failure::Kind::unreadable) {
            logUnreadableStart();
            _status.clear();
        } else {
            _status = QStringLiteral("DECLINED");
        }
        Q_EMIT changed();
        co_return;
    }
    const Json& reply = *_start.value();
    // Absent counts as false; present, it must be a boolean. The status must be a text or none.
    const auto update = reply.find("requires_profile_update");
    const auto address = reply.find("verification_url");
    const auto status = reply.find("status");
    const bool badFlag = update != reply.end() && !update->is_boolean();
    const bool badStatus = status != reply.end() && !status->is_null() && !status->is_string();
    if (badFlag || badStatus) {
        logUnreadableStart();
        _status.clear();
        Q_EMIT changed();
        co_return;
    }
    if (update != reply.end() && update->get<bool>()) {
        _status = kLackInfo;
        Q_EMIT changed();
        co_return;
    }
    _verificationUrl = address != reply.end() && address->is_string()
                           ? std::optional<QString>(QString::fromStdString(address->get<std::string>()))
                           : std::nullopt;
    _status = status != reply.end() && status->is_string() ? QString::fromStdString(status->get<std::string>())
                                                           : QStringLiteral("CREATED");
    Q_EMIT changed();
    _pollTimer = _clock.periodic(kPollInterval, [this] { poll(); });
}

void KycState::poll() {
    // A tick that falls due while a reply is awaited starts nothing: replies cannot overtake.
    if (_poll.isLoading() || _stopped)
        return;
    runDetached(this, readStatus(), QStringLiteral("kyc status"));
}

QCoro::Task<> KycState::readStatus() {
    const bool taken = co_await _poll.load(_repository.getKycStatus(*_account.id()));
    if (!taken)
        co_return;
    std::optional<QString> status;
    if (const std::optional<Failure>& failure = _poll.failure()) {
        logLine(QStringLiteral("Erro no polling: ") + failure->text);
    } else {
        const Json& reply = *_poll.value();
        const auto found = reply.find("status");
        if (found != reply.end() && found->is_string())
            status = QString::fromStdString(found->get<std::string>());
        else
            logLine(QStringLiteral("Erro no polling: The status is not a text"));
    }
    if (_stopped || !isPolling()) {
        Q_EMIT polled();
        co_return;
    }
    if (status) {
        _status = *status;
        if (_status == QStringLiteral("APPROVED")) {
            _pollTimer.reset();
            Q_EMIT polled();
            Q_EMIT approved();
            co_return;
        }
        if (endsPoll(_status))
            _pollTimer.reset();
        Q_EMIT changed();
    }
    Q_EMIT polled();
}

// --- social links --------------------------------------------------------------------------------

struct SocialLinksState::LinkFlow {
    SocialNetwork network;
    int checks = 0;
    bool cancelled = false;
    bool loopDone = false;
    std::unique_ptr<ClockTimer> checkTimer;
};

SocialLinksState::SocialLinksState(ApiClientFactory& api, Clock& clock, QObject* parent)
    : QObject(parent),
      _clock(clock),
      // The section tells a failed link once, in its own words: the client shows nothing of its own.
      _discordRepository(api, nullptr),
      _twitchRepository(api, nullptr),
      _xRepository(api, nullptr) {
    for (const SocialNetwork network : {SocialNetwork::discord, SocialNetwork::twitch, SocialNetwork::x})
        connect(&disconnecting(network), &Action::runningChanged, this,
                [this, network] { Q_EMIT disconnectingChanged(network); });
}

SocialLinksState::~SocialLinksState() = default;

std::optional<SocialNetwork> SocialLinksState::linkingNetwork() const {
    return _flow ? std::optional<SocialNetwork>(_flow->network) : std::nullopt;
}

SocialLinkRepository& SocialLinksState::repository(SocialNetwork network) {
    switch (network) {
        case SocialNetwork::twitch:
            return _twitchRepository;
        case SocialNetwork::x:
            return _xRepository;
        case SocialNetwork::discord:
            break;
    }
    return _discordRepository;
}

void SocialLinksState::link(SocialNetwork network) {
    if (isLinking())
        return;
    _flow = std::make_unique<LinkFlow>();
    _flow->network = network;
    runDetached(this, startLink(), QStringLiteral("social link"));
}

QCoro::Task<> SocialLinksState::startLink() {
    const Liveness alive = _life.liveness();
    const SocialNetwork network = _flow->network;
    SocialLinkRepository& linking = repository(network);
    std::optional<ActionEnd<QString>> end;
    try {
        auto connecting = _linking->run([&linking] { return linking.connect(); });
        end = co_await std::move(connecting);
    } catch (...) {
        if (alive)
            endLinkOnFault();
        throw;
    }
    if (!alive || !_flow)
        co_return;
    if (_flow->cancelled) {
        endLink(LinkEnd::cancelled);
        co_return;
    }
    if (!end)
        co_return;
    if (end->failure) {
        endLink(LinkEnd::failed, end->failure->text);
        co_return;
    }
    const QString address = *end->value;
    // Only an absolute web address reaches the browser, whatever the back end sent.
    const QUrl url(address, QUrl::StrictMode);
    if (!url_launcher::isOpenable(url) || !url_launcher::launch(url)) {
        endLink(LinkEnd::failed, QStringLiteral("Não foi possível abrir o navegador."));
        co_return;
    }
    Q_EMIT waiting(network);
    if (_flow && !_flow->loopDone)
        scheduleCheck();
}

void SocialLinksState::scheduleCheck() {
    _flow->checkTimer = _clock.singleShot(kCheckInterval, [this] { check(); });
}

void SocialLinksState::check() {
    if (!_flow || _flow->loopDone)
        return;
    _flow->checks += 1;
    if (_flow->cancelled) {
        endLink(LinkEnd::cancelled);
        return;
    }
    runDetached(this, readStatus(), QStringLiteral("social link status"));
}

QCoro::Task<> SocialLinksState::readStatus() {
    const Liveness alive = _life.liveness();
    SocialLinkRepository& network = repository(_flow->network);
    std::optional<ActionEnd<Json>> end;
    try {
        auto checking = _linking->run([&network] { return network.checkStatus(); });
        end = co_await std::move(checking);
    } catch (...) {
        if (alive)
            endLinkOnFault();
        throw;
    }
    if (!alive || !_flow)
        co_return;
    if (!end) {
        endFlowIfDone();
        co_return;
    }
    if (end->failure) {
        endLink(LinkEnd::failed, end->failure->text);
        co_return;
    }
    const Json& reply = *end->value;
    const SocialNetwork linked = _flow->network;
    Q_EMIT statusChecked();
    if (!_flow)
        co_return;
    const auto status = reply.find("status");
    if (status != reply.end() && status->is_string() && status->get<std::string>() == "linked") {
        const auto found = reply.find("username");
        QString username =
            found != reply.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
        if (linked == SocialNetwork::x)
            username.prepend(QLatin1Char('@'));
        endLink(LinkEnd::linked, username);
        co_return;
    }
    if (_flow->cancelled) {
        endLink(LinkEnd::cancelled);
        co_return;
    }
    if (_flow->checks >= kMaxChecks) {
        endLink(LinkEnd::timedOut);
        co_return;
    }
    scheduleCheck();
}

void SocialLinksState::cancelLink() {
    if (!_flow || _flow->cancelled)
        return;
    _flow->cancelled = true;
    _flow->checkTimer.reset();
    // A reply under way is awaited: the flow ends with it.
    if (!_linking->isRunning())
        endLink(LinkEnd::cancelled);
}

void SocialLinksState::endLink(LinkEnd end, const QString& text) {
    if (!_flow || _flow->loopDone)
        return;
    _flow->loopDone = true;
    _flow->checkTimer.reset();
    const Liveness alive = _life.liveness();
    Q_EMIT linkEnded(_flow->network, end, text);
    if (alive)
        endFlowIfDone();
}

void SocialLinksState::endLinkOnFault() {
    if (!_flow)
        return;
    // The internal words of a fault of ours mean nothing to the player.
    endLink(LinkEnd::failed, QStringLiteral("Não foi possível concluir a operação. Tente novamente."));
}

void SocialLinksState::endFlowIfDone() {
    if (!_flow || !_flow->loopDone || _linking->isRunning())
        return;
    _flow.reset();
    Q_EMIT linkFlowDone();
}

QCoro::Task<std::optional<ActionEnd<QString>>> SocialLinksState::disconnect(SocialNetwork network) {
    SocialLinkRepository& linked = repository(network);
    return disconnecting(network).run([&linked] { return linked.disconnect(); }, Action::AfterValue::stayRunning);
}

void SocialLinksState::endDisconnect(SocialNetwork network) {
    disconnecting(network).finish();
}

}  // namespace kestrova
