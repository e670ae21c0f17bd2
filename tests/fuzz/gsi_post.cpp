// A game-state post as the game-state server reads it: the request line and headers, then the body
// through the one-pass reader (GsiPost) and the scoring.
//
// Input: the head up to its blank line ("\r\n\r\n"), then the body. An accepted head names a
// token method, a target that starts with "/", and a body length of at most 18 digits. The reader
// must agree with the JSON reader on every body: the same bodies are JSON and objects, and each
// field it keeps is what walking the parsed document finds (kind, text, and whether it is a count
// of the game's). A document scores into a running total that never falls, and the same document
// posted again right after scores nothing more.

#include "fuzz_support.h"

#include "core/json.h"
#include "core/loopback_http_server.h"
#include "game/gsi_local_server.h"
#include "game/gsi_post.h"

#include <stdexcept>

using namespace kestrova;

namespace {

const std::initializer_list<const char*> kPaths[kGsiFieldCount] = {
    {"auth", "token"},
    {"map", "phase"},
    {"map", "round"},
    {"map", "team_t", "score"},
    {"map", "team_ct", "score"},
    {"provider", "steamid"},
    {"player", "steamid"},
    {"player", "team"},
    {"player", "match_stats", "kills"},
    {"player", "match_stats", "assists"},
    {"round", "phase"},
    {"round", "win_team"},
};

// The document walked through objects alone, as the server once read it.
const Json* walk(const Json& document, std::initializer_list<const char*> keys) {
    const Json* value = &document;
    for (const char* key : keys) {
        if (!value->is_object())
            return nullptr;
        const auto found = value->find(key);
        if (found == value->end())
            return nullptr;
        value = &*found;
    }
    return value;
}

void compareField(const Json& document, const GsiPost& post, int index) {
    using Kind = GsiPost::Value::Kind;
    const auto field = GsiField(index);
    const Json* value = walk(document, kPaths[index]);
    const GsiPost::Value& read = post[field];
    const Kind expected = value == nullptr     ? Kind::absent
                          : value->is_null()   ? Kind::null
                          : value->is_string() ? Kind::text
                          : value->is_number() ? Kind::number
                                               : Kind::other;
    if (read.kind != expected)
        fuzz::fail("the reader and the document disagree on a field's kind", QString::fromUtf8(GsiPost::pathOf(field)));
    if (expected == Kind::text && read.bytes.toStdString() != value->get<std::string>())
        fuzz::fail("the reader and the document disagree on a text", QString::fromUtf8(GsiPost::pathOf(field)));
    if (expected == Kind::number) {
        std::optional<std::int64_t> wanted;
        if (value->is_number_unsigned() && value->get<std::uint64_t>() <= std::uint64_t(GsiPost::kMaxCount))
            wanted = std::int64_t(value->get<std::uint64_t>());
        else if (value->is_number_integer() && !value->is_number_unsigned() && value->get<std::int64_t>() >= 0 &&
                 value->get<std::int64_t>() <= GsiPost::kMaxCount)
            wanted = value->get<std::int64_t>();
        std::optional<std::int64_t> got;
        try {
            got = post.count(field, -1);
        } catch (const std::runtime_error&) {
        }
        if (got != wanted)
            fuzz::fail("the reader and the document disagree on a count", QString::fromUtf8(read.bytes));
    }
}

}  // namespace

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

    const GsiPost post = GsiPost::read(body);
    const std::optional<Json> document = parseJson(body);
    if (document.has_value() != (post.outcome() != GsiPost::Outcome::notJson))
        fuzz::fail("the reader and the JSON reader disagree on what is JSON", QString::fromUtf8(body.left(200)));
    if (!document)
        return 0;
    if (document->is_object() != (post.outcome() == GsiPost::Outcome::object))
        fuzz::fail("the reader and the JSON reader disagree on what is an object");
    if (!document->is_object())
        return 0;
    for (int i = 0; i < kGsiFieldCount; ++i)
        compareField(*document, post, i);

    GsiLocalServer::State state;
    try {
        GsiLocalServer::_processGameState(post, state);
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (state.score < 0)
        fuzz::fail("a post lowered the score");
    const qint64 first = state.score;
    if (GsiLocalServer::_processGameState(post, state) || state.score != first)
        fuzz::fail("the same post scored twice");
    return 0;
}
