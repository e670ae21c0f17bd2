/*
 * Declares the ranking season, which nests a RankingReward prize list, the RankingEntry standings
 * and the player's own RankingEntry, all optional.
 */
#pragma once

#include "core/date_time.h"
#include "models/api/ranking_entry.h"
#include "models/api/ranking_reward.h"
#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kestrova {

struct SeasonFields {
    std::optional<std::int64_t> id;
    std::optional<QString> name;
    // Each bound is optional on its own, so a season may carry a start without an end.
    std::optional<DateTime> startDate;
    std::optional<DateTime> endDate;
    std::optional<std::vector<RankingReward>> rewards;  // in position order, the first for position 1
    // The standings are kept as received: nothing here sorts them or matches them to rewards by
    // position.
    std::optional<std::vector<RankingEntry>> ranking;
    std::optional<RankingEntry> loggedUser;  // the signed-in player's own row
};

// The current ranking season with its standings and prizes.
class Season final : public Record<Season, SeasonFields> {
public:
    using Record::Record;

    const auto& id() const { return d().id; }
    const auto& name() const { return d().name; }
    const auto& startDate() const { return d().startDate; }
    const auto& endDate() const { return d().endDate; }
    const auto& rewards() const { return d().rewards; }
    const auto& ranking() const { return d().ranking; }
    const auto& loggedUser() const { return d().loggedUser; }
};

template <>
const RecordSchema& recordSchema<Season>();
// The schema is specialised in season.cpp, and this declaration keeps Record<Season> compiled only
// there.
extern template class Record<Season, SeasonFields>;

}  // namespace kestrova
