#include "services/ntfy_service.h"

#include "core/api/http_client.h"
#include "core/api/path.h"
#include "core/app_config.h"
#include "core/clock.h"
#include "core/error_sink.h"
#include "core/json.h"
#include "core/log.h"
#include "core/notice_throttle.h"
#include "platform/toast_notifier.h"
#include "services/push_line.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace kestrova {

NtfyService::NtfyService(QObject* parent) : QObject(parent) {
    resetToasts();
}

NtfyService::~NtfyService() {
    if (QNetworkReply* reply = _reply) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void NtfyService::setClock(Clock* clock) {
    _clock = clock;
    // A window opened on the old clock would end on its time, not on the new one's.
    resetToasts();
}

void NtfyService::resetToasts() {
    _toasts = std::make_unique<NoticeThrottle>(
        kToastWindow,
        [this](const Notice& notice, int count) {
            showNotification(notice.title, NoticeThrottle::messageWithCount(notice.message, count));
        },
        _clock);
}

void NtfyService::init(std::unique_ptr<ToastNotifier> notifier, std::function<void()> onClicked) {
    _onToastClicked = std::move(onClicked);
    setToastNotifier(std::move(notifier));
}

void NtfyService::setToastNotifier(std::unique_ptr<ToastNotifier> notifier) {
    _notifier = std::move(notifier);
    if (!_notifier)
        return;
    _notifier->initialize(QStringLiteral("Kestrova"));
    connect(_notifier.get(), &ToastNotifier::clicked, this, [this] {
        if (_onToastClicked)
            guarded(QStringLiteral("toast click"), _onToastClicked);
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
    // Qt then reads ahead no further than this, however fast the server sends.
    _reply->setReadBufferSize(kReadChunkBytes);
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
    consume();
}

void NtfyService::consume() {
    while (_listening && _reply && _reply->bytesAvailable() > 0) {
        const qsizetype scanned = _buffer.size();
        // What has come, up to a chunk: a read of a whole chunk would keep a chunk's room in the
        // buffer for as long as the stream stays open.
        _buffer += _reply->read(std::min<qint64>(_reply->bytesAvailable(), kReadChunkBytes));
        qsizetype start = 0;
        qsizetype end;
        while ((end = _buffer.indexOf('\n', std::max(start, scanned))) >= 0) {
            QByteArray line = _buffer.sliced(start, end - start);
            start = end + 1;
            if (!takeLine(std::move(line)))
                return;
        }
        _buffer.remove(0, start);
        // A message is one short JSON line; a server that never ends its line must not fill memory.
        if (_buffer.size() > kMaxLineBytes) {
            close(QStringLiteral("Erro na conexão com Ntfy: linha de mais de %1 bytes").arg(kMaxLineBytes));
            return;
        }
    }
}

bool NtfyService::takeLine(QByteArray line) {
    // Judged before it is parsed, however it arrived: a longer line is never read.
    if (line.size() > kMaxLineBytes) {
        close(QStringLiteral("Erro na conexão com Ntfy: linha de mais de %1 bytes").arg(kMaxLineBytes));
        return false;
    }
    handleLine(std::move(line));
    return _listening;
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
    consume();
    if (!_listening)
        return;
    // The last line may end without its newline.
    if (!takeLine(std::exchange(_buffer, QByteArray())))
        return;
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
                notify(read.title, read.message);
            } catch (const std::exception& error) {
                logLine(QStringLiteral("Erro ao processar linha do ntfy: ") + QString::fromUtf8(error.what()));
            }
            return;
    }
}

void NtfyService::notify(const QString& title, const QString& message) {
    _toasts->offer({.title = title, .message = message});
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
