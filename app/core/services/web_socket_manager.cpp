#include "core/services/web_socket_manager.h"

#include "core/log.h"

namespace kestrova {

QString labelOf(ConnectionStatus status) {
    switch (status) {
    case ConnectionStatus::disconnected:
        return QStringLiteral("Desconectado");
    case ConnectionStatus::connecting:
        return QStringLiteral("Conectando");
    case ConnectionStatus::connected:
        return QStringLiteral("Conectado");
    }
    return {};
}

QString toString(ConnectionStatus status) {
    switch (status) {
    case ConnectionStatus::disconnected:
        return QStringLiteral("ConnectionStatus.disconnected");
    case ConnectionStatus::connecting:
        return QStringLiteral("ConnectionStatus.connecting");
    case ConnectionStatus::connected:
        return QStringLiteral("ConnectionStatus.connected");
    }
    return {};
}

WebSocketManager::WebSocketManager(QString endpoint, Clock& clock, QObject* parent)
    : QObject(parent), _endpoint(std::move(endpoint)), _clock(clock) {}

WebSocketManager::~WebSocketManager() = default;

QCoro::Task<> WebSocketManager::connect(QString newToken) {
    if (!newToken.isEmpty())
        _token = newToken;
    co_return;
}

void WebSocketManager::sendMessage(const QString& text) {
    _pendingMessages.append(text);
}

void WebSocketManager::disconnect() {
    _shouldReconnect = false;
    _status = ConnectionStatus::disconnected;
    Q_EMIT changed();
    logLine(QStringLiteral("WebSocket manually disconnected"));
}

void WebSocketManager::endSession() {
    disconnect();
    _token.clear();
    _pendingMessages.clear();
}

QMetaObject::Connection WebSocketManager::listen(QObject* receiver, std::function<void(const QString&)> onFrame) {
    return QObject::connect(this, &WebSocketManager::frameArrived, receiver, std::move(onFrame));
}

}  // namespace kestrova
