// The lobby's rules that depend on their inputs alone: the battle button's label, the number texts
// and the ongoing battles' score split.
#include "models/api/account.h"
#include "models/api/steam_gamer_name.h"
#include "ui/lobby/lobby_rules.h"
#include "widgets/vantor_aura/battle_button.h"

#include <QTest>

using namespace kestrova;

// Checks the lobby's rule functions against tables of inputs. They cover the battle button's
// label, whether an account counts as linked, the queue and elapsed-time texts, the online count,
// game names and logos, the split of two scores into bars, and how a match's players become two
// sides. Each _data slot fills QTest rows that its partner slot fetches and passes to one lobby::
// function. BattleStatus is declared as a metatype because QTest columns can only hold registered
// types.
Q_DECLARE_METATYPE(BattleStatus)

namespace {

// Turns a JSON array text into the vector the label rule takes. Every row passes an array, and its
// elements are copied out in order.
std::vector<Json> matchesFrom(const char* text) {
    const Json list = Json::parse(text);
    return std::vector<Json>(list.begin(), list.end());
}

}  // namespace

class LobbyRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows follow the rule chain. An unfinished battle comes first, then validating, then
    // connecting, then an unlinked chosen game, and COMPETIR applies when none of these does. Each
    // row pairs a higher rule with a lower one that would also match.
    void labelTakesTheFirstRuleThatApplies_data() {
        QTest::addColumn<QString>("matches");
        QTest::addColumn<BattleStatus>("status");
        QTest::addColumn<QString>("game");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("label");
        const QString none = QStringLiteral("[]");
        const QString unfinished = QStringLiteral(R"([{"is_game_finished":true},{"is_game_finished":false}])");
        const QString lol = QStringLiteral("LEAGUE_OF_LEGENDS");
        // Only the second entry is unfinished. One such entry is enough for CONTINUAR, even while
        // validating and unlinked.
        QTest::newRow("an unfinished battle beats validating")
            << unfinished << BattleStatus::validating << lol << false << "CONTINUAR";
        // An entry counts only when is_game_finished is false. True, a missing key and null all
        // fall through, here to COMPETIR.
        QTest::newRow("finished or unknown battles do not count")
            << R"([{"is_game_finished":true},{"players":[]},{"is_game_finished":null}])" << BattleStatus::none << lol
            << true << "COMPETIR";
        QTest::newRow("validating beats connecting rules")
            << none << BattleStatus::validating << lol << false << "VALIDANDO";
        QTest::newRow("connecting beats an unlinked game")
            << none << BattleStatus::connecting << lol << false << "ENTRANDO";
        QTest::newRow("unlinked game") << none << BattleStatus::none << lol << false << "VINCULAR";
        // Matchmaking has no rule above linking, so the unlinked game still decides.
        QTest::newRow("unlinked while matchmaking") << none << BattleStatus::matchmaking << lol << false << "VINCULAR";
        // With an empty game id the unlinked rule is skipped, even though linked is false.
        QTest::newRow("no game chosen is never VINCULAR")
            << none << BattleStatus::none << QString() << false << "COMPETIR";
        QTest::newRow("linked game") << none << BattleStatus::none << QStringLiteral("COUNTER_STRIKE") << true
                                     << "COMPETIR";
    }
    void labelTakesTheFirstRuleThatApplies() {
        QFETCH(QString, matches);
        QFETCH(BattleStatus, status);
        QFETCH(QString, game);
        QFETCH(bool, linked);
        QFETCH(QString, label);
        // The QByteArray from toUtf8 lives until the end of this full expression, so the pointer
        // stays valid while matchesFrom parses it.
        QCOMPARE(lobby::battleButtonLabel(matchesFrom(matches.toUtf8().constData()), status, game, linked), label);
    }

    // Each game id reads its own evidence. One reads the account's gamer_name, the other reads the
    // gamer-name record's additional-data object, and the other source is ignored.
    void linkingDependsOnTheGame_data() {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("steam");
        QTest::addColumn<bool>("linked");
        const QString named = QStringLiteral(R"({"id":1,"gamer_name":"Ana#BR1"})");
        const QString unnamed = QStringLiteral(R"({"id":1,"gamer_name":null})");
        const QString codes = QStringLiteral(R"({"counter_strike_additional_data":{"auth_code":"A"}})");
        const QString noCodes = QStringLiteral(R"({"gamer_name":"ana"})");
        QTest::newRow("lol with a name") << "LEAGUE_OF_LEGENDS" << named << QString() << true;
        // The record carries codes, yet this game looks only at the account, whose gamer_name is
        // null.
        QTest::newRow("lol without") << "LEAGUE_OF_LEGENDS" << unnamed << codes << false;
        QTest::newRow("cs with codes") << "COUNTER_STRIKE" << unnamed << codes << true;
        QTest::newRow("cs, record without codes") << "COUNTER_STRIKE" << named << noCodes << false;
        // An empty steam column stands for a record that was never read. Without a record the
        // answer is false.
        QTest::newRow("cs, no record read") << "COUNTER_STRIKE" << named << QString() << false;
        // Without a game id nothing counts as linked, whatever the account and record hold.
        QTest::newRow("no game") << QString() << named << codes << false;
    }
    void linkingDependsOnTheGame() {
        QFETCH(QString, game);
        QFETCH(QString, account);
        QFETCH(QString, steam);
        QFETCH(bool, linked);
        const std::optional<Account> player = Account::fromJson(Json::parse(account.toStdString()));
        std::optional<SteamGamerName> record;
        // The record stays nullopt unless the row supplies one.
        if (!steam.isEmpty())
            record = SteamGamerName::fromJson(Json::parse(steam.toStdString()));
        QCOMPARE(lobby::isAccountLinked(game, player, record), linked);
    }

    void numberTexts_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QString>("elapsed");
        // Both texts split seconds into minutes and two-digit seconds. The queue text leaves
        // minutes unpadded (75 gives 1:15), while formatDuration pads them to two digits (75 gives
        // 01:15).
        QTest::newRow("zero") << qint64(0) << "0:00"
                              << "00:00";
        QTest::newRow("one second") << qint64(1) << "0:01"
                                    << "00:01";
        QTest::newRow("59") << qint64(59) << "0:59"
                            << "00:59";
        QTest::newRow("60") << qint64(60) << "1:00"
                            << "01:00";
        QTest::newRow("75") << qint64(75) << "1:15"
                            << "01:15";
        QTest::newRow("600") << qint64(600) << "10:00"
                             << "10:00";
        // Minutes are neither capped nor turned into hours: 6000 s is 100 minutes in both texts.
        QTest::newRow("100 minutes") << qint64(6000) << "100:00"
                                     << "100:00";
    }
    void numberTexts() {
        QFETCH(qint64, seconds);
        QFETCH(QString, queue);
        QFETCH(QString, elapsed);
        QCOMPARE(lobby::queueTimeText(seconds), queue);
        QCOMPARE(VantorAuraBattleButton::formatDuration(seconds), elapsed);
    }

    void queueTimeNeverShowsNegativeSeconds() {
        // A back end that reports a negative average still gets a readable clock.
        QCOMPARE(lobby::queueTimeText(-75), QStringLiteral("-1:45"));
    }

    void onlineUsers_data() {
        QTest::addColumn<qint64>("users");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << qint64(0) << "0 jogadores online";
        // Large counts show without thousands separators.
        QTest::newRow("many, no grouping") << qint64(12345) << "12345 jogadores online";
    }
    void onlineUsers() {
        QFETCH(qint64, users);
        QFETCH(QString, text);
        QCOMPARE(lobby::onlineUsersText(users), text);
    }

    void gameNames_data() {
        QTest::addColumn<QString>("game");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("name");
        // The id is matched after trimming and regardless of case. An id with no known name is
        // shown as given.
        QTest::newRow("lol") << " league_of_legends " << true << "League of Legends";
        QTest::newRow("cs") << "COUNTER_STRIKE" << true << "Counter Strike 2";
        QTest::newRow("other as given") << "Valorant" << true << "Valorant";
        // present false passes nullopt, which reads as the generic "o jogo".
        QTest::newRow("none") << QString() << false << "o jogo";
    }
    void gameNames() {
        QFETCH(QString, game);
        QFETCH(bool, present);
        QFETCH(QString, name);
        QCOMPARE(lobby::gameDisplayName(present ? std::optional(game) : std::nullopt), name);
    }

    void scoreSplit_data() {
        QTest::addColumn<double>("player");
        QTest::addColumn<double>("opponent");
        QTest::addColumn<int>("playerWeight");
        QTest::addColumn<int>("opponentWeight");
        QTest::addColumn<double>("marker");
        // The marker is the player's share of the sum, and the weights are that share as whole
        // percentages. A zero sum gives weights of 1 and 1 and puts the marker in the middle.
        QTest::newRow("no points: equal bars, marker in the middle") << 0.0 << 0.0 << 1 << 1 << 0.5;
        // 30 / (30 + 10) = 0.75, so the bars get 75 and 25 and the marker sits at 0.75.
        QTest::newRow("30 to 10") << 30.0 << 10.0 << 75 << 25 << 0.75;
        // 2 / 3 = 0.666…, which truncates to 66 and 33, while the marker keeps the exact share.
        QTest::newRow("rounded toward zero") << 2.0 << 1.0 << 66 << 33 << 2.0 / 3.0;
        // Shares far outside 0..1 fill one bar and empty the other, never an overflowing weight.
        QTest::newRow("nearly cancelling scores") << 1.0 << -0.999999999 << 100 << 0 << 1.0;
        // The sum is about 1e-9, so the share is about -1e9. It clamps to 0, which gives the
        // player no bar and puts the marker at the left end.
        QTest::newRow("nearly cancelling, the other way") << -0.999999999 << 1.0 << 0 << 100 << 0.0;
        // 10 / (10 - 5) = 2, which is above 1, so this row clamps like the cancelling case.
        QTest::newRow("one side below zero") << 10.0 << -5.0 << 100 << 0 << 1.0;
        // The two scores sum to exactly zero, so this row takes the zero-sum path.
        QTest::newRow("extreme scores") << 1e308 << -1e308 << 1 << 1 << 0.5;
    }
    void scoreSplit() {
        QFETCH(double, player);
        QFETCH(double, opponent);
        QFETCH(int, playerWeight);
        QFETCH(int, opponentWeight);
        QFETCH(double, marker);
        const lobby::ScoreSplit split = lobby::scoreSplit(player, opponent);
        QCOMPARE(split.playerWeight, playerWeight);
        QCOMPARE(split.opponentWeight, opponentWeight);
        QCOMPARE(split.marker, marker);
    }

    void ongoingBattleSides_data() {
        QTest::addColumn<QString>("match");
        QTest::addColumn<QString>("opponent");
        QTest::addColumn<double>("mine");
        QTest::addColumn<double>("theirs");
        // The player's side is found by is_me, not by position; here it is the second entry.
        QTest::newRow("both sides")
            << R"({"players":[{"is_me":false,"username":"bia","score":12.5},{"is_me":true,"username":"eu","score":3}]})"
            << "bia" << 3.0 << 12.5;
        QTest::newRow("no opponent") << R"({"players":[{"is_me":true,"score":7}]})"
                                     << "Oponente" << 7.0 << 0.0;
        // Only the first is_me entry gives the player's score. Only the first other entry gives
        // the opponent, and its missing score counts as 0 even though a later entry has one.
        QTest::newRow("first of each kind")
            << R"({"players":[{"is_me":true,"score":1},{"is_me":true,"score":9},{"is_me":false,"username":"a"},{"is_me":false,"username":"b","score":4}]})"
            << "a" << 1.0 << 0.0;
        // None of these entries yields a side, so the placeholder name and zero scores remain.
        QTest::newRow("malformed entries") << R"({"players":[1,"x",{"is_me":"yes"}]})"
                                           << "Oponente" << 0.0 << 0.0;
        QTest::newRow("no players") << R"({})"
                                    << "Oponente" << 0.0 << 0.0;
    }
    void ongoingBattleSides() {
        QFETCH(QString, match);
        QFETCH(QString, opponent);
        QFETCH(double, mine);
        QFETCH(double, theirs);
        const lobby::OngoingBattle battle = lobby::ongoingBattleOf(Json::parse(match.toStdString()));
        QCOMPARE(battle.opponentName, opponent);
        QCOMPARE(battle.playerScore, mine);
        QCOMPARE(battle.opponentScore, theirs);
    }

    void unknownGameHasNoLogo() {
        // An unknown game id throws std::invalid_argument. A known id maps to a resource path.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, lobby::gameImage(QStringLiteral("CHESS")));
        QCOMPARE(lobby::gameImage(QStringLiteral("LEAGUE_OF_LEGENDS")), QStringLiteral(":/assets/images/lol-logo.png"));
    }
};

QTEST_MAIN(LobbyRulesTest)
#include "tst_lobby_rules.moc"
