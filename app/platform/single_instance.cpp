/*
 * Keeps one running instance per user and hands a later instance's arguments to it.
 * isFirstInstance takes a QLockFile in a private folder and, only once the lock is held, listens
 * on the local channel. forwardArguments is the later instance's side: it connects, writes one
 * JSON array and disconnects. The first instance's accept registers each sender with a timeout and
 * a size watch. finish reads and parses the whole message when the sender closes; drop and close
 * tear a sender down, and close is the one place a socket is released.
 */
#include "platform/single_instance.h"

#include "core/error_sink.h"
#include "core/json.h"
#include "core/log.h"
#include "platform/instance_channel.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <stdexcept>

namespace kestrova {

namespace {

// Where the lock and (outside Windows) the socket live: a folder of this user only.
QString privateFolder() {
#ifdef Q_OS_WIN
    // On Windows only the lock lives here; the channel is a named pipe whose name already carries
    // the user and session.
    return QDir::tempPath();
#else
    // Qt makes sure this folder belongs to the user and is closed to everyone else (0700).
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#endif
}

QString serverNameFor(const QString& name) {
#ifdef Q_OS_WIN
    // QLocalServer makes a pipe name of a bare name on Windows.
    return name;
#else
    const QString folder = privateFolder();
    // An empty runtime folder gives an empty server name, which isFirstInstance turns into an
    // exception.
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
#endif
}

}  // namespace

std::optional<QStringList> readInstanceMessage(const QByteArray& message) {
    const std::optional<Json> json = parseJson(message);
    // Any non-array JSON, including an object or a lone string, is refused as a whole.
    if (!json || !json->is_array())
        return std::nullopt;
    QStringList texts;
    for (const Json& item : *json) {
        if (!item.is_string())
            return std::nullopt;
        // One non-string item anywhere refuses the whole message, so a partly valid list is never
        // delivered.
        texts.append(jsonText(item));
    }
    return texts;
}

// On Windows userSessionChannelName may throw, so construction itself can fail with
// std::runtime_error.
SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent),
      _name(QString::fromStdString(platform::userSessionChannelName(name.toStdString()))),
      _serverName(serverNameFor(_name)) {
    // Pending connections are drained by accept inside guarded, with "single instance" as its
    // label.
    connect(&_server, &QLocalServer::newConnection, this,
            [this] { guarded(QStringLiteral("single instance"), [this] { accept(); }); });
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::isFirstInstance() {
    // A second call in the instance that already listens answers true without touching the lock
    // again.
    if (_server.isListening())
        return true;
    const QString folder = privateFolder();
    if (folder.isEmpty() || _serverName.isEmpty())
        throw std::runtime_error("Single instance: no private folder for the instance lock");
    auto lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + _name + QStringLiteral(".lock"));
    // Only a holder that is gone makes the lock stale, however old it is.
    lock->setStaleLockTime(0);
    // A wait of 0 means no waiting: the answer is immediate.
    if (!lock->tryLock(0)) {
        // LockFailedError is the one case of another live holder. Any other error, such as a
        // folder that cannot be written, throws.
        if (lock->error() == QLockFile::LockFailedError)
            return false;
        throw std::runtime_error("Single instance: cannot take the lock in " + folder.toStdString());
    }
    // The lock is ours, so a socket still there was left by an instance that crashed.
    QLocalServer::removeServer(_serverName);
    // Restricts the socket or pipe to the current user.
    _server.setSocketOptions(QLocalServer::UserAccessOption);
    _server.setMaxPendingConnections(kMaxConnections);
    // On failure the local lock is destroyed here, which releases it, so the instance is not left
    // claimed without a listener.
    if (!_server.listen(_serverName))
        throw std::runtime_error("Single instance: cannot listen on " + _serverName.toStdString() + ": " +
                                 _server.errorString().toStdString());
    // The lock is kept only after listening succeeded and is held for this object's lifetime.
    _lock = std::move(lock);
    return true;
}

