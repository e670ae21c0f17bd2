#include "ui/missions/extra_mission_state.h"

#include "core/decode_error.h"
#include "core/log.h"

namespace kestrova {

namespace {

ExtraMissionOffer readOffer(const Json& offer) {
    try {
        return ExtraMissionOffer(offer);
    } catch (const DecodeError& error) {
        // An offer that cannot be read is no offer: the dialog goes as one without missions does.
        logLine(QStringLiteral("Extra missions offer not readable: ") + error.message());
        return ExtraMissionOffer(Json::object());
    }
}

}  // namespace

ExtraMissionState::ExtraMissionState(ApiClientFactory& api, QString battleId, const Json& offer, Clock& clock,
                                     QObject* parent)
    : QObject(parent),
      // Its own client, whose failures are also shown for the dialog.
      _missionRepository(api, parent != nullptr ? parent : this, true),
      _battleId(std::move(battleId)),
      _offer(readOffer(offer)) {
    _timer = clock.periodic(std::chrono::seconds(1), [this] { tick(); });
}

ExtraMissionState::~ExtraMissionState() = default;

void ExtraMissionState::choosePreset(int index) {
    _offer.choosePreset(index);
    Q_EMIT changed();
}

void ExtraMissionState::focusTypedStake() {
    _offer.focusTypedStake();
    Q_EMIT changed();
}

void ExtraMissionState::typeStake(const QString& text) {
    _offer.typeStake(text);
    Q_EMIT changed();
}

void ExtraMissionState::chooseMission(int index) {
    _offer.chooseMission(index);
    Q_EMIT changed();
}

void ExtraMissionState::tick() {
    if (_closed)
        return;
    if (_remainingSeconds < 1) {
        close();
        return;
    }
    --_remainingSeconds;
    Q_EMIT changed();
}

void ExtraMissionState::close() {
    if (_closed)
        return;
    _closed = true;
    _timer.reset();
    _acceptance.reset();
    Q_EMIT closed();
}

QCoro::Task<> ExtraMissionState::accept() {
    if (isAccepting() || _closed || !_offer.canAccept())
        co_return;
    const PlayerMission& mission = _offer.missions()[std::size_t(*_offer.selectedMission())];
    if (!mission.id())
        co_return;
    const std::function<void()> notify = [this] { Q_EMIT changed(); };
    QCoro::Task<bool> call =
        doneAsValue(_missionRepository.acceptMission(_battleId, *mission.id(), *_offer.selectedStake()));
    const bool taken = co_await noticedLoad(_acceptance.load(std::move(call)), notify);
    // Not taken: the offer ended meanwhile, or the dialog went with its state.
    if (!taken)
        co_return;
    if (_acceptance.state() == Loadable<bool>::State::value) {
        close();
        co_return;
    }
    Q_EMIT changed();
    Q_EMIT acceptFailed(*_acceptance.failure());
}

}  // namespace kestrova
