/*
 * Scores the active player of one live-client snapshot. The constructor keeps the data, finds that
 * player's record by summoner name, and gathers every player of the same team, keeping their names
 * cut at the first "#". Each total*Points method turns one part of the game into points using the
 * class constants, and total() adds them in a fixed order. score() writes that sum as text. Event
 * terms rescan the "Events" list on every call, and all but the win count an event only when
 * killerIsFromMyTeam accepts its killer.
 */
#include "game/calculator.h"

#include "game/item_price_table.h"
#include "core/decode_error.h"

#include <algorithm>

namespace kestrova {

namespace {

// Linear scan on the full summoner name, so the first match wins when names repeat; with no match
// the DecodeError also makes the constructor throw.
const Player& playerNamed(const LOLGameData& data, const QString& name) {
    for (const Player& player : data.allPlayers()) {
        if (player.summonerName() == name)
            return player;
    }
    throw DecodeError(DecodeError::Kind::MissingKey,
                      QStringLiteral("allPlayers: no player is the active player ") + name);
}

// An absent value never equals the text, so a DragonKill without a dragonType counts as elemental,
// not Elder.
bool isOptional(const std::optional<QString>& value, QStringView text) {
    return value && *value == text;
}

}  // namespace

Calculator::Calculator(LOLGameData data) : Calculator(std::move(data), ItemPriceTable::shipped()) {}

// The initialisers read _data after it is moved in, which works because the header declares _data
// before _summonerName and _currentPlayer; reordering those fields would read an empty object.
Calculator::Calculator(LOLGameData data, const ItemPriceTable& prices)
    : _data(std::move(data)),
      _prices(&prices),
      _summonerName(_data.activePlayer().summonerName()),
      _currentPlayer(playerNamed(_data, _summonerName)) {
    // The current player matches its own team, so it is in _myTeam and its name is in
    // _myTeamNames.
    for (const Player& player : _data.allPlayers()) {
        if (player.team() == _currentPlayer.team()) {
            _myTeam.push_back(player);
            // "Name#TAG" keeps "Name", and a name without "#" is kept whole; killerIsFromMyTeam
            // compares killer names against these.
            _myTeamNames.append(player.summonerName().section(QLatin1Char('#'), 0, 0));
        }
    }
}

QString Calculator::score() const {
    // For example, 283.25 becomes "283.250".
    return QString::number(total(), 'f', 3);
}

double Calculator::total() const {
    // In this order, as real numbers: the last digits of the text depend on it.
    double sum = winScore() + normalizedKda() * kdaFactor + totalTurretPoints();
    sum += totalGoldPoints();
    return sum + totalVisionPoints() + totalBaronPoints() + totalAtakhanPoints() + totalElderDragonPoints() +
           totalElementalDragonPoints() + totalHeraldPoints() + totalHordePoints() + totalZeroDeathBonusPoints();
}

double Calculator::winScore() const {
    if (!win())
        return 0;
    // Minutes must be strictly under 15: 840 s is 14 min and gives 120, while 900 s is exactly 15
    // and gives 75.
    return gameTime() / 60 < earlyWinMinutes ? earlyWinPoints : winPoints;
}

double Calculator::totalKDAPoints() const {
    return normalizedKda() * kdaFactor;
}

double Calculator::totalZeroDeathBonusPoints() const {
    // Stacks with kda(), which already counts zero deaths as one.
    return deaths() == 0 ? deathZeroBonus : 0;
}

double Calculator::totalTurretPoints() const {
    return countTurrets() * turretPoints;
}

double Calculator::totalGoldPoints() const {
    // The 60-second guard keeps goldPerMinute from dividing by zero when gameTime is missing. At
    // 600 s with 500 gold held and 4500 spent, it gives 500 per minute and 125 points.
    return gameTime() > 60 ? goldFactor * goldPerMinute() : 0;
}

double Calculator::totalVisionPoints() const {
    // The ward score counts one point per unit, uncapped.
    return double(_currentPlayer.scores().wardScore());
}

double Calculator::totalBaronPoints() const {
    return killedBaron() ? baronPoints : 0;
}

double Calculator::totalAtakhanPoints() const {
    return killedAtakhan() ? atakhanPoints : 0;
}

double Calculator::totalElderDragonPoints() const {
    return killedElderDragon() ? elderDragonPoints : 0;
}

double Calculator::totalElementalDragonPoints() const {
    return countElementalDragons() * elementalDragonPoints;
}

double Calculator::totalHeraldPoints() const {
    return killedHerald() ? heraldPoints : 0;
}

double Calculator::totalHordePoints() const {
    return countHordes() * hordePoints;
}

std::int64_t Calculator::kills() const {
    return _currentPlayer.scores().kills();
}

std::int64_t Calculator::deaths() const {
    return _currentPlayer.scores().deaths();
}

std::int64_t Calculator::assists() const {
    return _currentPlayer.scores().assists();
}

double Calculator::kda() const {
    // As real numbers from the start: counts from the game are not trusted to add up in 64 bits.
    const double died = deaths() == 0 ? 1.0 : double(deaths());
    return (double(kills()) + double(assists())) / died;
}

double Calculator::normalizedKda() const {
    // The cap limits the KDA term to 8 × 30 = 240 points. A KDA of 12 scores the same as 8.
    return std::min(kda(), kdaCap);
}

double Calculator::gameTime() const {
    // A missing time makes winScore treat any win as early and totalGoldPoints give 0.
    return _data.gameData().gameTime().value_or(0.0);
}

const std::vector<EventData>& Calculator::events() const {
    // A static empty list lets the returned reference stay valid when the document has no "Events"
    // entry.
    static const std::vector<EventData> none;
    const std::vector<EventData>* events = _data.events().value(u"Events");
    return events ? *events : none;
}

bool Calculator::win() const {
    const std::vector<EventData>& all = events();
    return std::any_of(all.begin(), all.end(), [](const EventData& event) {
        // Without a GameEnd event carrying result "Win", win() is false and winScore gives 0.
        return event.eventName() == u"GameEnd" && isOptional(event.result(), u"Win");
    });
}

bool Calculator::killerIsFromMyTeam(const EventData& event) const {
    // Events with no killer name never count for the player's side.
    if (!event.killerName())
        return false;
    const QString& killer = *event.killerName();
    if (_myTeamNames.contains(killer))
        return true;
    // Minions name their side: "Minion_T100..." for one, "Minion_T200..." for the other.
    if (_currentPlayer.team() == u"ORDER")
        return killer.startsWith(u"Minion_T1");
    return killer.startsWith(u"Minion_T2");
}

int Calculator::countOurs(QStringView eventName) const {
    const std::vector<EventData>& all = events();
    // Each call rescans every event, so total() walks the list several times.
    return int(std::count_if(all.begin(), all.end(), [&](const EventData& event) {
        return event.eventName() == eventName && killerIsFromMyTeam(event);
    }));
}

int Calculator::countTurrets() const {
    return countOurs(u"TurretKilled");
}

bool Calculator::killedBaron() const {
    return countOurs(u"BaronKill") > 0;
}

bool Calculator::killedAtakhan() const {
    return countOurs(u"AtakhanKill") > 0;
}

bool Calculator::killedElderDragon() const {
    const std::vector<EventData>& all = events();
    return std::any_of(all.begin(), all.end(), [this](const EventData& event) {
        // Only whether the player's side took an Elder matters, so several Elder kills still give
        // 50 once.
        return event.eventName() == u"DragonKill" && isOptional(event.dragonType(), u"Elder") &&
               killerIsFromMyTeam(event);
    });
}

int Calculator::countElementalDragons() const {
    const std::vector<EventData>& all = events();
    return int(std::count_if(all.begin(), all.end(), [this](const EventData& event) {
        // Every DragonKill that is not an Elder counts, including ones whose dragonType is
        // missing.
        return event.eventName() == u"DragonKill" && !isOptional(event.dragonType(), u"Elder") &&
               killerIsFromMyTeam(event);
    }));
}

bool Calculator::killedHerald() const {
    return countOurs(u"HeraldKill") > 0;
}

int Calculator::countHordes() const {
    return countOurs(u"HordeKill");
}

double Calculator::goldPerMinute() const {
    // Gold now held plus the value of items owned, per minute.
    return (double(_data.activePlayer().currentGold()) + totalItemsSpent()) / gameTime() * 60;
}

double Calculator::totalItemsSpent() const {
    double spent = 0;
    // A player with no item list has spent 0.
    if (const auto& items = _currentPlayer.items()) {
        for (const LolItem& item : *items)
            spent += getItemPrice(item);
    }
    return spent;
}

double Calculator::getItemPrice(const LolItem& item) const {
    // An item without an ID is worth 0; all other prices come from the table given to the
    // constructor.
    return item.itemID() ? _prices->priceOf(*item.itemID()) : 0.0;
}

}  // namespace kestrova
