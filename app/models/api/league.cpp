/*
 * Gives League its schema and a copyWith that builds an edited league. The schema lists all
 * thirty-three LeagueFields members in declaration order, and attribute_boost_json alone carries
 * rawMap as a fourth argument, matching its RawJson type. copyWith starts from a full copy of the
 * current fields, overwrites only the fifteen editable ones named in LeagueChanges and wraps the
 * result in a new League, so the const source object is left as it was.
 */
#include "models/api/league.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<League>() {
    using namespace schema;
    static const RecordSchema instance{
        "League",
        field("id", "id", &LeagueFields::id),
        field("created_at", "createdAt", &LeagueFields::createdAt),
        field("updated_at", "updatedAt", &LeagueFields::updatedAt),
        field("public_id", "publicId", &LeagueFields::publicId),
        field("name", "name", &LeagueFields::name),
        field("description", "description", &LeagueFields::description),
        field("starts_at", "startsAt", &LeagueFields::startsAt),
        field("ends_at", "endsAt", &LeagueFields::endsAt),
        field("game", "game", &LeagueFields::game),
        field("league_type", "leagueType", &LeagueFields::leagueType),
        field("league_team", "leagueTeam", &LeagueFields::leagueTeam),
        field("league_access", "leagueAccess", &LeagueFields::leagueAccess),
        field("minimum_players", "minimumPlayers", &LeagueFields::minimumPlayers),
        field("entry_cost", "entryCost", &LeagueFields::entryCost),
        field("rounds", "rounds", &LeagueFields::rounds),
        field("round_duration", "roundDuration", &LeagueFields::roundDuration),
        field("available_free_boosts", "availableFreeBoosts", &LeagueFields::availableFreeBoosts),
        field("can_buy_boost", "canBuyBoost", &LeagueFields::canBuyBoost),
        field("available_paid_boosts", "availablePaidBoosts", &LeagueFields::availablePaidBoosts),
        field("status", "status", &LeagueFields::status),
        field("status_display", "statusDisplay", &LeagueFields::statusDisplay),
        field("owner", "owner", &LeagueFields::owner),
        field("owner_id", "ownerId", &LeagueFields::ownerId),
        field("total_reward", "totalReward", &LeagueFields::totalReward),
        field("amount_raised", "amountRaised", &LeagueFields::amountRaised),
        field("total_participants", "totalParticipants", &LeagueFields::totalParticipants),
        field("attribute_boost_json", "attributeBoostJson", &LeagueFields::attributeBoostJson, rawMap),
        field("rewards", "rewards", &LeagueFields::rewards),
        field("has_joined", "hasJoined", &LeagueFields::hasJoined),
        field("has_checked_in", "hasCheckedIn", &LeagueFields::hasCheckedIn),
        field("rules", "rules", &LeagueFields::rules),
        field("cashback", "cashback", &LeagueFields::cashback),
        field("can_players_join", "canPlayersJoin", &LeagueFields::canPlayersJoin),
    };
    return instance;
}

template class Record<League, LeagueFields>;

League League::copyWith(const LeagueChanges& changes) const {
    // Because this starts from a copy, every field not listed below (id, the timestamps, publicId,
    // endsAt, status, statusDisplay, the totals, hasJoined, hasCheckedIn, rules, cashback and
    // canPlayersJoin) keeps its current value.
    LeagueFields next = fields();
    changes.name.applyTo(next.name);
    changes.description.applyTo(next.description);
    // startsAt is editable but endsAt is not, so moving the start leaves the copied end as it was.
    changes.startsAt.applyTo(next.startsAt);
    changes.game.applyTo(next.game);
    changes.leagueType.applyTo(next.leagueType);
    changes.leagueTeam.applyTo(next.leagueTeam);
    changes.leagueAccess.applyTo(next.leagueAccess);
    changes.minimumPlayers.applyTo(next.minimumPlayers);
    changes.entryCost.applyTo(next.entryCost);
    changes.rounds.applyTo(next.rounds);
    changes.roundDuration.applyTo(next.roundDuration);
    changes.availableFreeBoosts.applyTo(next.availableFreeBoosts);
    changes.canBuyBoost.applyTo(next.canBuyBoost);
    changes.availablePaidBoosts.applyTo(next.availablePaidBoosts);
    // Only the id is editable here; owner is not in LeagueChanges, so after a new ownerId the
    // owner field still holds the copied account.
    changes.ownerId.applyTo(next.ownerId);
    // next is a local that is not read again after this line, hence the move.
    return League(std::move(next));
}

}  // namespace kestrova
