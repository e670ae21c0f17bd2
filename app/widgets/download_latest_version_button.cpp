/*
 * Wraps an UpdateDownloadService in a fixed-size control: an elevated button whose label tells the
 * service's state, and a thin progress bar under it that shows only while downloading. A press
 * goes to the service's press(). Each stateChanged from the service runs refresh inside guarded,
 * which relabels the button, shows or hides the bar, lays both out again and emits stateChanged.
 * The service's notices become snack bars, failures in red. Building the widget also starts the
 * lookup of the latest build's address.
 */
#include "widgets/download_latest_version_button.h"

#include "core/async.h"
#include "services/update_download_service.h"
#include "theme/colors.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include <QPainter>

namespace kestrova {

namespace {

constexpr int kProgressHeight = 4;

// The thin bar under the button while the download runs.
class LinearProgress : public QWidget {
public:
    // The value is drawn in the button's background colour and the track in the button's text
    // colour, as the constructor passes them.
    LinearProgress(QColor value, QColor track, QWidget* parent) : QWidget(parent), _value(value), _track(track) {
        setObjectName(QStringLiteral("progressBar"));
    }
    // Clamped to 0..1: on a 200-pixel bar, 0.5 fills the left 100 pixels and 1.7 fills all 200.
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

DownloadLatestVersionButton::DownloadLatestVersionButton(ApiClientFactory& api, Params params, QWidget* parent)
    : QWidget(parent), _params(std::move(params)) {
    setFixedSize(_params.size);
    _service = new UpdateDownloadService(api, this, this);
    _service->setKnownBuildUrl(_params.buildUrl);
    VantorAuraElevatedButton::Params look;
    look.onPressed = [this] { runDetached(this, _service->press(), QStringLiteral("update button")); };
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
    // Sets the first label and the bar's visibility before any state change arrives; its
    // stateChanged goes out before anyone outside can be connected.
    refresh();
    connect(_service, &UpdateDownloadService::stateChanged, this,
            [this] { guarded(QStringLiteral("update button"), [this] { refresh(); }); });
    // News in the theme's plain colours, failures in red.
    connect(_service, &UpdateDownloadService::notice, this,
            [this](const QString& text, UpdateDownloadService::NoticeKind kind) {
                const bool failure = kind == UpdateDownloadService::NoticeKind::Failure;
                guarded(QStringLiteral("update button"),
                        [&] { throwSnackBar(this, text, failure ? feedback_colors::error : feedback_colors::plain); });
            });
    runDetached(this, _service->resolveLatestBuildUrl(), QStringLiteral("update address"));
}

void DownloadLatestVersionButton::setBuildUrl(std::optional<QString> buildUrl) {
    _params.buildUrl = buildUrl;
    _service->setKnownBuildUrl(std::move(buildUrl));
}

bool DownloadLatestVersionButton::isResolving() const {
    return _service->isResolving();
}

bool DownloadLatestVersionButton::isDownloading() const {
    return _service->isDownloading();
}

bool DownloadLatestVersionButton::isStarting() const {
    return _service->isStarting();
}

bool DownloadLatestVersionButton::isDownloaded() const {
    return _service->isDownloaded();
}

qreal DownloadLatestVersionButton::progress() const {
    return _service->progress();
}

const std::optional<QString>& DownloadLatestVersionButton::buildUrl() const {
    return _service->buildUrl();
}

const std::optional<QString>& DownloadLatestVersionButton::localPath() const {
    return _service->localPath();
}

// The first state that holds wins, in this order: while resolving, the button says it is looking
// for an update even if a file is downloaded.
QString DownloadLatestVersionButton::label() const {
    if (isResolving())
        return QStringLiteral("BUSCANDO ATUALIZACAO");
    if (isDownloading())
        return QStringLiteral("CANCELAR DOWNLOAD");
    if (isStarting())
        return QStringLiteral("INICIANDO INSTALADOR");
    if (isDownloaded())
        return QStringLiteral("INSTALAR NOVA VERSAO");
    return QStringLiteral("BAIXAR NOVA VERSAO");
}

void DownloadLatestVersionButton::refresh() {
    // Only the child text changes; the rest of the look set in the constructor is kept.
    VantorAuraElevatedButton::Params look = _button->params();
    look.child = label();
    _button->setParams(look);
    _progressBar->setVisible(isDownloading());
    // The cast holds because the constructor always makes the bar a LinearProgress.
    static_cast<LinearProgress*>(_progressBar)->setProgress(progress());
    // The bar's height depends on isDownloading, so the geometry is redone at each state change as
    // well as on resize.
    resizeEvent(nullptr);
    Q_EMIT stateChanged();
}

void DownloadLatestVersionButton::resizeEvent(QResizeEvent*) {
    // For a 200 by 60 control while downloading, the button takes 0,0 to 200x56 and the bar 0,56
    // to 200x4; otherwise the button takes all 60 and the bar has no height.
    const int barHeight = isDownloading() ? kProgressHeight : 0;
    _button->setGeometry(0, 0, width(), height() - barHeight);
    _progressBar->setGeometry(0, height() - barHeight, width(), barHeight);
}

}  // namespace kestrova
