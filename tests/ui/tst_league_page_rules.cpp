// The league page's decisions on their own: which tab a league opens on, prizes, badges, round
// chips, durations, the join confirmation's text, the best-two split and the standings search.
// Dates in a fixed time zone.
#include "ui/league_page/league_page_rules.h"

#include "core/json.h"

#include <QTest>

#include <ctime>

using namespace kestrova;
using namespace kestrova::league_page_rules;

namespace {

// Parses JSON text into a League. Tests pass partial objects so that the defaults for absent
// fields are exercised too.
League leagueOf(const char* json) {
    return League::fromJson(Json::parse(json));
}

// Dereferences the parse result without checking it, so only valid date literals may be passed.
DateTime utc(const char* text) {
    return *DateTime::parse(QString::fromLatin1(text));
}

// "won" is set to "won-" plus the score so that the Vitória row's value can be told apart from the
// Total row's value.
LeagueMatchResult match(const QString& score, std::int64_t duration = 60) {
    LeagueMatchResultFields fields;
    fields.score = score;
    fields.gameDuration = duration;
    fields.won = QStringLiteral("won-") + score;
    return LeagueMatchResult(fields);
}

// Wraps the given matches as one round's allMatches.
LeagueRoundScore roundOf(std::vector<LeagueMatchResult> matches) {
    LeagueRoundScoreFields fields;
    fields.allMatches = std::move(matches);
    return LeagueRoundScore(fields);
}

// Every player gets the same score and rank; only the name, or its absence, differs.
LeaguePlayer player(std::optional<QString> name) {
    return LeaguePlayer(LeaguePlayerFields{.username = std::move(name), .score = 1.0, .rank = 1});
}

QStringList scores(const std::vector<LeagueMatchResult>& matches) {
    QStringList list;
    for (const auto& m : matches)
        list.append(m.score());
    return list;
}

}  // namespace

class LeaguePageRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fixes the local zone before any test runs. This makes local dates the same on every machine:
    // 02:05 UTC on the 15th reads as 14/12/2026 23:05.
    void initTestCase() {
        qputenv("TZ", "America/Sao_Paulo");
        tzset();
    }

    // Only a running league the player has plainly not joined, or a finished one, opens on the
    // ranking. A running league whose has_joined is absent is treated as joined.
    void opensOnRanking_data() {
        QTest::addColumn<QString>("league");
        QTest::addColumn<bool>("ranking");
        QTest::newRow("running, not joined") << R"({"status":"IN_PROGRESS","has_joined":false})" << true;
        QTest::newRow("running, joined") << R"({"status":"IN_PROGRESS","has_joined":true})" << false;
        QTest::newRow("running, joined unknown") << R"({"status":"IN_PROGRESS"})" << false;
        QTest::newRow("finished, joined") << R"({"status":"FINISHED","has_joined":true})" << true;
        QTest::newRow("finished, not joined") << R"({"status":"FINISHED","has_joined":false})" << true;
        QTest::newRow("published, not joined") << R"({"status":"PUBLISHED","has_joined":false})" << false;
        QTest::newRow("draft") << R"({"status":"DRAFT","has_joined":false})" << false;
        QTest::newRow("no status") << R"({})" << false;
    }
    void opensOnRanking() {
        QFETCH(QString, league);
        QFETCH(bool, ranking);
        QCOMPARE(league_page_rules::opensOnRanking(leagueOf(league.toUtf8().constData())), ranking);
    }

    void tabNames() {
        QCOMPARE(toString(LeagueTab::overview), QStringLiteral("LeagueTab.overview"));
        QCOMPARE(toString(LeagueTab::matches), QStringLiteral("LeagueTab.matches"));
    }

    // The prize is the pool times the percentage, truncated: 33.3% of 100 gives 33. For 29% of 100
    // the result is 28, not 29, which the row name puts down to dividing first. A huge percentage
    // is held at 9000000000000000000 instead of overflowing, and no pool gives 0.
    void prizes_data() {
        QTest::addColumn<QString>("league");
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("text");
        QTest::newRow("half of 1000") << R"({"amount_raised":1000})" << 50.0 << "500 gemas";
        QTest::newRow("30 of 1000") << R"({"amount_raised":1000})" << 30.0 << "300 gemas";
        QTest::newRow("33.3 of 100") << R"({"amount_raised":100})" << 33.3 << "33 gemas";
        QTest::newRow("29 of 100 divides first") << R"({"amount_raised":100})" << 29.0 << "28 gemas";
        QTest::newRow("no pool") << R"({})" << 50.0 << "0 gemas";
        QTest::newRow("absurd percentage stays in range")
            << R"({"amount_raised":1000})" << 1e300 << "9000000000000000000 gemas";
    }
    void prizes() {
        QFETCH(QString, league);
        QFETCH(double, percent);
        QFETCH(QString, text);
        const League read = leagueOf(league.toUtf8().constData());
        QCOMPARE(prizeText(prizeAmount(read.amountRaised(), percent)), text);
    }

    // A rank's prize is its position's reward percentage of the pool: rank 2 gets 30% of 1000,
    // which is 300. There is no prize for a rank outside the rewards, for no rank, for a reward
    // without a percentage, or when there is no rewards list. With duplicate positions the first
    // entry is used: 10% of 100 gives 10.
    void standingsPrize_data() {
        QTest::addColumn<QString>("league");
        QTest::addColumn<int>("rank");       // 0: none
        QTest::addColumn<QString>("prize");  // empty: none shown
        const char* podium = R"({"amount_raised":1000,"rewards":[{"position":1,"reward":50},
                              {"position":2,"reward":30},{"position":3,"reward":20}]})";
        QTest::newRow("rank 2 of three rewards") << podium << 2 << "300 gemas";
        QTest::newRow("rank 7 of three rewards") << podium << 7 << "";
        QTest::newRow("no rank") << podium << 0 << "";
        QTest::newRow("reward without percentage") << R"({"amount_raised":1000,"rewards":[{"position":1}]})" << 1 << "";
        QTest::newRow("no rewards") << R"({"amount_raised":1000})" << 1 << "";
        QTest::newRow("first entry of a position wins")
            << R"({"amount_raised":100,"rewards":[{"position":1,"reward":10},{"position":1,"reward":90}]})" << 1
            << "10 gemas";
    }
    void standingsPrize() {
        QFETCH(QString, league);
        QFETCH(int, rank);
        QFETCH(QString, prize);
        const League read = leagueOf(league.toUtf8().constData());
        // A rank of 0 in the data stands for no rank at all and is passed as nullopt.
        const auto gems = rankingPrize(read, rank == 0 ? std::nullopt : std::optional<std::int64_t>(rank));
        QCOMPARE(gems ? prizeText(*gems) : QString(), prize);
    }

    // The same reward without a percentage gives no prize in the standings but "0 gemas" in the
    // grid.
    void gridPrizeOfRewardWithoutPercentage() {
        const League read = leagueOf(R"({"amount_raised":1000,"rewards":[{"position":1}]})");
        QCOMPARE(prizeText(gridPrize(read, read.rewards()->front())), QStringLiteral("0 gemas"));
    }

    // Rewards exist only at positions 1 and 4. Ranks 2 and 3 still get silver and copper, so the
    // first three badges depend on rank alone. Rank 4 is standard because it is rewarded, rank 11
    // gets none, and a missing rank shows "-".
    void badges_data() {
        QTest::addColumn<int>("rank");  // 0: none
        QTest::addColumn<int>("badge");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << int(Badge::gold) << "1º";
        QTest::newRow("2") << 2 << int(Badge::silver) << "2º";
        QTest::newRow("3") << 3 << int(Badge::copper) << "3º";
        QTest::newRow("4 rewarded") << 4 << int(Badge::standard) << "4º";
        QTest::newRow("11 not rewarded") << 11 << int(Badge::none) << "11º";
        QTest::newRow("no rank") << 0 << int(Badge::none) << "-";
    }
    void badges() {
        QFETCH(int, rank);
        QFETCH(int, badge);
        QFETCH(QString, text);
        const League read = leagueOf(R"({"rewards":[{"position":1,"reward":40},{"position":4,"reward":10}]})");
        const std::optional<std::int64_t> place = rank == 0 ? std::nullopt : std::optional<std::int64_t>(rank);
        QCOMPARE(int(badgeFor(place, read.rewards())), badge);
        QCOMPARE(positionText(place), text);
        // The badge image is empty exactly when the badge is none.
        QCOMPARE(badgeImage(Badge(badge)).isEmpty(), Badge(badge) == Badge::none);
    }

    // Minutes in the match form and hours in the countdown have no upper bound: 3725 s reads 62:05
    // and 01:02:05, and 360000 s reads 6000:00 and 100:00:00.
    void durations_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("match");
        QTest::addColumn<QString>("countdown");
        QTest::newRow("65") << qint64(65) << "01:05"
                            << "00:01:05";
        QTest::newRow("605") << qint64(605) << "10:05"
                             << "00:10:05";
        QTest::newRow("3725") << qint64(3725) << "62:05"
                              << "01:02:05";
        QTest::newRow("6000") << qint64(6000) << "100:00"
                              << "01:40:00";
        QTest::newRow("0") << qint64(0) << "00:00"
                           << "00:00:00";
        QTest::newRow("over four days") << qint64(360000) << "6000:00"
                                        << "100:00:00";
    }
    void durations() {
        QFETCH(qint64, seconds);
        QFETCH(QString, match);
        QFETCH(QString, countdown);
        QCOMPARE(printDuration(seconds), match);
        QCOMPARE(formattedTime(seconds), countdown);
    }

    void secondsTruncate() {
        // Seconds are truncated toward zero: 1.999 s later gives 1, and half a second earlier
        // gives 0 rather than -1.
        QCOMPARE(secondsUntil(utc("2026-12-15T10:00:00Z"), utc("2026-12-15T10:00:01.999Z")), 1);
        QCOMPARE(secondsUntil(utc("2026-12-15T10:00:00Z"), utc("2026-12-15T09:59:59.5Z")), 0);
        // The two ends of the dates' range are further apart than microseconds count.
        const DateTime first = *DateTime::fromMicrosecondsSinceEpoch(-DateTime::maxMicroseconds, true);
        const DateTime last = *DateTime::fromMicrosecondsSinceEpoch(DateTime::maxMicroseconds, true);
        // Each end lies maxMicroseconds / 1,000,000 whole seconds from the epoch, so the span in
        // seconds is exactly twice that, and it is negated when the ends are swapped.
        QCOMPARE(secondsUntil(first, last), 2 * (DateTime::maxMicroseconds / 1'000'000));
        QCOMPARE(secondsUntil(last, first), -2 * (DateTime::maxMicroseconds / 1'000'000));
    }

    // The fee line always ends in a newline. The cashback line is added only for a nonzero
    // cashback, and absent fields read as 0.
    void confirmation_data() {
        QTest::addColumn<QString>("league");
        QTest::addColumn<QString>("text");
        QTest::newRow("no cashback") << R"({"entry_cost":100,"cashback":0})"
                                     << "Taxa de participação: 100 moedas\n";
        QTest::newRow("cashback 5") << R"({"entry_cost":100,"cashback":5})"
                                    << "Taxa de participação: 100 moedas\nCashback: 5 moedas";
        QTest::newRow("absent") << R"({})"
                                << "Taxa de participação: 0 moedas\n";
    }
    void confirmation() {
        QFETCH(QString, league);
        QFETCH(QString, text);
        const League read = leagueOf(league.toUtf8().constData());
        QCOMPARE(confirmationText(read.entryCost(), read.cashback()), text);
    }

    // "Now" is 2026-12-15T10:00Z. A CURRENT_ROUND is in progress even when its start lies ahead.
    // Any other type, or no type, is scheduled while its start is ahead; a start equal to now
    // already counts as finished, while one second later is still scheduled.
    void roundChips_data() {
        QTest::addColumn<QString>("round");
        QTest::addColumn<QString>("chip");
        QTest::newRow("current, start ahead")
            << R"({"name":"r","starts_at":"2026-12-16T10:00:00Z","type":"CURRENT_ROUND"})"
            << "EM ANDAMENTO";
        QTest::newRow("start ahead") << R"({"name":"r","starts_at":"2026-12-15T10:00:01Z","type":"ROUND"})"
                                     << "AGENDADO";
        QTest::newRow("interval ahead") << R"({"name":"r","starts_at":"2026-12-16T10:00:00Z","type":"INTERVAL"})"
                                        << "AGENDADO";
        QTest::newRow("start now") << R"({"name":"r","starts_at":"2026-12-15T10:00:00Z","type":"ROUND"})"
                                   << "FINALIZADO";
        QTest::newRow("end, passed") << R"({"name":"r","starts_at":"2026-12-14T10:00:00Z","type":"END"})"
                                     << "FINALIZADO";
        QTest::newRow("no type, ahead") << R"({"name":"r","starts_at":"2026-12-16T10:00:00Z"})"
                                        << "AGENDADO";
    }
    void roundChips() {
        QFETCH(QString, round);
        QFETCH(QString, chip);
        const LeagueRound read = LeagueRound::fromJson(Json::parse(round.toStdString()));
        QCOMPARE(roundStateText(roundState(read, utc("2026-12-15T10:00:00Z"))), chip);
    }

    void localDates() {
        const std::optional<DateTime> at = utc("2026-12-15T02:05:00Z");
        QCOMPARE(dayText(at), QStringLiteral("14/12/2026"));
        QCOMPARE(hourText(at), QStringLiteral("23:05"));
        // An absent date shows "--" for both the day and the hour.
        QCOMPARE(dayText(std::nullopt), QStringLiteral("--"));
        QCOMPARE(hourText(std::nullopt), QStringLiteral("--"));
    }

    // Scores are read as numbers, and text counts as 0. The two highest go to best, and the rest
    // follow highest first: 1, 5, 3, -2, 4 splits into 5, 4 and 3, 1, -2.
    void bestTwo_data() {
        QTest::addColumn<QStringList>("scores");
        QTest::addColumn<QStringList>("best");
        QTest::addColumn<QStringList>("others");
        QTest::newRow("text counts as 0")
            << QStringList{"12.5", "40", "abc"} << QStringList{"40", "12.5"} << QStringList{"abc"};
        QTest::newRow("one match") << QStringList{"7"} << QStringList{"7"} << QStringList{};
        QTest::newRow("none") << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("rest in order") << QStringList{"1", "5", "3", "-2", "4"} << QStringList{"5", "4"}
                                       << QStringList{"3", "1", "-2"};
    }
    void bestTwo() {
        QFETCH(QStringList, scores);
        QFETCH(QStringList, best);
        QFETCH(QStringList, others);
        std::vector<LeagueMatchResult> matches;
        for (const QString& s : scores)
            matches.push_back(match(s));
        const MatchSplit split = splitMatches(std::vector<LeagueRoundScore>{roundOf(matches)});
        QCOMPARE(::scores(split.best), best);
        QCOMPARE(::scores(split.others), others);
    }

    // Only the first round's matches are split; the second round's 99 and 98 are ignored. Both an
    // absent list and an empty list give no best matches.
    void onlyTheFirstRoundScoreCounts() {
        const MatchSplit split =
            splitMatches(std::vector<LeagueRoundScore>{roundOf({match("1")}), roundOf({match("99"), match("98")})});
        QCOMPARE(scores(split.best), QStringList{"1"});
        QVERIFY(splitMatches(std::nullopt).best.empty());
        QVERIFY(splitMatches(std::vector<LeagueRoundScore>{}).best.empty());
    }

    // Twelve rows in a fixed order. The first reads the match's won field and the last reads its
    // score.
    void matchRowsInOrder() {
        QStringList labels;
        for (const MatchRow& row : matchRows())
            labels.append(row.label);
        QCOMPARE(labels, (QStringList{"Vitória", "KDA", "Zero Mortes", "Torres", "Ouro", "Visão", "Baron", "D. Ancião",
                                      "D. Elemental", "Arauto", "Vastilarva", "Total"}));
        QCOMPARE(matchRows().front().value(match("3")), QStringLiteral("won-3"));
        QCOMPARE(matchRows().back().value(match("3")), QStringLiteral("3"));
    }

    // The query is trimmed and matched anywhere in the name, ignoring case, so "ANA " finds
    // Mariana and anabel. A blank query keeps every row, the nameless one included, but any real
    // query drops the nameless row.
    void search_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("ANA and a blank") << "ANA " << QStringList{"Mariana", "anabel"};
        QTest::newRow("empty keeps all") << "" << QStringList{"Mariana", "kaiser", "anabel", "N/A"};
        QTest::newRow("blanks only keep all") << "   " << QStringList{"Mariana", "kaiser", "anabel", "N/A"};
        QTest::newRow("nobody") << "zz" << QStringList{};
    }
    void search() {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        const std::vector<LeaguePlayer> ranking{player(QStringLiteral("Mariana")), player(QStringLiteral("kaiser")),
                                                player(QStringLiteral("anabel")), player(std::nullopt)};
        QStringList shown;
        for (const LeaguePlayer& row : filterRanking(ranking, query))
            shown.append(row.username().value_or(QStringLiteral("N/A")));
        QCOMPARE(shown, names);
    }

    // An absent score reads "0.0", a whole number keeps one decimal, and other values keep their
    // digits.
    void standingsScores() {
        QCOMPARE(standingsScore(std::nullopt), QStringLiteral("0.0"));
        QCOMPARE(standingsScore(12.0), QStringLiteral("12.0"));
        QCOMPARE(standingsScore(135.452), QStringLiteral("135.452"));
    }
};

// Runs on a core application without a GUI, since these rules need no widgets.
QTEST_GUILESS_MAIN(LeaguePageRulesTest)
#include "tst_league_page_rules.moc"
