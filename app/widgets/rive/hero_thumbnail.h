#pragma once

#include <QImage>
#include <QString>

namespace kestrova {

class RiveAssetCache;

// A hero's square thumbnail, `side` pixels: the bundled "assets/avatars/<artboard>Thumb.png" when
// the app has one, else the hero's own artwork from the heroes' file, framed on its upper body
// (the artwork moved down by kHeroThumbnailDrop of the side, its feet cut off). Null when the file holds no such
// hero or none is held.
QImage heroThumbnail(RiveAssetCache& heroes, const QString& artboard, int side);

inline constexpr qreal kHeroThumbnailDrop = 0.2;

}  // namespace kestrova
