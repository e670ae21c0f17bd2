#pragma once

#include <QList>
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

class QLocalSocket;

namespace kestrova {

// The argument list in a message from a later instance; none unless it is a JSON array of texts.
std::optional<QStringList> readInstanceMessage(const QByteArray& message);

// One running instance per user. The first instance holds a lock and listens on a local channel
// named after the instance (on Windows a named pipe of this user and logon session,
// "\\.\pipe\Kestrova-<user SID>-<session id>"; a socket in the user's private runtime folder
// elsewhere), open to the current user only. A later instance writes its argument list there as
// one JSON array of texts in UTF-8, closes, and exits; on Windows only to a channel whose server
// runs as the same user.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kMaxMessageBytes = 64 * 1024;
    static constexpr int kMaxConnections = 8;

    explicit SingleInstance(QString name = QStringLiteral("Kestrova"), QObject* parent = nullptr);
    ~SingleInstance() override;

    // Claims the instance for this process and starts listening; false when another live
    // instance holds it. A lock or socket left by a crashed instance does not count. Throws
    // std::runtime_error when the channel cannot be opened although the instance is free.
    bool isFirstInstance();

    // From a later instance: hands `arguments` to the running one. False (and logged) when it
    // cannot be reached in time. Blocks for at most `timeout`.
    bool forwardArguments(const QStringList& arguments,
                          std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const;

    // How long one sender may take to deliver its message.
    void setConnectionTimeout(std::chrono::milliseconds timeout) { _connectionTimeout = timeout; }

    // The local channel's name as the system sees it (a path outside Windows).
    QString serverName() const { return _serverName; }

Q_SIGNALS:
    // An argument list from a later instance, on this object's event loop.
    void argumentsReceived(const QStringList& arguments);

private:
    void accept();
    void finish(QLocalSocket* socket);
    void drop(QLocalSocket* socket, const QString& line);
    void close(QLocalSocket* socket);

    QString _name;
    QString _serverName;
    std::unique_ptr<QLockFile> _lock;
    QLocalServer _server;
    QList<QPointer<QLocalSocket>> _connections;
    std::chrono::milliseconds _connectionTimeout{5000};
};

}  // namespace kestrova
