#pragma once

#include "models/api/battle_pass_mission.h"

#include <functional>
#include <vector>

class QWidget;

namespace kestrova {

// The missions panel over the page's lower left corner and the dim layer behind it while open.
struct MissionsPanel {
    QWidget* dim = nullptr;    // "missionsDim": a press closes the panel
    QWidget* panel = nullptr;  // "missionsPanel", its title and toggle above the list
    QWidget* list = nullptr;
};

// Made once, as children of `page`; the toggle reads `expanded` and asks `setExpanded`.
MissionsPanel buildMissionsPanel(QWidget* page, std::function<bool()> expanded,
                                 const std::function<void(bool)>& setExpanded);

// The list's rows, one per mission, in place of those it had.
void fillMissions(QWidget* list, const std::vector<BattlePassMission>& missions);

}  // namespace kestrova
