// Real-time frames: one JSON text frame of the WebSocket link, {"event": <name>, "data": ...}.
// The link hands frames on as text; each screen reads them as this does: the JSON, its event name,
// and the battle in progress (InBattle) that the battle events carry in "data".
//
// Input: the frame's text.

#include "fuzz_support.h"

#include "core/json.h"
#include "models/battle/in_battle.h"
#include "core/decode_error.h"

using namespace kestrova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<Json> frame = parseJson(fuzz::bytesOf(data, size));
    if (!frame || !frame->is_object())
        return 0;
    const auto event = frame->find("event");
    if (event == frame->end() || !event->is_string())
        return 0;
    (void)jsonText(*event);
    const auto payload = frame->find("data");
    if (payload == frame->end() || !payload->is_object())
        return 0;
    try {
        const InBattle battle = InBattle::fromJson(*payload);
        if (!(InBattle::fromJson(battle.toJson()) == battle))
            fuzz::fail("a battle read back from its own JSON is not equal to it", battle.toString());
    } catch (const DecodeError&) {
    }
    return 0;
}
