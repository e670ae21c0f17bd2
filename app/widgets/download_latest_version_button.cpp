#include "widgets/download_latest_version_button.h"

#include "core/api/http_client.h"
#include "core/app_config.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "repo/config_repo.h"
#include "theme/colors.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <qcoro6/qcoro/qcorosignal.h>
#include <qcoro6/qcoro/qcorotimer.h>

#include <stdexcept>

namespace kestrova {

using namespace std::chrono_literals;

namespace {

constexpr int kProgressHeight = 4;
const QString kFallbackName = QStringLiteral("kestrova-update.exe");

DownloadLatestVersionButton::InstallerHooks& hooks() {
    static DownloadLatestVersionButton::InstallerHooks installed;
    return installed;
}

platform::CodeSignatureCheck verifyInstaller(const QString& path) {
    if (hooks().verify)
        return hooks().verify(path);
    return platform::checkCodeSignature(QDir::toNativeSeparators(path).toStdString(),
                                        AppConfig::current().installerPublisher.toStdString());
}

bool launchInstaller(const QString& path, const QString& folder) {
    if (hooks().launch)
        return hooks().launch(path, folder);
#ifdef Q_OS_WIN
    // Through the shell, which asks for elevation when the installer needs it; a plain process
    // start fails for such an installer.
    Q_UNUSED(folder);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
#else
    return QProcess::startDetached(path, {}, folder);
#endif
}

// A plain snack bar in the theme's own colours.
void notify(QWidget* context, const QString& text) {
    throwSnackBar(context, text, feedback_colors::plain);
}

// "latest_build_url" of the minimum-version reply: text, or none when absent or null.
std::optional<QString> latestBuildUrlOf(const Json& reply) {
    if (!reply.is_object())
        throw std::runtime_error("the minimum-version reply is not an object");
    const auto found = reply.find("latest_build_url");
    if (found == reply.end() || found->is_null())
        return std::nullopt;
    if (!found->is_string())
        throw std::runtime_error("\"latest_build_url\" is not text");
    return jsonText(*found);
}

// A name Windows would take for a device, whatever the extension.
bool isDeviceName(const QString& name) {
    static const QRegularExpression device(QStringLiteral("^(con|prn|aux|nul|com[0-9]|lpt[0-9])(\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return device.match(name).hasMatch();
}

// The thin bar under the button while the download runs.
class LinearProgress : public QWidget {
public:
    LinearProgress(QColor value, QColor track, QWidget* parent) : QWidget(parent), _value(value), _track(track) {
        setObjectName(QStringLiteral("progressBar"));
    }
    void setProgress(qreal progress) {
        _progress = qBound<qreal>(0, progress, 1);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), _track);
        painter.fillRect(QRectF(0, 0, width() * _progress, height()), _value);
    }

private:
    QColor _value;
    QColor _track;
    qreal _progress = 0;
};

}  // namespace

void DownloadLatestVersionButton::setInstallerHooks(InstallerHooks installerHooks) {
    hooks() = std::move(installerHooks);
}

DownloadLatestVersionButton::DownloadLatestVersionButton(Params params, QWidget* parent)
    : QWidget(parent), _params(std::move(params)), _life(this) {
    setFixedSize(_params.size);
    VantorAuraElevatedButton::Params look;
    look.onPressed = [this] { runDetached(this, handlePressed(), QStringLiteral("update button")); };
    look.color = _params.backgroundColor;
    look.contrastColor = _params.textColor;
    look.fontSize = _params.labelSize;
    look.padding = QMargins(16, 8, 16, 8);
    // The button spans the whole box, as the progress bar and the caption under it do; the theme's
    // cap on button sizes does not hold here.
    look.maximumSize = _params.size;
    _button = new VantorAuraElevatedButton(look, this);
    _button->setObjectName(QStringLiteral("updateButton"));
    _progressBar = new LinearProgress(_params.backgroundColor, _params.textColor, this);
    _progressBar->hide();
    refresh();
    runDetached(this, resolveLatestBuildUrl(), QStringLiteral("update address"));
}

DownloadLatestVersionButton::~DownloadLatestVersionButton() {
    // Aborting the download wakes its await at once, while this button is half gone.
    _life.end();
    if (_download)
        _download->abort();
}

void DownloadLatestVersionButton::setBuildUrl(std::optional<QString> buildUrl) {
    _params.buildUrl = std::move(buildUrl);
}

QString DownloadLatestVersionButton::extractFileName(const QString& url) {
    const QUrl parsed(url, QUrl::TolerantMode);
    if (!parsed.isValid())
        return kFallbackName;
    const QString path = parsed.path(QUrl::FullyEncoded);
    if (path.isEmpty())
        return kFallbackName;
    const QString name = QUrl::fromPercentEncoding(path.section(QLatin1Char('/'), -1).toUtf8());
    // Only a plain name stays inside the installer's folder.
    static const QRegularExpression forbidden(QStringLiteral("[\\x00-\\x1f<>:\"/\\\\|?*]"));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.size() > 200 ||
        name.contains(forbidden) || name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')) ||
        isDeviceName(name))
        return kFallbackName;
    return name;
}

