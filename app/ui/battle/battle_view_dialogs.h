#pragma once

#include <QString>

#include <functional>

namespace kestrova {

class StackRouter;

// The battle page's own dialogs, pushed on the root router.
void openSurrenderModal(StackRouter& root, std::function<void()> surrender);
void openRemakeModal(StackRouter& root, std::function<void()> surrender);
void showGameStartDialog(StackRouter& root, const QString& game);
// The game-start dialog's text for `game`; empty for a game it does not know.
QString gameStartText(const QString& game);

}  // namespace kestrova
