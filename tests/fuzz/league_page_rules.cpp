// The league page's rules over the back end's records: prizes from the raised amount and the prize
// table, badges and positions, rounds against a time, countdowns, the matches' split and rows, the
// ranking's search, the confirmation's text.
//
// Input: a JSON object {"league": {...}, "rounds": [...], "round_scores": [...], "ranking": [...],
// "now": "<date>", "at": "<date>", "search": "..."}, each part optional. Nothing overflows, however
// far apart the dates or large the amounts (UBSan stops the run).

#include "fuzz_support.h"

#include "core/json.h"
#include "core/decode_error.h"
#include "ui/league_page/league_page_rules.h"

using namespace kestrova;
namespace rules = kestrova::league_page_rules;

namespace {

template <typename T>
std::vector<T> listOf(const Json& json, const char* key) {
    std::vector<T> out;
    const auto found = json.find(key);
    if (found == json.end() || !found->is_array())
        return out;
    for (const Json& entry : *found) {
        try {
            out.push_back(T::fromJson(entry));
        } catch (const DecodeError&) {
        }
    }
    return out;
}

DateTime dateOf(const Json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_string())
        return DateTime();
    return DateTime::parse(jsonText(*found)).value_or(DateTime());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<Json> json = parseJson(fuzz::bytesOf(data, size));
    if (!json || !json->is_object())
        return 0;
    const DateTime now = dateOf(*json, "now");
    const DateTime at = dateOf(*json, "at");
    const std::int64_t seconds = rules::secondsUntil(now, at);
    rules::formattedTime(seconds);
    rules::printDuration(seconds);

    std::optional<League> league;
    const auto found = json->find("league");
    if (found != json->end()) {
        try {
            league = League::fromJson(*found);
        } catch (const DecodeError&) {
        }
    }
    if (league) {
        rules::opensOnRanking(*league);
        rules::confirmationText(league->entryCost(), league->cashback());
        for (const std::optional<std::int64_t> rank : {std::optional<std::int64_t>(), std::optional<std::int64_t>(1),
                                                       std::optional<std::int64_t>(3), league->rounds()}) {
            rules::rankingPrize(*league, rank);
            rules::badgeImage(rules::badgeFor(rank, league->rewards()));
            rules::positionText(rank);
        }
        for (const LeagueReward& reward : league->rewards().value_or(std::vector<LeagueReward>()))
            rules::prizeText(rules::gridPrize(*league, reward));
        rules::dayText(league->startsAt());
        rules::hourText(league->startsAt());
    }
    for (const LeagueRound& round : listOf<LeagueRound>(*json, "rounds")) {
        rules::roundStateText(rules::roundState(round, now));
        rules::dayText(round.startsAt());
    }
    const rules::MatchSplit split = rules::splitMatches(listOf<LeagueRoundScore>(*json, "round_scores"));
    for (const auto* part : {&split.best, &split.others})
        for (const LeagueMatchResult& match : *part)
            for (const rules::MatchRow& row : rules::matchRows())
                row.value(match);
    const auto search = json->find("search");
    const QString text = search != json->end() && search->is_string() ? jsonText(*search) : QString();
    for (const LeaguePlayer& player : rules::filterRanking(listOf<LeaguePlayer>(*json, "ranking"), text))
        rules::standingsScore(player.score());
    rules::scoreValue(text);
    return 0;
}
