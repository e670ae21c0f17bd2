#pragma once

#include "core/json.h"
#include "shell/multi_window.h"
#include "ui/battle/battle_feeds.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <optional>
#include <utility>

namespace kestrova {

class GlobalSettings;
class WindowEngine;

// The battle screen's side of the overlay window: opens or focuses it, answers its "overlayReady"
// with the last scores it was told, sends every change of them and closes it when the battle
// screen goes.
class BattleOverlay : public QObject {
    Q_OBJECT
public:
    BattleOverlay(WindowEngine& engine, const GlobalSettings& settings, QObject* parent = nullptr);
    ~BattleOverlay() override;

    // From now on calls on "overlay_channel" reach this battle.
    void registerChannel();
    // With the overlay setting on: focuses the open overlay, or opens a new one (hidden until it is
    // ready).
    QCoro::Task<> openOverlay();
    // Keeps `scores` for an overlay that gets ready later; with the overlay setting on and an
    // overlay open, sends them without waiting.
    void updateOverlayScore(const OverlayScores& scores);
    // Closes the overlay window, if one is open, without waiting.
    void closeOverlay();
    // The first extra window whose argument is a JSON object of "type" "overlay".
    std::optional<WindowController> getOverlayWindow() const;

private:
    Json overlayWindowHandler();
    QCoro::Task<> showAndUpdate(WindowController window);
    void sendScores();

    // The main window's engine: a battle torn down with its window may outlive it.
    QPointer<WindowEngine> _engine;
    const GlobalSettings& _settings;
    OverlayScores _scores;
    // Each window seen so far, by id: its argument and whether that makes it an overlay.
    mutable QHash<qint64, std::pair<QString, bool>> _isOverlay;
    bool _registered = false;
};

}  // namespace kestrova
