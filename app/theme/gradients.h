#pragma once

#include "theme/gradient.h"

namespace kestrova {

// The named gradients of the design; each is made at first read and never changes.
const LinearGradient& goldGradient();                     // position badge of place 1
const LinearGradient& silverGradient();                   // place 2
const LinearGradient& copperGradient();                   // place 3; the hero avatar's frame
const LinearGradient& battleRankGradient();               // battle badge of every other place
const LinearGradient& vsGradient();                       // the "VS" marks
const LinearGradient& playerScoreGradient();              // the player's score bar
const LinearGradient& playerScoreBackgroundGradient();    // behind the player's score bar
const LinearGradient& opponentScoreGradient();            // the opponent's score bar
const LinearGradient& opponentScoreBackgroundGradient();  // behind the opponent's score bar
const LinearGradient& premiumAcquiredGradient();          // bought premium pass
const LinearGradient& referralBoxGradient();              // referral box
const LinearGradient& commonGradient();                   // item frame: common
const LinearGradient& selectedGradient();                 // item frame: selected
const LinearGradient& obtainedGradient();                 // item frame: obtained or equipped
const LinearGradient& legendaryGradient();                // item frame: legendary (last stop beyond the end)

}  // namespace kestrova
