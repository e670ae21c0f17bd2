// The battle pass ring's progress over the back end's levels: `rankProgress`.
//
// Input: a JSON object {"levels": [...], "level": n, "xp": n} as the screen has it from the back
// end, or, when it is not one, the bytes as int64 numbers (level, XP, then level and XP pairs). The
// ring's share stays within 0..1, its value within 0..its span, and the span is at least 1.

#include "fuzz_support.h"

#include "game/battle_pass_progress.h"
#include "core/json.h"
#include "models/api/battle_pass.h"
#include "core/decode_error.h"

#include <cstring>

using namespace kestrova;

namespace {

void check(const std::vector<BattlePassLevel>& levels, std::int64_t level, std::int64_t xp) {
    const RankProgress progress = rankProgress(levels, level, xp);
    if (!(progress.fraction >= 0 && progress.fraction <= 1))
        fuzz::fail("a share outside 0..1");
    if (progress.span < 1 || progress.value < 0 || progress.value > progress.span)
        fuzz::fail("a value outside 0..span", progress.label());
}

std::int64_t numberAt(const std::uint8_t* data, std::size_t index) {
    std::int64_t value = 0;
    std::memcpy(&value, data + index * sizeof value, sizeof value);
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<Json> json = parseJson(fuzz::bytesOf(data, size));
    if (json && json->is_object()) {
        std::vector<BattlePassLevel> levels;
        const auto list = json->find("levels");
        if (list != json->end() && list->is_array()) {
            for (const Json& entry : *list) {
                try {
                    levels.push_back(BattlePassLevel::fromJson(entry));
                } catch (const DecodeError&) {
                }
            }
        }
        const auto number = [&](const char* key) {
            const auto found = json->find(key);
            return found != json->end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
        };
        check(levels, number("level"), number("xp"));
        return 0;
    }
    const std::size_t count = size / sizeof(std::int64_t);
    if (count < 2)
        return 0;
    std::vector<BattlePassLevel> levels;
    for (std::size_t i = 2; i + 1 < count; i += 2)
        levels.push_back(BattlePassLevel({.level = numberAt(data, i), .xpToUnlock = numberAt(data, i + 1)}));
    check(levels, numberAt(data, 0), numberAt(data, 1));
    return 0;
}
