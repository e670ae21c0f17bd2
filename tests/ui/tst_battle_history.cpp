// The battle history page and the result dialog against the demo back end, in a fixed time zone:
// the texts of both from the records, the page's loads and failures, a row opening its result, and
// the ways the dialog closes.
#include "ui/battle_history/battle_list_screen.h"
#include "ui/battle_history/battle_result_screen.h"
#include "ui/battle_history/battle_texts.h"
#include "world_test.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "demo_world.h"
#include "fake_backend.h"
#include "list_testing.h"
#include "router/stack_router.h"
#include "test_support.h"
#include "theme/colors.h"
#include "theme/vantor_aura/theme.h"
#include "wait.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/glyph_view.h"
#include "widgets/text_link_button.h"
#include "widgets/vantor_aura/buttons/squared_icon_button.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <cmath>
#include <ctime>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// Public ids of two demo battles: kWon's result titles as a win, and kForfeit is the battle behind
// the third row of the history, titled as a disqualification.
const QString kWon = QStringLiteral("b7d1c2a0-1001");
const QString kForfeit = QStringLiteral("b7d1c2a0-1003");

// Builds a Battle from JSON text, so the text functions can be checked on hand-written records
// without any back end.
Battle battleOf(const char* json) {
    return Battle::fromJson(Json::parse(json));
}

}  // namespace

// Each test starts the demo world in init and stops it in cleanup; the private helpers open the
// page or dialog, wait for their loads, and read labels by object name.
class BattleHistoryTest : public WorldTest {
    Q_OBJECT
private:


    // Signs in and shows the app, and waits up to 30 seconds for the router's first navigation to
    // settle. It then navigates to the battle list and returns the page once both of its loads
    // have finished.
    BattleListScreen* openHistory() {
        _world.signIn();
        _world.showApp();
        // The first navigation ends first: ending later, it would take the dashboard back to the lobby.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(services().router.activeChild() != nullptr, 30000); }();
        // The navigation is awaited so the history page exists before it is searched for among the
        // app's children.
        testing::waitFor(services().router.navigate(AppRouter::dashboardPath(BattleListRoute::kName)));
        auto* page = _world.app()->findChild<BattleListScreen*>();
        // QVERIFY and QTRY_VERIFY end their function with a plain return on failure, which a
        // function returning a pointer cannot have. The lambdas called at once take that return,
        // so the failure is recorded and the helper still returns.
        [&] {
            QVERIFY(page != nullptr);
            QTRY_VERIFY(!page->isLoadingBattles() && !page->isLoadingSummary());
        }();
        return page;
    }
    // Opens the result dialog directly in a window of its own rather than through the router,
    // passing onClose through, and waits until it has stopped loading and left the loading title.
    BattleResultScreen* openResult(const QString& publicId, std::function<void()> onClose = {}) {
        _world.signIn();
        auto* dialog = new BattleResultScreen(services(), publicId, std::move(onClose));
        _world.newWindow(dialog);
        [&] { QTRY_VERIFY(!dialog->isLoading() && dialog->title() != QLatin1String("Carregando")); }();
        return dialog;
    }
    static QString text(const QWidget* root, const QString& name) {
        const auto* label = root->findChild<QLabel*>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }
    // The amount labels of the three reward widgets, in index order; in the rows below these are
    // the mission's gems, the battle's gems and their sum.
    static QStringList rewardAmounts(const BattleResultScreen* dialog) {
        QStringList amounts;
        for (int i = 0; i < 3; ++i)
            amounts.append(
                text(dialog->findChild<QWidget*>(QStringLiteral("reward%1").arg(i)), QStringLiteral("rewardAmount")));
        return amounts;
    }
    static QString cell(const QWidget* page, int row, const char* column) {
        return listText(listView(page, QStringLiteral("battleRows")), row, column);
    }

private Q_SLOTS:
    void initTestCase() {
        // The expected dates and times below assume local time three hours behind UTC; setting TZ
        // and calling tzset makes the C library read that zone for the whole run.
        qputenv("TZ", "America/Sao_Paulo");
        tzset();
        installTheme(*qApp);
        // No slide animation, so snack bars show and close without waiting.
        SnackBarMessenger::setSlideMs(0);
    }
    void init() { _world.start(); }
    void cleanup() { _world.stop(); }

    // --- texts ---------------------------------------------------------------------------------

