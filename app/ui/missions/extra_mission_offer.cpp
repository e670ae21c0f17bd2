/*
 * Holds the extra-missions dialog's choices as plain data and derives what it shows from them. The
 * constructor decodes the offer and sets its limits, lives and mission order; choosePreset and
 * typeStake then keep the typed text, its error, the selected stake and the custom stake in step,
 * running validate on each change. Rewards come from missionReward, which multiplies a stake by a
 * mission's multiplier and truncates the result through wholeCoins.
 */
#include "ui/missions/extra_mission_offer.h"

#include "core/formatters.h"
#include "models/api/extra_missions.h"

#include <algorithm>
#include <cmath>

namespace kestrova {

namespace {

// Whole coins from a real figure, truncated toward zero. A figure past what a double holds
// exactly (a wild multiplier) is capped rather than overflowing.
qint64 wholeCoins(double value) {
    constexpr double kLimit = 9007199254740992.0;  // 2^53
    // NaN would pass through clamp unchanged and has no integer value, so it is mapped to zero
    // first.
    if (std::isnan(value))
        return 0;
    return qint64(std::trunc(std::clamp(value, -kLimit, kLimit)));
}

}  // namespace

ExtraMissionOffer::ExtraMissionOffer(const Json& offer) {
    const ExtraMission read = ExtraMission::fromJson(offer);
    // Without a stake section, or with one end missing, the defaults of 20 and 100 stand.
    if (read.stakeCoins()) {
        _minStake = read.stakeCoins()->min().value_or(kDefaultMinStake);
        _maxStake = read.stakeCoins()->max().value_or(kDefaultMaxStake);
    }
    // rowReward prices rows at this figure until a stake is chosen or valid text is typed.
    _customStake = _minStake;
    // Lives outside 1 to 3 are pulled in: 0 gives 1 and 5 gives 3.
    _lives = int(std::clamp<std::int64_t>(read.lives(), 1, 3));
    _missions = read.missions();
    std::stable_sort(_missions.begin(), _missions.end(), [](const PlayerMission& a, const PlayerMission& b) {
        const bool aVictory = a.metric().value_or(QString()) == QLatin1String("victory");
        const bool bVictory = b.metric().value_or(QString()) == QLatin1String("victory");
        // A victory mission sorts before any other whatever its multiplier.
        if (aVictory != bVictory)
            return aVictory;
        return a.multiplier() < b.multiplier();
    });
    // The field opens showing the minimum with nothing selected and no error, so canAccept stays
    // false until a preset is tapped or text is typed.
    _typedStake = QString::number(_minStake);
}

qint64 ExtraMissionOffer::tier() const {
    return _missions.empty() ? 1 : _missions.front().tier().value_or(1);
}

std::array<qint64, 3> ExtraMissionOffer::presets() const {
    // Halved before adding, so that limits near the ends of the range cannot overflow.
    const qint64 middle = _minStake / 2 + _maxStake / 2 + (_minStake % 2 + _maxStake % 2) / 2;
    return {_minStake, middle, _maxStake};
}

void ExtraMissionOffer::choosePreset(int index) {
    if (index < 0 || index > 2)
        return;
    // The preset's value is written into the typed field and validated, so the field shows the
    // chosen amount; customStake is left as it was.
    const qint64 value = presets()[std::size_t(index)];
    _typedStake = QString::number(value);
    validate();
    _selectedStake = value;
    _selectedStakeIndex = index;
}

void ExtraMissionOffer::focusTypedStake() {
    // The selected stake stays, so a preset's value remains chosen while the typed box becomes the
    // active one.
    _selectedStakeIndex.reset();
}

void ExtraMissionOffer::typeStake(const QString& text) {
    _typedStake = text;
    validate();
    _selectedStakeIndex.reset();
    bool ok = false;
    // toLongLong fails on text such as "12a" and on numbers beyond qint64; a parsed value outside
    // the limits, such as 500, is still selected, and canAccept then rejects it through
    // stakeAllowed.
    const qint64 value = text.toLongLong(&ok);
    if (ok && !text.isEmpty()) {
        _selectedStake = value;
        _customStake = value;
    } else {
        _selectedStake.reset();
        _customStake = _minStake;
    }
}

void ExtraMissionOffer::chooseMission(int index) {
    // An index out of range leaves the previous choice in place.
    if (index >= 0 && index < int(_missions.size()))
        _selectedMission = index;
}

void ExtraMissionOffer::validate() {
    if (_typedStake.isEmpty()) {
        _stakeError = QStringLiteral("Campo obrigatório");
        return;
    }
    bool ok = false;
    qint64 value = _typedStake.toLongLong(&ok);
    // Unparsable text is checked as 0, which shows the range error unless the minimum is 0 or
    // below.
    if (!ok)
        value = 0;
    if (value >= _minStake && value <= _maxStake)
        _stakeError.reset();
    else
        _stakeError = QStringLiteral("Deve estar entre %1 e %2").arg(_minStake).arg(_maxStake);
}

bool ExtraMissionOffer::stakeAllowed(qint64 stake) const {
    // At least one coin even when the offer's minimum is lower.
    return stake >= 1 && stake >= _minStake && stake <= _maxStake;
}

bool ExtraMissionOffer::canAccept() const {
    return _selectedMission.has_value() && _selectedStake.has_value() && stakeAllowed(*_selectedStake);
}

ExtraMissionOffer::Reward ExtraMissionOffer::rowReward(const PlayerMission& mission) const {
    return missionReward(_selectedStake.value_or(_customStake), mission.multiplier());
}

std::optional<ExtraMissionOffer::Reward> ExtraMissionOffer::footerReward() const {
    if (!_selectedMission || !_selectedStake)
        return std::nullopt;
    return missionReward(*_selectedStake, _missions[std::size_t(*_selectedMission)].multiplier());
}

ExtraMissionOffer::Reward missionReward(qint64 stake, double multiplier) {
    const qint64 coins = wholeCoins(double(stake) * multiplier);
    // Gems are a quarter of the already truncated coins: stake 30 at 1.5 gives 45 coins and 11
    // gems.
    return {coins, wholeCoins(double(coins) * 0.25)};
}

QString coinMoneyText(qint64 coins) {
    return QStringLiteral("R$ ") + coinToBRL(coins);
}

QString offerTimeText(int seconds) {
    // Negative seconds show as 00:00; 125 gives 02:05.
    const int shown = std::max(0, seconds);
    return QStringLiteral("%1:%2").arg(shown / 60, 2, 10, QLatin1Char('0')).arg(shown % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace kestrova
