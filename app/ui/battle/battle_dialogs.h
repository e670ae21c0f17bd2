#pragma once

#include "core/json.h"

#include <QString>

#include <functional>

class QWidget;

namespace kestrova {

// The dialogs a battle opens whose full screens live elsewhere. Each factory builds the dialog's
// view; the battle pushes it as a dialog and waits until it is popped. `done` pops it.
struct BattleDialogs {
    // The extra-missions offer: the battle's id, the player's coins and the offer as JSON.
    std::function<QWidget*(QString battleId, qint64 coins, Json offer, std::function<void()> done)> extraMissions;
    // The result of a finished battle.
    std::function<QWidget*(QString publicId, std::function<void()> done)> result;

    // Until the full screens come: a titled notice with one button.
    static BattleDialogs placeholders();
};

// A dialog in the app's frame with a title, a text and one button that runs `done`.
QWidget* noticeDialog(const QString& title, const QString& text, const QString& buttonLabel,
                      std::function<void()> done);

}  // namespace kestrova
