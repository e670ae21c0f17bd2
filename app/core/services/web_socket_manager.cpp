#include "core/services/web_socket_manager.h"

#include "core/log.h"

namespace kestrova {

WebSocketManager::WebSocketManager(QObject* parent) : QObject(parent) {}

void WebSocketManager::disconnect() {
    _shouldReconnect = false;
    _status = ConnectionStatus::disconnected;
    Q_EMIT changed();
    logLine(QStringLiteral("WebSocket manually disconnected"));
}

}  // namespace kestrova
