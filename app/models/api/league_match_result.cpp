/*
 * Builds LeagueMatchResult's schema, twenty entries in the order of LeagueMatchResultFields, and
 * instantiates Record for that type. Unlike the optional-field records, every member here is a
 * plain value with a default, so a member that is never assigned keeps zero, false, a default
 * DateTime or an empty QString.
 */
#include "models/api/league_match_result.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<LeagueMatchResult>() {
    using namespace schema;
    // Keys such as elder_dragon and death_zero_bonus map to QString members, so these scores stay
    // text rather than numbers.
    static const RecordSchema instance{
        "LeagueMatchResult",
        field("id", "id", &LeagueMatchResultFields::id),
        field("is_active", "isActive", &LeagueMatchResultFields::isActive),
        field("created_at", "createdAt", &LeagueMatchResultFields::createdAt),
        field("updated_at", "updatedAt", &LeagueMatchResultFields::updatedAt),
        field("game_duration", "gameDuration", &LeagueMatchResultFields::gameDuration),
        field("won", "won", &LeagueMatchResultFields::won),
        field("kda", "kda", &LeagueMatchResultFields::kda),
        field("turrets", "turrets", &LeagueMatchResultFields::turrets),
        field("gold_score", "goldScore", &LeagueMatchResultFields::goldScore),
        field("vision_score", "visionScore", &LeagueMatchResultFields::visionScore),
        field("baron", "baron", &LeagueMatchResultFields::baron),
        field("atakhan", "atakhan", &LeagueMatchResultFields::atakhan),
        field("elder_dragon", "elderDragon", &LeagueMatchResultFields::elderDragon),
        field("elemental_dragon", "elementalDragon", &LeagueMatchResultFields::elementalDragon),
        field("herald", "herald", &LeagueMatchResultFields::herald),
        field("horde", "horde", &LeagueMatchResultFields::horde),
        field("death_zero_bonus", "deathZeroBonus", &LeagueMatchResultFields::deathZeroBonus),
        field("score", "score", &LeagueMatchResultFields::score),
        field("boost_debuff", "boostDebuff", &LeagueMatchResultFields::boostDebuff),
        field("league_round", "leagueRound", &LeagueMatchResultFields::leagueRound),
    };
    return instance;
}

// The single definition that the header's extern declaration refers other files to.
template class Record<LeagueMatchResult, LeagueMatchResultFields>;

}  // namespace kestrova
