/*
 * Keeps, per account, the battles played in one run of the demo back end, with one store per
 * FakeBackend found or made as its direct child. add puts each new battle at the front, playedBy
 * reads an account's list and find searches it by public id. scoreOrderOf gives each game's score
 * columns.
 */
#include "demo_battles.h"

namespace kestrova::testing {

// Only direct children are searched. The store made on the first call is parented to the back end,
// which owns it, so every later call finds that same store.
DemoBattles& DemoBattles::of(FakeBackend& backend) {
    if (auto* battles = backend.findChild<DemoBattles*>(QString(), Qt::FindDirectChildrenOnly))
        return *battles;
    return *new DemoBattles(backend);
}

DemoBattles::DemoBattles(FakeBackend& backend) : QObject(&backend) {}

void DemoBattles::add(std::int64_t accountId, Json battle) {
    // An account's first battle creates its list. Inserting at the front keeps the newest battle
    // first.
    std::vector<Json>& played = _played[accountId];
    played.insert(played.begin(), std::move(battle));
}

const std::vector<Json>& DemoBattles::playedBy(std::int64_t accountId) const {
    // A shared empty list for an account with no battles, so the returned reference stays valid.
    static const std::vector<Json> none;
    const auto found = _played.find(accountId);
    return found != _played.end() ? found->second : none;
}

// Compares each battle's "public_id" string with the asked id; a battle without one never matches.
const Json* DemoBattles::find(std::int64_t accountId, const QString& publicId) const {
    for (const Json& battle : playedBy(accountId))
        if (battle.value("public_id", std::string()) == publicId.toStdString())
            return &battle;
    return nullptr;
}

std::vector<ScoreAttribute> scoreOrderOf(const QString& game) {
    const auto column = [](const char* label, const char* attribute) {
        return ScoreAttribute(
            ScoreAttributeFields{.label = QString::fromUtf8(label), .attribute = QString::fromUtf8(attribute)});
    };
    // Every game string other than this one gets the second column list.
    if (game == QLatin1String("LEAGUE_OF_LEGENDS"))
        return {column("Abates", "kills"),
                column("Mortes", "deaths"),
                column("Assistências", "assists"),
                column("Farm", "creep_score"),
                column("Placar de visão", "ward_score"),
                column("Torres", "turrets"),
                column("Dragões", "dragons")};
    return {column("Abates", "kills"),         column("Mortes", "deaths"),
            column("Assistências", "assists"), column("Rounds vencidos", "rounds_won"),
            column("Headshots", "headshots"),  column("MVPs", "mvps"),
            column("Dano", "damage")};
}

}  // namespace kestrova::testing
