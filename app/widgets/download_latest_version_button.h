#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QWidget>

#include <optional>

namespace kestrova {

class ApiClientFactory;
class UpdateDownloadService;
class VantorAuraElevatedButton;

// The update button: shows what its UpdateDownloadService is doing (the label, a progress bar
// under the button while the download runs) and tells the player in a snack bar what the service
// says; a press goes to the service.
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

    // `api` asks the back end for the address when the parent knows none.
    DownloadLatestVersionButton(ApiClientFactory& api, Params params, QWidget* parent = nullptr);

    // The parent's address as a rebuild hands it; taken when the button next looks one up.
    void setBuildUrl(std::optional<QString> buildUrl);

    QString label() const;
    UpdateDownloadService* service() const { return _service; }
    bool isResolving() const;
    bool isDownloading() const;
    bool isStarting() const;
    bool isDownloaded() const;
    qreal progress() const;
    const std::optional<QString>& buildUrl() const;
    const std::optional<QString>& localPath() const;
    VantorAuraElevatedButton* button() const { return _button; }
    QWidget* progressBar() const { return _progressBar; }

    QSize sizeHint() const override { return _params.size; }

Q_SIGNALS:
    // Any of the states above changed.
    void stateChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    Params _params;
    UpdateDownloadService* _service;
    VantorAuraElevatedButton* _button;
    QWidget* _progressBar;
};

}  // namespace kestrova
