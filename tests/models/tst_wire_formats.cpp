/*
 * Checks every record type against JSON fixtures, one fixture per family, each holding a "records"
 * object keyed by record name and a "bad" array of failing cases. Two lookup tables map a record
 * name to its read and round-trip functions, one for single objects and one for bare lists. Each
 * data function builds its rows from what the fixtures hold, so a fixture record with no entry in
 * recordKinds is skipped rather than failed. initTestCase sets the time zone before any row runs,
 * and fixtures are loaded lazily and cached for the rest of the process.
 */
#include "model_fixtures.h"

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
#include "models/api/coupon.h"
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
#include "models/battle/battle_player.h"
#include "models/battle/battle_user.h"
#include "models/battle/in_battle.h"
#include "models/event_data.h"
#include "models/game_data.h"
#include "models/lol_game_data.h"
#include "models/lol_item.h"
#include "models/player.h"
#include "models/scores.h"

#include <QHash>

#include <cstdlib>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// What the tables below do with one record type.
struct RecordKind {
    // Built from roundTripOf<R>; its result is handed with the same fixture to checkRoundTrip,
    // which compares the two.
    RoundTrip (*roundTrip)(const Json& fixture);
    // Calls R::fromJson and throws the record away, so only whether it throws, and with what
    // message, is observed.
    void (*read)(const Json& object);
};

// Both pointers are instantiated for R; the lambda captures nothing, which is what lets it convert
// to a plain function pointer.
template <class R>
RecordKind kindOf() {
    return {&roundTripOf<R>, [](const Json& json) { (void)R::fromJson(json); }};
}

// Keys must match the names used in each fixture's "records" object and in the "record" field of
// its bad cases.
const QHash<QString, RecordKind>& recordKinds() {
    // A function-local static, so the table is built once, on the first call.
    static const QHash<QString, RecordKind> kinds{
        {QStringLiteral("Account"), kindOf<Account>()},
        {QStringLiteral("AccountHero"), kindOf<AccountHero>()},
        {QStringLiteral("Hero"), kindOf<Hero>()},
        {QStringLiteral("Avatar"), kindOf<Avatar>()},
        {QStringLiteral("SteamGamerName"), kindOf<SteamGamerName>()},
        {QStringLiteral("CounterStrikeAdditionalData"), kindOf<CounterStrikeAdditionalData>()},
        {QStringLiteral("Friendship"), kindOf<Friendship>()},
        {QStringLiteral("FriendshipRequest"), kindOf<FriendshipRequest>()},
        {QStringLiteral("Message"), kindOf<Message>()},
        {QStringLiteral("Faq"), kindOf<Faq>()},
        {QStringLiteral("Announcement"), kindOf<Announcement>()},
        {QStringLiteral("Banner"), kindOf<Banner>()},
        {QStringLiteral("PlatformNotification"), kindOf<PlatformNotification>()},
        {QStringLiteral("InBattle"), kindOf<InBattle>()},
        {QStringLiteral("BattlePlayer"), kindOf<BattlePlayer>()},
        {QStringLiteral("BattleUser"), kindOf<BattleUser>()},
        {QStringLiteral("Battle"), kindOf<Battle>()},
        {QStringLiteral("ScoreAttribute"), kindOf<ScoreAttribute>()},
        {QStringLiteral("SelectedExtraMission"), kindOf<SelectedExtraMission>()},
        {QStringLiteral("BattleSummary"), kindOf<BattleSummary>()},
        {QStringLiteral("ExtraMission"), kindOf<ExtraMission>()},
        {QStringLiteral("PlayerMission"), kindOf<PlayerMission>()},
        {QStringLiteral("StakeCoins"), kindOf<StakeCoins>()},
        {QStringLiteral("League"), kindOf<League>()},
        {QStringLiteral("LeagueReward"), kindOf<LeagueReward>()},
        {QStringLiteral("LeagueRound"), kindOf<LeagueRound>()},
        {QStringLiteral("LeagueRoundScore"), kindOf<LeagueRoundScore>()},
        {QStringLiteral("LeagueMatchResult"), kindOf<LeagueMatchResult>()},
        {QStringLiteral("LeaguePlayer"), kindOf<LeaguePlayer>()},
        {QStringLiteral("GemPack"), kindOf<GemPack>()},
        {QStringLiteral("ShoppingCart"), kindOf<ShoppingCart>()},
        {QStringLiteral("Order"), kindOf<Order>()},
        {QStringLiteral("Transaction"), kindOf<Transaction>()},
        {QStringLiteral("Bank"), kindOf<Bank>()},
        {QStringLiteral("CashOut"), kindOf<CashOut>()},
        {QStringLiteral("BattlePassLevel"), kindOf<BattlePassLevel>()},
        {QStringLiteral("PlayerProgress"), kindOf<PlayerProgress>()},
        {QStringLiteral("BattlePass"), kindOf<BattlePass>()},
        {QStringLiteral("MissionPlayerProgress"), kindOf<MissionPlayerProgress>()},
        {QStringLiteral("BattlePassMission"), kindOf<BattlePassMission>()},
        {QStringLiteral("RewardHero"), kindOf<RewardHero>()},
        {QStringLiteral("BattlePassReward"), kindOf<BattlePassReward>()},
        {QStringLiteral("ActivePlayer"), kindOf<ActivePlayer>()},
        {QStringLiteral("Scores"), kindOf<Scores>()},
        {QStringLiteral("LolItem"), kindOf<LolItem>()},
        {QStringLiteral("Player"), kindOf<Player>()},
        {QStringLiteral("EventData"), kindOf<EventData>()},
        {QStringLiteral("GameData"), kindOf<GameData>()},
        {QStringLiteral("LOLGameData"), kindOf<LOLGameData>()},
        {QStringLiteral("Tournament"), kindOf<Tournament>()},
        {QStringLiteral("TournamentPlayer"), kindOf<TournamentPlayer>()},
        {QStringLiteral("RankingReward"), kindOf<RankingReward>()},
        {QStringLiteral("RankingEntry"), kindOf<RankingEntry>()},
        {QStringLiteral("Season"), kindOf<Season>()},
    };
    return kinds;
}

