#include "ui/lobby/lobby_views.h"

#include "core/shown_text.h"
#include "widgets/remote_picture.h"

#include "app_router.h"
#include "core/clock.h"
#include "core/error_sink.h"
#include "core/fetch_address.h"
#include "core/log.h"
#include "core/picture_queue.h"
#include "theme/borders/custom_border.h"
#include "theme/curves.h"
#include "theme/fonts.h"
#include "theme/gradients.h"
#include "theme/standard_icons.h"
#include "theme/vantor_aura_icons.h"
#include "ui/lobby/lobby_rules.h"
#include "ui/lobby/lobby_style.h"
#include "widgets/animated_value.h"
#include "widgets/in_sight_ticker.h"
#include "widgets/kept_picture.h"
#include "widgets/text_label.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace kestrova {

namespace style = lobby_style;

namespace {

const QList<QPointF> kBoxOutline{{0, 0}, {1, 0}, {1, 0.7}, {0.95, 1}, {0, 1}};
const QList<QPointF> kPlayerPlate{{0.036, 0}, {1, 0}, {1, 1}, {0.0973, 1}, {0, 0.2951}};
const QList<QPointF> kOpponentPlate{{0, 0}, {0.964, 0}, {1, 0.2951}, {0.9027, 1}, {0, 1}};
const QList<QPointF> kVsOutline{{0.075, 0}, {0.915, 0}, {1, 0.2}, {0.8, 1}, {0.2, 1}, {0, 0.25}};

void plate(QPainter& painter, const QRectF& box, const QList<QPointF>& outline, const LinearGradient& fill,
           const LinearGradient& side) {
    const VantorAuraCustomBorder border(outline, BorderSide::solid(palette::white, 2), std::nullopt, side);
    painter.save();
    painter.fillPath(border.outerPath(box), QBrush(fill.shaderFor(box)));
    painter.restore();
    border.paint(painter, box);
}

QString wholeScore(double score) {
    return QString::number(qint64(std::trunc(score)));
}

// The largest banner picture taken (far above any banner).
constexpr qint64 kMaxPictureBytes = 8 * 1024 * 1024;

}  // namespace

// --- OngoingBattleBox ----------------------------------------------------------------------------

OngoingBattleBox::OngoingBattleBox(QString username, double opponentScore, double playerScore, QWidget* parent)
    : QWidget(parent), _username(std::move(username)), _opponentScore(opponentScore), _playerScore(playerScore) {
    setObjectName(QStringLiteral("ongoingBattleBox"));
    setFixedSize(style::kBoxSize);
}

QSize OngoingBattleBox::sizeHint() const {
    return style::kBoxSize;
}

void OngoingBattleBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF box = rect();
    const VantorAuraCustomBorder frame(kBoxOutline, BorderSide::solid(style::boxSide(), 1), style::boxFill);
    frame.paint(painter, box);

    painter.setFont(style::plain(14).font());
    painter.setPen(style::text);
    painter.drawText(QRectF(12, 6, box.width() - 24, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Batalha em andamento"));

    // The score row: the player's plate, 14 px, the opponent's with the name above it, "VS" between.
    const QRectF row(12, 32, box.width() - 24, 36);
    const QRectF mine(row.left(), row.top() + 4, style::kPlayerPlate.width(), style::kPlayerPlate.height());
    const QRectF theirs(mine.right() + 14, row.top() + 3, style::kOpponentPlate.width(),
                        style::kOpponentPlate.height());
    plate(painter, mine, kPlayerPlate, playerScoreBackgroundGradient(), playerScoreGradient());
    plate(painter, theirs, kOpponentPlate, opponentScoreBackgroundGradient(), opponentScoreGradient());
    const QFont score = appFont(font_families::teko, 27, 700);
    painter.setFont(score);
    painter.setPen(style::text);
    painter.drawText(mine.adjusted(0, 0, -style::kVsBadge.width() / 2.0, 0), Qt::AlignCenter, wholeScore(_playerScore));
    painter.drawText(theirs.adjusted(style::kVsBadge.width() / 2.0, 0, 0, 0), Qt::AlignCenter,
                     wholeScore(_opponentScore));
    const QFont nameFont = style::plain(14, 700).font();
    painter.setFont(nameFont);
    painter.setPen(style::opponentName);
    const QRectF nameBox(theirs.left() + 29, theirs.top() - 14 - 4, theirs.width() - 29, 16);
    painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(nameFont).elidedText(shownOneLine(_username), Qt::ElideRight, nameBox.width()));

    const QRectF vs((mine.right() + theirs.left()) / 2 - style::kVsBadge.width() / 2.0,
                    row.bottom() - style::kVsBadge.height(), style::kVsBadge.width(), style::kVsBadge.height());
    const VantorAuraCustomBorder badge(kVsOutline, BorderSide::solid(palette::white, 2), style::vsFill, vsGradient());
    badge.paint(painter, vs);
    painter.setFont(appFont(font_families::teko, 22, 700));
    painter.setPen(style::text);
    painter.drawText(vs, Qt::AlignCenter, QStringLiteral("VS"));

    // The share bar and its marker.
    const lobby::ScoreSplit split = lobby::scoreSplit(_playerScore, _opponentScore);
    const QRectF bar(18, box.height() - 20 - 7, box.width() - 36, 7);
    const int playerWeight = std::max(0, split.playerWeight);
    const int opponentWeight = std::max(0, split.opponentWeight);
    const qreal total = std::max(1, playerWeight + opponentWeight);
    const qreal playerWidth = bar.width() * playerWeight / total;
    painter.fillRect(QRectF(bar.left(), bar.top(), playerWidth, bar.height()), style::playerBar);
    painter.fillRect(QRectF(bar.left() + playerWidth, bar.top(), bar.width() - playerWidth, bar.height()),
                     style::opponentBar);
    const qreal markerX = bar.left() + bar.width() * split.marker;
    painter.fillRect(QRectF(markerX - 1, bar.center().y() - 4.5, 2, 9), style::marker);
}

// --- GameItemCard --------------------------------------------------------------------------------

GameItemCard::GameItemCard(const QString& imagePath, bool selected, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent),
      _image(imagePath),
      _selected(selected),
      _onTap(std::move(onTap)),
      _fade(new AnimatedValue(selected ? 1 : style::kIdleCardOpacity, 150, easingCurve(Curve::linear), this)) {
    setFixedSize(style::kGameCard);
    setCursor(Qt::PointingHandCursor);
    connect(_fade, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

qreal GameItemCard::opacity() const {
    return _fade->value();
}

QSize GameItemCard::sizeHint() const {
    return style::kGameCard;
}

void GameItemCard::enterEvent(QEnterEvent*) {
    _hovered = true;
    _fade->animateTo(1);
}

void GameItemCard::leaveEvent(QEvent*) {
    _hovered = false;
    _fade->animateTo(_selected ? 1 : style::kIdleCardOpacity);
}

void GameItemCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap)
        guarded(QStringLiteral("game card"), [&] { _onTap(); });
}

void GameItemCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(_fade->value());
    if (_image.isNull())
        return;
    // Cover the card, centred.
    const QSizeF scaled = QSizeF(_image.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRectF source((scaled.width() - width()) / 2 * _image.width() / scaled.width(),
                        (scaled.height() - height()) / 2 * _image.height() / scaled.height(),
                        width() * _image.width() / scaled.width(), height() * _image.height() / scaled.height());
    painter.drawPixmap(QRectF(rect()), _image, source);
}

// --- GameListDrawer ------------------------------------------------------------------------------

