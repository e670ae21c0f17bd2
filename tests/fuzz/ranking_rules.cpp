// The season ranking's rules over the back end's season: the rows with the player's own added, the
// prize of a position, the points' text and the dividers.
//
// Input: a season as JSON. Every row the page lists comes from the season; a prize is one of the
// season's own.

#include "fuzz_support.h"

#include "core/json.h"
#include "core/decode_error.h"
#include "ui/ranking/ranking_rules.h"

using namespace kestrova;
namespace rules = kestrova::ranking_rules;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<Json> json = parseJson(fuzz::bytesOf(data, size));
    if (!json)
        return 0;
    std::optional<Season> season;
    try {
        season = Season::fromJson(*json);
    } catch (const DecodeError&) {
        return 0;
    }
    const std::vector<RankingEntry> rows = rules::rowsWithPlayer(*season);
    const std::size_t listed = season->ranking() ? season->ranking()->size() : 0;
    if (rows.size() < listed || rows.size() > listed + 1)
        fuzz::fail("rows that are not the season's");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RankingEntry& row = rows[i];
        rules::isPlayerRow(*season, row);
        rules::pointsText(row.battleScore());
        rules::positionText(row.position());
        rules::dividerAfter(int(i), int(rows.size()));
        const std::optional<RankingReward> prize = rules::prizeFor(*season, row.position());
        if (prize && (!row.position() || *row.position() < 1))
            fuzz::fail("a prize for a position outside the table");
    }
    return 0;
}
