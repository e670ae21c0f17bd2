#include "settings/global_settings.h"

#include "core/log.h"
#include "core/services/local_storage_service.h"

namespace kestrova {

namespace {
// A setting of the wrong type (a hand-edited file) falls back to its default: the client must
// still start, and the next save writes the value back in its right type.
template <typename T>
T readOr(const LocalStorageService& storage, const QString& key, T fallback) {
    if (!storage.contains(key))
        return fallback;
    try {
        return storage.getValue<T>(key);
    } catch (const StorageError& error) {
        logLine(QString::fromUtf8(error.what()));
        return fallback;
    }
}
}  // namespace

void GlobalSettings::loadSettings() {
    const LocalStorageService storage(_store);
    isAnimationEnabled = true;
    isStreamerModeActive = readOr(storage, QStringLiteral("isStreamerModeActive"), true);
    isGameOverlayActive = readOr(storage, QStringLiteral("isGameOverlayActive"), true);
    isAudioNotificationActive = readOr(storage, QStringLiteral("isAudioNotificationActive"), true);
    audioVolume = readOr(storage, QStringLiteral("audioVolume"), 1.0);
    isDevMode = readOr(storage, QStringLiteral("isDevMode"), false);
    currentGame = readOr(storage, QStringLiteral("currentGame"), QString());
}

void GlobalSettings::saveSettings() const {
    const LocalStorageService storage(_store);
    storage.setValue(QStringLiteral("isAnimationEnabled"), true);
    storage.setValue(QStringLiteral("isStreamerModeActive"), isStreamerModeActive);
    storage.setValue(QStringLiteral("isGameOverlayActive"), isGameOverlayActive);
    storage.setValue(QStringLiteral("isAudioNotificationActive"), isAudioNotificationActive);
    storage.setValue(QStringLiteral("audioVolume"), audioVolume);
    storage.setValue(QStringLiteral("isDevMode"), isDevMode);
    storage.setValue(QStringLiteral("currentGame"), currentGame);
}

}  // namespace kestrova
