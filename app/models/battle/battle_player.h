/*
 * Declares one side of a battle in progress as optional members: identity, a nested BattleUser,
 * match progress flags each with a time, raw event JSON, the score and the outcome.
 */
#pragma once

#include "core/date_time.h"
#include "models/battle/battle_user.h"
#include "models/raw_json.h"
#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct BattlePlayerFields {
    // Both identifiers are text here, while accountId is a number.
    std::optional<QString> id;
    std::optional<QString> matchId;
    // The nested user carries its own account_id alongside this record's.
    std::optional<BattleUser> user;
    std::optional<std::int64_t> accountId;
    // Flags and times are separate members, so a set flag does not guarantee that its time is
    // present.
    std::optional<bool> isMatchFinished;
    std::optional<bool> isMatchConfirmed;
    std::optional<DateTime> matchConfirmedAt;
    std::optional<bool> isLolMatchStarted;
    std::optional<DateTime> lolMatchStartedAt;
    std::optional<bool> isLolMatchFinished;
    std::optional<RawJson> battleEvent;  // any JSON value, kept as it came
    // This score is a double, unlike RankingEntry's whole-number score.
    std::optional<double> score;
    std::optional<QString> username;
    std::optional<std::int64_t> vantorStake;  // this side's stake in coins
    // None, true and false are three states, and none is not a loss.
    std::optional<bool> won;
    // The game and the match result are free text; no set of values is enforced here.
    std::optional<QString> game;
    std::optional<QString> matchResult;
    // Text read from last_known_share_code.
    std::optional<QString> lastKnownShareCode;
};

// One side of the battle in progress.
class BattlePlayer final : public Record<BattlePlayer, BattlePlayerFields> {
public:
    using Record::Record;

    const auto& id() const { return d().id; }
    const auto& matchId() const { return d().matchId; }
    const auto& user() const { return d().user; }
    const auto& accountId() const { return d().accountId; }
    const auto& isMatchFinished() const { return d().isMatchFinished; }
    const auto& isMatchConfirmed() const { return d().isMatchConfirmed; }
    const auto& matchConfirmedAt() const { return d().matchConfirmedAt; }
    const auto& isLolMatchStarted() const { return d().isLolMatchStarted; }
    const auto& lolMatchStartedAt() const { return d().lolMatchStartedAt; }
    const auto& isLolMatchFinished() const { return d().isLolMatchFinished; }
    const auto& battleEvent() const { return d().battleEvent; }
    const auto& score() const { return d().score; }
    const auto& username() const { return d().username; }
    const auto& vantorStake() const { return d().vantorStake; }
    const auto& won() const { return d().won; }
    const auto& game() const { return d().game; }
    const auto& matchResult() const { return d().matchResult; }
    const auto& lastKnownShareCode() const { return d().lastKnownShareCode; }
};

template <>
const RecordSchema& recordSchema<BattlePlayer>();
extern template class Record<BattlePlayer, BattlePlayerFields>;

}  // namespace kestrova
