#pragma once

#include "models/api/account.h"
#include "models/api/announcement.h"

#include <QWidget>

#include <qcoro6/qcoro/qcorotask.h>

#include <functional>
#include <vector>

namespace kestrova {

class AppServices;

// What the lobby reaches outside its own area, each through one call, so that the lobby can be
// built and tested before those parts are and so that tests put doubles in their place. An empty
// call means the part is not there: the lobby goes on without it.
struct LobbySeams {
    // The match-found dialog with the player's and the opponent's accounts and its accept and
    // cancel actions; the lobby shows it as a dialog layer and pops it. Null: no dialog.
    std::function<QWidget*(const Account& player, const Account& opponent, std::function<void()> onAccept,
                           std::function<void()> onCancel)>
        matchDialog;
    // Starts the Counter-Strike 2 game-state set-up (port, token and the game's configuration file).
    std::function<void()> ensureCs2Setup;
    // Whether that set-up chose a new port and token since it was last asked; asking clears it.
    std::function<bool()> takeCs2Restart;
    // Shows the guided tour over `page` (the lobby); completes when it closes. Empty: there is no
    // tour, and the lobby does not mark it as shown.
    std::function<QCoro::Task<>(QWidget* page)> guidedTour;
    // Shows the active announcements (at least one) over `page`; completes when the pop-up closes.
    std::function<QCoro::Task<>(QWidget* page, std::vector<Announcement>)> announcements;
    // Brings the main window to the front, as a match offer does.
    std::function<void(QWidget* window)> bringToFront;
};

class Clock;

// The parts as the app has them today; the match-found dialog counts down on `clock` (the
// system's when none).
LobbySeams appLobbySeams(AppServices& services, Clock* clock = nullptr);

}  // namespace kestrova
