#include "widgets/rive/rive_asset_cache.h"

#include "core/api/http_client.h"
#include "core/app_config.h"
#include "core/async.h"
#include "core/log.h"
#include "core/worker.h"

#include <QFile>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <atomic>

#include <qcoro6/qcoro/qcorosignal.h>

namespace kestrova {

namespace {

std::atomic<Qt::HANDLE> lastDecode{nullptr};

}  // namespace

Qt::HANDLE RiveAssetCache::lastDecodeThread() {
    return lastDecode;
}

RiveAssetCache::RiveAssetCache(QString shippedAsset, QObject* parent)
    : QObject(parent), _shippedAsset(std::move(shippedAsset)) {}

std::shared_ptr<const RiveFile> RiveAssetCache::getFile() {
    if (!_file && _shippedPending) {
        _shippedPending = false;
        try {
            QFile asset(_shippedAsset);
            if (!asset.open(QIODevice::ReadOnly))
                throw RiveError(QStringLiteral("asset %1 not found").arg(_shippedAsset).toStdString());
            _file =
                RiveFile::decode(asset.read(std::min(asset.size(), RiveFile::kMaxFileBytes + 1)), RiveOrigin::bundled);
        } catch (const std::exception& error) {
            // A shipped file that does not decode is a load failure like a missing one: the newer
            // copy is the only way to heroes then, and the views waiting for a file rebuild when
            // it arrives.
            runDetached(this, _recoverFromLoadFailure(QString::fromUtf8(error.what())), QStringLiteral("heroes' file"));
        }
    }
    if (!_file)
        throw RiveAssetCacheError("O arquivo Rive não foi pré-carregado.");
    return _file;
}

QCoro::Task<> RiveAssetCache::prefetch() {
    if (_file || _shippedPending)
        co_return;
    // The shipped copy is decoded when a hero is first drawn (getFile): nothing before that needs
    // it, and decoding it would cost the start-up time and memory.
    if (QFile::exists(_shippedAsset)) {
        _shippedPending = true;
        co_return;
    }
    const QString failure = QStringLiteral("asset %1 not found").arg(_shippedAsset);
    co_await _recoverFromLoadFailure(failure);
}

QCoro::Task<> RiveAssetCache::_recoverFromLoadFailure(QString failure) {
    const QPointer<RiveAssetCache> alive(this);
    co_await updateAssetsFromServer();
    if (!alive)
        co_return;
    logLine(QStringLiteral("Erro ao carregar o arquivo Rive: ") + failure);
}

QCoro::Task<bool> RiveAssetCache::updateAssetsFromServer() {
    if (_downloading) {
        const std::optional<bool> shared =
            co_await qCoro(this, &RiveAssetCache::downloadFinished, std::chrono::milliseconds(-1));
        co_return shared.value_or(false);
    }
    _downloading = true;
    // The cache goes with its window's services, which may end while a download runs.
    const QPointer<RiveAssetCache> alive(this);
    bool updated = false;
    try {
        updated = co_await _performDownload();
    } catch (...) {
        updated = false;
    }
    if (!alive)
        co_return false;
    _downloading = false;
    Q_EMIT downloadFinished(updated);
    co_return updated;
}

QCoro::Task<bool> RiveAssetCache::_performDownload() {
    try {
        // The asset store gets no token and no back-end interceptor: a bare client of its own.
        HttpClient client(AppConfig::current().assetsUrl);
        client.setMaxBodyBytes(RiveFile::kMaxFileBytes);
        HttpRequest request;
        request.path = QString::fromLatin1(kDownloadPath);
        request.setHeader("Accept", "application/octet-stream");
        const QPointer<RiveAssetCache> alive(this);
        const HttpResponse response = co_await client.send(std::move(request));
        if (!alive || response.body.isEmpty())
            co_return false;
        auto decode = [bytes = response.body] {
            lastDecode = QThread::currentThreadId();
            return RiveFile::decode(bytes, RiveOrigin::outside);
        };
        QCoro::Task<std::shared_ptr<const RiveFile>> decoding = onWorker(std::move(decode));
        std::shared_ptr<const RiveFile> file = co_await std::move(decoding);
        if (!alive)
            co_return false;
        _file = std::move(file);
        _shippedPending = false;
        ++_version;
        Q_EMIT versionChanged(_version);
        logLine(QStringLiteral("Assets Rive atualizados com sucesso via decode!"));
        co_return true;
    } catch (const std::exception& error) {
        logLine(QStringLiteral("Erro ao baixar o arquivo Rive: ") + QString::fromUtf8(error.what()));
    }
    co_return false;
}

}  // namespace kestrova
