// Single-instance messages: what a later instance writes to the running one (a JSON array of
// texts), and the link path the running one takes from those arguments.
//
// Input: the message's bytes as they arrive on the local channel.

#include "fuzz_support.h"

#include "platform/single_instance.h"
#include "services/protocol_link.h"

using namespace kestrova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<QStringList> arguments = readInstanceMessage(fuzz::bytesOf(data, size));
    if (!arguments)
        return 0;
    const std::optional<QString> path = linkPathFromArguments(*arguments);
    if (path && !path->startsWith(QLatin1Char('/')))
        fuzz::fail("a forwarded link gives a path that does not start at the root", *path);
    return 0;
}
