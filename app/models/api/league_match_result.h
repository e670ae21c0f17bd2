/*
 * Declares one match's scored results: LeagueMatchResultFields holds them as non-optional values
 * with defaults, and LeagueMatchResult gives one const getter per member. The header also declares
 * the schema specialization and marks Record's instantiation extern, both defined in
 * league_match_result.cpp.
 */
#pragma once

#include "core/date_time.h"
#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct LeagueMatchResultFields {
    // With no optional wrapper, a result whose id was never set reads as 0, the same as an id of
    // 0.
    std::int64_t id = 0;
    bool isActive = false;
    DateTime createdAt;
    DateTime updatedAt;
    // Whole seconds; a 31-minute game, for example, reads 1860.
    std::int64_t gameDuration = 0;  // seconds
    // Even won is a QString, like the score columns below, so callers compare text, not a bool.
    QString won;
    QString kda;
    QString turrets;
    QString goldScore;
    QString visionScore;
    QString baron;
    QString atakhan;
    QString elderDragon;
    QString elementalDragon;
    QString herald;
    QString horde;
    QString deathZeroBonus;
    QString score;
    QString boostDebuff;
    std::int64_t leagueRound = 0;  // the round the match counts for
};

// One scored League of Legends match of a league round. The score columns are decimal texts,
// shown exactly as they come.
class LeagueMatchResult final : public Record<LeagueMatchResult, LeagueMatchResultFields> {
public:
    using Record::Record;

    const auto& id() const { return d().id; }
    const auto& isActive() const { return d().isActive; }
    const auto& createdAt() const { return d().createdAt; }
    const auto& updatedAt() const { return d().updatedAt; }
    const auto& gameDuration() const { return d().gameDuration; }
    const auto& won() const { return d().won; }
    const auto& kda() const { return d().kda; }
    const auto& turrets() const { return d().turrets; }
    const auto& goldScore() const { return d().goldScore; }
    const auto& visionScore() const { return d().visionScore; }
    const auto& baron() const { return d().baron; }
    const auto& atakhan() const { return d().atakhan; }
    const auto& elderDragon() const { return d().elderDragon; }
    const auto& elementalDragon() const { return d().elementalDragon; }
    const auto& herald() const { return d().herald; }
    const auto& horde() const { return d().horde; }
    const auto& deathZeroBonus() const { return d().deathZeroBonus; }
    const auto& score() const { return d().score; }
    const auto& boostDebuff() const { return d().boostDebuff; }
    const auto& leagueRound() const { return d().leagueRound; }
};

// Declared before any use so that other files call the .cpp's specialization rather than
// instantiating the primary template.
template <>
const RecordSchema& recordSchema<LeagueMatchResult>();
extern template class Record<LeagueMatchResult, LeagueMatchResultFields>;

}  // namespace kestrova
