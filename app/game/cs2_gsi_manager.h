#pragma once

#include "game/cs2_locator_service.h"

#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

namespace kestrova {

class PreferencesStore;

// The installation's game-state port and token as stored.
struct GsiCredentials {
    int port = 30000;  // when none is stored
    QString token;     // empty when none is stored
};

// Keeps one loopback port and token per installation for Counter-Strike 2's game-state posts and
// writes the game's integration file for them. Every failure is logged; nothing is shown.
class CS2GsiManager {
public:
    static constexpr const char* kPortKey = "gsi_saved_port";
    static constexpr const char* kTokenKey = "gsi_saved_token";
    static constexpr int kFirstPort = 30000;
    static constexpr int kPortCount = 15000;

    // Makes sure a usable pair is stored (a new one when missing or its port is taken), then
    // writes the integration file when the game is found. Completes normally whatever fails.
    static QCoro::Task<> ensureSetup(PreferencesStore& preferences,
                                     SteamPathReader readSteamPath = CS2LocatorService::readSteamPathFromRegistry);
    static QCoro::Task<GsiCredentials> getSavedCredentials(PreferencesStore& preferences);

    // Set when a new pair was chosen, so that a running game must be restarted to read it; the
    // lobby reads and clears it. One for the process.
    static bool needsCs2Restart();
    static void clearNeedsCs2Restart();

    // The steps, open to tests.
    static QCoro::Task<bool> _isPortFree(int port);
    static QCoro::Task<int> _generateSafePort();
    static QCoro::Task<> _tryReservePortInWindows(int port);
};

}  // namespace kestrova
