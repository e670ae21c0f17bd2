#include "theme/fonts.h"

#include "core/log.h"

#include <QDirIterator>
#include <QFontDatabase>

#include <cmath>

namespace kestrova {

QStringList loadAppFonts() {
    static const QStringList families = [] {
        QStringList loaded;
        QStringList files;
        QDirIterator it(QStringLiteral(":/assets/fonts"), {QStringLiteral("*.ttf"), QStringLiteral("*.otf")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        files.sort();
        for (const QString& file : files) {
            const int id = QFontDatabase::addApplicationFont(file);
            if (id < 0) {
                logLine(QStringLiteral("Font could not be loaded: %1").arg(file));
                continue;
            }
            for (const QString& family : QFontDatabase::applicationFontFamilies(id))
                if (!loaded.contains(family))
                    loaded.append(family);
        }
        return loaded;
    }();
    return families;
}

QFont appFont(const QString& family, qreal pixelSize, int weight) {
    loadAppFonts();
    QFont font(family);
    font.setPixelSize(qMax(1, int(std::lround(pixelSize))));
    font.setWeight(QFont::Weight(qBound(1, weight, 1000)));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace kestrova
