// Records: the JSON reader of every record type, and what a successful read promises.
//
// Input: the record type's name, a line break, then the JSON text as the back end, the real-time
// link, the stored account or the live client would send it. An array holds a list of records.
// A read either fails with DecodeError or gives a record that writes itself back to JSON which reads
// again into an equal record with the same hash and the same JSON.

#include "fuzz_support.h"

#include "core/json.h"
#include "models/active_player.h"
#include "models/api/account.h"
#include "models/api/account_hero.h"
#include "models/api/announcement.h"
#include "models/api/avatar.h"
#include "models/api/bank.h"
#include "models/api/banner.h"
#include "models/api/battle.h"
#include "models/api/battle_pass.h"
#include "models/api/battle_pass_mission.h"
#include "models/api/battle_pass_reward.h"
#include "models/api/battle_summary.h"
#include "models/api/cash_out.h"
#include "models/api/counter_strike_additional_data.h"
#include "models/api/extra_missions.h"
#include "models/api/faq.h"
#include "models/api/friendship.h"
#include "models/api/friendship_request.h"
#include "models/api/gem_pack.h"
#include "models/api/hero.h"
#include "models/api/league.h"
#include "models/api/league_match_result.h"
#include "models/api/league_player.h"
#include "models/api/league_reward.h"
#include "models/api/league_round.h"
#include "models/api/league_round_score.h"
#include "models/api/message.h"
#include "models/api/order.h"
#include "models/api/platform_notification.h"
#include "models/api/player_mission.h"
#include "models/api/ranking_entry.h"
#include "models/api/ranking_reward.h"
#include "models/api/score_attribute.h"
#include "models/api/season.h"
#include "models/api/selected_extra_mission.h"
#include "models/api/shopping_cart.h"
#include "models/api/stake_coins.h"
#include "models/api/steam_gamer_name.h"
#include "models/api/tournament.h"
#include "models/api/tournament_player.h"
#include "models/api/transaction.h"
#include "models/api/trusted_user_data.h"
#include "models/battle/battle_player.h"
#include "models/battle/battle_user.h"
#include "models/battle/in_battle.h"
#include "core/decode_error.h"
#include "models/event_data.h"
#include "models/game_data.h"
#include "models/lol_game_data.h"
#include "models/lol_item.h"
#include "models/player.h"
#include "models/record.h"
#include "models/scores.h"

#include <string_view>

using namespace kestrova;

