#pragma once

#include "core/clock.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kestrova {

// The stake both players agree on before their game, as the panel shows it: the value offered, the
// least the player may offer, the header and its countdown. The battle says when each step comes;
// this keeps the figures and runs the countdown.
class StakeNegotiation {
public:
    // Whole seconds of a countdown, and how many are left.
    struct Countdown {
        int seconds = 0;
        int remaining = 0;
    };

    // Whose move the players' offers leave: the player's (a countdown runs) or the opponent's.
    enum class Turn { decide, wait };

    // `changed` runs after each second of a countdown.
    StakeNegotiation(Clock& clock, std::function<void()> changed);

    qint64 value() const { return _value; }
    qint64 minimum() const { return _minimum; }
    bool isEditing() const { return _editing; }
    const QString& header() const { return _header; }
    const std::optional<Countdown>& countdown() const { return _countdown; }

    // The players' offers as a frame of the negotiation gives them, against the player's balance.
    Turn offered(std::optional<qint64> mine, std::optional<qint64> theirs, qint64 balance);
    // Both offers are in: the game starts at the lower one.
    void settle(qint64 mine, qint64 theirs);
    // The player's own stake as the match's players state it.
    void setValue(qint64 value) { _value = value; }
    void setEditing(bool editing) { _editing = editing; }
    // The offer as it goes out: never below the floor, and the least the player offers from now on.
    qint64 send();
    // Back to the least the player already offered.
    void refuse() { _value = _minimum; }
    void lower();
    void raise(qint64 balance);

    // Runs `onEnd` once `seconds` whole seconds have passed, counting them down on the panel.
    void startCountdown(int seconds, std::function<void()> onEnd);
    void clearCountdown();

    // `balance` rounded down to a multiple of the step.
    static qint64 ceilingOf(qint64 balance);

private:
    Clock& _clock;
    std::function<void()> _changed;
    qint64 _value;
    qint64 _minimum;
    bool _editing = false;
    QString _header;
    std::optional<Countdown> _countdown;
    std::function<void()> _countdownEnd;
    std::unique_ptr<ClockTimer> _timer;
};

}  // namespace kestrova
