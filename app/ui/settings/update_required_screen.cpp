#include "ui/settings/update_required_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/json.h"
#include "repo/config_repo.h"
#include "theme/colors.h"
#include "theme/vantor_aura/theme.h"
#include "widgets/download_latest_version_button.h"
#include "widgets/vantor_aura/title_bar.h"

#include <QLabel>
#include <QPainter>
#include <QSvgWidget>
#include <QVBoxLayout>

namespace kestrova {

namespace {

constexpr QColor kGreen = argb(0xFF55FB24);
constexpr QColor kGrey = argb(0xFFB9B9B9);
constexpr int kTitleSize = 80;
// Room above the first line for the accents that rise over it ("Ã").
constexpr int kAccentRoom = 24;

QLabel* textLabel(const QString& text, const TextStyle& style, const QColor& colour) {
    auto* label = new QLabel(text);
    label->setFont(style.font());
    label->setWordWrap(true);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    return label;
}

// The two title lines at a line height of exactly the font size, as the design sets them.
class UpdateTitle : public QWidget {
public:
    explicit UpdateTitle(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("title"));
        setFixedHeight(kAccentRoom + 2 * kTitleSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QFont font = vantorAura().displayMedium.withSize(kTitleSize).font();
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        // The font's ascent and descent shrink or grow together to fill the line.
        const qreal baseline = metrics.ascent() * kTitleSize / (metrics.ascent() + metrics.descent());
        painter.setPen(palette::white);
        painter.drawText(QPointF(0, kAccentRoom + baseline), QStringLiteral("ATUALIZAÇÃO"));
        painter.setPen(kGreen);
        painter.drawText(QPointF(0, kAccentRoom + kTitleSize + baseline), QStringLiteral("DISPONÍVEL!"));
    }
};

}  // namespace

UpdateRequiredScreen::UpdateRequiredScreen(AppServices& services, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _background(QStringLiteral(":/assets/images/bg-lobby.png")),
      _picture(QStringLiteral(":/assets/images/download-image.png")) {
    setObjectName(UpdateRequiredRoute::kName);

    _column = new QWidget(this);
    auto* column = new QVBoxLayout(_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* logo = new QSvgWidget(QStringLiteral(":/assets/images/icons/ks-logo.svg"));
    logo->setObjectName(QStringLiteral("logo"));
    logo->setFixedSize(logo->sizeHint());
    column->addWidget(logo, 0, Qt::AlignLeft);
    // 48 between the items; the title's own box starts higher by its room for accents.
    column->addSpacing(48 - kAccentRoom);

    auto* texts = new QWidget;
    auto* textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(24);
    textColumn->addWidget(new UpdateTitle);
    _versionText = textLabel(QString(), vantorAura().bodyMedium.withSize(28), kGrey);
    _versionText->setObjectName(QStringLiteral("versionText"));
    _versionText->setTextFormat(Qt::RichText);
    textColumn->addWidget(_versionText);
    column->addWidget(texts);
    column->addSpacing(48);

    auto* action = new QWidget;
    auto* actionColumn = new QVBoxLayout(action);
    actionColumn->setContentsMargins(0, 0, 0, 0);
    actionColumn->setSpacing(12);
    DownloadLatestVersionButton::Params button;
    button.size = QSize(420, 64);
    button.labelSize = 32;
    button.backgroundColor = kGreen;
    button.textColor = argb(0xFF190738);
    _download = new DownloadLatestVersionButton(services.api, button);
    actionColumn->addWidget(_download, 0, Qt::AlignLeft);
    auto* safe = textLabel(QStringLiteral("Download seguro e verificado"),
                           vantorAura().bodyMedium.withSize(16).withWeight(500), kGrey);
    safe->setAlignment(Qt::AlignHCenter);
    safe->setFixedWidth(420);
    actionColumn->addWidget(safe, 0, Qt::AlignLeft);
    column->addWidget(action);
    column->addStretch(1);

    _titleBar = new VantorAuraTitleBar(this);
    showVersion();
    runDetached(this, getVersion(), QStringLiteral("update screen"));
}

void UpdateRequiredScreen::showVersion() {
    _versionText->setText(
        QStringLiteral("Seu aplicativo está desatualizado.<br>A versão <span style=\"color:%1\">%2</span> "
                       "já está disponível.")
            .arg(kGreen.name(), _latestVersionName.toHtmlEscaped()));
}

QCoro::Task<> UpdateRequiredScreen::getVersion() {
    const QPointer<UpdateRequiredScreen> self(this);
    ConfigRepository configRepository(_services.api, this);
    HttpResponse reply;
    try {
        reply = co_await configRepository.getAppVersion();
    } catch (const std::exception&) {
        // The back-end client has shown its error already; the screen stays as it is.
        co_return;
    }
    if (!self)
        co_return;
    const Json data = reply.json();
    if (!data.is_object())
        co_return;
    if (const auto name = data.find("latest_version_name"); name != data.end()) {
        // A missing version reads as nothing at all, never as "null".
        _latestVersionName = name->is_string() ? jsonText(*name)
                             : name->is_null() ? QString()
                                               : QString::fromStdString(name->dump());
        showVersion();
    }
    if (const auto url = data.find("latest_build_url"); url != data.end()) {
        _latestBuildUrl = url->is_string() ? std::optional<QString>(jsonText(*url)) : std::nullopt;
        _download->setBuildUrl(_latestBuildUrl);
    }
}

void UpdateRequiredScreen::resizeEvent(QResizeEvent*) {
    _column->setGeometry(kColumnLeft, kColumnTop, kColumnWidth, height() - kColumnTop - kColumnBottom);
    _titleBar->setGeometry(0, 0, width(), VantorAuraTitleBar::kHeight);
}

void UpdateRequiredScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), palette::background);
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
