#pragma once

#include "widgets/rive/rive_runtime.h"

#include <QObject>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <memory>
#include <stdexcept>

namespace kestrova {

// Thrown by getFile while no heroes' file is held.
class RiveAssetCacheError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one holder of the decoded heroes' file for the main window (its services hold it). Start-up
// makes sure of the shipped copy, which is decoded when a hero is first drawn; a hero view that
// misses its hero asks for a newer copy from the public asset store. Each successful download
// replaces the file and raises `version`, whose observers are told at once. Downloads go through
// a plain client (no token, no interceptors) and stop at a size cap; what comes back is decoded on
// a worker as a file from outside and used only when it passes every check of the runtime.
class RiveAssetCache : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kShippedAsset = ":/assets/rive/heroes/ks_avatars.riv";
    static constexpr const char* kDownloadPath = "/ks_avatars.riv";

    // A cache that loads its shipped copy from `shippedAsset`.
    explicit RiveAssetCache(QString shippedAsset = QString::fromLatin1(kShippedAsset), QObject* parent = nullptr);

    // Readies the shipped file unless one is held. A missing shipped file waits for one download,
    // then logs the load error; one that does not decode does the same from its first use.
    QCoro::Task<> prefetch();
    // Downloads, checks and puts in place a newer file: true when that happened. Callers that ask
    // while a download runs share it and its answer. Never fails.
    QCoro::Task<bool> updateAssetsFromServer();
    // The file held, the shipped one decoded at the first call; RiveAssetCacheError "O arquivo
    // Rive não foi pré-carregado." when none.
    std::shared_ptr<const RiveFile> getFile();

    bool hasFile() const { return bool(_file); }
    int version() const { return _version; }
    bool isDownloading() const { return _downloading; }

    // The thread the last download was decoded on (the tests show it is not the GUI thread).
    static Qt::HANDLE lastDecodeThread();

Q_SIGNALS:
    void versionChanged(int version);
    void downloadFinished(bool updated);

private:
    QCoro::Task<bool> _performDownload();
    QCoro::Task<> _recoverFromLoadFailure(QString failure);

    QString _shippedAsset;
    std::shared_ptr<const RiveFile> _file;
    bool _shippedPending = false;  // the shipped copy is there, not yet decoded
    bool _downloading = false;
    int _version = 0;
};

}  // namespace kestrova
