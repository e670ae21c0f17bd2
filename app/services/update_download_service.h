#pragma once

#include "core/lifeline.h"
#include "platform/code_signature.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkReply;

namespace kestrova {

class ApiClientFactory;

// The update button's work: finds the newest installer's address, downloads it with progress and
// a cancel, and starts it on the next press. The installer goes into a private folder of its own,
// under a plain name (the address's last segment only when it stays a plain file name), and starts
// only when its code signature verifies as the publisher's; a file that fails stays and is not
// started. Only an https address is fetched (http only to the development back end on loopback),
// its redirects only where the same rule allows, and only up to kMaxInstallerBytes; a download
// that stalls for kStallAfter fails. What the player must be told arrives as notice(); the view
// shows the rest of the state.
class UpdateDownloadService : public QObject {
    Q_OBJECT
public:
    // How an installer is checked and started; tests replace them. Unset members are the
    // platform's: its code-signature check against the configured publisher, and a detached start.
    struct InstallerHooks {
        std::function<platform::CodeSignatureCheck(const QString& path)> verify;
        std::function<bool(const QString& path, const QString& workingFolder)> launch;
        qint64 maxBytes = 0;                      // 0: kMaxInstallerBytes
        std::chrono::milliseconds stallAfter{0};  // 0: kStallAfter
    };
    // A download that receives nothing for this long has stalled: it fails and its file goes.
    static constexpr std::chrono::seconds kStallAfter{30};
    // Several times a real installer's size: a download declared or grown past it is refused.
    static constexpr qint64 kMaxInstallerBytes = 512 * 1024 * 1024;
    // What the reply holds before it is written out: memory stays flat whatever the size.
    static constexpr qint64 kReadBufferBytes = 1024 * 1024;
    static void setInstallerHooks(InstallerHooks hooks);

    enum class NoticeKind { Plain, Failure };

    // `api` asks the back end for the address; `context` is the view that shows the state, for
    // which the look-up's failures go to the error presenter.
    UpdateDownloadService(ApiClientFactory& api, QPointer<QObject> context, QObject* parent = nullptr);
    ~UpdateDownloadService() override;

    // The address the view already knows (none: ask the back end); taken at the next look-up.
    void setKnownBuildUrl(std::optional<QString> buildUrl) { _knownBuildUrl = std::move(buildUrl); }

    // Looks the installer's address up: the known one, else the back end's.
    QCoro::Task<> resolveLatestBuildUrl();
    // A press of the update button: looks the address up when there is none, cancels a running
    // download, starts a present installer, or downloads it.
    QCoro::Task<> press();

    // The installer's file name for `url`: the last path segment, percent-decoded, when it is a
    // plain file name; else "kestrova-update.exe".
    static QString extractFileName(const QString& url);
    // What the player reads when an installer is not started for want of a verified signature.
    static QString unverifiedInstallerText(platform::CodeSignatureCheck::Failure failure);

    bool isResolving() const { return _resolving; }
    bool isDownloading() const { return _downloading; }
    bool isStarting() const { return _starting; }
    bool isDownloaded() const { return _downloaded; }
    qreal progress() const { return _progress; }
    const std::optional<QString>& buildUrl() const { return _buildUrl; }
    const std::optional<QString>& localPath() const { return _localPath; }

Q_SIGNALS:
    // Any of the states above changed.
    void stateChanged();
    // Something the player must be told: news, or a failure.
    void notice(const QString& text, UpdateDownloadService::NoticeKind kind);

private:
    QCoro::Task<> downloadVersion(QString url, QString path);
    QCoro::Task<> installVersion(QString path);
    QString versionLocalPath(const QString& url);

    ApiClientFactory& _api;
    QPointer<QObject> _context;
    std::optional<QString> _knownBuildUrl;
    std::optional<QString> _buildUrl;
    std::optional<QString> _localPath;
    QPointer<QNetworkReply> _download;
    bool _cancelled = false;
    bool _resolving = false;
    bool _downloading = false;
    bool _starting = false;
    bool _downloaded = false;
    qreal _progress = 0;
    // Ended when the service goes, so that work still under way leaves it alone.
    Lifeline _life;
};

}  // namespace kestrova