GameListDrawer::GameListDrawer(QString& currentGame, std::function<void()> save, std::function<void()> onSelect,
                               QWidget* parent)
    : QWidget(parent), _currentGame(currentGame), _save(std::move(save)), _onSelect(std::move(onSelect)) {
    setObjectName(QStringLiteral("gameListDrawer"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(64, 24, 64, 24);
    column->setSpacing(16);
    column->addWidget(textLabel(QStringLiteral("Escolha um campo de batalha"), style::plain(16)));
    _row = new QWidget(this);
    auto* row = new QHBoxLayout(_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(style::kGameCardGap);
    row->addStretch();
    column->addWidget(_row);
    column->addStretch();
    rebuild();
}

GameItemCard* GameListDrawer::card(const QString& game) const {
    for (const auto& [value, card] : _cards)
        if (value == game)
            return card;
    return nullptr;
}

void GameListDrawer::selectGame(const QString& game) {
    _currentGame = game;
    rebuild();
    if (_save)
        _save();
    if (_onSelect)
        _onSelect();
}

void GameListDrawer::rebuild() {
    auto* row = static_cast<QHBoxLayout*>(_row->layout());
    for (auto& [value, card] : _cards)
        card->deleteLater();
    _cards.clear();
    const std::pair<QString, QString> games[] = {
        {lobby::kLeagueOfLegends, QStringLiteral(":/assets/images/lol-card-game.png")},
        {lobby::kCounterStrike, QStringLiteral(":/assets/images/counter-strike-card-game.png")},
    };
    int at = 0;
    for (const auto& [value, image] : games) {
        const QString game = value;
        auto* card = new GameItemCard(
            image, _currentGame == game, [this, game] { selectGame(game); }, _row);
        card->setObjectName(QStringLiteral("gameCard_") + game);
        row->insertWidget(at++, card);
        _cards.emplace_back(game, card);
    }
}

// --- BannerCarousel ------------------------------------------------------------------------------

// The banners' box of the carousel. Once every banner's picture is opaque it covers its box whole,
// so that a frame of a slide draws the banners alone, not what lies beneath them.
class BannerStrip : public QWidget {
public:
    explicit BannerStrip(BannerCarousel* carousel) : QWidget(carousel), _carousel(carousel) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(QRect(QPoint(0, 0), style::kBannerSize));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        _carousel->paintBanners(painter);
    }

private:
    BannerCarousel* _carousel;
};

BannerCarousel::BannerCarousel(Clock& clock, std::function<void(const QString&)> onOpen, QWidget* parent)
    : QWidget(parent),
      _clock(clock),
      _onOpen(std::move(onOpen)),
      _slide(new AnimatedValue(0, style::kBannerSlideMs, easingCurve(Curve::fastOutSlowIn), this)),
      _strip(new BannerStrip(this)) {
    setObjectName(QStringLiteral("bannerCarousel"));
    _strip->setObjectName(QStringLiteral("bannerStrip"));
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    _slide->setFrameInterval(style::kBannerFrameMs);
    // The banners are drawn on whole pixels: a frame moves them by one at least.
    _slide->setFrameStep(1.0 / style::kBannerSize.width());
    connect(_slide, &AnimatedValue::changed, this, [this] {
        // A frame in which the banners moved by less than a pixel would draw the same picture.
        const int shownAt = int(std::lround(_slide->value() * style::kBannerSize.width()));
        if (shownAt == _stripShownAt)
            return;
        _stripShownAt = shownAt;
        // Drawn in the same turn of the event loop as the frame, with whatever else that frame
        // changed (the header's glow): one flush to the display for both.
        _strip->update();
    });
    connect(_slide, &AnimatedValue::settled, this, [this] {
        // Past the last banner the first one shows again: back to its own place once there, so
        // that the next slide goes on in the same direction. The picture is the same: no repaint.
        if (!_banners.empty() && _slide->value() >= qreal(_banners.size())) {
            const QSignalBlocker quiet(_slide);
            _slide->jumpTo(_slide->value() - qreal(_banners.size()));
            _stripShownAt = int(std::lround(_slide->value() * style::kBannerSize.width()));
        }
    });
}

BannerCarousel::~BannerCarousel() {
    for (Picture& picture : _pictures)
        if (picture.reply)
            picture.reply->abort();
}

QSize BannerCarousel::sizeHint() const {
    return QSize(style::kBannerSize.width(), style::kBannerSize.height() + style::kBannerDotsTop + style::kBannerDot);
}

void BannerCarousel::setBanners(std::vector<Banner> banners) {
    for (Picture& picture : _pictures)
        if (picture.reply)
            picture.reply->abort();
    _banners = std::move(banners);
    _pictures.assign(_banners.size(), Picture());
    _current = 0;
    _slide->jumpTo(0);
    for (int i = 0; i < int(_banners.size()); ++i)
        load(i);
    _advance.reset();
    keepAdvancing();
    pictureChanged();
    update();
}

void BannerCarousel::pictureChanged() {
    const bool opaque =
        !_banners.empty() && std::all_of(_pictures.begin(), _pictures.end(), [](const Picture& picture) {
            return picture.ready && picture.opaque;
        });
    _strip->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    _strip->update();
}

qreal BannerCarousel::position() const {
    return _slide->value();
}

void BannerCarousel::keepAdvancing() {
    if (!_advance && _banners.size() > 1)
        _advance = _clock.periodic(std::chrono::milliseconds(style::kBannerAdvanceMs), [this] { advance(); });
}

void BannerCarousel::advance() {
    if (_banners.size() < 2)
        return;
    // Nobody sees it (another page over the lobby, the window hidden): it waits where it is, with
    // no timer, until it is painted again.
    if (!InSightTicker::inSight(*this)) {
        _advance.reset();
        return;
    }
    const int next = _current + 1;
    select(next % int(_banners.size()));
    _slide->animateTo(next);
}

void BannerCarousel::showBanner(int index) {
    if (index < 0 || index >= int(_banners.size()))
        return;
    select(index);
    _slide->animateTo(index);
}

void BannerCarousel::select(int index) {
    _current = index;
    update(dotsRect());
    Q_EMIT currentChanged(_current);
}

bool BannerCarousel::isLoaded(int index) const {
    if (index < 0 || index >= int(_pictures.size()))
        return false;
    const Picture& picture = _pictures[std::size_t(index)];
    return picture.ready || picture.failed || !_banners[std::size_t(index)].backgroundImage() ||
           _banners[std::size_t(index)].backgroundImage()->isEmpty();
}

void BannerCarousel::setPicture(int index, const QPixmap& image) {
    if (index < 0 || index >= int(_pictures.size()))
        return;
    Picture& picture = _pictures[std::size_t(index)];
    if (picture.reply)
        picture.reply->abort();
    picture.bytes.clear();
    picture.reading = QSize();
    picture.image = image;
    picture.cover = QPixmap();
    picture.ready = !image.isNull();
    picture.opaque = picture.ready && !image.hasAlphaChannel();
    picture.failed = image.isNull();
    pictureChanged();
}

void BannerCarousel::load(int index) {
    const std::optional<QString>& address = _banners[std::size_t(index)].backgroundImage();
    if (!address || address->isEmpty())
        return;
    const QUrl url(*address);
    Picture& picture = _pictures[std::size_t(index)];
    // https only (http to the development back end); no file or other scheme is read.
    if (!RemotePicture::isFetchable(*address)) {
        picture.failed = true;
        return;
    }
    if (_network == nullptr)
        _network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    QNetworkReply* reply = getFetchable(*_network, request);
    picture.reply = reply;
    const Banner banner = _banners[std::size_t(index)];
    auto current = [this, index, banner]() -> Picture* {
        if (index >= int(_banners.size()) || !(_banners[std::size_t(index)] == banner))
            return nullptr;
        return &_pictures[std::size_t(index)];
    };
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply, current](qint64 received, qint64 total) {
        Picture* picture = current();
        if (picture == nullptr || picture->reply != reply)
            return;
        if (received > kMaxPictureBytes || total > kMaxPictureBytes) {
            reply->abort();
            return;
        }
        picture->progress = total > 0 ? qreal(received) / total : -1;
        _strip->update();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, current, index] {
        reply->deleteLater();
        Picture* picture = current();
        if (picture == nullptr || picture->reply != reply)
            return;
        picture->reply = nullptr;
        QByteArray bytes;
        if (reply->error() == QNetworkReply::NoError) {
            bytes = reply->read(kMaxPictureBytes);
            bytes.squeeze();
        }
        // Told by its header alone whether it may be read; read on a worker, and only the cover kept.
        if (!RemoteImage::sizeOf(bytes).isValid()) {
            picture->failed = true;
            logLine(QStringLiteral("Banner picture not loaded: ") +
                    (reply->error() != QNetworkReply::NoError
                         ? reply->errorString()
                         : QStringLiteral("neither a PNG nor a JPEG of a size read")));
            pictureChanged();
            return;
        }
        picture->bytes = bytes;
        readCover(index, (QSizeF(style::kBannerSize) * devicePixelRatioF()).toSize(), devicePixelRatioF());
    });
}

