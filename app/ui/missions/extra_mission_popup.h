#pragma once

#include "core/clock.h"
#include "core/json.h"
#include "ui/missions/extra_mission_state.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace kestrova {

class ApiClientFactory;
class ExtraMissionPanel;

// The extra missions offered for a battle at its game start, a view over its ExtraMissionState:
// the player picks a stake (a preset or a typed one) and a mission, and accepts, or lets the offer
// go. It closes by "agora não", a successful acceptance, the end of its five-minute countdown, or
// at once when the offer holds no mission; `close` runs once then (the opener pops it).
class ExtraMissionPopup : public QWidget {
    Q_OBJECT
public:
    // `offer` is the offer as the ExtraMission writer gives it; `coins` the player's balance.
    ExtraMissionPopup(ApiClientFactory& api, QString battleId, qint64 coins, const Json& offer,
                      std::function<void()> close, Clock& clock = Clock::system(), QWidget* parent = nullptr);
    ~ExtraMissionPopup() override;

    ExtraMissionState& state() const { return *_state; }
    const ExtraMissionOffer& offer() const { return _state->offer(); }
    int remainingSeconds() const { return _state->remainingSeconds(); }
    bool isAccepting() const { return _state->isAccepting(); }
    bool isClosed() const { return _state->isClosed(); }
    QRect panelRect() const;

    // What the player's taps do.
    void choosePreset(int index);
    void focusTypedStake();
    void chooseMission(int index);
    void acceptMission();
    void dismiss();

Q_SIGNALS:
    void closed();
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void acceptFailed(const Failure& failure);
    void stateClosed();

    std::function<void()> _close;
    ExtraMissionState* _state;

    ExtraMissionPanel* _panel = nullptr;
};

// The battle page's maker of the dialog: the battle's id, the player's coins, the offer and what
// closes it. The countdown runs on `clock`, the system's when none.
std::function<QWidget*(QString battleId, qint64 coins, Json offer, std::function<void()> close)> extraMissionsDialog(
    ApiClientFactory& api, Clock* clock = nullptr);

}  // namespace kestrova
