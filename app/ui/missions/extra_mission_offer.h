#pragma once

#include "core/json.h"
#include "models/api/player_mission.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace kestrova {

// What the extra-missions dialog shows and lets the player choose, apart from its views: the
// offer's limits, lives and missions in display order, the stake chosen or typed, the mission
// chosen and the rewards they give.
class ExtraMissionOffer {
public:
    static constexpr qint64 kDefaultMinStake = 20;
    static constexpr qint64 kDefaultMaxStake = 100;

    // Reads the offer as the ExtraMission writer gives it; DecodeError when it cannot be read.
    explicit ExtraMissionOffer(const Json& offer);

    bool hasMissions() const { return !_missions.empty(); }
    qint64 minStake() const { return _minStake; }
    qint64 maxStake() const { return _maxStake; }
    // The offer's lives, 1 to 3.
    int lives() const { return _lives; }
    // Victory missions first, then the others, each by rising multiplier; ties keep the offer's order.
    const std::vector<PlayerMission>& missions() const { return _missions; }
    // The level shown: the first mission's tier, 1 when it has none.
    qint64 tier() const;
    // Minimum, middle (rounded down) and maximum.
    std::array<qint64, 3> presets() const;

    // The typed field's text, its error and what is chosen.
    const QString& typedStake() const { return _typedStake; }
    const std::optional<QString>& stakeError() const { return _stakeError; }
    std::optional<qint64> selectedStake() const { return _selectedStake; }
    std::optional<int> selectedStakeIndex() const { return _selectedStakeIndex; }
    qint64 customStake() const { return _customStake; }
    std::optional<int> selectedMission() const { return _selectedMission; }

    // A preset box was tapped (0 minimum, 1 middle, 2 maximum).
    void choosePreset(int index);
    // The typed box was tapped: it becomes the active choice, the stake stays.
    void focusTypedStake();
    // The typed text changed.
    void typeStake(const QString& text);
    // A mission row was tapped.
    void chooseMission(int index);

    // Whether a stake may be sent: within the offer's limits and at least one coin.
    bool stakeAllowed(qint64 stake) const;
    // "ACEITAR" may be pressed: a mission and an allowed stake are chosen.
    bool canAccept() const;

    struct Reward {
        qint64 coins = 0;
        qint64 gems = 0;
    };
    // A row's reward, priced at the chosen stake or, with none, at the typed one (else the minimum).
    Reward rowReward(const PlayerMission& mission) const;
    // The footer's reward: only with both a mission and a stake chosen.
    std::optional<Reward> footerReward() const;

private:
    void validate();

    qint64 _minStake = kDefaultMinStake;
    qint64 _maxStake = kDefaultMaxStake;
    int _lives = 3;
    std::vector<PlayerMission> _missions;
    QString _typedStake;
    std::optional<QString> _stakeError;
    std::optional<qint64> _selectedStake;
    std::optional<int> _selectedStakeIndex;
    qint64 _customStake = kDefaultMinStake;
    std::optional<int> _selectedMission;
};

// The rewards of a stake at a multiplier: the whole coins of stake × multiplier, and a quarter of
// them in whole gems (both truncated toward zero, held within what a coin count can be).
ExtraMissionOffer::Reward missionReward(qint64 stake, double multiplier);

// Money figures of the dialog: coins as "R$ 0,00".
QString coinMoneyText(qint64 coins);

// Seconds as "MM:SS".
QString offerTimeText(int seconds);

}  // namespace kestrova
