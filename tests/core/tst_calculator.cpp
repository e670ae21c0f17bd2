// The League of Legends score: recorded live-client documents scored whole, and each rule on a
// small document of its own.
#include "game/calculator.h"
#include "game/item_price_table.h"
#include "fake_live_client.h"
#include "core/decode_error.h"
#include "models/lol_game_data.h"

#include <QTest>

#include <functional>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// Ana plays for ORDER beside Bia, whose id carries a tag; Caio plays for CHAOS. Thirty seconds in,
// nothing has happened.
Json baseGame() {
    return parseJson(QByteArrayLiteral(R"({
      "activePlayer": {"summonerName": "Ana", "currentGold": 0},
      "allPlayers": [
        {"summonerName": "Ana", "riotIdGameName": "Ana", "team": "ORDER",
         "scores": {"assists": 0, "creepScore": 0, "deaths": 0, "kills": 0, "wardScore": 0}},
        {"summonerName": "Bia#BR1", "riotIdGameName": "Bia", "team": "ORDER",
         "scores": {"assists": 0, "creepScore": 0, "deaths": 0, "kills": 0, "wardScore": 0}},
        {"summonerName": "Caio", "riotIdGameName": "Caio", "team": "CHAOS",
         "scores": {"assists": 0, "creepScore": 0, "deaths": 0, "kills": 0, "wardScore": 0}}
      ],
      "events": {"Events": []},
      "gameData": {"gameTime": 30.0}
    })"))
        .value();
}

const ItemPriceTable& testPrices() {
    static const ItemPriceTable table = ItemPriceTable::fromJson(parseJson(QByteArrayLiteral(R"({
      "1": {"price": 200}, "2": {"price": " 300.5 "}, "3": {"price": "muito"}, "4": {"price": "NaN"},
      "5": {"price": null}, "6": {}
    })"))
                                                                     .value());
    return table;
}

using Term = std::function<double(const Calculator&)>;

const QHash<QString, Term>& terms() {
    static const QHash<QString, Term> all{
        {QStringLiteral("win"), &Calculator::winScore},
        {QStringLiteral("kda"), &Calculator::totalKDAPoints},
        {QStringLiteral("zero deaths"), &Calculator::totalZeroDeathBonusPoints},
        {QStringLiteral("turrets"), &Calculator::totalTurretPoints},
        {QStringLiteral("gold"), &Calculator::totalGoldPoints},
        {QStringLiteral("items"), &Calculator::totalItemsSpent},
        {QStringLiteral("vision"), &Calculator::totalVisionPoints},
        {QStringLiteral("baron"), &Calculator::totalBaronPoints},
        {QStringLiteral("atakhan"), &Calculator::totalAtakhanPoints},
        {QStringLiteral("elder"), &Calculator::totalElderDragonPoints},
        {QStringLiteral("elemental"), &Calculator::totalElementalDragonPoints},
        {QStringLiteral("herald"), &Calculator::totalHeraldPoints},
        {QStringLiteral("horde"), &Calculator::totalHordePoints},
    };
    return all;
}

QByteArray events(std::initializer_list<const char*> list) {
    QByteArray text = R"({"events": {"Events": [)";
    int id = 0;
    for (const char* event : list) {
        text += (id ? "," : "") + QByteArray(R"({"EventID": )") + QByteArray::number(id) + R"(, "EventTime": 10.0, )" +
                event + "}";
        ++id;
    }
    return text + "]}}";
}

// Two merge patches as one.
QByteArray merged(const QByteArray& first, const QByteArray& second) {
    Json patch = parseJson(first).value();
    patch.merge_patch(parseJson(second).value());
    return QByteArray::fromStdString(patch.dump());
}

Calculator calculatorOver(const Json& document) {
    return Calculator(LOLGameData::fromJson(document), testPrices());
}

}  // namespace

class CalculatorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Whole recorded games against the bundled price table, every term and the total.
    void recordedGames_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("summoner");
        QTest::addColumn<QList<double>>("expected");  // win, kda, turrets, vision, elemental, herald, baron, elder
        QTest::addColumn<double>("items");
        QTest::addColumn<QString>("score");
        // Lost 5v5: two turrets of ORDER (one by a minion of theirs), two of ORDER's dragons and
        // one herald; the baron was the other side's.
        QTest::newRow("5v5 lost at 28 min")
            << "go-league-demo-gameend-lose.json"
            << "mikehpoo" << QList<double>{0, 16.0 / 9 * 30, 10, 42, 20, 25, 0, 0} << 10350.0 << "250.192";
        // Turrets fall to minions of both sides; only ORDER's count.
        QTest::newRow("practice, lost at 60 min")
            << "mingwei-1121-practicetool-gameend-lose.json"
            << "LugnutsK" << QList<double>{0, 30, 5, 13, 0, 0, 0, 0} << 7350.0 << "298.494";
        // The elder dragon is no elemental one; the KDA of 9 counts as 8.
        QTest::newRow("practice, objectives")
            << "mingwei-1121-practicetool-vs-bot-objectives-2288s.json"
            << "LugnutsK" << QList<double>{0, 240, 50, 10, 40, 25, 50, 50} << 16550.0 << "589.153";
        QTest::newRow("practice, early") << "choochooshoe-2022-practicetool-early-203s.json"
                                         << "LunaMajor747" << QList<double>{0, 0, 0, 0, 0, 0, 0, 0} << 0.0 << "100.904";
    }
    void recordedGames() {
        QFETCH(QString, fixture);
        QFETCH(QString, summoner);
        QFETCH(QList<double>, expected);
        QFETCH(double, items);
        QFETCH(QString, score);
        const Calculator calculator(LOLGameData::fromJson(FakeLiveClient::currentFixture(fixture)));
        QCOMPARE(calculator.summonerName(), summoner);
        QCOMPARE(calculator.winScore(), expected[0]);
        QCOMPARE(calculator.totalKDAPoints(), expected[1]);
        QCOMPARE(calculator.totalTurretPoints(), expected[2]);
        QCOMPARE(calculator.totalVisionPoints(), expected[3]);
        QCOMPARE(calculator.totalElementalDragonPoints(), expected[4]);
        QCOMPARE(calculator.totalHeraldPoints(), expected[5]);
        QCOMPARE(calculator.totalBaronPoints(), expected[6]);
        QCOMPARE(calculator.totalElderDragonPoints(), expected[7]);
        QCOMPARE(calculator.totalItemsSpent(), items);
        QCOMPARE(calculator.score(), score);
    }

    void teamOfTheRecordedGame() {
        const Calculator calculator(
            LOLGameData::fromJson(FakeLiveClient::currentFixture(QStringLiteral("go-league-demo-gameend-lose.json"))));
        QStringList names;
        for (const Player& player : calculator.myTeam())
            names << player.summonerName();
        QCOMPARE(names, QStringList({"wezznco", "piperx", "Zero Damage ADC", "ntalice", "mikehpoo"}));
        QCOMPARE(calculator.currentPlayer().team(), QStringLiteral("ORDER"));
        QCOMPARE(calculator.kills(), 6);
        QCOMPARE(calculator.deaths(), 9);
        QCOMPARE(calculator.assists(), 10);
    }

    // The recorded events of every kind, in a won game of our own: a horde and the win count.
    void everyEventKindInAWonGame() {
        Json game = baseGame();
        game["events"] = FakeLiveClient::fixture(QStringLiteral("irelia-eventdata-catalog-compiled.json"));
        game["allPlayers"][1]["summonerName"] = "AoshiW#BR1";
        game["allPlayers"][2]["summonerName"] = "Cris Noyak";
        game["gameData"]["gameTime"] = 1500.0;
        const Calculator calculator = calculatorOver(game);
        QVERIFY(calculator.win());
        QCOMPARE(calculator.winScore(), 75.0);
        QCOMPARE(calculator.countHordes(), 1);
        QCOMPARE(calculator.totalHordePoints(), 12.0);
        QCOMPARE(calculator.totalHeraldPoints(), 25.0);
        QCOMPARE(calculator.totalBaronPoints(), 50.0);
        QCOMPARE(calculator.countTurrets(), 0);  // both by Cris Noyak, of the other side
        QCOMPARE(calculator.countElementalDragons(), 0);
        QCOMPARE(calculator.score(), QStringLiteral("212.000"));  // 75 + 12 + 25 + 50 + 50
    }

    // One rule at a time over the base game, changed by a JSON merge patch.
    void singleRules_data() {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QString>("term");
        QTest::addColumn<double>("expected");
        const QByteArray won = events({R"("EventName": "GameEnd", "Result": "Win")"});
        QTest::newRow("won at 14:59") << merged(R"({"gameData": {"gameTime": 899.0}})", won) << "win" << 120.0;
        QTest::newRow("won at 15:00") << merged(R"({"gameData": {"gameTime": 900.0}})", won) << "win" << 75.0;
        QTest::newRow("won, no game time") << merged(R"({"gameData": {"gameTime": null}})", won) << "win" << 120.0;
        QTest::newRow("lost") << events({R"("EventName": "GameEnd", "Result": "Lose")"}) << "win" << 0.0;
        QTest::newRow("no game end") << QByteArray("{}") << "win" << 0.0;
        QTest::newRow("KDA 16 counts as 8")
            << QByteArray(R"({"allPlayers": [{"summonerName": "Ana", "riotIdGameName": "Ana", "team": "ORDER",
                 "scores": {"assists": 6, "creepScore": 0, "deaths": 0, "kills": 10, "wardScore": 0}}]})")
            << "kda" << 240.0;
        QTest::newRow("KDA 3") << QByteArray(R"({"allPlayers": [{"summonerName": "Ana", "riotIdGameName": "Ana",
                 "team": "ORDER", "scores": {"assists": 3, "creepScore": 0, "deaths": 2, "kills": 3, "wardScore": 0}}]})")
                               << "kda" << 90.0;
        QTest::newRow("no deaths") << QByteArray("{}") << "zero deaths" << 50.0;
        QTest::newRow("one death") << QByteArray(R"({"allPlayers": [{"summonerName": "Ana", "riotIdGameName": "Ana",
                 "team": "ORDER", "scores": {"assists": 0, "creepScore": 0, "deaths": 1, "kills": 0, "wardScore": 0}}]})")
                                   << "zero deaths" << 0.0;
        QTest::newRow("gold at 60 s")
            << QByteArray(R"({"activePlayer": {"currentGold": 1000}, "gameData": {"gameTime": 60.0}})") << "gold"
            << 0.0;
        QTest::newRow("gold at 120 s")
            << QByteArray(R"({"activePlayer": {"currentGold": 1000.9}, "gameData": {"gameTime": 120.0}})") << "gold"
            << 125.0;
        // 200 + 300.5 from the table; an unknown id, an item without id, unreadable prices: 0.
        // The item's own price and count are not used.
        const QByteArray items = R"({"gameData": {"gameTime": 120.0}, "allPlayers": [{"summonerName": "Ana",
            "riotIdGameName": "Ana", "team": "ORDER",
            "scores": {"assists": 0, "creepScore": 0, "deaths": 0, "kills": 0, "wardScore": 0},
            "items": [{"itemID": 1, "price": 9999, "count": 3}, {"itemID": 2}, {"itemID": 99}, {"displayName": "x"},
                      {"itemID": 3}, {"itemID": 4}, {"itemID": 5}, {"itemID": 6}]}]})";
        QTest::newRow("items by the table") << items << "items" << 500.5;
        QTest::newRow("gold with items") << items << "gold" << 0.25 * 500.5 / 120 * 60;
        QTest::newRow("vision") << QByteArray(R"({"allPlayers": [{"summonerName": "Ana", "riotIdGameName": "Ana",
                 "team": "ORDER", "scores": {"assists": 0, "creepScore": 0, "deaths": 0, "kills": 0, "wardScore": 12.9}}]})")
                                << "vision" << 12.0;
        QTest::newRow("turret, self") << events({R"("EventName": "TurretKilled", "KillerName": "Ana")"}) << "turrets"
                                      << 5.0;
        QTest::newRow("turret, tagged teammate")
            << events({R"("EventName": "TurretKilled", "KillerName": "Bia")"}) << "turrets" << 5.0;
        QTest::newRow("turret, ORDER minion")
            << events({R"("EventName": "TurretKilled", "KillerName": "Minion_T100L1S27N0164")"}) << "turrets" << 5.0;
        QTest::newRow("turret, CHAOS minion")
            << events({R"("EventName": "TurretKilled", "KillerName": "Minion_T200L1S27N0164")"}) << "turrets" << 0.0;
        QTest::newRow("turret, opponent")
            << events({R"("EventName": "TurretKilled", "KillerName": "Caio")"}) << "turrets" << 0.0;
        QTest::newRow("turret, no killer") << events({R"("EventName": "TurretKilled")"}) << "turrets" << 0.0;
        QTest::newRow("two barons") << events({R"("EventName": "BaronKill", "KillerName": "Ana")",
                                               R"("EventName": "BaronKill", "KillerName": "Bia")"})
                                    << "baron" << 50.0;
        QTest::newRow("their baron") << events({R"("EventName": "BaronKill", "KillerName": "Caio")"}) << "baron" << 0.0;
        QTest::newRow("Atakhan") << events({R"("EventName": "AtakhanKill", "KillerName": "Ana")"}) << "atakhan" << 35.0;
        const QByteArray dragons = events({R"("EventName": "DragonKill", "KillerName": "Ana", "DragonType": "Fire")",
                                           R"("EventName": "DragonKill", "KillerName": "Bia", "DragonType": "Air")",
                                           R"("EventName": "DragonKill", "KillerName": "Ana")",
                                           R"("EventName": "DragonKill", "KillerName": "Caio", "DragonType": "Water")",
                                           R"("EventName": "DragonKill", "KillerName": "Ana", "DragonType": "Elder")"});
        QTest::newRow("three elementals") << dragons << "elemental" << 30.0;
        QTest::newRow("elder") << dragons << "elder" << 50.0;
        QTest::newRow("herald") << events({R"("EventName": "HeraldKill", "KillerName": "Ana")"}) << "herald" << 25.0;
        QTest::newRow("two hordes") << events({R"("EventName": "HordeKill", "KillerName": "Ana")",
                                               R"("EventName": "HordeKill", "KillerName": "Minion_T100L0S1N0001")"})
                                    << "horde" << 24.0;
    }
    void singleRules() {
        QFETCH(QByteArray, patch);
        QFETCH(QString, term);
        QFETCH(double, expected);
        Json game = baseGame();
        const Json change = parseJson(patch).value();
        // Merge patches replace lists whole; the base's other players stay.
        if (change.contains("allPlayers")) {
            Json players = change["allPlayers"];
            for (std::size_t i = 1; i < game["allPlayers"].size(); ++i)
                players.push_back(game["allPlayers"][i]);
            game.merge_patch(change);
            game["allPlayers"] = players;
        } else {
            game.merge_patch(change);
        }
        QCOMPARE(terms()[term](calculatorOver(game)), expected);
    }

    // The side rule for a player of CHAOS: its own minions are "Minion_T2...".
    void minionsOfTheOtherSide() {
        Json game = baseGame();
        game["activePlayer"]["summonerName"] = "Caio";
        game.merge_patch(parseJson(events({R"("EventName": "TurretKilled", "KillerName": "Minion_T200L0S1N0001")",
                                           R"("EventName": "TurretKilled", "KillerName": "Minion_T100L0S1N0001")",
                                           R"("EventName": "TurretKilled", "KillerName": "Ana")"}))
                             .value());
        QCOMPARE(calculatorOver(game).countTurrets(), 1);
    }

    void totalHasThreeDecimals_data() {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QString>("score");
        QTest::newRow("first minute, nothing done") << QByteArray("{}") << "50.000";
        // 120 (early win) + 90 (KDA 3) + 5 + 68.25 (gold) = 283.25
        QTest::newRow("283.25") << QByteArray(R"({"activePlayer": {"currentGold": 546}, "gameData": {"gameTime": 120.0},
            "allPlayers": [{"summonerName": "Ana", "riotIdGameName": "Ana", "team": "ORDER",
             "scores": {"assists": 3, "creepScore": 0, "deaths": 2, "kills": 3, "wardScore": 0}}],
            "events": {"Events": [{"EventID": 1, "EventName": "GameEnd", "EventTime": 1.0, "Result": "Win"},
                                  {"EventID": 2, "EventName": "TurretKilled", "EventTime": 1.0, "KillerName": "Ana"}]}})")
                                << "283.250";
    }
    void totalHasThreeDecimals() {
        QFETCH(QByteArray, patch);
        QFETCH(QString, score);
        Json game = baseGame();
        game.merge_patch(parseJson(patch).value());
        QCOMPARE(calculatorOver(game).score(), score);
    }

    void noPlayerWithTheActiveName() {
        Json game = baseGame();
        game["activePlayer"]["summonerName"] = "Davi";
        QVERIFY_THROWS_EXCEPTION(DecodeError, calculatorOver(game));
    }

    // The recorded documents predate the players' "riotIdGameName", which the reader requires.
    void aRecordedDocumentAsItIsDoesNotDecode() {
        QVERIFY_THROWS_EXCEPTION(
            DecodeError,
            LOLGameData::fromJson(FakeLiveClient::fixture(QStringLiteral("go-league-demo-gameend-lose.json"))));
    }

    void shippedTable() {
        const ItemPriceTable& table = ItemPriceTable::shipped();
        QVERIFY(table.size() > 40);
        QCOMPARE(table.priceOf(3157), 3250.0);
        QCOMPARE(table.priceOf(3340), 0.0);
        QCOMPARE(table.priceOf(123456), 0.0);
        QCOMPARE(&ItemPriceTable::shipped(), &table);
    }
};

QTEST_GUILESS_MAIN(CalculatorTest)
#include "tst_calculator.moc"
