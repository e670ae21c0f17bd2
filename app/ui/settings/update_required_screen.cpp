/*
 * Builds the page that asks for an update: a left column with the logo, a two-line title drawn by
 * UpdateTitle, the version sentence, the download button and a note under it, plus a title bar
 * across the top, over a painted background and a side picture. The constructor shows the sentence
 * with an empty version and then starts getVersion without waiting for it. When the config reply
 * arrives, getVersion stores the version name and build URL, redraws the sentence and hands the
 * URL to the button. resizeEvent places the column and title bar at fixed offsets from
 * update_required_style, and paintEvent draws the pictures beneath them.
 */
#include "ui/settings/update_required_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/json.h"
#include "repo/config_repo.h"
#include "shell/title_bar.h"
#include "ui/settings/update_required_style.h"
#include "widgets/download_latest_version_button.h"
#include "widgets/screen_action.h"
#include "widgets/text_label.h"

#include <QLabel>
#include <QPainter>
#include <QSvgWidget>
#include <QVBoxLayout>

namespace kestrova {

namespace {

// The two title lines at a line height of exactly the font size, as the design sets them.
class UpdateTitle : public QWidget {
public:
    explicit UpdateTitle(QWidget* parent = nullptr) : QWidget(parent) {
        using namespace update_required_style;
        setObjectName(QStringLiteral("title"));
        // Room for accents plus two lines, each exactly one font size high: 24 + 2 × 80 = 184
        // pixels.
        setFixedHeight(kAccentRoom + 2 * kTitleSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        using namespace update_required_style;
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QFont font = titleStyle().font();
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        // The font's ascent and descent shrink or grow together to fill the line.
        const qreal baseline = metrics.ascent() * kTitleSize / (metrics.ascent() + metrics.descent());
        painter.setPen(title);
        painter.drawText(QPointF(0, kAccentRoom + baseline), QStringLiteral("ATUALIZAÇÃO"));
        painter.setPen(accent);
        // The second line starts one title size below the first, in the accent colour.
        painter.drawText(QPointF(0, kAccentRoom + kTitleSize + baseline), QStringLiteral("DISPONÍVEL!"));
    }
};

}  // namespace

UpdateRequiredScreen::UpdateRequiredScreen(AppServices& services, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _background(QStringLiteral(":/assets/images/bg-lobby.png")),
      _picture(QStringLiteral(":/assets/images/download-image.png")),
      _action(new ScreenAction(this)) {
    using namespace update_required_style;
    // The page is named after its route.
    setObjectName(UpdateRequiredRoute::kName);

    _column = new QWidget(this);
    auto* column = new QVBoxLayout(_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* logo = new QSvgWidget(QStringLiteral(":/assets/images/icons/ks-logo.svg"));
    logo->setObjectName(QStringLiteral("logo"));
    // The logo keeps the natural size of its SVG.
    logo->setFixedSize(logo->sizeHint());
    column->addWidget(logo, 0, Qt::AlignLeft);
    // The title's own box starts higher by its room for accents.
    column->addSpacing(kGap - kAccentRoom);

    auto* texts = new QWidget;
    auto* textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(24);
    textColumn->addWidget(new UpdateTitle);
    // Rich text, because the sentence holds a line break and a coloured span.
    _versionText = textLabel(QString(), versionStyle(), {.wordWrap = true, .format = Qt::RichText});
    _versionText->setObjectName(QStringLiteral("versionText"));
    textColumn->addWidget(_versionText);
    column->addWidget(texts);
    column->addSpacing(kGap);

    auto* action = new QWidget;
    auto* actionColumn = new QVBoxLayout(action);
    actionColumn->setContentsMargins(0, 0, 0, 0);
    actionColumn->setSpacing(12);
    _download = new DownloadLatestVersionButton(
        services.api,
        {.size = kButton, .labelSize = kButtonLabelSize, .backgroundColor = buttonFill, .textColor = buttonText});
    actionColumn->addWidget(_download, 0, Qt::AlignLeft);
    auto* safe = textLabel(QStringLiteral("Download seguro e verificado"), noteStyle(),
                           {.wordWrap = true, .alignment = Qt::AlignHCenter});
    // The note is as wide as the button, so its centred text sits under the button.
    safe->setFixedWidth(kButton.width());
    actionColumn->addWidget(safe, 0, Qt::AlignLeft);
    column->addWidget(action);
    // The stretch keeps the logo, texts and button at the top of the column.
    column->addStretch(1);

    _titleBar = new VantorAuraTitleBar(this);
    // The sentence shows at once, with an empty version, until the reply fills it in.
    showVersion();
    // getVersion runs on its own, with the screen passed as its context; the constructor does not
    // wait for it.
    runDetached(this, getVersion(), QStringLiteral("update screen"));
}

void UpdateRequiredScreen::showVersion() {
    // %1 is the accent colour's name and %2 the version, HTML-escaped so the server's text cannot
    // add markup to the rich label.
    _versionText->setText(
        QStringLiteral("Seu aplicativo está desatualizado.<br>A versão <span style=\"color:%1\">%2</span> "
                       "já está disponível.")
            .arg(update_required_style::accent.name(), _latestVersionName.toHtmlEscaped()));
}

QCoro::Task<> UpdateRequiredScreen::getVersion() {
    // The repository lives in the coroutine's frame, so capturing it by reference stays valid
    // while the request is awaited.
    ConfigRepository configRepository(_services.api, this);
    // A refusal has been shown by the back-end client already; either way the screen stays as it is.
    QCoro::Task<std::optional<ActionEnd<HttpResponse>>> reading =
        _action->run([&configRepository] { return configRepository.getAppVersion(); }, Faults::screenSays);
    const std::optional<ActionEnd<HttpResponse>> reply = co_await std::move(reading);
    // Nothing came back, or the reply carries no value, so the sentence and button keep what they
    // had.
    if (!reply || !reply->value)
        co_return;
    // The busy state is released only once a reply with a value has arrived.
    _action->setBusy(false);
    const Json data = reply->value->json();
    // A body that is not a JSON object changes nothing.
    if (!data.is_object())
        co_return;
    // Only keys that are present update the screen; a missing key keeps the earlier value. A
    // number such as 12 becomes the text "12" through dump, and null becomes an empty string.
    if (const auto name = data.find("latest_version_name"); name != data.end()) {
        // A missing version reads as nothing at all, never as "null".
        _latestVersionName = name->is_string() ? jsonText(*name)
                             : name->is_null() ? QString()
                                               : QString::fromStdString(name->dump());
        showVersion();
    }
    if (const auto url = data.find("latest_build_url"); url != data.end()) {
        // Any value that is not a string, null included, leaves the button with no build URL.
        _latestBuildUrl = url->is_string() ? std::optional<QString>(jsonText(*url)) : std::nullopt;
        _download->setBuildUrl(_latestBuildUrl);
    }
}

void UpdateRequiredScreen::resizeEvent(QResizeEvent*) {
    using namespace update_required_style;
    // For a window 720 high, the column is 720 − 92 − 32 = 596 high, 440 wide, and starts 64 from
    // the left.
    _column->setGeometry(kColumnLeft, kColumnTop, kColumnWidth, height() - kColumnTop - kColumnBottom);
    _titleBar->setGeometry(0, 0, width(), VantorAuraTitleBar::kHeight);
}

void UpdateRequiredScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), update_required_style::background);
    if (!_background.isNull()) {
        // Cover: the picture scaled to fill the page, centred, its overflow cut.
        const QSizeF scaled = QSizeF(_background.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(),
                            scaled.height());
        painter.drawPixmap(target, _background, QRectF(_background.rect()));
    }
    if (!_picture.isNull()) {
        // 12 from the top, 48 from the bottom, its right edge 64 beyond the page's.
        const qreal pictureHeight = height() - 12 - 48;
        const qreal pictureWidth = _picture.width() * pictureHeight / _picture.height();
        painter.drawPixmap(QRectF(width() + 64 - pictureWidth, 12, pictureWidth, pictureHeight), _picture,
                           QRectF(_picture.rect()));
    }
}

}  // namespace kestrova
