#include "settings/global_settings.h"

#include "core/log.h"
#include "core/services/local_storage_service.h"

namespace kestrova {

namespace {
// A setting of the wrong type (a hand-edited file) falls back to its default: the client must
// still start, and the next save writes the value back in its right type.
template <typename T>
T readOr(const QString& key, T fallback) {
    if (!LocalStorageService::contains(key))
        return fallback;
    try {
        return LocalStorageService::getValue<T>(key);
    } catch (const StorageError& error) {
        logLine(QString::fromUtf8(error.what()));
        return fallback;
    }
}
}  // namespace

GlobalSettings& GlobalSettings::instance() {
    static GlobalSettings settings;
    return settings;
}

void GlobalSettings::loadSettings() {
    isAnimationEnabled = true;
    isStreamerModeActive = readOr(QStringLiteral("isStreamerModeActive"), true);
    isGameOverlayActive = readOr(QStringLiteral("isGameOverlayActive"), true);
    isAudioNotificationActive = readOr(QStringLiteral("isAudioNotificationActive"), true);
    audioVolume = readOr(QStringLiteral("audioVolume"), 1.0);
    isDevMode = readOr(QStringLiteral("isDevMode"), false);
    currentGame = readOr(QStringLiteral("currentGame"), QString());
}

void GlobalSettings::saveSettings() const {
    LocalStorageService::setValue(QStringLiteral("isAnimationEnabled"), true);
    LocalStorageService::setValue(QStringLiteral("isStreamerModeActive"), isStreamerModeActive);
    LocalStorageService::setValue(QStringLiteral("isGameOverlayActive"), isGameOverlayActive);
    LocalStorageService::setValue(QStringLiteral("isAudioNotificationActive"), isAudioNotificationActive);
    LocalStorageService::setValue(QStringLiteral("audioVolume"), audioVolume);
    LocalStorageService::setValue(QStringLiteral("isDevMode"), isDevMode);
    LocalStorageService::setValue(QStringLiteral("currentGame"), currentGame);
}

}  // namespace kestrova
