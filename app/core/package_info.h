#pragma once

#include <QString>

namespace kestrova {

// What the app knows of its own package: the product version text split at "+".
struct PackageInfo {
    QString appName;
    QString version;
    QString buildNumber;

    static PackageInfo fromVersionText(const QString& appName, const QString& versionText);
    // The running program's own package information.
    static const PackageInfo& current();
};

}  // namespace kestrova
