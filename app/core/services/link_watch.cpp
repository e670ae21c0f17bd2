#include "core/services/link_watch.h"

#include "core/clock.h"
#include "core/services/web_socket_manager.h"

#include <chrono>

namespace kestrova {

LinkWatch::LinkWatch(WebSocketManager& link, Clock& clock, QObject* parent)
    : QObject(parent), _link(link), _clock(clock) {
    connect(&_link, &WebSocketManager::changed, this, &LinkWatch::follow);
    // A link already waiting on its back-off is down since before this page.
    if (_link.isWanted() && _link.status() == ConnectionStatus::disconnected)
        _state = Link::lost;
}

LinkWatch::~LinkWatch() = default;

void LinkWatch::follow() {
    const ConnectionStatus status = _link.status();
    if (status == ConnectionStatus::connected) {
        if (_state != Link::lost)
            return;
        set(Link::back);
        _backTimer = _clock.singleShot(std::chrono::seconds(kBackSeconds), [this] { set(Link::up); });
        return;
    }
    if (!_link.isWanted()) {
        // Stopped on purpose (the session ended): nothing to tell.
        _backTimer.reset();
        set(Link::up);
        return;
    }
    // Down while wanted; a new attempt after that keeps it lost until it succeeds.
    if (status == ConnectionStatus::disconnected || _state == Link::lost) {
        _backTimer.reset();
        set(Link::lost);
    }
}

void LinkWatch::set(Link state) {
    if (_state == state)
        return;
    _state = state;
    Q_EMIT changed();
}

}  // namespace kestrova