void BannerCarousel::readCover(int index, QSize pixels, qreal ratio) {
    Picture& held = _pictures[std::size_t(index)];
    if (held.reading == pixels)
        return;
    held.reading = pixels;
    const Banner banner = _banners[std::size_t(index)];
    const PictureCut cut = picture_cut::covering(RemoteImage::sizeOf(held.bytes), pixels);
    picture::readOnWorker(this, held.bytes, cut.size, cut.clip, [this, index, banner, pixels, ratio](QImage image) {
        if (index >= int(_banners.size()) || !(_banners[std::size_t(index)] == banner))
            return;
        Picture& picture = _pictures[std::size_t(index)];
        if (picture.reading != pixels)
            return;
        if (image.isNull()) {
            // Keeps a cover it has, and is not read again for this size at every paint; one that
            // never came is a failed picture.
            if (picture.ready)
                return;
            picture.reading = QSize();
            picture.failed = true;
            logLine(QStringLiteral("Banner picture not read"));
        } else {
            picture.reading = QSize();
            picture.cover = QPixmap::fromImage(std::move(image));
            picture.cover.setDevicePixelRatio(ratio);
            picture.ready = true;
            picture.opaque = !picture.cover.hasAlphaChannel();
        }
        pictureChanged();
    });
}

void BannerCarousel::makeCover(Picture& picture, const QPixmap& image, const QSize& pixels, qreal ratio) {
    picture.cover = QPixmap(pixels);
    picture.cover.fill(Qt::transparent);
    QPainter into(&picture.cover);
    into.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF scaled = QSizeF(image.size()).scaled(QSizeF(pixels), Qt::KeepAspectRatioByExpanding);
    into.drawPixmap(
        QRectF(QPointF((pixels.width() - scaled.width()) / 2, (pixels.height() - scaled.height()) / 2), scaled), image,
        QRectF(image.rect()));
    into.end();
    picture.cover.setDevicePixelRatio(ratio);
}