    void resultTitles_data() {
        QTest::addColumn<bool>("loading");
        QTest::addColumn<QString>("battle");  // JSON; empty: the read failed
        QTest::addColumn<QString>("title");
        // While loading, the title is the loading text even though no battle has been read.
        QTest::newRow("loading") << true << QString() << "Carregando";
        QTest::newRow("won") << false << R"({"result":"WON"})"
                             << "Você venceu!";
        QTest::newRow("lost") << false << R"({"result":"LOST"})"
                              << "Você perdeu!";
        QTest::newRow("in progress") << false << R"({"result":"IN_PROGRESS"})"
                                     << "Em andamento";
        QTest::newRow("surrendered") << false << R"({"result":"SURRENDERED"})"
                                     << "Você abandonou a partida";
        QTest::newRow("forfeit") << false << R"({"result":"FORFEIT"})"
                                 << "Você foi desclassificado";
        // A result outside the five known ones shows raw inside quotes, and the match is
        // case-sensitive, so lower-case "won" lands here too.
        QTest::newRow("other") << false << R"({"result":"DRAW"})"
                               << "Result: \"DRAW\"";
        QTest::newRow("lower case is another") << false << R"({"result":"won"})"
                                               << "Result: \"won\"";
        // Not loading and without a battle, the title is empty.
        QTest::newRow("no battle") << false << QString() << QString();
    }
    void resultTitles() {
        QFETCH(bool, loading);
        QFETCH(QString, battle);
        QFETCH(QString, title);
        const std::optional<Battle> read =
            battle.isEmpty() ? std::nullopt : std::optional<Battle>(battleOf(battle.toUtf8().constData()));
        QCOMPARE(battle_texts::resultTitle(loading, read), title);
    }

    void metricRows_data() {
        QTest::addColumn<QString>("battle");
        QTest::addColumn<QStringList>("rows");  // label|mine|theirs
        // Four order entries; the last has no label, which shows as "-".
        const char* order =
            R"("score_order":[{"label":"Abates","attribute":"kills"},{"label":"Farm","attribute":"cs"},)"
            R"({"label":"Ouro","attribute":"gold"},{"attribute":"wards"}])";
        // Account 1 is the player, because metricRows passes 1 to splitScores, even though its
        // entry comes second. A value written 150.0 keeps its decimal and a string shows as it is.
        // Wards, which only the player has, leave the opponent's part empty.
        QTest::newRow("both sides") << QStringLiteral(
                                           R"({%1,"scores":[{"account_id":9,"kills":3,"cs":150.0,"gold":1.5},)"
                                           R"({"account_id":1,"kills":7,"cs":180,"gold":"alto","wards":2}]})")
                                           .arg(QLatin1String(order))
                                    << QStringList{"Abates|7|3", "Farm|180|150.0", "Ouro|alto|1.5", "-|2|"};
        // Only what my own object has is listed, even when the opponent has it.
        QTest::newRow("missing on my side")
            << QStringLiteral(R"({%1,"scores":[{"account_id":1,"kills":7},{"account_id":9,"kills":3,"cs":150}]})")
                   .arg(QLatin1String(order))
            << QStringList{"Abates|7|3"};
        // A null on the opponent's side shows as empty, like an absent value.
        QTest::newRow("missing on theirs")
            << QStringLiteral(R"({%1,"scores":[{"account_id":1,"kills":7,"cs":9},{"account_id":9,"kills":null}]})")
                   .arg(QLatin1String(order))
            << QStringList{"Abates|7|", "Farm|9|"};
        // With no score for account 1, no row is listed at all.
        QTest::newRow("no score of mine")
            << QStringLiteral(R"({%1,"scores":[{"account_id":9,"kills":3}]})").arg(QLatin1String(order))
            << QStringList{};
        // Without score_order nothing is listed, even though the player has a score.
        QTest::newRow("no order") << QStringLiteral(R"({"scores":[{"account_id":1,"kills":3}]})") << QStringList{};
        // With more entries of one kind, the last one counts.
        QTest::newRow("last of each kind")
            << QStringLiteral(R"({%1,"scores":[{"account_id":1,"kills":1},{"account_id":9,"kills":2},)"
                              R"({"account_id":1,"kills":5},{"account_id":8,"kills":6}]})")
                   .arg(QLatin1String(order))
            << QStringList{"Abates|5|6"};
    }
    // In the last-of-each-kind row the opponent's figure is 6, from account 8, not account 9's 2.
    // Any account other than 1 falls on the opponent's side, and a later entry replaces an earlier
    // one.
    void metricRows() {
        QFETCH(QString, battle);
        QFETCH(QStringList, rows);
        const Battle read = battleOf(battle.toUtf8().constData());
        QStringList got;
        // Each row is flattened to label|mine|theirs to match the table's strings.
        for (const battle_texts::MetricRow& row : battle_texts::metricRows(read, battle_texts::splitScores(read, 1)))
            got.append(row.label + QLatin1Char('|') + row.mine + QLatin1Char('|') + row.theirs);
        QCOMPARE(got, rows);
    }

