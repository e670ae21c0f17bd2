/*
 * Registers the font files under the `:/assets/fonts` resource tree with Qt's font database, and
 * builds `QFont`s from them. Registration runs in the initializer of a function-local static, so
 * the scan happens on the first call only, and later calls return the stored family list.
 * `appFont` calls `loadAppFonts` before building a font, so any font request triggers
 * registration. Files are sorted first, so the registration order and the order of the returned
 * families do not depend on how the resource tree is walked.
 */
#include "theme/fonts.h"

#include "core/log.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QResource>

#include <cmath>

namespace kestrova {

QStringList loadAppFonts() {
    static const QStringList families = [] {
        QStringList loaded;
        QStringList files;
        // By suffix rather than name filters, which would compile a pattern for each.
        QDirIterator it(QStringLiteral(":/assets/fonts"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (file.endsWith(QLatin1String(".ttf")) || file.endsWith(QLatin1String(".otf")))
                files.append(file);
        }
        files.sort();
        for (const QString& file : files) {
            // Read where the resource lies rather than copied out of it, as loading by name would.
            const QResource resource(file);
            // An uncompressed resource is wrapped in place with `fromRawData`, without a copy. A
            // compressed one has to be inflated first.
            const QByteArray data =
                resource.compressionAlgorithm() == QResource::NoCompression
                    ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size())
                    : resource.uncompressedData();
            // A negative id means Qt rejected the data. The file is logged and the loop moves on.
            const int id = QFontDatabase::addApplicationFontFromData(data);
            if (id < 0) {
                logLine(QStringLiteral("Font could not be loaded: %1").arg(file));
                continue;
            }
            // One file can hold several families. A family registered by an earlier file is listed
            // only once.
            for (const QString& family : QFontDatabase::applicationFontFamilies(id))
                if (!loaded.contains(family))
                    loaded.append(family);
        }
        return loaded;
    }();
    return families;
}

QFont appFont(const QString& family, qreal pixelSize, int weight) {
    // Makes sure the bundled families are registered before the font looks its family up.
    loadAppFonts();
    QFont font(family);
    // The size is rounded and kept at least 1 pixel. Example: 0.4 rounds to 0 and becomes 1.
    font.setPixelSize(qMax(1, int(std::lround(pixelSize))));
    // The weight is clamped to 1..1000 before it is cast to `QFont::Weight`.
    font.setWeight(QFont::Weight(qBound(1, weight, 1000)));
    // With no hinting, glyph outlines are not snapped to the pixel grid.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace kestrova