QString DownloadLatestVersionButton::label() const {
    if (_resolving)
        return QStringLiteral("BUSCANDO ATUALIZACAO");
    if (_downloading)
        return QStringLiteral("CANCELAR DOWNLOAD");
    if (_starting)
        return QStringLiteral("INICIANDO INSTALADOR");
    if (_downloaded)
        return QStringLiteral("INSTALAR NOVA VERSAO");
    return QStringLiteral("BAIXAR NOVA VERSAO");
}

void DownloadLatestVersionButton::refresh() {
    VantorAuraElevatedButton::Params look = _button->params();
    look.child = label();
    _button->setParams(look);
    _progressBar->setVisible(_downloading);
    static_cast<LinearProgress*>(_progressBar)->setProgress(_progress);
    resizeEvent(nullptr);
    Q_EMIT stateChanged();
}

void DownloadLatestVersionButton::resizeEvent(QResizeEvent*) {
    const int barHeight = _downloading ? kProgressHeight : 0;
    _button->setGeometry(0, 0, width(), height() - barHeight);
    _progressBar->setGeometry(0, height() - barHeight, width(), barHeight);
}

namespace {

// One private folder for the run, shared by every button: a download finished on one visit to the
// settings is still there on the next. It goes when the program ends, unless its installer runs.
QTemporaryDir& installerFolder() {
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/kestrova-installer-XXXXXX"));
    if (!folder.isValid())
        throw std::runtime_error("no private folder for the installer: " + folder.errorString().toStdString());
    return folder;
}

}  // namespace

QString DownloadLatestVersionButton::versionLocalPath(const QString& url) {
    return installerFolder().filePath(extractFileName(url));
}

QCoro::Task<> DownloadLatestVersionButton::resolveLatestBuildUrl() {
    const Liveness alive = _life.liveness();
    _resolving = true;
    refresh();
    try {
        std::optional<QString> url = _params.buildUrl;
        if (!url || url->isEmpty()) {
            ConfigRepository repository(this);
            const HttpResponse reply = co_await repository.getAppVersion();
            if (!alive)
                co_return;
            url = latestBuildUrlOf(reply.json());
        }
        if (url && !url->isEmpty()) {
            const QString path = versionLocalPath(*url);
            _downloaded = QFile::exists(path);
            _buildUrl = url;
            _localPath = path;
        }
    } catch (...) {
        logLine(QStringLiteral("Update address: ") + describeException(std::current_exception()));
        if (alive)
            notify(this, QStringLiteral("Nao foi possivel buscar o link de atualizacao."));
    }
    if (!alive)
        co_return;
    _resolving = false;
    refresh();
}

