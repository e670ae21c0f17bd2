/*
 * Checks rules that belong to single records rather than to all of them. These cover defaults for
 * missing or null keys, the multiplier written as text, raw JSON values, copyWith, truncation and
 * widening of numbers, the live client's map of event lists, and two standings rows that share one
 * JSON form. Several tests start from a full record taken from the model fixtures through
 * fullRecord and change one key before reading it again. As in the shared rules test, initTestCase
 * sets the zone before any slot runs.
 */
#include "model_fixtures.h"

#include "models/api/announcement.h"
#include "models/api/battle.h"
#include "models/api/battle_pass.h"
#include "models/api/battle_pass_reward.h"
#include "models/api/coupon.h"
#include "models/api/extra_missions.h"
#include "models/api/friendship.h"
#include "models/api/league.h"
#include "models/api/league_player.h"
#include "models/api/league_round.h"
#include "models/api/league_round_score.h"
#include "models/api/message.h"
#include "models/api/platform_notification.h"
#include "models/api/season.h"
#include "models/api/shopping_cart.h"
#include "models/api/tournament.h"
#include "models/api/tournament_player.h"
#include "models/battle/in_battle.h"
#include "models/lol_game_data.h"

#include <concepts>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// Picks one named record out of the "records" object of the given family's fixture; both names
// must exist there.
Json fullRecord(const char* family, const char* record) {
    return modelFixture(QString::fromLatin1(family)).at("records").at(record);
}

}  // namespace

