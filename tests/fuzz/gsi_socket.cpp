// The game-state server's socket path: a peer's bytes in pieces through one connection's exchange
// (LoopbackConnection, as the server runs it per socket) with small limits, pipelined requests,
// replies the peer takes or leaves, the close, and every whole request handed to the game-state
// server's handler, whose frames go out at the game's pace on a clock that moves when told.
//
// Input: a script of steps, each one byte and its operands:
//   0 n1 n2 bytes  the peer sends the next n (n1 * 256 + n2) bytes (fewer at the end)
//   1 k            the peer takes k * 64 bytes of its replies
//   2 t            t * 10 ms pass
//   3              the peer takes all its replies
// (the step is the byte modulo 4). At the end the peer takes everything and time runs on.
//
// Checks: a request is handed out only whole, within the limits, and while little of the
// replies waits; after a refusal or a last request nothing more is; what the bytes make does not
// depend on how they were cut (the same bytes in one piece give the same requests and refusal);
// the buffer stays within the limits; the handler answers 200, 403 or 404 with nothing, frames
// never outrun the game's pace, and the last frame carries the final score.

#include "fuzz_support.h"

#include "core/loopback_http_server.h"
#include "game/gsi_local_server.h"
#include "manual_clock.h"

#include <QRegularExpression>

using namespace kestrova;

namespace {

const QString kToken = QStringLiteral("fuzz-token");

LoopbackHttpLimits limits() {
    LoopbackHttpLimits limits;
    limits.maxBodyBytes = 16 * 1024;
    limits.maxHeaderBytes = 1024;
    limits.maxUnsentBytes = 512;
    return limits;
}

// What one exchange handed out, in order: requests and the refusal.
struct Outcome {
    QList<QByteArray> items;
    void add(const LoopbackConnection::Step& step) {
        if (step.kind == LoopbackConnection::Step::Kind::refusal)
            items.append("refusal " + QByteArray::number(step.status));
        else
            items.append(step.request.method + ' ' + step.request.target + ' ' + QByteArray::number(step.keepAlive) +
                         '\n' + step.request.body);
    }
};

// Runs the exchange as far as it goes without more bytes; `unsent` grows by each reply.
void serve(LoopbackConnection& exchange, qint64& unsent, Outcome& outcome, GsiLocalServer* handler) {
    using Kind = LoopbackConnection::Step::Kind;
    const LoopbackHttpLimits limit = limits();
    for (;;) {
        const LoopbackConnection::Step step = exchange.next(unsent);
        if (step.kind == Kind::wait || step.kind == Kind::stalled || step.kind == Kind::closing)
            return;
        if (unsent > limit.maxUnsentBytes)
            fuzz::fail("a request handed out while the peer had not taken its replies");
        outcome.add(step);
        if (step.kind == Kind::refusal) {
            unsent += LoopbackConnection::replyBytes({.status = step.status}, false).size();
            if (exchange.phase() != LoopbackConnection::Phase::closing)
                fuzz::fail("a refusal that does not close");
            return;
        }
        if (step.request.body.size() > limit.maxBodyBytes)
            fuzz::fail("a body over the limit handed out");
        LoopbackHttpResponse response;
        if (handler != nullptr) {
            response = handler->handle(step.request);
            if ((response.status != 200 && response.status != 403 && response.status != 404) ||
                !response.body.isEmpty())
                fuzz::fail("the game-state server answered with something else than an empty 200, 403 or 404");
        }
        unsent += LoopbackConnection::replyBytes(response, step.keepAlive).size();
        if (!step.keepAlive) {
            exchange.close();
            return;
        }
    }
}

qint64 scoreOf(const QString& frame) {
    static const QRegularExpression score(QStringLiteral("\"score\":(\\d+)"));
    return score.match(frame).captured(1).toLongLong();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    testing::ManualClock clock;
    QStringList frames;
    GsiLocalServer server(
        0, kToken, QStringLiteral("fuzz-match"), [&frames](const QString& frame) { frames.append(frame); }, nullptr,
        limits(), clock);

    LoopbackConnection exchange(limits());
    Outcome pieces;
    QList<QByteArray> waiting;  // pieces the peer sent that the server has not read yet
    QByteArray everything;
    qint64 unsent = 0;
    std::chrono::milliseconds elapsed{0};
    qsizetype largestPiece = 0;

    const auto step = [&] {
        serve(exchange, unsent, pieces, &server);
        // Read more only when the exchange waits for it, one piece at a time, as the socket does.
        while (!waiting.isEmpty() && exchange.next(unsent).kind == LoopbackConnection::Step::Kind::wait) {
            exchange.received(waiting.takeFirst());
            serve(exchange, unsent, pieces, &server);
        }
        if (exchange.bufferedBytes() > limits().maxHeaderBytes + limits().maxBodyBytes + largestPiece + 4)
            fuzz::fail("the exchange holds more than its limits allow");
    };
    const auto pass = [&](std::chrono::milliseconds span) {
        clock.advance(span);
        elapsed += span;
    };

    std::size_t at = 0;
    while (at < size) {
        const int op = data[at++] % 4;
        if (op == 0) {
            if (at + 2 > size)
                break;
            const std::size_t length =
                std::min<std::size_t>((std::size_t(data[at]) << 8) | data[at + 1], size - at - 2);
            at += 2;
            const QByteArray piece(reinterpret_cast<const char*>(data + at), qsizetype(length));
            at += length;
            if (piece.isEmpty())
                continue;
            waiting.append(piece);
            everything += piece;
            largestPiece = std::max(largestPiece, piece.size());
        } else if (op == 1) {
            if (at >= size)
                break;
            unsent = std::max<qint64>(0, unsent - qint64(data[at++]) * 64);
        } else if (op == 2) {
            if (at >= size)
                break;
            pass(std::chrono::milliseconds(data[at++] * 10));
        } else {
            unsent = 0;
        }
        step();
    }
    // The peer takes everything; time runs on until nothing is owed.
    unsent = 0;
    step();
    while (unsent > 0 || !waiting.isEmpty()) {
        unsent = 0;
        step();
        if (exchange.phase() == LoopbackConnection::Phase::closing)
            break;
    }
    if (frames.size() > GsiLocalServer::kFrameBurst + elapsed / GsiLocalServer::kFrameInterval)
        fuzz::fail("more frames than the game's pace allows");
    const qint64 before = server.score();
    pass(2 * GsiLocalServer::kFrameInterval);
    if (frames.isEmpty() ? before != 0 : scoreOf(frames.last()) != before)
        fuzz::fail("the last frame does not carry the final score", frames.value(frames.size() - 1));
    if (server.score() < 0)
        fuzz::fail("a negative score");

    // The same bytes in one piece, every reply taken at once: the same requests, the same refusal.
    LoopbackConnection whole(limits());
    Outcome once;
    qint64 none = 0;
    whole.received(everything);
    for (;;) {
        const qsizetype before = once.items.size();
        none = 0;
        serve(whole, none, once, nullptr);
        if (once.items.size() == before)
            break;
    }
    if (once.items != pieces.items)
        fuzz::fail("the requests depend on how the bytes were cut",
                   QString::number(once.items.size()) + QStringLiteral(" in one piece, ") +
                       QString::number(pieces.items.size()) + QStringLiteral(" in pieces"));
    return 0;
}
