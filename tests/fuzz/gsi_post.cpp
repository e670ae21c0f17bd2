// A game-state post as the loopback server reads it: the request line and headers, then the body
// as a game document scored the way the server scores it.
//
// Input: the head up to its blank line ("\r\n\r\n"), then the body. An accepted head names a
// token method, a target that starts with "/", and a body length of at most 18 digits. A
// document scores into a running total that never falls, and the same document posted again
// right after scores nothing more.

#include "fuzz_support.h"

#include "core/json.h"
#include "core/loopback_http_server.h"
#include "core/services/gsi_local_server.h"

#include <stdexcept>

using namespace kestrova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    const QByteArray body = end < 0 ? bytes : bytes.mid(end + 4);
    if (end >= 0) {
        const LoopbackHttpServer::Head head = LoopbackHttpServer::parseHead(bytes.left(end));
        if (head.refusal == 0) {
            if (head.request.method.isEmpty() || !head.request.target.startsWith('/') ||
                !head.request.target.startsWith(head.request.path))
                fuzz::fail("an accepted head without a method or a path");
            if (head.bodyLength < 0 || head.bodyLength > 999'999'999'999'999'999LL)
                fuzz::fail("an accepted head with a body length out of range");
        }
    }

    const std::optional<Json> document = parseJson(body);
    if (!document || !document->is_object())
        return 0;
    GsiLocalServer::State state;
    try {
        GsiLocalServer::_processGameState(*document, state);
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (state.score < 0)
        fuzz::fail("a post lowered the score");
    const qint64 first = state.score;
    if (GsiLocalServer::_processGameState(*document, state) || state.score != first)
        fuzz::fail("the same post scored twice");
    return 0;
}