bool SingleInstance::forwardArguments(const QStringList& arguments, std::chrono::milliseconds timeout) const {
    Json list = Json::array();
    for (const QString& argument : arguments)
        list.push_back(argument.toStdString());
    const QByteArray message = QByteArray::fromStdString(list.dump());
    // The same cap as the receiver applies: 65536 bytes are still sent, 65537 are not. Checking
    // here means nothing is sent at all.
    if (message.size() > kMaxMessageBytes) {
        logLine(QStringLiteral("Single instance: the arguments are too long to hand over"));
        return false;
    }
    const QDeadlineTimer deadline(timeout);
    QLocalSocket socket;
    // The running instance takes its lock a moment before it listens: try again until the deadline.
    for (;;) {
        // With no server yet a connect usually fails at once, so the 50 ms pause below keeps the
        // loop from spinning until the deadline.
        socket.connectToServer(_serverName);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        if (deadline.hasExpired()) {
            logLine(QStringLiteral("Single instance: the running instance cannot be reached: ") + socket.errorString());
            return false;
        }
        QThread::msleep(50);
    }
#ifdef Q_OS_WIN
    // Pipe names are the whole machine's: whoever answers must be one of our own processes.
    if (!platform::pipeServerIsThisUser(socket.socketDescriptor())) {
        logLine(QStringLiteral("Single instance: the channel is held by another user; nothing was handed over"));
        return false;
    }
#endif
    // Writes are flushed by waiting until nothing is left to write, each wait bounded by what
    // remains of the deadline.
    socket.write(message);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) {
            logLine(QStringLiteral("Single instance: the arguments were not handed over: ") + socket.errorString());
            return false;
        }
    // The receiver reads the message only when this side closes, so the disconnect is what
    // delivers it.
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(int(deadline.remainingTime()));
    // True once every byte is written, even if the wait for disconnection runs out.
    return true;
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = _server.nextPendingConnection()) {
        // Sockets released by close become null in the QPointer list, so pruning first makes the
        // count below only live senders.
        _connections.removeAll(nullptr);
        // With 8 senders still open the ninth is dropped at once.
        if (_connections.size() >= kMaxConnections) {
            drop(socket, QStringLiteral("Single instance: too many senders at once; one was turned away"));
            continue;
        }
        _connections.append(socket);
        // A child of the socket, so it goes with the socket; close also stops it, since its
        // connection is to this object and not to the socket.
        auto* timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, socket] {
            drop(socket, QStringLiteral("Single instance: a sender took too long; its message was dropped"));
        });
        timer->start(_connectionTimeout);
        // The message stays in the socket's buffer until the sender closes; the cap bounds it.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Nothing is read here, so the whole pending message is measured each time and a
            // sender over the cap is cut off early.
            if (socket->bytesAvailable() > kMaxMessageBytes)
                drop(socket,
                     QStringLiteral("Single instance: a message over %1 bytes was dropped").arg(kMaxMessageBytes));
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { finish(socket); });
        // A sender that wrote and closed before these connections existed emits no later
        // disconnected, so it is finished here.
        if (socket->state() != QLocalSocket::ConnectedState)
            finish(socket);
    }
}

void SingleInstance::finish(QLocalSocket* socket) {
    // Read before close, because abort discards whatever is still buffered.
    const QByteArray message = socket->readAll();
    close(socket);
    guarded(QStringLiteral("single instance"), [&] {
        // Checked again because a message can arrive whole with its disconnect, without a
        // readyRead seen first.
        if (message.size() > kMaxMessageBytes) {
            logLine(QStringLiteral("Single instance: a message over %1 bytes was dropped").arg(kMaxMessageBytes));
            return;
        }
        const std::optional<QStringList> arguments = readInstanceMessage(message);
        if (!arguments) {
            logLine(QStringLiteral("Single instance: a message that is not a JSON array of texts was dropped"));
            return;
        }
        // Emitted after the socket is already released, so a slot cannot reach it.
        Q_EMIT argumentsReceived(*arguments);
    });
}

void SingleInstance::drop(QLocalSocket* socket, const QString& line) {
    logLine(line);
    close(socket);
}

void SingleInstance::close(QLocalSocket* socket) {
    // Removes every connection from the socket to this object, so the disconnected signal that
    // abort may emit cannot reach finish again.
    socket->disconnect(this);
    if (auto* timer = socket->findChild<QTimer*>())
        timer->stop();
    socket->abort();
    // Deferred deletion, because close often runs inside one of this socket's own signals.
    socket->deleteLater();
}

}  // namespace kestrova