QRectF BannerCarousel::dotRect(int index) const {
    const int count = int(_banners.size());
    const qreal width = count * style::kBannerDot + std::max(0, count - 1) * style::kBannerDotGap;
    const qreal left = (this->width() - width) / 2 + index * (style::kBannerDot + style::kBannerDotGap);
    return QRectF(left, style::kBannerSize.height() + style::kBannerDotsTop, style::kBannerDot, style::kBannerDot);
}

void BannerCarousel::paintBanner(QPainter& painter, int index, const QRectF& box) {
    Picture& picture = _pictures[std::size_t(index)];
    // The part of the banner inside the carousel's window.
    const QRectF shown = box & QRectF(QPointF(0, 0), QSizeF(style::kBannerSize));
    const std::optional<QString>& address = _banners[std::size_t(index)].backgroundImage();
    if (!address || address->isEmpty()) {
        paintStandardIcon(painter, QRectF(box.center() - QPointF(20, 20), QSizeF(40, 40)), StandardIcon::visibilityOff,
                          style::missingPicture());
        return;
    }
    if (picture.ready) {
        // Scaled once: repainting the banner (a slide, anything drawn over it) is then a copy.
        const qreal ratio = devicePixelRatioF();
        const QSize pixels = (box.size() * ratio).toSize();
        if (picture.cover.size() != pixels) {
            if (!picture.image.isNull()) {
                makeCover(picture, picture.image, pixels, ratio);
            } else {
                // Read again for the new size on a worker; the cover it has is stretched until then.
                readCover(index, pixels, ratio);
                painter.save();
                painter.setClipRect(shown);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawPixmap(box, picture.cover, QRectF(picture.cover.rect()));
                painter.restore();
                return;
            }
        }
        // Copied without a clip: a plain copy of the part in sight.
        KeptPicture::copy(painter, KeptPicture::paintable(painter, shown.toAlignedRect()), picture.cover,
                          box.topLeft().toPoint());
        return;
    }
    painter.setClipRect(shown);
    if (picture.failed) {
        paintStandardIcon(painter, QRectF(box.center() - QPointF(16, 16), QSizeF(32, 32)), StandardIcon::closeRounded,
                          style::brokenPicture);
        return;
    }
    // Loading: a ring, filled as far as the size is known.
    painter.save();
    painter.setPen(QPen(palette::accentGreen, 2));
    const QRectF ring(box.center() - QPointF(14, 14), QSizeF(28, 28));
    const int span = picture.progress < 0 ? 90 * 16 : int(360 * 16 * picture.progress);
    painter.drawArc(ring, 90 * 16, -span);
    painter.restore();
}

