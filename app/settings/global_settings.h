#pragma once

#include <QString>

namespace kestrova {

class PreferencesStore;

// The user's settings of one window's services: the main window loads them once at start; they
// are read from the fields and written back whole after every change (change a field, then
// saveSettings()).
class GlobalSettings {
public:
    explicit GlobalSettings(PreferencesStore& store) : _store(store) {}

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

private:
    PreferencesStore& _store;
};

}  // namespace kestrova