    void historyTexts_data() {
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        // In the machine's zone (São Paulo, three hours behind UTC).
        QTest::newRow("evening") << "2026-12-13T23:42:10Z"
                                 << "13/12/2026"
                                 << "20:42";
        // 01:05 UTC on the 14th is 22:05 local on the 13th, so the date moves back a day.
        QTest::newRow("after midnight UTC") << "2026-12-14T01:05:00Z"
                                            << "13/12/2026"
                                            << "22:05";
        // 08:00 at +02:00 is 06:00 UTC and so 03:00 local; the offset in the string is applied,
        // not dropped.
        QTest::newRow("with an offset") << "2026-01-02T08:00:00+02:00"
                                        << "02/01/2026"
                                        << "03:00";
        // No creation time gives an empty date and time.
        QTest::newRow("no date") << QString() << QString() << QString();
    }
    void historyTexts() {
        QFETCH(QString, createdAt);
        QFETCH(QString, date);
        QFETCH(QString, time);
        // An empty string is not parsed and stands for no date.
        const std::optional<DateTime> when = createdAt.isEmpty() ? std::nullopt : DateTime::parse(createdAt);
        QCOMPARE(battle_texts::historyDate(when), date);
        QCOMPARE(battle_texts::historyTime(when), time);
    }

    void summaryAndRankingTexts_data() {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("shown");
        // 66.67 shows as 66%, so the rate is cut down to a whole number rather than rounded; 0.9
        // likewise gives 0%.
        QTest::newRow("66.67") << 66.67 << "66%";
        QTest::newRow("100") << 100.0 << "100%";
        QTest::newRow("0.9") << 0.9 << "0%";
        // The column holds doubles, so NaN marks the absent rate, which the test turns into no
        // value and which shows as "-".
        QTest::newRow("none") << std::nan("") << "-";
    }
    void summaryAndRankingTexts() {
        QFETCH(double, rate);
        QFETCH(QString, shown);
        QCOMPARE(battle_texts::winRateText(std::isnan(rate) ? std::nullopt : std::optional<double>(rate)), shown);
    }

    void rankingColours() {
        QCOMPARE(battle_texts::rankingColor(1), palette::goldYellow);
        QCOMPARE(battle_texts::rankingColor(2), palette::lightIcon);
        QCOMPARE(battle_texts::rankingColor(3), palette::bronze);
        // Places 4 to 10 share one colour; from 11 on, and with no place, the colour is mint.
        QCOMPARE(battle_texts::rankingColor(4), palette::placeBlue);
        QCOMPARE(battle_texts::rankingColor(10), palette::placeBlue);
        QCOMPARE(battle_texts::rankingColor(11), palette::mint);
        QCOMPARE(battle_texts::rankingColor(std::nullopt), palette::mint);
    }

    void valuesAndGames() {
        // Numbers keep the form they had in the JSON: 150.0 keeps its decimal, 135.452 all its
        // digits, and 12 none. A string passes as it is, and null gives an empty text.
        QCOMPARE(battle_texts::plainValue(Json(150.0)), QStringLiteral("150.0"));
        QCOMPARE(battle_texts::plainValue(Json(135.452)), QStringLiteral("135.452"));
        QCOMPARE(battle_texts::plainValue(Json(12)), QStringLiteral("12"));
        QCOMPARE(battle_texts::plainValue(Json("alto")), QStringLiteral("alto"));
        QCOMPARE(battle_texts::plainValue(Json(nullptr)), QString());
        // Known game ids map to a short fallback whatever their case; an unknown id shows as it
        // is, and an empty or absent one as "-".
        QCOMPARE(battle_texts::gameCell(QStringLiteral("league_of_legends")).fallback, QStringLiteral("LoL"));
        QCOMPARE(battle_texts::gameCell(QStringLiteral("COUNTER_STRIKE")).fallback, QStringLiteral("CS2"));
        QCOMPARE(battle_texts::gameCell(QStringLiteral("VALORANT")).text, QStringLiteral("VALORANT"));
        QCOMPARE(battle_texts::gameCell(QString()).text, QStringLiteral("-"));
        QCOMPARE(battle_texts::gameCell(std::nullopt).text, QStringLiteral("-"));
    }

    // --- the history page ----------------------------------------------------------------------

