#pragma once

#include "core/date_time.h"
#include "models/api/account.h"
#include "models/api/league_reward.h"
#include "models/raw_json.h"
#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kestrova {

struct LeagueFields {
    std::optional<std::int64_t> id;  // none until the back end has created the league
    std::optional<DateTime> createdAt;
    std::optional<DateTime> updatedAt;
    std::optional<QString> publicId;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<DateTime> startsAt;
    std::optional<DateTime> endsAt;
    std::optional<QString> game;
    std::optional<QString> leagueType;  // DAILY or SERIES
    std::optional<QString> leagueTeam;
    std::optional<QString> leagueAccess;  // ALL, CREATORS or STAFF
    std::optional<std::int64_t> minimumPlayers;
    std::optional<std::int64_t> entryCost;  // in coins
    std::optional<std::int64_t> rounds;
    std::optional<double> roundDuration;  // hours
    std::optional<std::int64_t> availableFreeBoosts;
    std::optional<bool> canBuyBoost;
    std::optional<std::int64_t> availablePaidBoosts;
    std::optional<QString> status;  // DRAFT, PUBLISHED, IN_PROGRESS or FINISHED, as it came
    std::optional<QString> statusDisplay;
    std::optional<Account> owner;
    std::optional<std::int64_t> ownerId;
    std::optional<std::int64_t> totalReward;
    std::optional<std::int64_t> amountRaised;  // prize pool in gems
    std::optional<std::int64_t> totalParticipants;
    std::optional<RawJson> attributeBoostJson;         // kept as it came and sent back unchanged
    std::optional<std::vector<LeagueReward>> rewards;  // the prize table
    std::optional<bool> hasJoined;
    std::optional<bool> hasCheckedIn;
    std::optional<QString> rules;
    std::optional<std::int64_t> cashback;  // in coins
    std::optional<bool> canPlayersJoin;
};

// The arguments of League::copyWith, in the league's field order; each left out keeps its value.
struct LeagueChanges {
    Change<std::optional<QString>> name;
    Change<std::optional<QString>> description;
    Change<std::optional<DateTime>> startsAt;
    Change<std::optional<QString>> game;
    Change<std::optional<QString>> leagueType;
    Change<std::optional<QString>> leagueTeam;
    Change<std::optional<QString>> leagueAccess;
    Change<std::optional<std::int64_t>> minimumPlayers;
    Change<std::optional<std::int64_t>> entryCost;
    Change<std::optional<std::int64_t>> rounds;
    Change<std::optional<double>> roundDuration;
    Change<std::optional<std::int64_t>> availableFreeBoosts;
    Change<std::optional<bool>> canBuyBoost;
    Change<std::optional<std::int64_t>> availablePaidBoosts;
    Change<std::optional<std::int64_t>> ownerId;
};

// A player-run league; also the body of the league create and update requests.
class League final : public Record<League, LeagueFields> {
public:
    using Record::Record;

    const auto& id() const { return d().id; }
    const auto& createdAt() const { return d().createdAt; }
    const auto& updatedAt() const { return d().updatedAt; }
    const auto& publicId() const { return d().publicId; }
    const auto& name() const { return d().name; }
    const auto& description() const { return d().description; }
    const auto& startsAt() const { return d().startsAt; }
    const auto& endsAt() const { return d().endsAt; }
    const auto& game() const { return d().game; }
    const auto& leagueType() const { return d().leagueType; }
    const auto& leagueTeam() const { return d().leagueTeam; }
    const auto& leagueAccess() const { return d().leagueAccess; }
    const auto& minimumPlayers() const { return d().minimumPlayers; }
    const auto& entryCost() const { return d().entryCost; }
    const auto& rounds() const { return d().rounds; }
    const auto& roundDuration() const { return d().roundDuration; }
    const auto& availableFreeBoosts() const { return d().availableFreeBoosts; }
    const auto& canBuyBoost() const { return d().canBuyBoost; }
    const auto& availablePaidBoosts() const { return d().availablePaidBoosts; }
    const auto& status() const { return d().status; }
    const auto& statusDisplay() const { return d().statusDisplay; }
    const auto& owner() const { return d().owner; }
    const auto& ownerId() const { return d().ownerId; }
    const auto& totalReward() const { return d().totalReward; }
    const auto& amountRaised() const { return d().amountRaised; }
    const auto& totalParticipants() const { return d().totalParticipants; }
    const auto& attributeBoostJson() const { return d().attributeBoostJson; }
    const auto& rewards() const { return d().rewards; }
    const auto& hasJoined() const { return d().hasJoined; }
    const auto& hasCheckedIn() const { return d().hasCheckedIn; }
    const auto& rules() const { return d().rules; }
    const auto& cashback() const { return d().cashback; }
    const auto& canPlayersJoin() const { return d().canPlayersJoin; }

    // A new league with the given editable fields replaced; the rest, the owner, raw boosts and
    // prize table included, is copied.
    League copyWith(const LeagueChanges& changes) const;
};

template <>
const RecordSchema& recordSchema<League>();
extern template class Record<League, LeagueFields>;

}  // namespace kestrova