// Reads a bare JSON array of R through recordsFromJson and discards the records, so one bad
// element surfaces as that read's DecodeError.
template <class R>
void readList(const Json& array) {
    (void)recordsFromJson<R>(array);
}

// The records that the back end also sends as bare lists, with a bad element among them.
const QHash<QString, void (*)(const Json&)>& listReaders() {
    // A bad case marked "list" may name only a record listed here; oneBadElementFailsTheWholeRead
    // checks this before looking the reader up.
    static const QHash<QString, void (*)(const Json&)> readers{
        {QStringLiteral("AccountHero"), &readList<AccountHero>},
        {QStringLiteral("Friendship"), &readList<Friendship>},
        {QStringLiteral("Message"), &readList<Message>},
        {QStringLiteral("Banner"), &readList<Banner>},
        {QStringLiteral("LeagueRoundScore"), &readList<LeagueRoundScore>},
        {QStringLiteral("GemPack"), &readList<GemPack>},
        {QStringLiteral("BattlePassMission"), &readList<BattlePassMission>},
        {QStringLiteral("BattlePassReward"), &readList<BattlePassReward>},
    };
    return readers;
}

// Each name is passed to modelFixture, and its fixture must have both "records" and "bad", since
// those keys are fetched with at().
const QStringList families{
    QStringLiteral("account"), QStringLiteral("social"),      QStringLiteral("battle"), QStringLiteral("league"),
    QStringLiteral("shop"),    QStringLiteral("battle_pass"), QStringLiteral("lol"),    QStringLiteral("ranking"),
};

// Loads a family's fixture on first request and serves the cached copy afterwards, so several rows
// can share one parsed file.
const Json& fixture(const QString& family) {
    static QHash<QString, Json> loaded;
    if (!loaded.contains(family))
        loaded.insert(family, modelFixture(family));
    return loaded[family];
}

// Records whose every field is optional or defaulted read from an empty object; the others fail at
// their first required key.
const QHash<QString, QString>& firstRequiredKey() {
    // Any record absent from this table must read from {} without error; those present must fail
    // with the exact message built in emptyObject.
    static const QHash<QString, QString> keys{
        {QStringLiteral("Announcement"), QStringLiteral("id")},
        {QStringLiteral("Banner"), QStringLiteral("id")},
        {QStringLiteral("PlatformNotification"), QStringLiteral("message")},
        {QStringLiteral("LeagueRoundScore"), QStringLiteral("round_id")},
        {QStringLiteral("LeagueMatchResult"), QStringLiteral("id")},
        {QStringLiteral("BattlePass"), QStringLiteral("id")},
        {QStringLiteral("BattlePassLevel"), QStringLiteral("level")},
        {QStringLiteral("PlayerProgress"), QStringLiteral("level")},
        {QStringLiteral("BattlePassMission"), QStringLiteral("id")},
        {QStringLiteral("MissionPlayerProgress"), QStringLiteral("current_progress")},
        {QStringLiteral("BattlePassReward"), QStringLiteral("id")},
        {QStringLiteral("RewardHero"), QStringLiteral("name")},
        {QStringLiteral("LOLGameData"), QStringLiteral("activePlayer")},
        {QStringLiteral("ActivePlayer"), QStringLiteral("summonerName")},
        {QStringLiteral("Player"), QStringLiteral("summonerName")},
        {QStringLiteral("Scores"), QStringLiteral("assists")},
        {QStringLiteral("EventData"), QStringLiteral("EventID")},
        {QStringLiteral("RankingEntry"), QStringLiteral("username")},
        {QStringLiteral("RankingReward"), QStringLiteral("position")},
    };
    return keys;
}

}  // namespace