namespace {

// Reader pairs a record type's name, as the input's first line gives it, with a function that
// reads one JSON value as that type; the entry point searches the table below by this name.
struct Reader {
    std::string_view name;
    // Takes one JSON value, never a list: the entry point splits an array and calls this once for
    // each element.
    void (*read)(const Json& value);
};

// readRecord checks the round trip for one type R. A value that R::fromJson refuses with
// DecodeError is dropped. An accepted value must write JSON that reads back into an equal record
// with the same hash and the same JSON.
template <class R>
void readRecord(const Json& value) {
    // The optional lets the record be built inside the try, so R needs no default constructor.
    std::optional<R> first;
    try {
        first.emplace(R::fromJson(value));
    } catch (const DecodeError&) {
        // Refusal is the allowed outcome for bad input. Only DecodeError is caught, so any other
        // exception escapes and the fuzzer reports it.
        return;
    }
    (void)first->toString();
    // The first write is kept as the reference. The second record's JSON is compared with it as a
    // Json value, so a field lost or changed on the way back shows up even if operator== overlooks
    // it.
    const Json written = first->toJson();
    const R second = R::fromJson(written);  // a DecodeError here escapes: the record wrote what it cannot read
    // This uses R's own operator==. The hash check that follows catches a hashCode that disagrees
    // with that equality.
    if (!(second == *first))
        fuzz::fail("a record read back from its own JSON is not equal to it", first->toString());
    if (second.hashCode() != first->hashCode())
        fuzz::fail("a record read back from its own JSON has another hash", first->toString());
    // A record that equals the first but writes other JSON would mean toJson depends on state that
    // fromJson does not restore.
    if (second.toJson() != written)
        fuzz::fail("a record read back from its own JSON writes other JSON", QString::fromStdString(written.dump()));
}

// readerOf builds one table entry at compile time, which lets kReaders be constexpr. The name is
// not checked against R, so each pair in the table must be written to match.
template <class R>
constexpr Reader readerOf(std::string_view name) {
    return {name, &readRecord<R>};
}

// Read only, and lenient: it has no JSON form to go back to.
void readTrustedUserData(const Json& value) {
    // Only exceptions other than DecodeError count here. Whatever the read returns is discarded
    // unchecked.
    try {
        (void)TrustedUserData::fromJson(value);
    } catch (const DecodeError&) {
    }
}

// Names are compared exactly, case included. A first line naming no entry makes the input do
// nothing. Every entry but TrustedUserData goes through readRecord.
constexpr Reader kReaders[] = {
    readerOf<Account>("Account"),
    readerOf<AccountHero>("AccountHero"),
    readerOf<ActivePlayer>("ActivePlayer"),
    readerOf<Announcement>("Announcement"),
    readerOf<Avatar>("Avatar"),
    readerOf<Bank>("Bank"),
    readerOf<Banner>("Banner"),
    readerOf<Battle>("Battle"),
    readerOf<BattlePass>("BattlePass"),
    readerOf<BattlePassLevel>("BattlePassLevel"),
    readerOf<BattlePassMission>("BattlePassMission"),
    readerOf<BattlePassReward>("BattlePassReward"),
    readerOf<BattlePlayer>("BattlePlayer"),
    readerOf<BattleSummary>("BattleSummary"),
    readerOf<BattleUser>("BattleUser"),
    readerOf<CashOut>("CashOut"),
    readerOf<CounterStrikeAdditionalData>("CounterStrikeAdditionalData"),
    readerOf<EventData>("EventData"),
    readerOf<ExtraMission>("ExtraMission"),
    readerOf<Faq>("Faq"),
    readerOf<Friendship>("Friendship"),
    readerOf<FriendshipRequest>("FriendshipRequest"),
    readerOf<GameData>("GameData"),
    readerOf<GemPack>("GemPack"),
    readerOf<Hero>("Hero"),
    readerOf<InBattle>("InBattle"),
    readerOf<LOLGameData>("LOLGameData"),
    readerOf<League>("League"),
    readerOf<LeagueMatchResult>("LeagueMatchResult"),
    readerOf<LeaguePlayer>("LeaguePlayer"),
    readerOf<LeagueReward>("LeagueReward"),
    readerOf<LeagueRound>("LeagueRound"),
    readerOf<LeagueRoundScore>("LeagueRoundScore"),
    readerOf<LolItem>("LolItem"),
    readerOf<Message>("Message"),
    readerOf<MissionPlayerProgress>("MissionPlayerProgress"),
    readerOf<Order>("Order"),
    readerOf<PlatformNotification>("PlatformNotification"),
    readerOf<Player>("Player"),
    readerOf<PlayerMission>("PlayerMission"),
    readerOf<PlayerProgress>("PlayerProgress"),
    readerOf<RankingEntry>("RankingEntry"),
    readerOf<RankingReward>("RankingReward"),
    readerOf<RewardHero>("RewardHero"),
    readerOf<ScoreAttribute>("ScoreAttribute"),
    readerOf<Scores>("Scores"),
    readerOf<Season>("Season"),
    readerOf<SelectedExtraMission>("SelectedExtraMission"),
    readerOf<ShoppingCart>("ShoppingCart"),
    readerOf<StakeCoins>("StakeCoins"),
    readerOf<SteamGamerName>("SteamGamerName"),
    readerOf<Tournament>("Tournament"),
    readerOf<TournamentPlayer>("TournamentPlayer"),
    readerOf<Transaction>("Transaction"),
    {"TrustedUserData", &readTrustedUserData},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input splits into the type's name and the JSON text that follows the line break.
    const auto [name, json] = fuzz::firstLine(fuzz::bytesOf(data, size));
    for (const Reader& reader : kReaders) {
        // name is a byte array. It is viewed with its size passed explicitly, so the comparison
        // needs no terminator and a shorter or longer name never matches.
        if (reader.name != std::string_view(name.constData(), std::size_t(name.size())))
            continue;
        // Text that does not parse as JSON ends the search without any read.
        const std::optional<Json> value = parseJson(json);
        if (!value)
            break;
        // A list: each element read as one record.
        if (value->is_array())
            for (const Json& element : *value)
                reader.read(element);
        else
            reader.read(*value);
        // The names in kReaders are distinct, so at most one reader runs for each input.
        break;
    }
    // The result is always 0. Failures surface only through fuzz::fail or an escaping exception.
    return 0;
}
