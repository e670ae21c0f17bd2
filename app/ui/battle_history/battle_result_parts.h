#pragma once

#include "models/api/battle.h"
#include "ui/battle_history/battle_texts.h"

#include <QPoint>

#include <functional>
#include <optional>

class QWidget;

// The parts of a battle's result, built from the battle alone (none while it is asked for).
namespace kestrova {

// Both players' scores, side by side with the mark between them.
QWidget* resultScoreHeader(const battle_texts::Sides& sides);
// The score by metric, both players' columns around the metric's name, scrolling when long.
QWidget* resultMetrics(const std::optional<Battle>& battle, const battle_texts::Sides& sides);
// The pointer over a reward with details (0 the extra mission, 1 the battle) at `at` in `box`'s
// coordinates, or gone from it (none).
using RewardHover = std::function<void(int index, QWidget* box, std::optional<QPoint> at)>;
// The gems of the extra mission, of the battle and their total.
QWidget* resultRewards(const std::optional<Battle>& battle, const RewardHover& onHover);
// The details of the reward `hovered`, in a box of `parent`.
QWidget* resultTooltip(const std::optional<Battle>& battle, std::optional<int> hovered, QWidget* parent);

}  // namespace kestrova
