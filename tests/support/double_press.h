#pragma once

#include "fake_backend.h"

#include <QTest>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

namespace kestrova::testing {

// The two gaps of a double click that tests try: quick, and long enough for a dialog's fade to be
// under way.
inline constexpr std::chrono::milliseconds kDoubleClickGaps[] = {std::chrono::milliseconds(30),
                                                                 std::chrono::milliseconds(80)};

// Presses twice, the second press `gap` after the first, the event loop turning in between as it
// does for a player: what the first press started is under way and shown when the second lands.
template <typename Press>
void pressTwice(Press&& press, std::chrono::milliseconds gap) {
    press();
    // Not a wait for something to happen: the gap is the player's own, the input itself.
    QTest::qWait(int(gap.count()));
    std::forward<Press>(press)();
}

// The replies of one route of the fake back end held: the route answers as it did, its status and
// headers at once and its body once `release` is called, so that the client's request stays under
// way for as long as the test likes.
class HeldReplies {
public:
    HeldReplies(FakeBackend& backend, const QString& method, const QString& pattern)
        : _held(std::make_shared<std::vector<Held>>()) {
        FakeBackend::Handler answer = backend.handlerOf(method, pattern);
        if (!answer)
            qFatal("No route %s %s to hold", qPrintable(method), qPrintable(pattern));
        backend.on(method, pattern, [answer, held = _held](const RecordedRequest& request) {
            const FakeReply reply = answer(request);
            auto stream = std::make_shared<FakeStream>();
            held->push_back({stream, reply.body});
            return FakeReply::streamed(stream, reply.status, reply.contentType, reply.body.size());
        });
    }

    // Sends the body of every reply held so far.
    void release() {
        for (const Held& held : *_held)
            held.stream->write(held.body);
        _held->clear();
    }

private:
    struct Held {
        std::shared_ptr<FakeStream> stream;
        QByteArray body;
    };
    std::shared_ptr<std::vector<Held>> _held;
};

}  // namespace kestrova::testing
