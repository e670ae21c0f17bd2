/*
 * Finds the newest installer's address, downloads the installer into a private temporary folder
 * kept for the run, checks its code signature and launches it. press() drives the flow: it
 * resolves the address when none is known, cancels a running download on a second press, installs
 * a file already downloaded, or starts downloadVersion. The flags _resolving, _downloading,
 * _downloaded and _starting and the value _progress change together with stateChanged, and
 * outcomes reach the user through notice. Each coroutine takes a Liveness first and stops touching
 * members once the service is gone. Process-wide hooks let tests replace verification, launching,
 * and the size and stall limits.
 */
#include "services/update_download_service.h"

#include "core/api/http_client.h"
#include "core/app_config.h"
#include "core/error_sink.h"
#include "core/fetch_address.h"
#include "core/log.h"
#include "repo/config_repo.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <qcoro6/qcoro/qcorosignal.h>
#include <qcoro6/qcoro/qcorotimer.h>

#include <stdexcept>

namespace kestrova {

using namespace std::chrono_literals;

namespace {

const QString kFallbackInstallerName = QStringLiteral("kestrova-update.exe");

// Empty by default, so the real signature check, launch and limits apply; shared by every service.
UpdateDownloadService::InstallerHooks& installerHooks() {
    static UpdateDownloadService::InstallerHooks installed;
    return installed;
}

// A verify hook wins; otherwise the platform check runs on the native path against the configured
// publisher.
platform::CodeSignatureCheck verifyInstaller(const QString& path) {
    if (installerHooks().verify)
        return installerHooks().verify(path);
    return platform::checkCodeSignature(QDir::toNativeSeparators(path).toStdString(),
                                        AppConfig::current().installerPublisher.toStdString());
}

bool launchInstaller(const QString& path, const QString& folder) {
    if (installerHooks().launch)
        return installerHooks().launch(path, folder);
#ifdef Q_OS_WIN
    // Through the shell, which asks for elevation when the installer needs it; a plain process
    // start fails for such an installer.
    Q_UNUSED(folder);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
#else
    // No arguments, and the installer's folder as its working directory.
    return QProcess::startDetached(path, {}, folder);
#endif
}

// "latest_build_url" of the minimum-version reply: text, or none when absent or null.
std::optional<QString> latestBuildUrlOf(const Json& reply) {
    // These throws reach the catch in resolveLatestBuildUrl, which logs them and shows a notice.
    if (!reply.is_object())
        throw std::runtime_error("the minimum-version reply is not an object");
    const auto found = reply.find("latest_build_url");
    // Absent or null leaves the known address unchanged, and press then reports the link as
    // unavailable.
    if (found == reply.end() || found->is_null())
        return std::nullopt;
    if (!found->is_string())
        throw std::runtime_error("\"latest_build_url\" is not text");
    return jsonText(*found);
}

// A name Windows would take for a device, whatever the extension.
bool isDeviceName(const QString& name) {
    // "CON.exe" and "lpt1.tar.gz" match, but "console.exe" does not: the device word must end the
    // name or be followed by a dot.
    static const QRegularExpression device(QStringLiteral("^(con|prn|aux|nul|com[0-9]|lpt[0-9])(\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return device.match(name).hasMatch();
}

// One private folder for the run, shared by every service: a download finished on one visit to the
// settings is still there on the next. It goes when the program ends, unless its installer runs.
QTemporaryDir& installerFolder() {
    // The X's become a unique suffix. A folder that failed to be made stays invalid, so every
    // later call throws again.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/kestrova-installer-XXXXXX"));
    if (!folder.isValid())
        throw std::runtime_error("no private folder for the installer: " + folder.errorString().toStdString());
    return folder;
}

}  // namespace

// Replaces all hooks at once. maxBytes and stallAfter are read when a download starts, verify and
// launch when an install runs.
void UpdateDownloadService::setInstallerHooks(InstallerHooks hooks) {
    installerHooks() = std::move(hooks);
}

UpdateDownloadService::UpdateDownloadService(ApiClientFactory& api, QPointer<QObject> context, QObject* parent)
    : QObject(parent), _api(api), _context(std::move(context)), _life(this) {}

// Ending the life first lets the coroutine woken by the abort see itself dead, remove its part
// file and return without touching members.
UpdateDownloadService::~UpdateDownloadService() {
    // Aborting the download wakes its await at once, while this service is half gone.
    _life.end();
    if (_download)
        _download->abort();
}

QString UpdateDownloadService::extractFileName(const QString& url) {
    const QUrl parsed(url, QUrl::TolerantMode);
    if (!parsed.isValid())
        return kFallbackInstallerName;
    const QString path = parsed.path(QUrl::FullyEncoded);
    if (path.isEmpty())
        return kFallbackInstallerName;
    // Decoding after the split means "%2F" becomes a "/" inside the name, which the forbidden set
    // then rejects.
    const QString name = QUrl::fromPercentEncoding(path.section(QLatin1Char('/'), -1).toUtf8());
    // Only a plain name stays inside the installer's folder.
    static const QRegularExpression forbidden(QStringLiteral("[\\x00-\\x1f<>:\"/\\\\|?*]"));
    // Windows drops a trailing dot or space, so such a name could point at another file.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.size() > 200 ||
        name.contains(forbidden) || name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')) ||
        isDeviceName(name))
        return kFallbackInstallerName;
    return name;
}

// Throws when the private folder cannot be made.
QString UpdateDownloadService::versionLocalPath(const QString& url) {
    return installerFolder().filePath(extractFileName(url));
}

QCoro::Task<> UpdateDownloadService::resolveLatestBuildUrl() {
    const Liveness alive = _life.liveness();
    // Set before any await, so press ignores presses until the address is known.
    _resolving = true;
    Q_EMIT stateChanged();
    try {
        // An address already held in _knownBuildUrl skips the server request.
        std::optional<QString> url = _knownBuildUrl;
        if (!url || url->isEmpty()) {
            ConfigRepository repository(_api, _context);
            const HttpResponse reply = co_await repository.getAppVersion();
            // The service went away during the request, so no member may be touched.
            if (!alive)
                co_return;
            url = latestBuildUrlOf(reply.json());
        }
        if (url && !url->isEmpty()) {
            const QString path = versionLocalPath(*url);
            // A file left under this name by an earlier download in this run counts as downloaded.
            _downloaded = QFile::exists(path);
            _buildUrl = url;
            _localPath = path;
        }
    } catch (...) {
        logLine(QStringLiteral("Update address: ") + describeException(std::current_exception()));
        if (alive)
            Q_EMIT notice(QStringLiteral("Nao foi possivel buscar o link de atualizacao."), NoticeKind::Plain);
    }
    if (!alive)
        co_return;
    _resolving = false;
    Q_EMIT stateChanged();
}

QCoro::Task<> UpdateDownloadService::press() {
    const Liveness alive = _life.liveness();
    // A press while the address is being found does nothing.
    if (_resolving)
        co_return;
    if (!_buildUrl || _buildUrl->isEmpty()) {
        co_await resolveLatestBuildUrl();
        if (!alive)
            co_return;
        if (!_buildUrl || _buildUrl->isEmpty()) {
            Q_EMIT notice(QStringLiteral("Link de download indisponivel."), NoticeKind::Plain);
            co_return;
        }
    }
    // A second press during a download cancels it: the abort ends its await, and _cancelled makes
    // it report a cancellation rather than a failure.
    if (_downloading) {
        _cancelled = true;
        if (_download)
            _download->abort();
        co_return;
    }
    const QString url = *_buildUrl;
    // The path found by resolving or by an earlier download, or else the one derived from the
    // address.
    const QString path = _localPath ? *_localPath : versionLocalPath(url);
    // A file deleted since it was downloaded is fetched again.
    if (_downloaded && QFile::exists(path)) {
        co_await installVersion(path);
        co_return;
    }
    // Set before the await, so a press during the download reaches the cancel branch.
    _downloading = true;
    _downloaded = false;
    Q_EMIT stateChanged();
    co_await downloadVersion(url, path);
}

QCoro::Task<> UpdateDownloadService::downloadVersion(QString url, QString path) {
    const Liveness alive = _life.liveness();
    QString failure;
    bool cancelled = false;
    // Written aside and renamed when whole, so a file under the installer's name is always complete.
    const QString partPath = path + QStringLiteral(".part");
    QFile file(partPath);
    // A hook value above zero replaces the built-in limit.
    const qint64 maxBytes = installerHooks().maxBytes > 0 ? installerHooks().maxBytes : kMaxInstallerBytes;
    // An address isFetchableAddress refuses fails before any file is opened.
    if (!isFetchableAddress(url)) {
        failure = QStringLiteral("not an https address");
    } else if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        failure = file.errorString();
    } else {
        const QNetworkRequest request(url);
        QNetworkReply* reply = getFetchable(networkAccess(), request);
        // Deletes the reply later on every way out of this block, including the early co_return.
        const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(
            reply, [](QNetworkReply* r) { r->deleteLater(); });
        // Lets press and the destructor abort this download.
        _download = reply;
        // Cleared so that a cancel pressed for an earlier download does not mark this one.
        _cancelled = false;
        // Caps what Qt buffers ahead of the readyRead handler below.
        reply->setReadBufferSize(kReadBufferBytes);
        // Between bytes, not over the whole download: a slow line still finishes, a peer that
        // sends its head and then nothing does not hold the download for ever.
        const std::chrono::milliseconds stallAfter =
            installerHooks().stallAfter > 0ms ? installerHooks().stallAfter : kStallAfter;
        QTimer stall;
        stall.setSingleShot(true);
        // Example: with a 50 ms stall hook, a server that sends its headers and then nothing is
        // aborted 50 ms after the headers. An earlier failure keeps its own text.
        connect(&stall, &QTimer::timeout, reply, [reply, stallAfter, &failure] {
            if (failure.isEmpty())
                failure = QStringLiteral("nothing received for %1 ms").arg(stallAfter.count());
            reply->abort();
        });
        const auto heard = [&stall, stallAfter] { stall.start(stallAfter); };
        connect(reply, &QNetworkReply::metaDataChanged, &stall, heard);
        connect(reply, &QNetworkReply::readyRead, &stall, heard);
        // Started before anything arrives, so a connection that never answers is timed out too.
        heard();
        connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes, &failure] {
            const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            // A missing Content-Length reads as 0 and passes; only the running count below limits
            // such a download.
            if (failure.isEmpty() && declared > maxBytes) {
                failure = QStringLiteral("%1 bytes announced, over %2").arg(declared).arg(maxBytes);
                reply->abort();
            }
        });
        qint64 written = 0;
        // Example: with a 100-byte limit, chunks of 60 and 50 bytes make 110, so the second is
        // never written. Bytes are still drained after a failure and then dropped.
        connect(reply, &QNetworkReply::readyRead, reply, [reply, &file, &failure, &written, maxBytes] {
            const QByteArray chunk = reply->readAll();
            if (!failure.isEmpty())
                return;
            written += chunk.size();
            if (written > maxBytes) {
                failure = QStringLiteral("over %1 bytes").arg(maxBytes);
                reply->abort();
            } else if (file.write(chunk) != chunk.size()) {
                failure = file.errorString();
                reply->abort();
            }
        });
        // Progress moves only when the total is known; an unknown total leaves it unchanged.
        connect(reply, &QNetworkReply::downloadProgress, this, [this, alive](qint64 received, qint64 total) {
            if (alive && total > 0) {
                _progress = qreal(received) / qreal(total);
                Q_EMIT stateChanged();
            }
        });
        // Awaiting finished on a reply that has already finished would never resume.
        if (!reply->isFinished())
            co_await qCoro(reply, &QNetworkReply::finished);
        // The service is gone, so only the part file is cleaned up.
        if (!alive) {
            file.remove();
            co_return;
        }
        // Cleared first, so nothing aborts a reply that has already finished.
        _download = nullptr;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (failure.isEmpty() && reply->error() == QNetworkReply::NoError) {
            // Bytes that arrived after the last readyRead are still in the reply and count toward
            // the limit.
            const QByteArray rest = reply->readAll();
            if (written + rest.size() > maxBytes)
                failure = QStringLiteral("over %1 bytes").arg(maxBytes);
            else if (file.write(rest) != rest.size() || !file.flush())
                failure = file.errorString();
        }
        // The first recorded failure wins: a stall or size abort also ends in
        // OperationCanceledError but keeps its own text, and only a press's cancel reads as a
        // cancellation.
        if (!failure.isEmpty()) {
            // A write failure: its text stands.
        } else if (reply->error() == QNetworkReply::OperationCanceledError && _cancelled) {
            cancelled = true;
            failure = QStringLiteral("cancelled");
        } else if (reply->error() != QNetworkReply::NoError) {
            failure = reply->errorString();
        } else if (status < 200 || status > 299) {
            failure = QStringLiteral("HTTP %1").arg(status);
        }
        file.close();
        if (failure.isEmpty()) {
            // QFile::rename does not overwrite, so an older file under the final name is removed
            // first.
            QFile::remove(path);
            if (!QFile::rename(partPath, path))
                failure = QStringLiteral("the finished download could not take its name");
        }
    }
    if (!alive) {
        QFile::remove(partPath);
        co_return;
    }
    // With _downloaded and _localPath set, the next press installs instead of downloading.
    if (failure.isEmpty()) {
        _downloaded = true;
        _localPath = path;
        Q_EMIT notice(QStringLiteral("Download concluido"), NoticeKind::Plain);
    } else {
        QFile::remove(partPath);
        logLine(QStringLiteral("Update download failed: ") + failure);
        Q_EMIT notice(
            cancelled ? QStringLiteral("Download cancelado") : QStringLiteral("Nao foi possivel baixar a nova versao."),
            NoticeKind::Plain);
    }
    // Runs after success, failure or cancel alike, so the button always leaves the downloading
    // state.
    _downloading = false;
    _progress = 0;
    Q_EMIT stateChanged();
}

