/*
 * Keeps the stake negotiation's figures: the value shown, the least the player may offer, the
 * header and an optional countdown that ticks once a second. The battle passes each frame's offers
 * to offered(), which sets the header and returns whose turn it is. send() fixes the outgoing
 * value as the new minimum, and settle() takes the lower of both offers. lower() and raise() move
 * the value by one step, kept between the minimum and the balance's ceiling.
 */
#include "ui/battle/battle_stake.h"

#include "ui/battle/battle_session.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace kestrova {

StakeNegotiation::StakeNegotiation(Clock& clock, std::function<void()> changed)
    : _clock(clock),
      _changed(std::move(changed)),
      _value(BattleSession::kStakeFloor),
      _minimum(BattleSession::kStakeFloor),
      _header(BattleSession::kSuggestHeader) {}

StakeNegotiation::Turn StakeNegotiation::offered(std::optional<qint64> mine, std::optional<qint64> theirs,
                                                 qint64 balance) {
    // With no offer of the player's yet, the player suggests first and may edit the value.
    if (!mine) {
        _header = BattleSession::kSuggestHeader;
        _editing = true;
        return Turn::decide;
    }
    if (!theirs) {
        if (_value == 0)
            _value = BattleSession::kStakeFloor;
        _header = BattleSession::kWaitingHeader;
        clearCountdown();
        return Turn::wait;
    }
    // From the opponent's first counter-offer on, the player may not go below what they already
    // offered.
    _minimum = *mine;
    if (_value == 0)
        _value = BattleSession::kStakeFloor;
    // A counter-offer below the player's own leaves the turn with the opponent. For example, mine
    // 150 and theirs 100 gives wait.
    if (*theirs < *mine) {
        _header = BattleSession::kWaitingHeader;
        clearCountdown();
        return Turn::wait;
    }
    _header = BattleSession::kNewValueHeader;
    // Example: mine 150, theirs 300, balance 275. The max is 300, capped at the ceiling 250, then
    // held at least at the minimum 150, so the value is 250. Editing is on because 275 < 300.
    qint64 value = std::max(*mine, *theirs);
    value = std::min(value, ceilingOf(balance));
    value = std::max(value, _minimum);
    _value = value;
    _editing = balance < *theirs;
    return Turn::decide;
}

void StakeNegotiation::settle(qint64 mine, qint64 theirs) {
    _header = BattleSession::kStartingHeader;
    // The lower offer wins, so neither player stakes more than they agreed to.
    _value = std::min(mine, theirs);
    _editing = false;
}

qint64 StakeNegotiation::send() {
    if (_value < BattleSession::kStakeFloor)
        _value = BattleSession::kStakeFloor;
    _minimum = _value;
    _header = BattleSession::kSendingHeader;
    clearCountdown();
    return _value;
}

void StakeNegotiation::lower() {
    // The value never drops below the minimum. With minimum 100 and value 120, lowering gives 100,
    // not 70.
    _value = std::max(_value - BattleSession::kStakeStep, _minimum);
}

void StakeNegotiation::raise(qint64 balance) {
    // The balance's ceiling caps the raise, but the minimum wins over it when the balance is
    // short.
    _value = std::max(std::min(_value + BattleSession::kStakeStep, ceilingOf(balance)), _minimum);
}

void StakeNegotiation::startCountdown(int seconds, std::function<void()> onEnd) {
    _countdown = Countdown{seconds, seconds};
    _countdownEnd = std::move(onEnd);
    _timer = _clock.periodic(std::chrono::seconds(1), [this] {
        if (!_countdown)
            return;
        if (_countdown->remaining > 0)
            --_countdown->remaining;
        if (_countdown->remaining > 0) {
            _changed();
            return;
        }
        // At zero the countdown decides: a 30 s countdown acts 30 s after it was set.
        _timer->cancel();
        // This copies the callback first, because onEnd may clear or restart the countdown and so
        // replace _countdownEnd while it runs.
        const std::function<void()> onEnd = _countdownEnd;
        if (onEnd)
            onEnd();
        _changed();
    });
}

void StakeNegotiation::clearCountdown() {
    _countdown.reset();
    _countdownEnd = nullptr;
    _timer.reset();
}

qint64 StakeNegotiation::ceilingOf(qint64 balance) {
    // C++ % keeps the dividend's sign, so a negative rest is shifted up. For example, 275 gives
    // 250, and -30 gives rest 20 and so -50.
    qint64 rest = balance % BattleSession::kStakeStep;
    if (rest < 0)
        rest += BattleSession::kStakeStep;
    return balance - rest;
}

}  // namespace kestrova