// Every record of every family against its fixture: the full form round trip, one bad element
// anywhere failing the whole read, and the empty object.
class WireFormatsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // initTestCase runs before the first row, so every date-time in the fixtures is read and
    // written in this zone.
    void initTestCase() {
        // Local date-times in the fixtures are read and written in this zone.
        qputenv("TZ", "America/Sao_Paulo");
    }

    // One row per record name found in both a family's fixture and recordKinds, named such as
    // "account/Account".
    void fullRecordReadsAndWritesBackKeyForKey_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("record");
        for (const QString& family : families) {
            const Json& records = fixture(family).at("records");
            for (auto it = records.begin(); it != records.end(); ++it) {
                const QString record = QString::fromStdString(it.key());
                if (recordKinds().contains(record))
                    QTest::addRow("%s/%s", qPrintable(family), qPrintable(record)) << family << record;
            }
        }
    }
    void fullRecordReadsAndWritesBackKeyForKey() {
        QFETCH(QString, family);
        QFETCH(QString, record);
        const Json& full = fixture(family).at("records").at(record.toStdString());
        // The row exists only because recordKinds contains the name, so the lookup never falls
        // back to a default entry.
        checkRoundTrip(recordKinds()[record].roundTrip(full), full);
    }

    // One row per element of a family's "bad" array; the row name carries the record and the
    // case's "why" text, and the data column is its position in that array.
    void oneBadElementFailsTheWholeRead_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("index");
        for (const QString& family : families) {
            const Json& cases = fixture(family).at("bad");
            for (std::size_t i = 0; i < cases.size(); ++i) {
                QTest::addRow("%s/%s: %s", qPrintable(family), cases[i].at("record").get<std::string>().c_str(),
                              cases[i].at("why").get<std::string>().c_str())
                    << family << static_cast<int>(i);
            }
        }
    }
    void oneBadElementFailsTheWholeRead() {
        QFETCH(QString, family);
        QFETCH(int, index);
        const Json& badCase = fixture(family).at("bad").at(static_cast<std::size_t>(index));
        const QString record = QString::fromStdString(badCase.at("record").get<std::string>());
        const Json& json = badCase.at("json");
        // When "list" is absent the case is read as one record, not as an array.
        const bool isList = badCase.value("list", false);
        // Without this check, a const QHash lookup of a missing name yields a default-constructed
        // value, here a null function pointer.
        QVERIFY(!isList || listReaders().contains(record));
        const QString message =
            decodeFailure([&] { isList ? listReaders()[record](json) : recordKinds()[record].read(json); });
        // The expected message is stored in the fixture beside the bad JSON.
        QCOMPARE(message, QString::fromStdString(badCase.at("message").get<std::string>()));
    }

    // Reuses the round-trip rows, so every record tried there is also tried with an empty object.
    void emptyObject_data() { fullRecordReadsAndWritesBackKeyForKey_data(); }
    void emptyObject() {
        QFETCH(QString, family);
        QFETCH(QString, record);
        const RecordKind& kind = recordKinds()[record];
        // For a listed record, e.g. Banner, the expected text is "Banner: required key \"id\" is
        // absent or null".
        if (firstRequiredKey().contains(record)) {
            const QString message = decodeFailure([&] { kind.read(Json::object()); });
            QCOMPARE(
                message,
                QStringLiteral("%1: required key \"%2\" is absent or null").arg(record, firstRequiredKey()[record]));
            return;
        }
        // Every key of the full form, in the same order, null unless the field has a default.
        Json expected = fixture(family).at("records").at(record.toStdString());
        // Keeps every key and its order while setting each value to null.
        for (auto& [key, value] : expected.items())
            value = nullptr;
        // Defaulted fields are written back with their default rather than null: ExtraMission
        // gives an empty missions list and 3 lives, and PlayerMission a multiplier of "1.0".
        if (record == QLatin1String("ExtraMission")) {
            expected["missions"] = Json::array();
            expected["lives"] = 3;
        }
        if (record == QLatin1String("PlayerMission"))
            expected["multiplier"] = "1.0";
        // Round-trips the all-null form itself and expects it back unchanged, which checks both
        // that nulls read as absent and that defaults are written out.
        checkRoundTrip(kind.roundTrip(expected), expected);
    }
};

// Runs under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(WireFormatsTest)
#include "tst_wire_formats.moc"
