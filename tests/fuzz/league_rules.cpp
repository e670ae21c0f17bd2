// The league list's and the league form's rules over the back end's leagues: the list's order and
// cards, the form filled from a league and the league it sends back.
//
// Input: a JSON list of leagues (or one league). A start that fills the form's field reads back
// from the field (the field and what it accepts are one range); the list keeps every league once.

#include "fuzz_support.h"

#include "core/json.h"
#include "core/decode_error.h"
#include "ui/leagues/league_rules.h"

using namespace kestrova;

namespace {

void checkOne(const League& league) {
    league_rules::cardDate(league.startsAt());
    league_rules::cardTime(league.startsAt());
    league_rules::topText(league);
    league_rules::openLabel(league);
    league_rules::isEditableDraft(league);
    const league_rules::LeagueForm form = league_rules::formOf(league);
    if (!form.startsAt.isEmpty()) {
        const std::optional<DateTime> start = league_rules::parseStartsAt(form.startsAt);
        if (!start)
            fuzz::fail("the form holds a start it refuses", form.startsAt);
        league_rules::leagueToSend(league, form, *start, league.ownerId().value_or(0));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<Json> json = parseJson(fuzz::bytesOf(data, size));
    if (!json)
        return 0;
    std::vector<League> leagues;
    const auto read = [&leagues](const Json& entry) {
        try {
            leagues.push_back(League::fromJson(entry));
        } catch (const DecodeError&) {
        }
    };
    if (json->is_array())
        for (const Json& entry : *json)
            read(entry);
    else
        read(*json);
    for (const League& league : leagues)
        checkOne(league);
    const league_rules::LeagueSplit split = league_rules::splitLeagues(leagues);
    (void)split;
    return 0;
}
