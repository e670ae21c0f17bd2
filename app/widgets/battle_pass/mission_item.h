#pragma once

#include "models/api/battle_pass_mission.h"

#include <QString>
#include <QWidget>

namespace kestrova {

// A mission's share done (0 to 1); a mission without a target shows nothing done: its target is
// missing, not met.
double missionFraction(const BattlePassMission& mission);
// "progress/target", broken after the "/" when longer than five characters.
QString missionLabel(const BattlePassMission& mission);

// A 42 px ring filled to `fraction`, the label inside it shrunk to fit.
class MissionProgressIndicator : public QWidget {
    Q_OBJECT
public:
    MissionProgressIndicator(double fraction, QString label, QWidget* parent = nullptr);

    double fraction() const { return _fraction; }
    const QString& label() const { return _label; }

    static constexpr int kSide = 42;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double _fraction;
    QString _label;
};

// One battle pass mission: its ring, its name over its description, and the pass XP it gives.
class MissionItem : public QWidget {
    Q_OBJECT
public:
    explicit MissionItem(const BattlePassMission& mission, QWidget* parent = nullptr);

    MissionProgressIndicator* ring() const { return _ring; }

    static constexpr int kHeight = 72;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MissionProgressIndicator* _ring;
};

}  // namespace kestrova
