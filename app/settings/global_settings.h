#pragma once

#include <QString>

namespace kestrova {

// The user's settings for the whole process: loaded once at start, read from the fields, and
// written back whole after every change (change a field, then saveSettings()).
class GlobalSettings {
public:
    static GlobalSettings& instance();

    bool isAnimationEnabled = true;
    bool isStreamerModeActive = true;
    bool isGameOverlayActive = true;
    bool isAudioNotificationActive = true;
    double audioVolume = 1.0;
    bool isDevMode = false;
    QString currentGame;

    // Animations come back on at every start; the rest is read with its default when absent.
    void loadSettings();
    void saveSettings() const;
};

}  // namespace kestrova