void BannerCarousel::paintBanners(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int count = int(_banners.size());
    if (count == 0)
        return;
    const QRectF view(QPointF(0, 0), QSizeF(style::kBannerSize));
    const qreal position = _slide->value();
    const int first = int(std::floor(position));
    for (int i = first; i <= first + 1; ++i) {
        // On whole pixels: a banner copied to a fraction of a pixel is drawn anew, filtered.
        const qreal left = std::round((i - position) * view.width());
        if (left >= view.width() || left <= -view.width())
            continue;
        painter.save();
        paintBanner(painter, ((i % count) + count) % count, view.translated(left, 0));
        painter.restore();
    }
}

QRect BannerCarousel::dotsRect() const {
    return QRect(0, style::kBannerSize.height() + style::kBannerDotsTop, width(), style::kBannerDot);
}

void BannerCarousel::paintEvent(QPaintEvent* event) {
    // Painted, it may be in sight again.
    keepAdvancing();
    // The banners are the strip's; here only the dots.
    if (!event->region().intersects(dotsRect()))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < int(_banners.size()); ++i) {
        painter.setBrush(i == _current ? style::dotActive : style::dotIdle());
        painter.drawRoundedRect(dotRect(i), 2, 2);
    }
}

void BannerCarousel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    for (int i = 0; i < int(_banners.size()); ++i) {
        if (dotRect(i).adjusted(-1, -2, 1, 2).contains(at)) {
            showBanner(i);
            return;
        }
    }
    if (_banners.empty() || !QRectF(QPointF(0, 0), QSizeF(style::kBannerSize)).contains(at))
        return;
    const std::optional<QString>& link = _banners[std::size_t(_current)].deeplink();
    const QString path = link && !link->isEmpty() ? *link : AppRouter::dashboardPath(LobbyRoute::kName);
    if (_onOpen)
        guarded(QStringLiteral("banner"), [&] { _onOpen(path); });
}

}  // namespace kestrova
