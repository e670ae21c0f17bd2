/*
 * Builds a hero's square thumbnail: the bundled thumbnail picture scaled to fill the square when
 * there is one, otherwise the artboard painted from the cache's file, fitted and shifted down. A
 * missing file or artboard gives a null image.
 */
#include "widgets/rive/hero_thumbnail.h"

#include "widgets/rive/rive_asset_cache.h"

#include <QPainter>

namespace kestrova {

QImage heroThumbnail(RiveAssetCache& heroes, const QString& artboard, int side) {
    const QImage bundled(QStringLiteral(":/assets/avatars/") + artboard + QStringLiteral("Thumb.png"));
    if (!bundled.isNull())
        return bundled.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    std::shared_ptr<const RiveFile> file;
    try {
        file = heroes.getFile();
    } catch (const RiveAssetCacheError&) {
        return {};
    }
    const RiveArtboard* board = file->artboard(artboard);
    if (board == nullptr || side <= 0)
        return {};
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF square(0, 0, side, side);
    // The shift is a share of the side: at 100 pixels the artwork moves down 20, and its lower
    // part falls outside the image.
    board->paint(painter, board->containRect(square).translated(0, side * kHeroThumbnailDrop));
    return image;
}

}  // namespace kestrova