QCoro::Task<> UpdateDownloadService::installVersion(QString path) {
    const Liveness alive = _life.liveness();
    // A press while the check runs would start a second install; _starting stops it.
    if (_starting)
        co_return;
    _starting = true;
    Q_EMIT stateChanged();
    // One turn of the event loop, so that the state shows before the check, which may take a moment.
    co_await QCoro::sleepFor(1ms);
    if (!alive)
        co_return;
    // The check may block; it runs after the state has shown.
    const platform::CodeSignatureCheck check = verifyInstaller(path);
    // Either way the file stays, so the next press checks it again without a new download.
    if (!check.verified) {
        logLine(QStringLiteral("Update installer not started: ") + QString::fromStdString(check.reason));
        _starting = false;
        Q_EMIT stateChanged();
        // Each kind of signature failure gets its own text for the user.
        Q_EMIT notice(unverifiedInstallerText(check.failure), NoticeKind::Failure);
        co_return;
    }
    // The installer gets its own folder as its working directory.
    const bool started = launchInstaller(path, QFileInfo(path).absolutePath());
    _starting = false;
    Q_EMIT stateChanged();
    // A failed launch leaves the folder to be removed when the program ends.
    if (!started) {
        logLine(QStringLiteral("Update installer could not be started: ") + path);
        Q_EMIT notice(QStringLiteral("Não foi possível iniciar o instalador."), NoticeKind::Failure);
        co_return;
    }
    // The installer runs from its folder after this program has gone.
    installerFolder().setAutoRemove(false);
}

QString UpdateDownloadService::unverifiedInstallerText(platform::CodeSignatureCheck::Failure failure) {
    using Failure = platform::CodeSignatureCheck::Failure;
    // otherSigner names the configured publisher; none, and any value the switch does not list,
    // falls through to the general text below.
    switch (failure) {
        case Failure::notChecked:
            return QStringLiteral(
                "O instalador não foi iniciado: a assinatura digital dele não pôde ser verificada "
                "neste sistema.");
        case Failure::notSigned:
            return QStringLiteral("O instalador não foi iniciado: o arquivo não tem assinatura digital.");
        case Failure::notTrusted:
            return QStringLiteral("O instalador não foi iniciado: a assinatura digital dele não é confiável.");
        case Failure::otherSigner:
            return QStringLiteral("O instalador não foi iniciado: ele não foi assinado por %1.")
                .arg(AppConfig::current().installerPublisher);
        case Failure::none:
            break;
    }
    return QStringLiteral("O instalador não foi iniciado: a assinatura digital dele não foi verificada.");
}

}  // namespace kestrova
