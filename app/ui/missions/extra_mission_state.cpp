/*
 * Keeps the extra-missions offer, a one-second countdown and the acceptance request behind the
 * dialog. Each choice is passed to the ExtraMissionOffer and followed by changed; both the
 * countdown and a successful acceptance end through close, which acts only the first time.
 */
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
      _offer(readOffer(offer)),
      _accept(new Action(this)) {
    // The clock's periodic timer drives the countdown; close resets it, which ends the ticks.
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
    // The tick that finds zero closes: starting from 300, the offer closes on the 301st tick.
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
    // Set first, so a tick or an accept reached afterwards returns at once; closed is emitted
    // after the timer and the pending acceptance are let go, since its handler may delete this
    // object.
    _closed = true;
    _timer.reset();
    _accept->drop();
    Q_EMIT closed();
}

QCoro::Task<> ExtraMissionState::accept() {
    if (isAccepting() || _closed || !_offer.canAccept())
        co_return;
    // canAccept has already proved that a mission is selected, so this index is in range.
    const PlayerMission& mission = _offer.missions()[std::size_t(*_offer.selectedMission())];
    if (!mission.id())
        co_return;
    // Copied into locals before the first suspension, so the request lambda holds no reference to
    // _offer or to this object; only the repository is taken by reference.
    MissionRepository& repository = _missionRepository;
    const QString battleId = _battleId;
    const auto id = *mission.id();
    const auto stake = *_offer.selectedStake();
    QCoro::Task<std::optional<ActionEnd<std::monostate>>> accepting =
        _accept->run([&repository, battleId, id, stake] { return repository.acceptMission(battleId, id, stake); });
    Q_EMIT changed();
    const std::optional<ActionEnd<std::monostate>> end = co_await std::move(accepting);
    // None: the offer ended meanwhile, or the dialog went with its state.
    if (!end)
        co_return;
    if (end->value) {
        _acceptFailure.reset();
        close();
        co_return;
    }
    // Stored for acceptFailure, then changed is emitted before acceptFailed so the view is already
    // refreshed when the failure bar shows.
    _acceptFailure = end->failure;
    Q_EMIT changed();
    Q_EMIT acceptFailed(*end->failure);
}

}  // namespace kestrova