QCoro::Task<> DownloadLatestVersionButton::handlePressed() {
    const Liveness alive = _life.liveness();
    if (_resolving)
        co_return;
    if (!_buildUrl || _buildUrl->isEmpty()) {
        co_await resolveLatestBuildUrl();
        if (!alive)
            co_return;
        if (!_buildUrl || _buildUrl->isEmpty()) {
            notify(this, QStringLiteral("Link de download indisponivel."));
            co_return;
        }
    }
    if (_downloading) {
        _cancelled = true;
        if (_download)
            _download->abort();
        co_return;
    }
    const QString url = *_buildUrl;
    const QString path = _localPath ? *_localPath : versionLocalPath(url);
    if (_downloaded && QFile::exists(path)) {
        co_await installVersion(path);
        co_return;
    }
    _downloading = true;
    _downloaded = false;
    refresh();
    co_await downloadVersion(url, path);
}

QCoro::Task<> DownloadLatestVersionButton::downloadVersion(QString url, QString path) {
    const Liveness alive = _life.liveness();
    QString failure;
    bool cancelled = false;
    // Written aside and renamed when whole, so a file under the installer's name is always complete.
    const QString partPath = path + QStringLiteral(".part");
    QFile file(partPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        failure = file.errorString();
    } else {
        const QNetworkRequest request(url);
        QNetworkReply* reply = networkAccess().get(request);
        const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(
            reply, [](QNetworkReply* r) { r->deleteLater(); });
        _download = reply;
        _cancelled = false;
        connect(reply, &QNetworkReply::readyRead, reply, [reply, &file, &failure] {
            const QByteArray chunk = reply->readAll();
            if (failure.isEmpty() && file.write(chunk) != chunk.size()) {
                failure = file.errorString();
                reply->abort();
            }
        });
        connect(reply, &QNetworkReply::downloadProgress, this, [this, alive](qint64 received, qint64 total) {
            if (alive && total > 0) {
                _progress = qreal(received) / qreal(total);
                refresh();
            }
        });
        if (!reply->isFinished())
            co_await qCoro(reply, &QNetworkReply::finished);
        if (!alive) {
            file.remove();
            co_return;
        }
        _download = nullptr;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (failure.isEmpty() && reply->error() == QNetworkReply::NoError) {
            const QByteArray rest = reply->readAll();
            if (file.write(rest) != rest.size() || !file.flush())
                failure = file.errorString();
        }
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
            QFile::remove(path);
            if (!QFile::rename(partPath, path))
                failure = QStringLiteral("the finished download could not take its name");
        }
    }
    if (!alive) {
        QFile::remove(partPath);
        co_return;
    }
    if (failure.isEmpty()) {
        _downloaded = true;
        _localPath = path;
        notify(this, QStringLiteral("Download concluido"));
    } else {
        QFile::remove(partPath);
        logLine(QStringLiteral("Update download failed: ") + failure);
        notify(this, cancelled ? QStringLiteral("Download cancelado")
                               : QStringLiteral("Nao foi possivel baixar a nova versao."));
    }
    _downloading = false;
    _progress = 0;
    refresh();
}

QCoro::Task<> DownloadLatestVersionButton::installVersion(QString path) {
    const Liveness alive = _life.liveness();
    if (_starting)
        co_return;
    _starting = true;
    refresh();
    // One turn of the event loop, so that the label shows before the check, which may take a moment.
    co_await QCoro::sleepFor(1ms);
    if (!alive)
        co_return;
    const platform::CodeSignatureCheck check = verifyInstaller(path);
    // Either way the file stays, so the next press checks it again without a new download.
    if (!check.verified) {
        logLine(QStringLiteral("Update installer not started: ") + QString::fromStdString(check.reason));
        _starting = false;
        refresh();
        throwSnackBar(this, unverifiedInstallerText(check.failure), feedback_colors::error);
        co_return;
    }
    const bool started = launchInstaller(path, QFileInfo(path).absolutePath());
    _starting = false;
    refresh();
    if (!started) {
        logLine(QStringLiteral("Update installer could not be started: ") + path);
        throwSnackBar(this, QStringLiteral("Não foi possível iniciar o instalador."), feedback_colors::error);
        co_return;
    }
    // The installer runs from its folder after this program has gone.
    installerFolder().setAutoRemove(false);
}

QString DownloadLatestVersionButton::unverifiedInstallerText(platform::CodeSignatureCheck::Failure failure) {
    using Failure = platform::CodeSignatureCheck::Failure;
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
