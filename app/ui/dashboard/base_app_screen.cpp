#include "ui/dashboard/base_app_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/log.h"
#include "router/router_view.h"
#include "router/stack_router.h"
#include "services/error_reporter.h"
#include "shell/title_bar.h"
#include "theme/curves.h"
#include "ui/dashboard/dashboard_header.h"
#include "widgets/fade_effect.h"
#include "widgets/kept_picture.h"
#include "widgets/rive/rive_asset_cache.h"
#include "widgets/rive/store_skin_rive.h"

#include <QGraphicsOpacityEffect>
#include <QImageReader>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace kestrova {

namespace {

// Rows of the resting picture drawn at a time.
constexpr int kRestingBandRows = 64;
const QString kBackground = QStringLiteral(":/assets/images/bg-lobby.png");
const QString kPlatformArtwork = QStringLiteral(":/assets/images/avatar-platform.png");

// Where a platform picture of `size` stands in `box`: fitted to its width, on its bottom edge.
QRectF platformArea(const QSizeF& size, const QRectF& box) {
    const qreal height = size.height() * box.width() / size.width();
    return QRectF(box.left(), box.bottom() - height, box.width(), height);
}

void paintPlatform(QPainter& painter, const QPixmap& image, const QRectF& box) {
    if (image.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(platformArea(image.size(), box), image, QRectF(image.rect()));
}

// The background picture covering `box`, centred.
void paintCovering(QPainter& painter, const QPixmap& image, const QRectF& box) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF scaled = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(box.left() + (box.width() - scaled.width()) / 2,
                        box.top() + (box.height() - scaled.height()) / 2, scaled.width(), scaled.height());
    painter.drawPixmap(target, image, QRectF(image.rect()));
}

// Read apart from the pictures Qt keeps by file name, so that letting it go frees it.
QPixmap readPicture(const QString& path) {
    return QPixmap::fromImage(QImageReader(path).read());
}

// The platform while it slides: its size changes at every frame, so the artwork it is drawn from
// stays read until it stops. Standing still it is hidden, and the frame draws it with the
// background into one picture.
class PlatformView : public QWidget {
public:
    explicit PlatformView(QWidget* parent) : QWidget(parent), _artworkSize(QImageReader(kPlatformArtwork).size()) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    void setSliding(bool sliding) {
        setVisible(sliding);
        if (!sliding) {
            _artwork = QPixmap();
            _picture.clear();
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        // A repaint over the bare top of the view (a glow in the header) draws nothing here.
        if (_artworkSize.isEmpty())
            return;
        const QRect area = platformArea(_artworkSize, rect()).toAlignedRect();
        if (!event->region().intersects(area))
            return;
        if (_artwork.isNull())
            _artwork = readPicture(kPlatformArtwork);
        QPainter painter(this);
        // The platform fills only the bottom of the view: the rest keeps no picture.
        _picture.paint(*this, painter, [this](QPainter& into) { paintPlatform(into, _artwork, rect()); }, area);
    }

private:
    const QSize _artworkSize;
    QPixmap _artwork;
    KeptPicture _picture;
};

// The equipped hero's artboard, or the villager without one, animated.
StoreSkinRive::Params heroParams(const std::optional<Account>& account) {
    QString artboard = QStringLiteral("Villager");
    if (account && account->equippedHero() && account->equippedHero()->hero() &&
        account->equippedHero()->hero()->artboardName())
        artboard = *account->equippedHero()->hero()->artboardName();
    return {
        .artboardName = artboard, .active = true, .stateMachineName = QStringLiteral("State Machine 1"), .onInit = {}};
}

}  // namespace

BaseAppScreen::BaseAppScreen(AppServices& services, StackRouter& children, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _children(children) {
    setObjectName(BaseAppRoute::kName);
    // The background covers the frame whole: whatever lies under the frame is not painted for the
    // repaint of anything in it. Only looked at here: it is read again when the frame is drawn.
    const QImage background = QImageReader(kBackground).read();
    _hasBackground = !background.isNull();
    setAttribute(Qt::WA_OpaquePaintEvent, _hasBackground && !background.hasAlphaChannel());

    _platform = new PlatformView(this);
    _hero = new StoreSkinRive(services.heroes, heroParams(std::nullopt), this);
    _hero->setObjectName(QStringLiteral("hero"));
    _hero->setAttribute(Qt::WA_TransparentForMouseEvents);
    _heroOpacity = fadeEffect(_hero);
    // Only the current page shows: a page that leaves its background clear shows the frame.
    _pages = new RouterView(_children, this, RouterView::Beneath::Hidden);
    _header = new DashboardHeader(services, _children, this);
    _titleBar = new VantorAuraTitleBar(this);
    _titleBar->setObjectName(QStringLiteral("titleBar"));

    _platformSlide = new QPropertyAnimation(_platform, "geometry", this);
    _platformSlide->setDuration(kSlideMs);
    _platformSlide->setEasingCurve(QEasingCurve::Linear);
    connect(_platformSlide, &QPropertyAnimation::finished, this,
            [this] { static_cast<PlatformView*>(_platform)->setSliding(false); });
    _heroSlide = new QPropertyAnimation(_hero, "geometry", this);
    _heroSlide->setDuration(kSlideMs);
    _heroSlide->setEasingCurve(QEasingCurve::Linear);
    // The hero blinks out or in only as the slide ends.
    _heroFade = new QPropertyAnimation(_heroOpacity, "opacity", this);
    _heroFade->setDuration(kSlideMs);
    _heroFade->setEasingCurve(intervalCurve(0.95, 1.0, Curve::linear));

    connect(&_children.root(), &StackRouter::navigationChanged, this, [this] { place(true); });
    connect(&_services.header, &HeaderProvider::changed, this, &BaseAppScreen::onAccountChanged);
    // Once the router has placed the frame in the window: the session's account, also one that
    // was open before this frame (finding a stored one notifies by itself).
    QTimer::singleShot(0, this, [this] {
        bool told = false;
        const QMetaObject::Connection telling =
            connect(&_services.header, &HeaderProvider::changed, this, [&told] { told = true; });
        _services.user();
        disconnect(telling);
        if (!told)
            onAccountChanged();
    });
}

BaseAppScreen::~BaseAppScreen() = default;

QWidget* BaseAppScreen::platform() const {
    return _platform;
}

qreal BaseAppScreen::heroOpacity() const {
    return _heroOpacity->opacity();
}

BaseAppScreen::Placement BaseAppScreen::placementFor(const QString& path) {
    static const QString store = AppRouter::dashboardPath(StoreRoute::kName);
    static const QString battlePass = AppRouter::dashboardPath(BattlePassRoute::kName);
    static const QString wardrobe = AppRouter::dashboardPath(WardrobeRoute::kName);
    static const QString lobby = AppRouter::dashboardPath(LobbyRoute::kName);
    if (path == store)
        return {{300, -300}, {2560, 2560}, {700, -200}, {1280, 1280}};
    if (path == battlePass)
        return {{-1200, -300}, {2560, 2560}, {-700, -200}, {1280, 1280}};
    if (path == wardrobe)
        return {{-240, 0}, {1280, 1280}, {70, 60}, {640, 640}};
    if (path == lobby)
        return {{0, 0}, {1280, 1280}, {310, 60}, {640, 640}};
    return {{0, 0}, {1280, 1280}, {0, 100}, {640, 640}};
}

int BaseAppScreen::headerTopFor(const QString& path) {
    // Both battle pages, the battle without a match id too; not the history ("/dashboard/battles").
    static const QString battle = AppRouter::dashboardPath(BattleRoute::kName);
    const bool inBattle = path.startsWith(battle + QLatin1Char('/')) || path == battle;
    return inBattle ? -160 : 0;
}

QRect BaseAppScreen::toRect(QPoint leftBottom, QSize size) const {
    return QRect(leftBottom.x(), height() - leftBottom.y() - size.height(), size.width(), size.height());
}

void BaseAppScreen::place(bool animate) {
    const QString path = _children.root().currentPath();
    const Placement placement = placementFor(path);
    const QRect platform = toRect(placement.platformPosition, placement.platformSize);
    const QRect hero = toRect(placement.avatarPosition, placement.avatarSize);
    const qreal opacity = path == AppRouter::dashboardPath(WardrobeRoute::kName) ? 0.0 : 1.0;
    if (animate && isVisible()) {
        // Compared with where the boxes are heading, not where they stand: a tab switch passes
        // through the lobby, and the slide started there must turn toward the page that follows.
        const bool sliding = isSliding();
        const QRect platformHeading = sliding ? _platformSlide->endValue().toRect() : _platform->geometry();
        const QRect heroHeading = sliding ? _heroSlide->endValue().toRect() : _hero->geometry();
        const qreal opacityHeading = sliding ? _heroFade->endValue().toReal() : _heroOpacity->opacity();
        if (platform != platformHeading || hero != heroHeading || opacity != opacityHeading) {
            static_cast<PlatformView*>(_platform)->setSliding(true);
            slide(_platformSlide, _platform->geometry(), platform);
            slide(_heroSlide, _hero->geometry(), hero);
            slide(_heroFade, _heroOpacity->opacity(), opacity);
        }
    } else {
        for (QPropertyAnimation* animation : {_platformSlide, _heroSlide, _heroFade})
            animation->stop();
        _platform->setGeometry(platform);
        static_cast<PlatformView*>(_platform)->setSliding(false);
        _hero->setGeometry(hero);
        _heroOpacity->setOpacity(opacity);
    }
    // The header jumps to its place.
    _header->setGeometry(0, headerTopFor(path), width(), _header->height());
    const bool moved = path != _placedFor;
    _placedFor = path;
    if (moved)
        Q_EMIT backdropChanged();
}

bool BaseAppScreen::isSliding() const {
    // The three start and stop together.
    return _heroSlide->state() == QAbstractAnimation::Running;
}

void BaseAppScreen::slide(QPropertyAnimation* animation, const QVariant& from, const QVariant& to) {
    animation->stop();
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->start();
}

void BaseAppScreen::resizeEvent(QResizeEvent*) {
    _pages->setGeometry(rect());
    _titleBar->setGeometry(0, 0, width(), 20);
    place(false);
    _titleBar->raise();
}

void BaseAppScreen::showEvent(QShowEvent*) {
    place(false);
    // Made before the first frame: fading in, the frame is drawn through a window-sized picture
    // of its own, and the resting picture's making must not stand beside it.
    makeResting();
}

void BaseAppScreen::paintEvent(QPaintEvent*) {
    if (!_hasBackground)
        return;
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    if (_platform->isVisible()) {
        // The platform slides and draws itself: the background alone, read again if it went.
        _resting = QImage();
        if (_background.isNull())
            _background = readPicture(kBackground);
        // At its own size the picture is already what a kept drawing would hold: copy it directly.
        if (_background.size() == size() * ratio && _background.devicePixelRatio() == ratio) {
            _backgroundPicture.clear();
            painter.drawPixmap(0, 0, _background);
            return;
        }
        _backgroundPicture.paint(*this, painter, [this](QPainter& into) { paintCovering(into, _background, rect()); });
        return;
    }
    // Standing still, the background and the platform are one picture at the frame's size, and
    // only that is kept.
    makeResting();
    painter.drawImage(0, 0, _resting);
}

void BaseAppScreen::makeResting() {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    if (!_hasBackground || _platform->isVisible() ||
        (_resting.size() == pixels && _resting.devicePixelRatio() == ratio && _restingPlatform == _platform->geometry()))
        return;
    _resting = QImage();
    _background = QPixmap();
    _backgroundPicture.clear();
    _restingPlatform = _platform->geometry();
    const QPixmap platform = readPicture(kPlatformArtwork);
    // The background as the file holds it (a palette: a byte a pixel). At the frame's size on an
    // opaque frame it is drawn a band of rows at a time, each converted as a picture read whole
    // would be, so that no window-sized picture but the kept one is ever made.
    const QImage background = QImageReader(kBackground).read();
    if (background.size() == pixels && ratio == 1.0 && testAttribute(Qt::WA_OpaquePaintEvent)) {
        _resting = QImage(pixels, QImage::Format_RGB888);
        const QRect standing = platformArea(platform.size(), _restingPlatform).toAlignedRect();
        for (int top = 0; top < pixels.height(); top += kRestingBandRows) {
            const QRect band(0, top, pixels.width(), std::min(kRestingBandRows, pixels.height() - top));
            QImage rows = background.copy(band).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            if (standing.intersects(band)) {
                QPainter into(&rows);
                into.translate(0, -top);
                paintPlatform(into, platform, _restingPlatform);
            }
            rows = std::move(rows).convertToFormat(QImage::Format_RGB888);
            for (int y = 0; y < band.height(); ++y)
                std::memcpy(_resting.scanLine(top + y), rows.constScanLine(y), std::size_t(rows.bytesPerLine()));
        }
        return;
    }
    QImage resting(pixels, QImage::Format_ARGB32_Premultiplied);
    resting.setDevicePixelRatio(ratio);
    resting.fill(Qt::transparent);
    QPainter into(&resting);
    paintCovering(into, QPixmap::fromImage(background), rect());
    paintPlatform(into, platform, _restingPlatform);
    into.end();
    // Over an opaque background the platform leaves every pixel opaque: kept without the
    // alpha channel, the window-sized picture takes three bytes a pixel instead of four. Drawn
    // as before and then converted, so that it looks the same to the last bit.
    _resting = testAttribute(Qt::WA_OpaquePaintEvent) ? resting.convertToFormat(QImage::Format_RGB888)
                                                      : std::move(resting);
}

QImage BaseAppScreen::stillBackdrop() const {
    QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (_hasBackground)
        paintCovering(painter, _background.isNull() ? readPicture(kBackground) : _background, rect());
    const Placement placement = placementFor(_placedFor);
    static const QPixmap platform(kPlatformArtwork);
    paintPlatform(painter, platform, toRect(placement.platformPosition, placement.platformSize));
    if (_placedFor == AppRouter::dashboardPath(WardrobeRoute::kName))
        return image;
    // The hero as it stands still; one that is not in the file is left out.
    try {
        const std::shared_ptr<const RiveFile> file = _services.heroes.getFile();
        const RiveArtboard* board = file->artboard(heroParams(_services.header.account()).artboardName);
        if (board != nullptr)
            board->paint(painter, board->containRect(toRect(placement.avatarPosition, placement.avatarSize)));
    } catch (const RiveAssetCacheError&) {
    }
    return image;
}

void BaseAppScreen::onAccountChanged() {
    const std::optional<Account>& account = _services.header.account();
    _header->setAccount(account);
    const StoreSkinRive::Params hero = heroParams(account);
    static_cast<StoreSkinRive*>(_hero)->setParams(hero);
    ErrorReporter::setUserOf(account);
    // Coins and names change far more often than the hero: only a new hero changes the backdrop.
    if (hero.artboardName != _heroArtboard) {
        _heroArtboard = hero.artboardName;
        Q_EMIT backdropChanged();
    }
}

}  // namespace kestrova