    void thePageShowsThePlayerTheSummaryAndTheFirstPage() {
        BattleListScreen* page = openHistory();
        QTRY_COMPARE(text(page, QStringLiteral("username")), QStringLiteral("demo"));
        // The demo player's place is 12, past 10, hence the mint glyph checked next.
        QCOMPARE(text(page, QStringLiteral("rankingPosition")), QStringLiteral("12"));
        QCOMPARE(page->findChild<GlyphView*>(QStringLiteral("rankingGlyph"))->color(), palette::mint);
        QCOMPARE(text(page, QStringLiteral("battlesCount")), QStringLiteral("25"));
        QCOMPARE(text(page, QStringLiteral("victories")), QStringLiteral("14"));
        // 14 victories out of 25 battles is 56%.
        QCOMPARE(text(page, QStringLiteral("winRate")), QStringLiteral("56%"));
        QCOMPARE(page->battles().size(), std::size_t(5));
        QCOMPARE(cell(page, 0, "date"), QStringLiteral("13/12/2026"));
        QCOMPARE(cell(page, 0, "time"), QStringLiteral("20:42"));
        QCOMPARE(cell(page, 0, "result"), QStringLiteral("Vitória"));
        QCOMPARE(cell(page, 0, "opponent"), QStringLiteral("kaiser"));
        QCOMPARE(cell(page, 0, "score"), QStringLiteral("152.5"));
        QCOMPARE(cell(page, 0, "gems"), QStringLiteral("40"));
        QCOMPARE(cell(page, 0, "coins"), QStringLiteral("100"));
        // The second row's score keeps its trailing .0.
        QCOMPARE(cell(page, 1, "score"), QStringLiteral("87.0"));
        QVERIFY(!page->findChild<QLabel*>(QStringLiteral("emptyHistory"))->isVisibleTo(page));
        // The first request for the list carries no query string.
        QCOMPARE(_world.backend()
                     .requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/battles/"))
                     .first()
                     .query.isEmpty(),
                 true);
    }

