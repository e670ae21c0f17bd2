#pragma once

#include "core/lifeline.h"
#include "platform/code_signature.h"

#include <QColor>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <qcoro6/qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QNetworkReply;

namespace kestrova {

class VantorAuraElevatedButton;

// Finds the newest installer's address, downloads it with a progress bar and a cancel, and starts
// it on the next press. The installer goes into a private folder of its own, under a plain name
// (the address's last segment only when it stays a plain file name), and starts only when its code
// signature verifies as the publisher's; a file that fails stays, is not started, and the player is
// told why.
class DownloadLatestVersionButton : public QWidget {
    Q_OBJECT
public:
    struct Params {
        std::optional<QString> buildUrl;  // the address the parent knows already; none: ask the back end
        QSize size;                       // the whole control, button and progress bar
        qreal labelSize = 16;
        QColor backgroundColor;
        QColor textColor;
    };

    // How an installer is checked and started; tests replace them. Unset members are the
    // platform's: its code-signature check against the configured publisher, and a detached start.
    struct InstallerHooks {
        std::function<platform::CodeSignatureCheck(const QString& path)> verify;
        std::function<bool(const QString& path, const QString& workingFolder)> launch;
    };
    static void setInstallerHooks(InstallerHooks hooks);

    explicit DownloadLatestVersionButton(Params params, QWidget* parent = nullptr);
    ~DownloadLatestVersionButton() override;

    // The parent's address as a rebuild hands it; taken when the button next looks one up.
    void setBuildUrl(std::optional<QString> buildUrl);

    // The installer's file name for `url`: the last path segment, percent-decoded, when it is a
    // plain file name; else "kestrova-update.exe".
    static QString extractFileName(const QString& url);
    // What the player reads when an installer is not started for want of a verified signature.
    static QString unverifiedInstallerText(platform::CodeSignatureCheck::Failure failure);

    QString label() const;
    bool isResolving() const { return _resolving; }
    bool isDownloading() const { return _downloading; }
    bool isStarting() const { return _starting; }
    bool isDownloaded() const { return _downloaded; }
    qreal progress() const { return _progress; }
    const std::optional<QString>& buildUrl() const { return _buildUrl; }
    const std::optional<QString>& localPath() const { return _localPath; }
    VantorAuraElevatedButton* button() const { return _button; }
    QWidget* progressBar() const { return _progressBar; }

    QSize sizeHint() const override { return _params.size; }

Q_SIGNALS:
    // Any of the states above changed.
    void stateChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> resolveLatestBuildUrl();
    QCoro::Task<> handlePressed();
    QCoro::Task<> downloadVersion(QString url, QString path);
    QCoro::Task<> installVersion(QString path);
    QString versionLocalPath(const QString& url);
    void refresh();

    Params _params;
    std::optional<QString> _buildUrl;
    std::optional<QString> _localPath;
    QPointer<QNetworkReply> _download;
    bool _cancelled = false;
    bool _resolving = false;
    bool _downloading = false;
    bool _starting = false;
    bool _downloaded = false;
    qreal _progress = 0;
    // Ended when the button goes, so that work still under way leaves it alone.
    Lifeline _life;
    VantorAuraElevatedButton* _button;
    QWidget* _progressBar;
};

}  // namespace kestrova
