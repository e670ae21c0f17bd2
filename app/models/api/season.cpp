/*
 * Defines Season's schema: two date keys map to DateTime members, and rewards, ranking and
 * logged_user hold nested RankingReward and RankingEntry records.
 */
#include "models/api/season.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<Season>() {
    using namespace schema;
    static const RecordSchema instance{
        "Season",
        field("id", "id", &SeasonFields::id),
        field("name", "name", &SeasonFields::name),
        field("start_date", "startDate", &SeasonFields::startDate),
        field("end_date", "endDate", &SeasonFields::endDate),
        field("rewards", "rewards", &SeasonFields::rewards),
        field("ranking", "ranking", &SeasonFields::ranking),
        field("logged_user", "loggedUser", &SeasonFields::loggedUser),
    };
    return instance;
}

// Compiles Season's Record code in this file only.
template class Record<Season, SeasonFields>;

}  // namespace kestrova
