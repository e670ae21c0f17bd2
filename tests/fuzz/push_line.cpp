// Push lines: one line of the push server's stream, as the push-notification service reads it
// before a toast is shown.
//
// Input: the line, without its "\n". A message always has a title and a text to show.

#include "fuzz_support.h"

#include "services/push_line.h"

using namespace kestrova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const PushLine line = readPushLine(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (line.kind == PushLine::Kind::Message && (line.title.isNull() || line.message.isNull()))
        fuzz::fail("a push message without a title or text");
    if (line.kind == PushLine::Kind::Invalid && line.error.isEmpty())
        fuzz::fail("a push line skipped without saying why");
    return 0;
}
