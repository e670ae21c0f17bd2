#include "services/ntfy_service.h"

#include "core/api/http_client.h"
#include "core/api/path.h"
#include "core/app_config.h"
#include "core/clock.h"
#include "core/error_sink.h"
#include "core/json.h"
#include "core/log.h"
#include "platform/toast_notifier.h"
#include "platform/window_manager.h"
#include "services/push_line.h"
#include "services/tray_service.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <stdexcept>

namespace kestrova {

NtfyService& NtfyService::instance() {
    static NtfyService* service = new NtfyService;
    return *service;
}

void NtfyService::init(WindowManager& window) {
    _window = &window;
    setToastNotifier(createToastNotifier(TrayService::instance().trayIcon(), window.window()));
}

void NtfyService::setToastNotifier(std::unique_ptr<ToastNotifier> notifier) {
    _notifier = std::move(notifier);
    if (!_notifier)
        return;
    _notifier->initialize(QStringLiteral("Kestrova"));
    connect(_notifier.get(), &ToastNotifier::clicked, this, [this] {
        if (_window) {
            _window->show();
            _window->focus();
        }
    });
}

void NtfyService::startListening(const QString& topic) {
    if (_listening)
        return;
    _listening = true;
    _buffer.clear();
    QUrl url;
    try {
        url = QUrl(AppConfig::current().pushUrl + QLatin1Char('/') + pathSegment(topic) + QStringLiteral("/json"));
    } catch (const std::exception& error) {
        close(QStringLiteral("Falha ao conectar no Ntfy: ") + QString::fromUtf8(error.what()));
        return;
    }
    // A plain request: no token, no time-out (the stream stays open for as long as the server likes).
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    _reply = networkAccess().get(request);
    connect(_reply, &QNetworkReply::readyRead, this,
            [this] { guarded(QStringLiteral("push stream"), [this] { onReadyRead(); }); });
    connect(_reply, &QNetworkReply::finished, this,
            [this] { guarded(QStringLiteral("push stream"), [this] { onFinished(); }); });
}

void NtfyService::stopListening() {
    if (!_listening)
        return;
    close(QString());
}

void NtfyService::close(const QString& logText) {
    if (!logText.isEmpty())
        logLine(logText);
    if (QNetworkReply* reply = _reply) {
        _reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    _buffer.clear();
    _listening = false;
    Q_EMIT listeningStopped();
}

bool NtfyService::statusAccepted() {
    const QVariant status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return true;
    if (status.toInt() >= 200 && status.toInt() <= 299)
        return true;
    close(QStringLiteral("Falha ao conectar no Ntfy: HTTP %1").arg(status.toInt()));
    return false;
}

void NtfyService::onReadyRead() {
    if (!_reply || !statusAccepted())
        return;
    _buffer += _reply->readAll();
    qsizetype end;
    while (_listening && (end = _buffer.indexOf('\n')) >= 0) {
        const QByteArray line = _buffer.left(end);
        _buffer.remove(0, end + 1);
        handleLine(line);
    }
    // A message is one short JSON line; a server that never ends its line must not fill memory.
    if (_listening && _buffer.size() > kMaxLineBytes)
        close(QStringLiteral("Erro na conexão com Ntfy: linha de mais de %1 bytes").arg(kMaxLineBytes));
}

void NtfyService::onFinished() {
    if (!_reply)
        return;
    const bool answered = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (!statusAccepted())
        return;
    if (_reply->error() != QNetworkReply::NoError) {
        close(
            (answered ? QStringLiteral("Erro na conexão com Ntfy: ") : QStringLiteral("Falha ao conectar no Ntfy: ")) +
            _reply->errorString());
        return;
    }
    _buffer += _reply->readAll();
    const QByteArray rest = _buffer;
    _buffer.clear();
    for (const QByteArray& line : rest.split('\n'))
        if (_listening)
            handleLine(line);
    if (_listening)
        close(QStringLiteral("Conexão com Ntfy encerrada pelo servidor"));
}

void NtfyService::handleLine(QByteArray line) {
    const PushLine read = readPushLine(std::move(line));
    switch (read.kind) {
        case PushLine::Kind::Nothing:
            return;
        case PushLine::Kind::BadText:
            close(QStringLiteral("Erro na conexão com Ntfy: malformed UTF-8"));
            return;
        case PushLine::Kind::Invalid:
            logLine(QStringLiteral("Erro ao processar linha do ntfy: ") + read.error);
            return;
        case PushLine::Kind::Message:
            try {
                showNotification(read.title, read.message);
            } catch (const std::exception& error) {
                logLine(QStringLiteral("Erro ao processar linha do ntfy: ") + QString::fromUtf8(error.what()));
            }
            return;
    }
}

qint64 NtfyService::nowMs() const {
    const Clock& clock = _clock != nullptr ? *_clock : Clock::system();
    return clock.now().microsecondsSinceEpoch() / 1000;
}

void NtfyService::showNotification(const QString& title, const QString& message) {
    // Two toasts in the same millisecond would share a tag, and the second would replace the first.
    const qint64 ms = std::max(nowMs(), _lastTagMs + 1);
    _lastTagMs = ms;
    if (!_notifier) {
        logLine(QStringLiteral("Ntfy: no toast sender for \"%1\"").arg(title));
        return;
    }
    _notifier->show(QStringLiteral("msg_%1").arg(ms), title, message);
}

}  // namespace kestrova
