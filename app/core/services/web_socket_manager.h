#pragma once

#include <QObject>
#include <QString>

namespace kestrova {

enum class ConnectionStatus { disconnected, connecting, connected };

// The single real-time connection of the main window. It starts disconnected and connects only
// when asked.
class WebSocketManager : public QObject {
    Q_OBJECT
public:
    explicit WebSocketManager(QObject* parent = nullptr);

    ConnectionStatus status() const { return _status; }

    // The manual stop: no reconnection, timers cancelled, socket closed; safe at any time.
    void disconnect();

Q_SIGNALS:
    void changed();

private:
    ConnectionStatus _status = ConnectionStatus::disconnected;
    bool _shouldReconnect = false;
};

}  // namespace kestrova
