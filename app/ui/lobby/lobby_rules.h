#pragma once

#include "core/json.h"
#include "enums/battle_status.h"
#include "models/api/account.h"
#include "models/battle/battle_player.h"

#include <QString>

#include <optional>
#include <vector>

namespace kestrova {

class InBattle;
class SteamGamerName;

// The lobby's rules that depend on nothing but their inputs: the battle button's label, the
// linking test, the number texts and the score split of an ongoing battle.
namespace lobby {

inline const QString kLeagueOfLegends = QStringLiteral("LEAGUE_OF_LEGENDS");
inline const QString kCounterStrike = QStringLiteral("COUNTER_STRIKE");

// Whether the chosen game's account is linked: the League of Legends name on the account, or the
// Counter-Strike 2 data on the Steam record. No game is never linked.
bool isAccountLinked(const QString& game, const std::optional<Account>& account,
                     const std::optional<SteamGamerName>& steam);

// Whether an "activeMatches" entry is a battle still being played ("is_game_finished" false;
// absent does not count).
bool isUnfinished(const Json& match);

// The battle button's label, first rule that applies: "CONTINUAR" (a battle is unfinished),
// "VALIDANDO", "ENTRANDO", "VINCULAR" (a game whose account is not linked), "COMPETIR".
QString battleButtonLabel(const std::vector<Json>& matches, BattleStatus status, const QString& game,
                          bool accountLinked);

// "128 jogadores online".
QString onlineUsersText(qint64 onlineUsers);
// Minutes without padding and seconds on two digits: 0:00, 1:15, 10:00.
QString queueTimeText(qint64 seconds);
// The name of a game in a challenge: "League of Legends", "Counter Strike 2", "o jogo" without
// one, anything else as given.
QString gameDisplayName(const std::optional<QString>& game);

// One ongoing battle as its box shows it.
struct OngoingBattle {
    QString opponentName;
    double playerScore = 0;
    double opponentScore = 0;
};
// The player ("is_me" true) and the opponent ("is_me" false) of an "activeMatches" entry, each
// the first of its kind; a side that is missing scores 0, a missing opponent is "Oponente".
OngoingBattle ongoingBattleOf(const Json& match);

// The two bars' weights of a score split and where the marker stands (0 to 1 from the left).
struct ScoreSplit {
    int playerWeight = 1;
    int opponentWeight = 1;
    double marker = 0.5;
};
ScoreSplit scoreSplit(double playerScore, double opponentScore);

// The two sides of a match offer for the player `me`: whether the player has confirmed already,
// and the opponent (the first player with another account) when the offer has exactly two players.
struct OfferSides {
    bool confirmed = false;
    std::optional<BattlePlayer> opponent;
};
OfferSides offerSides(const InBattle& offer, std::optional<std::int64_t> me);
// The opponent as the offer's frame gives them, for when their account cannot be read: the name
// the frame carries and no hero.
Account accountOfSide(const BattlePlayer& side);

// Who may have sent a challenge, in the frame's order: every player with an account but `me`.
std::vector<std::int64_t> challengerIds(const InBattle& challenge, std::optional<std::int64_t> me);
// How a challenge shows its challenger: the account's name and equipped hero, "Oponente" and the
// placeholder hero for what is missing (or without the account).
struct ChallengerFace {
    QString name;
    AccountHero hero;
};
ChallengerFace challengerFace(const std::optional<Account>& challenger);

// The logo of a game on the lobby; throws std::invalid_argument for a value that is no game.
QString gameImage(const QString& game);

}  // namespace lobby

}  // namespace kestrova