// The rules that single records add: defaults, the multiplier, raw values, copy-with, the live
// client's event map and the two standings rows.
class RecordSpecialsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Uses the same zone as the shared rules test, so any local date in the fixtures reads the
    // same way.
    void initTestCase() { qputenv("TZ", "America/Sao_Paulo"); }

    // Missing or null keys take defaults: no stake coins, an empty missions list and 3 lives. An
    // explicit 0 lives is kept rather than replaced by the default.
    void extraMissionDefaults_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("lives");
        QTest::newRow("empty object") << "{}" << qint64(3);
        QTest::newRow("nulls") << R"({"stake_coins": null, "missions": null, "lives": null})" << qint64(3);
        QTest::newRow("no lives left") << R"({"lives": 0})" << qint64(0);
        QTest::newRow("more lives") << R"({"lives": 7})" << qint64(7);
    }
    void extraMissionDefaults() {
        QFETCH(QString, json);
        QFETCH(qint64, lives);
        const ExtraMission offer = ExtraMission::fromJson(Json::parse(json.toStdString()));
        QVERIFY(!offer.stakeCoins());
        QVERIFY(offer.missions().empty());
        QCOMPARE(offer.lives(), lives);
        // Only rows with the default life count are compared with a default-constructed
        // ExtraMission, since lives is the one field the rows vary.
        if (lives == 3)
            QCOMPARE(offer, ExtraMission());
    }

    // The multiplier is read by StringToDoubleConverter, so text, a number or nothing all become a
    // double, with 1.0 as the fallback. It is always written back as text, and the round-trip
    // check needs reading that text to give an equal mission.
    void multiplierTravelsAsText_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("text") << R"({"multiplier": "1.5"})" << 1.5 << "\"1.5\"";
        QTest::newRow("number") << R"({"multiplier": 2})" << 2.0 << "\"2.0\"";
        QTest::newRow("not a number") << R"({"multiplier": "2x"})" << 1.0 << "\"1.0\"";
        QTest::newRow("absent") << "{}" << 1.0 << "\"1.0\"";
    }
    void multiplierTravelsAsText() {
        QFETCH(QString, json);
        QFETCH(double, value);
        QFETCH(QString, written);
        const PlayerMission mission = PlayerMission::fromJson(Json::parse(json.toStdString()));
        QCOMPARE(mission.multiplier(), value);
        QCOMPARE(dumped(mission.toJson().at("multiplier")), written);
        QCOMPARE(PlayerMission::fromJson(mission.toJson()), mission);
    }

    // battle_event keeps any JSON value, not only objects, and writes it back unchanged.
    void battleEventHoldsAnyJsonValue_data() {
        QTest::addColumn<QString>("event");
        QTest::newRow("object") << R"({"kind": "kill", "at": [1, 2]})";
        QTest::newRow("list") << "[1, \"a\", null]";
        QTest::newRow("number") << "12.5";
        QTest::newRow("text") << "\"surrendered\"";
    }
    void battleEventHoldsAnyJsonValue() {
        QFETCH(QString, event);
        const Json value = Json::parse(event.toStdString());
        const BattlePlayer player = BattlePlayer::fromJson({{"battle_event", value}});
        QVERIFY(player.battleEvent());
        QCOMPARE(dumped(player.battleEvent()->json()), dumped(value));
        QCOMPARE(dumped(player.toJson().at("battle_event")), dumped(value));
    }

    // Raw values built from texts with their keys in different orders compare and hash equal. A
    // changed inner value makes them differ, and a null battle_event reads as absent.
    void equalRawValuesBuiltApartCompareEqual() {
        const BattlePlayer a = BattlePlayer::fromJson(parsed(R"({"battle_event": {"x": 1, "y": {"z": [true]}}})"));
        const BattlePlayer b = BattlePlayer::fromJson(parsed(R"({"battle_event": {"y": {"z": [true]}, "x": 1}})"));
        QCOMPARE(a, b);
        QCOMPARE(a.hashCode(), b.hashCode());
        QVERIFY(a != BattlePlayer::fromJson(parsed(R"({"battle_event": {"x": 2, "y": {"z": [true]}}})")));
        QVERIFY(!BattlePlayer::fromJson(parsed(R"({"battle_event": null})")).battleEvent());
    }

    // Integer fields truncate (50.9 to 50), and double fields widen integers (12 to 12.0, written
    // as 12.0). A missing players list is none while an empty one is present and empty. Battle's
    // text form names the field by its JSON key, season_points.
    void battleNumbers() {
        const BattlePlayer player = BattlePlayer::fromJson(parsed(R"({"vantor_stake": 50.9, "score": 12})"));
        QCOMPARE(*player.vantorStake(), 50);
        QCOMPARE(*player.score(), 12.0);
        QCOMPARE(dumped(player.toJson().at("score")), QStringLiteral("12.0"));

        QVERIFY(!InBattle::fromJson(Json::object()).players());
        QVERIFY(InBattle::fromJson({{"players", Json::array()}}).players()->empty());
        QVERIFY(Battle::fromJson({{"season_points", 40}}).toString().contains(QStringLiteral("season_points: 40")));
    }

    // copyWith replaces only the fields it is given, so friend and createdAt carry over. Passing
    // nullopt for status clears it rather than keeping it, and copying back the old status yields
    // a record equal to the start.
    void friendshipCopyWithLiveStatus() {
        const Friendship friendship = Friendship::fromJson(fullRecord("social", "Friendship"));
        const Friendship online = friendship.copyWith({.status = FriendStatus::online});
        QCOMPARE(*online.status(), FriendStatus::online);
        QCOMPARE(online.friend_(), friendship.friend_());
        QCOMPARE(online.createdAt(), friendship.createdAt());
        QCOMPARE(online.copyWith({.status = *friendship.status()}), friendship);
        QVERIFY(!friendship.copyWith({.status = std::nullopt}).status());
        QVERIFY(!Friendship::fromJson({{"friend", "ana"}}).status());
    }

    // Optional keys read as absent when missing and are written as null. An empty deeplink text
    // stays a present empty string rather than becoming absent.
    void socialOptionalKeys() {
        const Message message = Message::fromJson({{"id", 1}});
        QVERIFY(!message.sender());
        QVERIFY(message.toJson().at("sender").is_null());

        Json announcement = modelFixture(QStringLiteral("social")).at("records").at("Announcement");
        announcement["deeplink"] = "";
        QCOMPARE(*Announcement::fromJson(announcement).deeplink(), QString());

        const PlatformNotification notification = PlatformNotification::fromJson({{"message", "Olá"}});
        QVERIFY(!notification.title());
        QVERIFY(!notification.seconds());
        QCOMPARE(notification.message(), QStringLiteral("Olá"));
    }

    // Changing only the name must leave the written JSON equal to the fixture with just name
    // replaced, so copyWith keeps every other field, lists included. A default League can be
    // filled this way field by field, with id left unset.
    void leagueCopyWithKeepsTheRest() {
        const League league = League::fromJson(fullRecord("league", "League"));
        const League renamed = league.copyWith({.name = QStringLiteral("Liga Nova")});
        Json expected = fullRecord("league", "League");
        expected["name"] = "Liga Nova";
        QCOMPARE(dumped(renamed.toJson()), dumped(expected));
        QCOMPARE(renamed.owner(), league.owner());
        QCOMPARE(renamed.rewards(), league.rewards());

        const League free = league.copyWith({.entryCost = std::nullopt});
        QVERIFY(!free.entryCost());
        QVERIFY(league.entryCost());

        const League draft =
            League().copyWith({.name = QStringLiteral("Rascunho"), .leagueTeam = QStringLiteral("SOLO")});
        QVERIFY(!draft.id());
        QCOMPARE(*draft.leagueTeam(), QStringLiteral("SOLO"));
    }

    // entry_cost truncates to 12 and a reward's 50 widens to 50.0. An absent rewards list differs
    // from an empty one, and attribute_boost_json is kept as raw JSON, written compactly with its
    // nesting intact.
    void leagueNumbersAndLists() {
        const League league = League::fromJson(parsed(R"({"entry_cost": 12.7, "rewards": [{"reward": 50}]})"));
        QCOMPARE(*league.entryCost(), 12);
        QCOMPARE(*league.rewards()->front().reward(), 50.0);
        QVERIFY(League::fromJson(Json::object()) != League::fromJson({{"rewards", Json::array()}}));

        const League raw = League::fromJson(parsed(R"({"attribute_boost_json": {"a": [1, {"b": null}], "c": {}}})"));
        QCOMPARE(dumped(raw.toJson().at("attribute_boost_json")), QStringLiteral(R"({"a":[1,{"b":null}],"c":{}})"));
    }

    // RoundType reads from its wire text, and null or a missing key gives none. Writing gives the
    // wire text back, and toString gives the qualified name.
    void roundTypes() {
        QCOMPARE(*LeagueRound::fromJson({{"type", "CURRENT_ROUND"}}).type(), RoundType::CURRENT_ROUND);
        QVERIFY(!LeagueRound::fromJson({{"type", nullptr}}).type());
        QVERIFY(!LeagueRound::fromJson(Json::object()).type());
        QCOMPARE(dumped(LeagueRound({.type = RoundType::INTERVAL}).toJson().at("type")),
                 QStringLiteral("\"INTERVAL\""));
        QVERIFY(LeagueRound({.type = RoundType::END}).toString().contains(QStringLiteral("type: RoundType.END")));
    }

    // kda and total_score are kept as the texts that arrived, so trailing zeros survive; an empty
    // all_matches reads as an empty list.
    void scoreColumnsStayTheTextsThatCame() {
        Json round = fullRecord("league", "LeagueRoundScore");
        round["all_matches"][0]["kda"] = "3.50";
        round["total_score"] = "10.00";
        const LeagueRoundScore score = LeagueRoundScore::fromJson(round);
        QCOMPARE(score.allMatches().front().kda(), QStringLiteral("3.50"));
        QCOMPARE(score.totalScore(), QStringLiteral("10.00"));
        round["all_matches"] = Json::array();
        QVERIFY(LeagueRoundScore::fromJson(round).allMatches().empty());
    }

    // A coupon built without an id still writes id as null, ahead of name.
    void couponIsWrittenWithANullId() {
        const Coupon coupon({.name = QStringLiteral("PROMO10")});
        QCOMPARE(dumped(coupon.toJson()), QStringLiteral(R"({"id":null,"name":"PROMO10"})"));
        QCOMPARE(coupon.toString(), QStringLiteral("Coupon(id: null, name: PROMO10)"));
    }

    // Cart items compare and hash in order, so the same two items swapped make a different cart. A
    // cart read from an object without items equals the default cart, whose items are none.
    void cartItemsCompareInOrder() {
        const Json first = {{"gem_pack_id", 1}}, second = {{"gem_pack_id", 2}};
        const ShoppingCart a = ShoppingCart::fromJson({{"items", {first, second}}});
        const ShoppingCart b = ShoppingCart::fromJson({{"items", {first, second}}});
        const ShoppingCart swapped = ShoppingCart::fromJson({{"items", {second, first}}});
        QCOMPARE(a, b);
        QCOMPARE(a.hashCode(), b.hashCode());
        QVERIFY(a != swapped);
        QCOMPARE(ShoppingCart::fromJson(Json::object()), ShoppingCart());
        QVERIFY(!ShoppingCart().items());
    }

    // copyWith replaces status and keeps hero, and it clears hero when given nullopt. Restoring
    // the old status gives back an equal reward.
    void battlePassRewardCopyWithStatus() {
        const BattlePassReward reward = BattlePassReward::fromJson(fullRecord("battle_pass", "BattlePassReward"));
        const BattlePassReward claimed = reward.copyWith({.status = QStringLiteral("Reivindicado")});
        QCOMPARE(claimed.status(), QStringLiteral("Reivindicado"));
        QCOMPARE(claimed.hero(), reward.hero());
        QCOMPARE(claimed.copyWith({.status = reward.status()}), reward);
        QVERIFY(!reward.copyWith({.hero = std::nullopt}).hero());
    }

    // current_xp truncates to 1250, an empty levels list reads as empty, and a removed
    // background_image reads as none. A hero given as null also reads as none.
    void battlePassReading() {
        Json pass = fullRecord("battle_pass", "BattlePass");
        pass["player_progress"]["current_xp"] = 1250.7;
        pass["levels"] = Json::array();
        pass.erase("background_image");
        const BattlePass read = BattlePass::fromJson(pass);
        QCOMPARE(read.playerProgress().currentXp(), 1250);
        QVERIFY(read.levels().empty());
        QVERIFY(!read.backgroundImage());
        QVERIFY(!BattlePassReward::fromJson(parsed(R"({"id": 1, "level": 2, "category": "FREE", "reward_type": "COIN",
                                "reward_amount": 100, "hero": null, "status": "Disponível"})"))
                     .hero());
    }

    // Each key of events maps to a list of EventData. A key holding an empty list stays present in
    // the map, while an empty object gives an empty map.
    void liveClientEventMap() {
        Json document = fullRecord("lol", "LOLGameData");
        document["events"] = parsed(R"({"Events": []})");
        const LOLGameData noEvents = LOLGameData::fromJson(document);
        QVERIFY(noEvents.events().value(u"Events") && noEvents.events().value(u"Events")->empty());
        document["events"] = Json::object();
        QVERIFY(LOLGameData::fromJson(document).events().isEmpty());

        // The order of the keys does not matter; the order of the events does.
        const Json event1 = fullRecord("lol", "EventData");
        // The two events differ only in EventID, so swapping them changes their order but not
        // their content, and that alone must make the records unequal.
        Json event2 = event1;
        event2["EventID"] = 2;
        document["events"] = {{"Events", {event1, event2}}, {"Other", Json::array()}};
        const LOLGameData read = LOLGameData::fromJson(document);
        document["events"] = {{"Other", Json::array()}, {"Events", {event1, event2}}};
        QCOMPARE(LOLGameData::fromJson(document), read);
        QCOMPARE(LOLGameData::fromJson(document).hashCode(), read.hashCode());
        document["events"] = {{"Events", {event2, event1}}, {"Other", Json::array()}};
        QVERIFY(LOLGameData::fromJson(document) != read);
        QVERIFY(read.toString().contains(QStringLiteral("events: {Events: [EventData(eventId: ")));
    }

    // wardScore and currentGold truncate to integers, while EventTime widens to a double written
    // with .0. A missing items list is none and is written as null, and EventData's optional names
    // are absent when their keys are missing.
    void liveClientNumbersAndItems() {
        const Player player = Player::fromJson(parsed(R"({"summonerName": "a", "team": "ORDER", "riotIdGameName": "a",
            "scores": {"assists": 1, "creepScore": 2, "deaths": 3, "kills": 4, "wardScore": 12.9}})"));
        QCOMPARE(player.scores().wardScore(), 12);
        QVERIFY(!player.items());
        QVERIFY(player.toJson().at("items").is_null());

        const ActivePlayer active =
            ActivePlayer::fromJson(parsed(R"({"summonerName": "Ana", "currentGold": 1234.56})"));
        QCOMPARE(active.currentGold(), 1234);
        QCOMPARE(active.toString(), QStringLiteral("ActivePlayer(summonerName: Ana, currentGold: 1234)"));

        const EventData event =
            EventData::fromJson(parsed(R"({"EventID": 1, "EventName": "GameStart", "EventTime": 12})"));
        QCOMPARE(event.eventTime(), 12.0);
        QCOMPARE(dumped(event.toJson().at("EventTime")), QStringLiteral("12.0"));
        QVERIFY(!event.killerName() && !event.victimName() && !event.dragonType() && !event.result());
    }

    // The same row reads into both types with identical JSON, yet the types cannot be compared
    // with each other, print their own names and hash differently.
    void tournamentAndLeagueRowsShareTheirFormButNotTheirType() {
        const Json row = parsed(R"({"username": "ana", "score": 10, "rank": 1})");
        const TournamentPlayer tournament = TournamentPlayer::fromJson(row);
        const LeaguePlayer league = LeaguePlayer::fromJson(row);
        QCOMPARE(dumped(tournament.toJson()), dumped(league.toJson()));
        static_assert(!std::equality_comparable_with<TournamentPlayer, LeaguePlayer>);
        QVERIFY(tournament.toString().startsWith(QStringLiteral("TournamentPlayer(username: ana")));
        QVERIFY(league.toString().startsWith(QStringLiteral("LeaguePlayer(")));
        QVERIFY(tournament.hashCode() != league.hashCode());
    }

    // A null logged_user reads as none. The ranking score 12.9 truncates to 12 while the reward
    // stays the text "500", and hasJoined is false when its key is missing.
    void seasonAndTournamentReading() {
        QVERIFY(!Season::fromJson({{"logged_user", nullptr}}).loggedUser());
        const Season season = Season::fromJson(parsed(
            R"({"ranking": [{"username": "ana", "score": 12.9}], "rewards": [{"position": 1, "reward": "500"}]})"));
        QCOMPARE(season.ranking()->front().score(), 12);
        QCOMPARE(season.rewards()->front().reward(), QStringLiteral("500"));
        QVERIFY(!Tournament::fromJson({{"name", "Torneio"}}).hasJoined());
    }
};

// Runs the slots without a GUI application; the moc include supplies the Q_OBJECT code for this
// class.
QTEST_GUILESS_MAIN(RecordSpecialsTest)
#include "tst_record_specials.moc"
