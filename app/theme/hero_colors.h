#pragma once

#include "theme/colors.h"

// The colours of the hero choice, the hero store and the wardrobe.
namespace kestrova::hero_colors {

inline constexpr QColor commonCard = palette::searchBox;      // COMMON and UNCOMMON store cards
inline constexpr QColor rareCard = palette::buyBlue;          // RARE
inline constexpr QColor epicCard = palette::gemPink;          // EPIC
inline constexpr QColor legendaryCard = palette::goldYellow;  // LEGENDARY
inline constexpr QColor bannerGold = palette::bronze;         // the sliced frames' gradient
inline constexpr QColor bannerBronze = argb(0xFF7A5C29);
inline constexpr QColor onBuyButton = palette::onAccent;   // labels of the coin and gem buttons
inline constexpr QColor saveGreen = palette::accentGreen;  // the wardrobe's save button
inline constexpr QColor onSave = argb(0xFF100030);
inline constexpr QColor tileFillTop = argb(0x1E2328);      // the tile's fill, alpha set by its state
inline constexpr QColor tileFillDark = argb(0xF2000000);   // black at 0.95
inline constexpr QColor tileFillGreen = argb(0x91003300);  // dark green at 0.57
inline constexpr QColor glowLine = palette::white;

}  // namespace kestrova::hero_colors
