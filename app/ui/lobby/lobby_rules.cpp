#include "ui/lobby/lobby_rules.h"

#include "core/shown_text.h"
#include "models/api/account.h"
#include "models/api/hero.h"
#include "models/api/steam_gamer_name.h"
#include "models/battle/in_battle.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kestrova::lobby {

bool isAccountLinked(const QString& game, const std::optional<Account>& account,
                     const std::optional<SteamGamerName>& steam) {
    if (game == kLeagueOfLegends)
        return account && account->gamerName().has_value();
    if (game == kCounterStrike)
        return steam && steam->isCounterStrikeLinked();
    return false;
}

bool isUnfinished(const Json& match) {
    if (!match.is_object())
        return false;
    const auto found = match.find("is_game_finished");
    return found != match.end() && found->is_boolean() && !found->get<bool>();
}

QString battleButtonLabel(const std::vector<Json>& matches, BattleStatus status, const QString& game,
                          bool accountLinked) {
    for (const Json& match : matches)
        if (isUnfinished(match))
            return QStringLiteral("CONTINUAR");
    if (status == BattleStatus::validating)
        return QStringLiteral("VALIDANDO");
    if (status == BattleStatus::connecting)
        return QStringLiteral("ENTRANDO");
    if (!game.isEmpty() && !accountLinked)
        return QStringLiteral("VINCULAR");
    return QStringLiteral("COMPETIR");
}

QString onlineUsersText(qint64 onlineUsers) {
    return QString::number(onlineUsers) + QStringLiteral(" jogadores online");
}

QString queueTimeText(qint64 seconds) {
    const qint64 minutes = seconds / 60;
    qint64 rest = seconds % 60;
    if (rest < 0)
        rest += 60;
    return QString::number(minutes) + QLatin1Char(':') + QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0'));
}

QString gameDisplayName(const std::optional<QString>& game) {
    if (!game)
        return QStringLiteral("o jogo");
    const QString value = game->toUpper().trimmed();
    if (value == kLeagueOfLegends)
        return QStringLiteral("League of Legends");
    if (value == kCounterStrike)
        return QStringLiteral("Counter Strike 2");
    return *game;
}

namespace {

// The first player object whose "is_me" is `me`.
const Json* sideOf(const Json& match, bool me) {
    if (!match.is_object())
        return nullptr;
    const auto players = match.find("players");
    if (players == match.end() || !players->is_array())
        return nullptr;
    for (const Json& player : *players) {
        if (!player.is_object())
            continue;
        const auto isMe = player.find("is_me");
        if (isMe != player.end() && isMe->is_boolean() && isMe->get<bool>() == me)
            return &player;
    }
    return nullptr;
}

double scoreOf(const Json* player) {
    if (player == nullptr)
        return 0;
    const auto score = player->find("score");
    if (score == player->end() || !score->is_number())
        return 0;
    const double value = score->get<double>();
    return std::isfinite(value) ? value : 0;
}

}  // namespace

OngoingBattle ongoingBattleOf(const Json& match) {
    const Json* player = sideOf(match, true);
    const Json* opponent = sideOf(match, false);
    OngoingBattle battle;
    battle.opponentName = QStringLiteral("Oponente");
    if (opponent != nullptr) {
        const auto name = opponent->find("username");
        if (name != opponent->end() && name->is_string())
            battle.opponentName = jsonText(*name);
    }
    battle.playerScore = scoreOf(player);
    battle.opponentScore = scoreOf(opponent);
    return battle;
}

ScoreSplit scoreSplit(double playerScore, double opponentScore) {
    const double total = playerScore + opponentScore;
    if (total == 0 || !std::isfinite(total))
        return {};
    // Scores that nearly cancel out (or one below zero) give shares far outside 0..1; a bar cannot
    // be wider than the whole nor narrower than nothing, and the weight must stay a small integer.
    const auto share = [total](double score) { return std::clamp(score / total, 0.0, 1.0); };
    ScoreSplit split;
    split.playerWeight = int(std::trunc(share(playerScore) * 100));
    split.opponentWeight = int(std::trunc(share(opponentScore) * 100));
    split.marker = share(playerScore);
    return split;
}

QString gameImage(const QString& game) {
    if (game == kLeagueOfLegends)
        return QStringLiteral(":/assets/images/lol-logo.png");
    if (game == kCounterStrike)
        return QStringLiteral(":/assets/images/counter-strike-2.png");
    throw std::invalid_argument(("Game " + game + " not found in available games").toStdString());
}

OfferSides offerSides(const InBattle& offer, std::optional<std::int64_t> me) {
    const std::vector<BattlePlayer> players = offer.players().value_or(std::vector<BattlePlayer>());
    const BattlePlayer* mine = nullptr;
    const BattlePlayer* theirs = nullptr;
    for (const BattlePlayer& player : players) {
        if (mine == nullptr && me && player.accountId() == me)
            mine = &player;
        else if (theirs == nullptr && player.accountId() && player.accountId() != me)
            theirs = &player;
    }
    OfferSides sides;
    sides.confirmed = mine != nullptr && mine->isMatchConfirmed().value_or(false);
    if (players.size() == 2 && theirs != nullptr)
        sides.opponent = *theirs;
    return sides;
}

Account accountOfSide(const BattlePlayer& side) {
    AccountFields fields;
    fields.id = side.accountId();
    fields.username = side.username();
    if (!fields.username && side.user())
        fields.username = side.user()->username();
    return Account(std::move(fields));
}

std::vector<std::int64_t> challengerIds(const InBattle& challenge, std::optional<std::int64_t> me) {
    std::vector<std::int64_t> ids;
    for (const BattlePlayer& player : challenge.players().value_or(std::vector<BattlePlayer>()))
        if (player.accountId() && player.accountId() != me)
            ids.push_back(*player.accountId());
    return ids;
}

ChallengerFace challengerFace(const std::optional<Account>& challenger) {
    HeroFields placeholderHero;
    placeholderHero.artboardName = QStringLiteral("Placeholder");
    AccountHeroFields placeholder;
    placeholder.hero = Hero(placeholderHero);
    ChallengerFace face{.name = QStringLiteral("Oponente"), .hero = AccountHero(placeholder)};
    if (challenger) {
        face.name = challenger->username() ? shownOneLine(*challenger->username()) : face.name;
        if (challenger->equippedHero())
            face.hero = *challenger->equippedHero();
    }
    return face;
}

}  // namespace kestrova::lobby
