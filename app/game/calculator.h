#pragma once

#include "models/event_data.h"
#include "models/lol_game_data.h"
#include "models/lol_item.h"
#include "models/player.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kestrova {

class ItemPriceTable;

// The League of Legends score of the active player over one live-client document: a snapshot,
// never updated. Every event term but the victory counts only events whose killer is of the
// player's side (a teammate, or a minion of the player's side).
class Calculator {
public:
    static constexpr double kdaCap = 8;
    static constexpr double kdaFactor = 30;
    static constexpr double winPoints = 75;
    static constexpr double earlyWinPoints = 120;
    static constexpr double earlyWinMinutes = 15;
    static constexpr double turretPoints = 5;
    static constexpr double goldFactor = 0.25;
    static constexpr double baronPoints = 50;
    static constexpr double elderDragonPoints = 50;
    static constexpr double atakhanPoints = 35;
    static constexpr double elementalDragonPoints = 10;
    static constexpr double heraldPoints = 25;
    static constexpr double hordePoints = 12;
    static constexpr double deathZeroBonus = 50;

    // Throws DecodeError when no player bears the active player's name. Item prices come from
    // `prices`, the bundled table when none is given; it must outlive the calculator.
    explicit Calculator(LOLGameData data);
    Calculator(LOLGameData data, const ItemPriceTable& prices);

    const LOLGameData& data() const { return _data; }
    const QString& summonerName() const { return _summonerName; }
    const Player& currentPlayer() const { return _currentPlayer; }
    const std::vector<Player>& myTeam() const { return _myTeam; }

    // The total, written with exactly three decimals ("283.250").
    QString score() const;
    double total() const;

    double winScore() const;
    double totalKDAPoints() const;
    double totalZeroDeathBonusPoints() const;
    double totalTurretPoints() const;
    double totalGoldPoints() const;
    double totalVisionPoints() const;
    double totalBaronPoints() const;
    double totalAtakhanPoints() const;
    double totalElderDragonPoints() const;
    double totalElementalDragonPoints() const;
    double totalHeraldPoints() const;
    double totalHordePoints() const;

    std::int64_t kills() const;
    std::int64_t deaths() const;
    std::int64_t assists() const;
    double kda() const;
    double normalizedKda() const;
    // Seconds since the match began; 0 when the document does not say.
    double gameTime() const;
    const std::vector<EventData>& events() const;
    bool win() const;
    bool killerIsFromMyTeam(const EventData& event) const;
    int countTurrets() const;
    bool killedBaron() const;
    bool killedAtakhan() const;
    bool killedElderDragon() const;
    int countElementalDragons() const;
    bool killedHerald() const;
    int countHordes() const;
    double goldPerMinute() const;
    double totalItemsSpent() const;
    double getItemPrice(const LolItem& item) const;

private:
    // Events of that name whose killer is of the player's side.
    int countOurs(QStringView eventName) const;

    LOLGameData _data;
    const ItemPriceTable* _prices;
    QString _summonerName;
    Player _currentPlayer;
    std::vector<Player> _myTeam;
    QStringList _myTeamNames;  // each cut at its first "#"
};

}  // namespace kestrova