    void aBattleWithoutValuesLeavesItsCellsEmpty() {
        // A single battle with only a public id: every text column stays empty, while the game
        // column falls back to "-" as gameCell does for an absent game.
        _world.backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/battles/"),
                                {{"results", Json::array({{{"public_id", "x"}}})}});
        BattleListScreen* page = openHistory();
        for (const char* column : {"date", "time", "result", "opponent", "score", "gems", "coins"})
            QCOMPARE(cell(page, 0, column), QString());
        QCOMPARE(cell(page, 0, "game"), QStringLiteral("-"));
    }

    void failedReadsKeepWhatThePageHad_data() {
        QTest::addColumn<QByteArray>("battles");
        QTest::addColumn<int>("status");
        // An empty list, a refused request and a reply without results all leave the page with no
        // battles. The summary is refused in every row, so its figures show "-".
        QTest::newRow("an empty page") << QByteArray(R"({"results":[]})") << 200;
        QTest::newRow("refused") << QByteArray(R"({"detail":"Serviço indisponível."})") << 503;
        QTest::newRow("no results") << QByteArray(R"({"count":3})") << 200;
    }
    void failedReadsKeepWhatThePageHad() {
        QFETCH(QByteArray, battles);
        QFETCH(int, status);
        // The body is sent as raw bytes with the row's status, so a reply that is not a list of
        // battles reaches the page unchanged.
        _world.backend().on(
            QStringLiteral("GET"), QStringLiteral("/api/v1/battles/"),
            [battles, status](const RecordedRequest&) { return FakeReply::text(battles, status, "application/json"); });
        _world.backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/battles/summary/"),
                                {{"detail", "Serviço indisponível."}}, 503);
        BattleListScreen* page = openHistory();
        QVERIFY(page->battles().empty());
        QVERIFY(page->findChild<QLabel*>(QStringLiteral("emptyHistory"))->isVisibleTo(page));
        QCOMPARE(text(page, QStringLiteral("emptyHistory")), QStringLiteral("Você ainda não teve nenhuma batalha"));
        for (const char* figure : {"battlesCount", "victories", "winRate"})
            QCOMPARE(text(page, QString::fromLatin1(figure)), QStringLiteral("-"));
        // Each read of the snack bars closes them: the texts seen so far.
        QStringList snacks;
        // The += in the condition gathers the texts across retries, so a snack closed by an
        // earlier read still counts; the awaited text is the refusal's detail.
        QTRY_VERIFY((snacks += _world.snackTexts()).contains(QStringLiteral("Serviço indisponível.")));
    }

    // A row opens its battle's result over a dim barrier, which closes it when clicked.
    void aRowOpensItsResult() {
        BattleListScreen* page = openHistory();
        // Index 2 is the third row, the disqualified battle.
        QVERIFY(clickZone(listView(page, QStringLiteral("battleRows")), 2, QStringLiteral("row")));
        BattleResultScreen* dialog = nullptr;
        QTRY_VERIFY((dialog = _world.app()->findChild<BattleResultScreen*>()) != nullptr);
        QCOMPARE(dialog->publicId(), kForfeit);
        QTRY_COMPARE(dialog->title(), QStringLiteral("Você foi desclassificado"));
        QPointer<BattleResultScreen> shown(dialog);
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(4, 4));
        QTRY_VERIFY(shown.isNull());
        // Closing the dialog leaves the router on the history page.
        QCOMPARE(services().router.currentPath(), QStringLiteral("/dashboard/battles"));
    }

    // Ten thousand battles cost the page no widget more than one does, and a paint draws only the
    // rows in sight.
    void aLongHistoryMakesOnlyTheRowsInSight() {
        // Builds a reply with the given number of battles. Every field is filled, and the ids and
        // opponents are distinct, so the last row's opponent can be checked.
        const auto history = [](int rows) {
            Json results = Json::array();
            for (int i = 0; i < rows; ++i)
                results.push_back({{"public_id", "b-" + std::to_string(i)},
                                   {"created_at", "2026-12-13T23:42:10Z"},
                                   {"result_display", "Vitória"},
                                   {"opponent_username", "rival_" + std::to_string(i)},
                                   {"score", 10.5},
                                   {"gems", 4},
                                   {"coins", 100},
                                   {"game", "LEAGUE_OF_LEGENDS"}});
            return Json{{"results", results}};
        };
        _world.signIn();
        // Installs the reply, opens a fresh page in its own window, waits until every battle and
        // the account are loaded, and counts the page's descendant widgets.
        const auto widgetsFor = [&](int rows, BattleListScreen*& page) {
            _world.backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/battles/"), history(rows));
            page = new BattleListScreen(services());
            _world.newWindow(page);
            [&] {
                QTRY_VERIFY(!page->isLoadingBattles() && page->battles().size() == std::size_t(rows));
                QTRY_VERIFY(page->account().has_value());
            }();
            // Widgets already scheduled for deletion are deleted first, so they are not counted.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return int(page->findChildren<QWidget*>().size());
        };
        BattleListScreen* page = nullptr;
        const int few = widgetsFor(1, page);
        const int many = widgetsFor(10000, page);
        // One battle and ten thousand give the same widget count, so rows are painted rather than
        // made of widgets.
        QCOMPARE(many, few);
        ListView* rows = listView(page, QStringLiteral("battleRows"));
        QCOMPARE(listRows(rows), 10000);
        rows->grab();
        QVERIFY(!rows->paintedRows().isEmpty());
        // No more rows are painted than fit the viewport, plus two for rows cut at its top and
        // bottom edges; with a 400 px viewport and 40 px rows that is at most 12.
        QVERIFY(rows->paintedRows().size() <= rows->viewport()->height() / rows->rowRect(0).height() + 2);
        // The last row's text is still read from the data, though it was never painted.
        QCOMPARE(listText(rows, 9999, "opponent"), QStringLiteral("rival_9999"));
    }

    // The player's name over the history reads as typed.
    void theNameReadsAsTyped_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        // Direction controls are dropped from the shown name; an override would otherwise reverse
        // the text after it.
        QTest::newRow("an override") << QStringLiteral("\u202Eevil_\u202Cana") << "evil_ana";
        QTest::newRow("marks and isolates")
            << QStringLiteral("\u200Fa\u200Eb\u061Cc\u2067d\u2069\u202Be\u202C") << "abcde";
    }
    void theNameReadsAsTyped() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        Json account = _world.demo().account;
        account["username"] = name.toStdString();
        // The account endpoint is overridden for any id, so the page reads the edited name.
        _world.backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/"), account);
        BattleListScreen* page = openHistory();
        QTRY_COMPARE(text(page, QStringLiteral("username")), shown);
    }

    // A long name is cut short: the opponent's in its column, the player's before the figures.
    void longNamesStayInTheirPlace() {
        Json account = _world.demo().account;
        account["username"] = kLongName.toStdString();
        _world.backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/"), account);
        _world.backend().onJson(
            QStringLiteral("GET"), QStringLiteral("/api/v1/battles/"),
            {{"results",
              Json::array({{{"public_id", "x"}, {"opponent_username", kLongName.toStdString()}, {"score", 1.5}}})}});
        BattleListScreen* page = openHistory();
        QTRY_COMPARE(text(page, QStringLiteral("username")), kLongName);
        // cutToItsColumn returns an empty text when the name is cut inside its column, and
        // otherwise a description that becomes the failure message.
        const QString problem = cutToItsColumn(listView(page, QStringLiteral("battleRows")), 0, kLongName);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // Where the name ends and the figures start, once the header and the summary are laid out.
        const auto ends = [page] {
            // Deferred deletions run before measuring, so the labels found are those in the
            // current layout.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const QWidget* name = page->findChild<QLabel*>(QStringLiteral("username"));
            const QWidget* figures = page->findChild<QLabel*>(QStringLiteral("battlesCount"));
            // Right edge of the name, then left and right edges of the first figure, all in page
            // coordinates.
            return std::tuple(name->mapTo(page, QPoint(name->width(), 0)).x(), figures->mapTo(page, QPoint(0, 0)).x(),
                              figures->mapTo(page, QPoint(figures->width(), 0)).x());
        };
        // Retried, as the positions change while the loads finish and the layout runs again.
        QTRY_VERIFY2(std::get<0>(ends()) <= std::get<1>(ends()),
                     qPrintable(QStringLiteral("name ends at %1, figures start at %2")
                                    .arg(std::get<0>(ends()))
                                    .arg(std::get<1>(ends()))));
        // The figures stay within the page's width.
        QVERIFY(std::get<2>(ends()) <= page->width());
    }

    // --- the result dialog ---------------------------------------------------------------------

    void theDialogShowsBothSidesAndTheRewards() {
        BattleResultScreen* dialog = openResult(kWon);
        QCOMPARE(dialog->title(), QStringLiteral("Você venceu!"));
        QCOMPARE(text(dialog, QStringLiteral("resultTitle")), QStringLiteral("Você venceu!"));
        // Each plate shows its side's score: the player's on the left, the opponent's on the right.
        const QWidget* mine = dialog->findChild<QWidget*>(QStringLiteral("myScore"));
        const QWidget* theirs = dialog->findChild<QWidget*>(QStringLiteral("opponentScore"));
        QVERIFY(mine != nullptr && theirs != nullptr);
        // Each plate carries its score as its accessible name, which is what is compared.
        QCOMPARE(mine->accessibleName(), QStringLiteral("152.5"));
        QCOMPARE(theirs->accessibleName(), QStringLiteral("131.25"));
        QVERIFY(mine->mapTo(dialog, QPoint()).x() < theirs->mapTo(dialog, QPoint()).x());
        QCOMPARE(text(dialog, QStringLiteral("mine:Abates")), QStringLiteral("6"));
        QCOMPARE(text(dialog, QStringLiteral("theirs:Abates")), QStringLiteral("5"));
        QCOMPARE(text(dialog, QStringLiteral("mine:Dragões")), QStringLiteral("2"));
        // A metric only the player has leaves the opponent's cell empty.
        QCOMPARE(text(dialog, QStringLiteral("theirs:Dragões")), QString());
        // The first amount is the mission's 15 gems, the second the battle's 40, and the third
        // their sum, 55.
        QCOMPARE(rewardAmounts(dialog), (QStringList{"+ 15", "+ 40", "+ 55"}));

        dialog->hoverReward(1, QPoint(400, 500));
        // The 240 by 140 box is centred on the point and ends 10 pixels above it: left 400 - 120 =
        // 280, top 500 - 10 - 140 = 350.
        QCOMPARE(dialog->tooltip()->geometry(), QRect(400 - 120, 500 - 10 - 140, 240, 140));
        QCOMPARE(text(dialog->tooltip(), QStringLiteral("tooltipTitle")), QStringLiteral("VITÓRIA NO X1"));
        QCOMPARE(text(dialog->tooltip(), QStringLiteral("doneLabel")), QStringLiteral("CONCLUÍDA"));
        // The battle reward's entry figure is the coins negated, as rewardFigures also shows with
        // 100 and 20.
        QCOMPARE(text(dialog->tooltip(), QStringLiteral("entryFigure")), QStringLiteral("-100"));
        QCOMPARE(text(dialog->tooltip(), QStringLiteral("rewardFigure")), QStringLiteral("40"));

        dialog->hoverReward(0, QPoint(300, 500));
        QCOMPARE(text(dialog->tooltip(), QStringLiteral("tooltipTitle")), QStringLiteral("MISSÃO EXTRA"));
        QCOMPARE(text(dialog->tooltip(), QStringLiteral("missionName")), QStringLiteral("Caçador de dragões"));
        QCOMPARE(text(dialog->tooltip(), QStringLiteral("entryFigure")), QStringLiteral("30"));
        QCOMPARE(text(dialog->tooltip(), QStringLiteral("rewardFigure")), QStringLiteral("15"));

        // Leaving puts the box back out of sight, above the window.
        dialog->hoverReward(std::nullopt);
        QCOMPARE(text(dialog->tooltip(), QStringLiteral("tooltipTitle")), QString());
        // Its bottom edge above zero means it is wholly off the top of the window.
        QVERIFY(dialog->tooltip()->geometry().bottom() < 0);
    }

    // Long names are cut to their thirds of the table: the three heads keep their columns and
    // "Métricas" shows whole between them.
    void longNamesKeepTheThreeHeads() {
        // The player's id from the demo account; the opponent gets the next id.
        const std::int64_t me = _world.demo().account["id"].get<std::int64_t>();
        const Json battle = {
            {"result", "WON"},
            {"score_order", Json::array({{{"label", "Abates"}, {"attribute", "kills"}}})},
            {"scores",
             Json::array(
                 {{{"account_id", me}, {"account__username", kLongName.toStdString()}, {"score", 10}, {"kills", 6}},
                  {{"account_id", me + 1},
                   {"account__username", kLongName.toStdString()},
                   {"score", 5},
                   {"kills", 5}}})}};
        // The :publicId pattern makes any id read this battle.
        _world.backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/battles/:publicId/"), battle);
        BattleResultScreen* dialog = openResult(QStringLiteral("nomes-longos"));
        const auto head = [dialog](const char* name) { return dialog->findChild<QLabel*>(QLatin1String(name)); };
        QLabel* mine = head("myNameHead");
        QLabel* metrics = head("metricsHead");
        QLabel* theirs = head("opponentNameHead");
        QVERIFY(mine && metrics && theirs);
        QTRY_VERIFY(metrics->width() > 0);
        QCOMPARE(mine->text(), kLongName);
        // Side by side, as wide as one another, inside the dialog's table.
        QVERIFY(mine->geometry().right() < metrics->geometry().left());
        QVERIFY(metrics->geometry().right() < theirs->geometry().left());
        // The three heads differ in width by at most a pixel, as a width split in thirds can leave
        // a remainder.
        QVERIFY(std::abs(mine->width() - theirs->width()) <= 1);
        QVERIFY(std::abs(mine->width() - metrics->width()) <= 1);
        QVERIFY(theirs->mapTo(dialog, QPoint(theirs->width(), 0)).x() <= dialog->width());
        // "Métricas" fits its label whole, while the long name is wider than its own label, so it
        // is cut.
        QVERIFY(metrics->fontMetrics().horizontalAdvance(metrics->text()) <= metrics->contentsRect().width());
        QVERIFY(mine->fontMetrics().horizontalAdvance(kLongName) > mine->contentsRect().width());
        QCOMPARE(text(dialog, QStringLiteral("mine:Abates")), QStringLiteral("6"));
        QCOMPARE(text(dialog, QStringLiteral("theirs:Abates")), QStringLiteral("5"));
    }

    void rewardFigures_data() {
        QTest::addColumn<QByteArray>("battle");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("done");
        QTest::addColumn<QString>("entry");
        // gems_earned feeds the first amount and gems the second, with the third being their sum.
        // Coins show negated as the entry figure, 0 when absent, and only WON counts as done.
        QTest::newRow("gems only") << QByteArray(R"({"result":"WON","gems":40,"coins":100})")
                                   << QStringList{"+ 0", "+ 40", "+ 40"} << "CONCLUÍDA"
                                   << "-100";
        QTest::newRow("nothing") << QByteArray(R"({"result":"LOST"})") << QStringList{"+ 0", "+ 0", "+ 0"}
                                 << "NÃO CONCLUÍDA"
                                 << "0";
        QTest::newRow("mission only") << QByteArray(R"({"result":"FORFEIT","gems_earned":7,"coins":20})")
                                      << QStringList{"+ 7", "+ 0", "+ 7"} << "NÃO CONCLUÍDA"
                                      << "-20";
    }
    void rewardFigures() {
        QFETCH(QByteArray, battle);
        QFETCH(QStringList, amounts);
        QFETCH(QString, done);
        QFETCH(QString, entry);
        // Raw bytes let each row send its battle exactly as written.
        _world.backend().on(
            QStringLiteral("GET"), QStringLiteral("/api/v1/battles/:publicId/"),
            [battle](const RecordedRequest&) { return FakeReply::text(battle, 200, "application/json"); });
        BattleResultScreen* dialog = openResult(QStringLiteral("qualquer"));
        QCOMPARE(rewardAmounts(dialog), amounts);
        dialog->hoverReward(1, QPoint(300, 400));
        QCOMPARE(text(dialog->tooltip(), QStringLiteral("doneLabel")), done);
        QCOMPARE(text(dialog->tooltip(), QStringLiteral("entryFigure")), entry);
        dialog->hoverReward(0, QPoint(300, 400));
        // None of these battles has a mission, so the mission tooltip says so.
        QCOMPARE(text(dialog->tooltip(), QStringLiteral("noMission")), QStringLiteral("Missão não selecionada"));
    }

    // A failed read leaves the dialog without a battle: no title, "-" for both, every reward 0.
    void aFailedReadShowsAnEmptyDialog_data() {
        QTest::addColumn<QString>("publicId");
        QTest::newRow("unknown") << QStringLiteral("nao-existe");
        // Both rows leave no battle: one because the back end does not know the id, the other
        // because the id is empty.
        QTest::newRow("empty id") << QString();
    }
    void aFailedReadShowsAnEmptyDialog() {
        QFETCH(QString, publicId);
        BattleResultScreen* dialog = openResult(publicId);
        QTRY_COMPARE(dialog->title(), QString());
        QVERIFY(!dialog->battle());
        QCOMPARE(rewardAmounts(dialog), (QStringList{"+ 0", "+ 0", "+ 0"}));
        // The dialog keeps its labels without a battle.
        QVERIFY(dialog->findChildren<QLabel*>().size() > 0);
        // An empty id is refused before any request.
        QCOMPARE(_world.backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/battles//")).size(), 0);
    }

    // Its own route shows it as a page, which the close button pops.
    void theRouteShowsItAsAPage() {
        _world.signIn();
        _world.showApp();
        QTRY_COMPARE(services().router.currentPath(), QStringLiteral("/dashboard/lobby"));
        StackRouter* dashboard = services().router.activeChild();
        QVERIFY(dashboard != nullptr);
        // The route is pushed on the dashboard's stack; the push's result is not needed, hence the
        // empty handler.
        runDetached(_world.app(), dashboard->push(BattleResultRoute(kWon)), [](const std::optional<QVariant>&) {});
        BattleResultScreen* page = nullptr;
        QTRY_VERIFY((page = _world.app()->findChild<BattleResultScreen*>()) != nullptr);
        QCOMPARE(page->publicId(), kWon);
        QTRY_COMPARE(page->title(), QStringLiteral("Você venceu!"));
        click(page->closeButton());
        // Popping returns to the path the page was pushed over.
        QTRY_COMPARE(services().router.currentPath(), QStringLiteral("/dashboard/lobby"));
    }

    // From the battle page: only the close button ends it, through the page's callback; the help
    // link closes it and shows the help page without the callback.
    void closing_data() {
        QTest::addColumn<bool>("withCallback");
        QTest::addColumn<bool>("help");
        QTest::newRow("close, no callback") << false << false;
        QTest::newRow("close, callback") << true << false;
        QTest::newRow("help, callback") << true << true;
    }
    void closing() {
        QFETCH(bool, withCallback);
        QFETCH(bool, help);
        _world.signIn();
        _world.showApp();
        QTRY_COMPARE(services().router.currentPath(), QStringLiteral("/dashboard/lobby"));
        int callbacks = 0;
        std::function<void()> onClose;
        if (withCallback)
            onClose = [&callbacks] { ++callbacks; };
        // onClose stays empty when the row asks for no callback.
        auto* dialog = new BattleResultScreen(services(), kWon, onClose);
        QPointer<BattleResultScreen> shown(dialog);
        // Pushed as a dialog through the router, with the push's result ignored.
        runDetached(_world.app(), services().router.pushDialog(dialog), [](const std::optional<QVariant>&) {});
        QTRY_VERIFY(dialog->isVisible() && dialog->battle());
        // A click beside the dialog does nothing here.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(!shown.isNull());
        if (help) {
            click(dialog->helpButton());
            QTRY_COMPARE(services().router.currentPath(), QStringLiteral("/dashboard/faq"));
            QTRY_VERIFY(shown.isNull());
            QCOMPARE(callbacks, 0);
            return;
        }
        click(dialog->closeButton());
        // With a callback, the close button calls it once and the dialog stays open; without one,
        // the dialog closes itself.
        QTRY_COMPARE(callbacks, withCallback ? 1 : 0);
        if (withCallback)
            QVERIFY(!shown.isNull());
        else
            QTRY_VERIFY(shown.isNull());
    }
};

QTEST_MAIN(BattleHistoryTest)
#include "tst_battle_history.moc"
