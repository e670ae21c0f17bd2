// The lobby's rules over the real-time link's frames: a match of "activeMatches" into the ongoing
// battle box (its sides, its score split), and the platform numbers' texts.
//
// Input: a match as JSON; its first 16 bytes are also read as two scores and its first 8 as a
// count. The split's weights stay within 0..100 and its marker within 0..1, whatever the scores.

#include "fuzz_support.h"

#include "core/json.h"
#include "core/decode_error.h"
#include "ui/lobby/lobby_rules.h"

#include <cstring>

using namespace kestrova;

namespace {

void checkSplit(double player, double opponent) {
    const lobby::ScoreSplit split = lobby::scoreSplit(player, opponent);
    if (split.playerWeight < 0 || split.playerWeight > 100 || split.opponentWeight < 0 || split.opponentWeight > 100)
        fuzz::fail("a score bar's weight outside 0..100");
    if (!(split.marker >= 0 && split.marker <= 1))
        fuzz::fail("a score bar's marker outside 0..1");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= 16) {
        double scores[2];
        std::memcpy(scores, data, sizeof scores);
        checkSplit(scores[0], scores[1]);
    }
    if (size >= 8) {
        qint64 count = 0;
        std::memcpy(&count, data, sizeof count);
        lobby::onlineUsersText(count);
        lobby::queueTimeText(count);
    }
    const std::optional<Json> match = parseJson(fuzz::bytesOf(data, size));
    if (!match)
        return 0;
    try {
        lobby::isUnfinished(*match);
        const lobby::OngoingBattle battle = lobby::ongoingBattleOf(*match);
        checkSplit(battle.playerScore, battle.opponentScore);
    } catch (const DecodeError&) {
        // Not a match.
    }
    return 0;
}
