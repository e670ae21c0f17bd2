#pragma once

#include "core/json.h"
#include "shell/multi_window.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace kestrova {

class GlobalSettings;
class WindowEngine;

// Both players as the overlay shows them; scores always travel as real numbers.
struct OverlayScores {
    QString playerUsername;
    double playerScore = 0;
    QString opponentUsername;
    double opponentScore = 0;

    // The "updateScore" map, in this order.
    Json toJson() const;
};

// The battle screen's side of the overlay window: opens or focuses it, answers its "overlayReady"
// with the scores, sends every accepted score change and closes it when the battle screen goes.
class BattleOverlay : public QObject {
    Q_OBJECT
public:
    // `scores` gives the current names and scores whenever the overlay needs them.
    BattleOverlay(WindowEngine& engine, const GlobalSettings& settings, std::function<OverlayScores()> scores,
                  QObject* parent = nullptr);
    ~BattleOverlay() override;

    // From now on calls on "overlay_channel" reach this battle.
    void registerChannel();
    // With the overlay setting on: focuses the open overlay, or opens a new one (hidden until it is
    // ready).
    QCoro::Task<> openOverlay();
    // With the overlay setting on: sends the current scores, without waiting.
    void updateOverlayScore();
    // Closes the overlay window, if one is open, without waiting.
    void closeOverlay();
    // The first extra window whose argument is a JSON object of "type" "overlay".
    std::optional<WindowController> getOverlayWindow() const;

private:
    Json overlayWindowHandler();
    QCoro::Task<> showAndUpdate(WindowController window);

    // The main window's engine: a battle torn down with its window may outlive it.
    QPointer<WindowEngine> _engine;
    const GlobalSettings& _settings;
    std::function<OverlayScores()> _scores;
    bool _registered = false;
};

}  // namespace kestrova
