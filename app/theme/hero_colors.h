#pragma once

#include "theme/colors.h"

// The colours of the hero choice, the hero store and the wardrobe.
namespace kestrova::hero_colors {

inline constexpr QColor pagePanel = palette::pagePanel;    // the standard page panel's fill
inline constexpr QColor commonCard = argb(0xFF6D6B71);     // COMMON and UNCOMMON store cards
inline constexpr QColor rareCard = argb(0xFF1F8CF9);       // RARE
inline constexpr QColor epicCard = argb(0xFFF76EE1);       // EPIC
inline constexpr QColor legendaryCard = argb(0xFFF9D51F);  // LEGENDARY
inline constexpr QColor bannerGold = argb(0xFFC8AA6E);     // the sliced frames' gradient
inline constexpr QColor bannerBronze = argb(0xFF7A5C29);
inline constexpr QColor onBuyButton = argb(0xFF1A003D);  // labels of the coin and gem buttons
inline constexpr QColor saveGreen = argb(0xFF55FB24);    // the wardrobe's save button
inline constexpr QColor onSave = argb(0xFF100030);
inline constexpr QColor tileFillTop = argb(0x1E2328);      // the tile's fill, alpha set by its state
inline constexpr QColor tileFillDark = argb(0xF2000000);   // black at 0.95
inline constexpr QColor tileFillGreen = argb(0x91003300);  // dark green at 0.57
inline constexpr QColor glowLine = palette::white;

}  // namespace kestrova::hero_colors
