#pragma once

#include "theme/colors.h"

// The colours of the battle pass: its tiles, rings, level track and offer.
namespace kestrova::battle_pass_colors {

inline constexpr QColor ringProgress = palette::accentGreen;  // the level ring, filled part
inline constexpr QColor ringTrack = palette::mutedLabel;      // the level ring, the rest
inline constexpr QColor ringDisc = argb(0xFF120E1F);          // behind the level number
inline constexpr QColor missionProgress = palette::mint;      // a mission's ring, filled part
inline constexpr QColor missionTrack = argb(0xFF4A4A4A);      // a mission's ring, the rest
inline constexpr QColor missionName = palette::mint;
inline constexpr QColor missionPanel = argb(0x14FFFFFF);   // a mission row's faint panel
inline constexpr QColor rewardFrom = argb(0xFF2A2540);     // behind a reward's content, top
inline constexpr QColor rewardTo = argb(0xFF0C0A17);       // and bottom
inline constexpr QColor lockedShade = argb(0x99000000);    // over a locked reward
inline constexpr QColor trackDoneFrom = argb(0xFF7F9977);  // the track up to the current level
inline constexpr QColor trackDoneTo = palette::mint;
inline constexpr QColor trackNextFrom = argb(0xFF99863B);  // the track to the next level
inline constexpr QColor trackNextTo = argb(0xFFFFE063);
inline constexpr QColor trackAhead = argb(0xFF333A43);  // the track beyond
inline constexpr QColor markerFill = argb(0xFF0F0D1A);  // a level's round marker
inline constexpr QColor trackPanel = argb(0xCC0A0A1D);  // behind the level track
inline constexpr QColor offerPanel = argb(0xF0100C1E);  // the paid-pass pennant
inline constexpr QColor coinButton = palette::goldYellow;
inline constexpr QColor gemButton = palette::gemPink;
inline constexpr QColor closeButton = argb(0xFF23212E);  // "FECHAR"
inline constexpr QColor dim = palette::barrier;          // under the open missions panel

}  // namespace kestrova::battle_pass_colors
