/*
 * Splits version text at its first plus sign into a version and a build number, and builds the
 * running program's own info once from constants fixed at build time.
 */
#include "core/package_info.h"

#include "package_info_generated.h"

namespace kestrova {

PackageInfo PackageInfo::fromVersionText(const QString& appName, const QString& versionText) {
    const qsizetype plus = versionText.indexOf(QLatin1Char('+'));
    // With no plus, the whole text is the version, so "1.2.0" gives an empty build number, while
    // "1.2.0+45" gives "1.2.0" and "45".
    if (plus < 0)
        return {.appName = appName, .version = versionText, .buildNumber = QString()};
    return {.appName = appName, .version = versionText.left(plus), .buildNumber = versionText.mid(plus + 1)};
}

const PackageInfo& PackageInfo::current() {
    static const PackageInfo info = fromVersionText(QStringLiteral(KESTROVA_APP_NAME),
                                                    QStringLiteral(KESTROVA_VERSION_TEXT));
    return info;
}

}  // namespace kestrova
