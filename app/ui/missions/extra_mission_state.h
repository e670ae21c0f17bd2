#pragma once

#include "core/api/action.h"
#include "core/api/loadable.h"
#include "core/clock.h"
#include "core/json.h"
#include "repo/mission_repo.h"
#include "ui/missions/extra_mission_offer.h"

#include <QObject>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <memory>

namespace kestrova {

class ApiClientFactory;

// What the extra-missions dialog reads and does, without its widgets: the offer with the player's
// choice of stake and mission, its five-minute countdown, and the acceptance sent to the back end.
// The offer ends once: let go, accepted, run out, or (through `close`) holding no mission. Its
// parent is the dialog, on which the HTTP client tells a failed request.
class ExtraMissionState : public QObject {
    Q_OBJECT
public:
    static constexpr int kOfferSeconds = 300;

    // `offer` as the ExtraMission writer gives it; one that cannot be read holds no mission.
    ExtraMissionState(ApiClientFactory& api, QString battleId, const Json& offer, Clock& clock,
                      QObject* parent = nullptr);
    ~ExtraMissionState() override;

    const ExtraMissionOffer& offer() const { return _offer; }
    int remainingSeconds() const { return _remainingSeconds; }
    bool isAccepting() const { return _accept->isRunning(); }
    bool isClosed() const { return _closed; }
    // Why the back end did not take the last acceptance sent; none after one it took.
    const std::optional<Failure>& acceptFailure() const { return _acceptFailure; }

    void choosePreset(int index);
    void focusTypedStake();
    void typeStake(const QString& text);
    void chooseMission(int index);

    // Sends the chosen mission and stake and closes once the back end takes them. Nothing while
    // one is on its way, after the end, or when the choice may not be sent (see canAccept) or its
    // mission has no id.
    QCoro::Task<> accept();
    // Ends the offer; a reply on its way changes nothing then.
    void close();

Q_SIGNALS:
    // The choice, the countdown or the acceptance's progress changed.
    void changed();
    // The back end refused the acceptance or it failed; the choice stays and may be sent again.
    void acceptFailed(const Failure& failure);
    // Once, last thing: the owner may delete the state in its handler.
    void closed();

private:
    void tick();

    MissionRepository _missionRepository;
    QString _battleId;
    ExtraMissionOffer _offer;
    std::unique_ptr<ClockTimer> _timer;
    int _remainingSeconds = kOfferSeconds;
    bool _closed = false;
    Action* _accept;
    std::optional<Failure> _acceptFailure;
};

}  // namespace kestrova
