#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace kestrova {

// The families of the design. Two of the designed families are commercial; their open
// stand-ins are chosen here once, and every style names the role, never the file.
namespace font_families {
// "ProximaNova", the default family of the app, is not open-licensed: Figtree (SIL OFL 1.1) stands in.
inline const QString proximaNova = QStringLiteral("Figtree");
inline const QString teko = QStringLiteral("Teko");
// "Satoshi" is not open-licensed: Manrope (SIL OFL 1.1) stands in.
inline const QString satoshi = QStringLiteral("Manrope");
inline const QString poppins = QStringLiteral("Poppins");
}  // namespace font_families

// Registers the bundled font files with Qt. Runs once per process (later calls do nothing) and
// gives the families that were registered; a file that fails to load is logged and skipped.
QStringList loadAppFonts();

// A font of `family` at `pixelSize` logical pixels and a CSS-like `weight` (100 to 900).
QFont appFont(const QString& family, qreal pixelSize, int weight = 400);

}  // namespace kestrova
