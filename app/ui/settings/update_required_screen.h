#pragma once

#include <QPixmap>
#include <QWidget>

#include <qcoro6/qcoro/qcorotask.h>

#include <optional>

class QLabel;

namespace kestrova {

class DownloadLatestVersionButton;
class ScreenAction;

// The full-window page that blocks the app until a newer installer is downloaded and started: the
// new version's name and the download button. It has no way back.
class UpdateRequiredScreen : public QWidget {
    Q_OBJECT
public:
    explicit UpdateRequiredScreen(QWidget* parent = nullptr);

    const QString& latestVersionName() const { return _latestVersionName; }
    const std::optional<QString>& latestBuildUrl() const { return _latestBuildUrl; }
    DownloadLatestVersionButton* downloadButton() const { return _download; }
    QLabel* versionText() const { return _versionText; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> getVersion();
    void showVersion();

    QString _latestVersionName;
    std::optional<QString> _latestBuildUrl;
    QPixmap _background;
    QPixmap _picture;
    ScreenAction* _action;
    QWidget* _column;
    QLabel* _versionText;
    DownloadLatestVersionButton* _download;
    QWidget* _titleBar;
};

}  // namespace kestrova
