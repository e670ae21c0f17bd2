#pragma once

#include "models/api/battle_pass.h"
#include "models/api/season.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kestrova {

// The pass's head: the level ring, the pass's name, season and end, and either the offer of the
// paid track ("OBTER PASSE" runs `onGetPass`) or the premium badge.
QWidget* buildPassHeader(const BattlePass& pass, const std::optional<Season>& season,
                         const std::function<void()>& onGetPass);

// "dd/MM/yy" of the season's end in local time, or "--/--/--" without one.
QString passEndDateText(const std::optional<Season>& season);

}  // namespace kestrova
