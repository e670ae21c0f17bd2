#pragma once

#include <QObject>

#include <memory>

namespace kestrova {

class Clock;
class ClockTimer;
class WebSocketManager;

// The real-time link as a page tells the player: up; lost while a connection that is wanted is
// down or reconnecting after a drop or a failed attempt; back for a moment once it returns. A
// first opening still under way and a manual stop are not "lost".
class LinkWatch : public QObject {
    Q_OBJECT
public:
    enum class Link { up, lost, back };

    // How long "back" shows once the link is up again.
    static constexpr int kBackSeconds = 3;

    LinkWatch(WebSocketManager& link, Clock& clock, QObject* parent = nullptr);
    ~LinkWatch() override;

    Link link() const { return _state; }

Q_SIGNALS:
    void changed();

private:
    void follow();
    void set(Link state);

    WebSocketManager& _link;
    Clock& _clock;
    Link _state = Link::up;
    std::unique_ptr<ClockTimer> _backTimer;
};

}  // namespace kestrova
