// The league list and the league FAQ against the demo back end, in a fixed time zone: the order
// and split of the list, the cards' texts and buttons, the loads and their failures, replies that
// arrive out of order, the reloads on return, and the FAQ's selection and text-only answers.
#include "ui/leagues/league_cards.h"
#include "ui/leagues/league_faq_screen.h"
#include "ui/leagues/league_list_screen.h"
#include "ui/leagues/league_rules.h"
#include "world_test.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "demo_world.h"
#include "fake_backend.h"
#include "manual_clock.h"
#include "router/placeholder_page.h"
#include "router/stack_router.h"
#include "test_support.h"
#include "theme/vantor_aura/theme.h"
#include "ui/leagues/league_list_style.h"
#include "wait.h"
#include "widgets/animated_value.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/divider.h"
#include "widgets/vantor_aura/sliced_corner_container.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

#include <ctime>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// Builds one league as the back end would send it, named "Liga <id>", DAILY, with entry cost 400
// and total reward 100. Status defaults to PUBLISHED and the owner to id 42, so a viewer with id 1
// does not own it unless ownerId says so. For example, leagueJson(3, std::nullopt) gives id 3 and
// "Liga 3", with no start.
Json leagueJson(int id, std::optional<const char*> startsAt, const char* status = "PUBLISHED", int ownerId = 42) {
    Json league = {{"id", id},
                   {"name", QStringLiteral("Liga %1").arg(id).toStdString()},
                   {"league_type", "DAILY"},
                   {"status", status},
                   {"status_display", "Situação"},
                   {"owner", {{"id", ownerId}, {"username", "dona"}}},
                   {"owner_id", ownerId},
                   {"total_reward", 100},
                   {"entry_cost", 400}};
    // An undated league has no "starts_at" key at all rather than a null value. The "-" entries in
    // splitByStart are built this way.
    if (startsAt)
        league["starts_at"] = *startsAt;
    return league;
}

// Wraps the leagues in the paged envelope the list endpoint returns. "count" equals the array's
// size and "next" is null, so the screen sees one complete, final page.
FakeReply page(const Json& leagues) {
    return FakeReply::json({{"count", leagues.size()}, {"next", nullptr}, {"results", leagues}});
}

// A league without an id maps to -1. A missing id then shows up as a readable mismatch in QCOMPARE
// instead of an exception.
std::vector<std::int64_t> idsOf(const std::vector<League>& leagues) {
    std::vector<std::int64_t> ids;
    for (const League& league : leagues)
        ids.push_back(league.id().value_or(-1));
    return ids;
}

QString valueOf(const QWidget* card, const char* row) {
    const QWidget* line = card->findChild<QWidget*>(QString::fromLatin1(row));
    const QLabel* value = line ? line->findChild<QLabel*>(QStringLiteral("value")) : nullptr;
    const QLabel* label = line ? line->findChild<QLabel*>(QStringLiteral("label")) : nullptr;
    return value && label ? value->text() + QLatin1Char('|') + label->text() : QStringLiteral("<none>");
}

}  // namespace

using Ids = std::vector<std::int64_t>;
// Registers Ids with the meta-type system, so the _data slots can use it as a column type and
// QFETCH can read it back.
Q_DECLARE_METATYPE(Ids)

class LeagueScreensTest : public WorldTest {
    Q_OBJECT
private:
    // The only clock the list screen gets, through the page builder in openList. Tests move it by
    // hand with advance(), so the 500 ms waits for search and reload are checked exactly, without
    // real sleeps.
    ManualClock _clock;

    // Only GETs to the leagues endpoint are counted. After backend().clearRecords() the count
    // starts again from zero, so the load made by openList drops out of it.
    QList<RecordedRequest> listRequests() const {
        return backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/"));
    }

    // The list as the header's tab opens it, on the test's clock, loaded.
    LeagueListScreen* openList() {
        // The route's builder is replaced before the app is shown, so the list the router builds
        // uses the test clock. cleanup() puts back the default by passing an empty builder.
        services().router.setPageBuilder(LeagueListRoute::kName, [this](const RouteData& data) {
            return new LeagueListScreen(*data.services, *data.router, &_clock);
        });
        _world.signIn();
        _world.showApp();
        LeagueListScreen* list = nullptr;
        // The QTRY_/QVERIFY macros return from the enclosing function on failure, which only
        // compiles in a void function, so they sit in a lambda. If a check fails, the lambda stops
        // early and openList returns whatever list holds, possibly null, with the failure already
        // recorded.
        [&] {
            // The app's own way to the dashboard first: it would otherwise land over the list.
            QTRY_VERIFY(services().router.activeChild() != nullptr);
            // navigate() returns an awaitable, and waitFor blocks until the router has finished
            // moving to the list's dashboard path.
            testing::waitFor(services().router.navigate(AppRouter::dashboardPath(LeagueListRoute::kName)));
            list = _world.app()->findChild<LeagueListScreen*>();
            QVERIFY(list != nullptr);
            // The screen runs two loads, leagues and account, and every list test expects both to
            // be finished before it starts.
            QTRY_VERIFY(!list->isLoadingLeagues() && !list->isLoadingAccount());
            QVERIFY(list->isVisible());
        }();
        return list;
    }

private Q_SLOTS:
    // The time zone is set once for the whole run. tzset() makes the C library reread TZ, so
    // local-time conversions, such as 23:05Z shown as 20:05, hold on any machine.
    void initTestCase() {
        qputenv("TZ", "America/Sao_Paulo");
        tzset();
        installTheme(*qApp);
        // A slide time of zero means snack bars have no slide-in to wait out before the tests read
        // their texts.
        SnackBarMessenger::setSlideMs(0);
    }
    // Each test function gets a freshly started world and stops it afterwards, so back-end
    // handlers and records from one test do not carry into the next.
    void init() { _world.start(); }
    void cleanup() {
        services().router.setPageBuilder(LeagueListRoute::kName, {});
        _world.stop();
    }

    // --- rules ---------------------------------------------------------------------------------

    // The two that start latest are highlights; the rest follow latest first, undated ones last in
    // the order they came.
    void splitByStart_data() {
        // Each space-separated token becomes one league, with ids counting up from 1 in token
        // order.
        QTest::addColumn<QString>("starts");  // one start per league, ids 1.., "-" for none
        QTest::addColumn<Ids>("highlights");
        QTest::addColumn<Ids>("others");
        QTest::newRow("none") << "" << Ids{} << Ids{};
        QTest::newRow("one") << "2026-12-01T00:00:00Z" << Ids{1} << Ids{};
        QTest::newRow("two, older first") << "2026-12-01T00:00:00Z 2026-12-02T00:00:00Z" << Ids{2, 1} << Ids{};
        QTest::newRow("three") << "2026-12-01T00:00:00Z 2026-12-03T00:00:00Z 2026-12-02T00:00:00Z" << Ids{2, 3}
                               << Ids{1};
        // Ids 1 and 3 are undated, and ids 2, 4 and 5 start on 12-01, 11-01 and 2027-01-01. Latest
        // first gives 5, 2, 4, with 5 and 2 taken as highlights, and the undated 1 and 3 then
        // follow in arrival order.
        QTest::newRow("undated last") << "- 2026-12-01T00:00:00Z - 2026-11-01T00:00:00Z 2027-01-01T00:00:00Z"
                                      << Ids{5, 2} << Ids{4, 1, 3};
        // With no dates at all, the first two leagues in arrival order fill the highlights.
        QTest::newRow("all undated keep their order") << "- - -" << Ids{1, 2} << Ids{3};
    }
    void splitByStart() {
        QFETCH(QString, starts);
        QFETCH(Ids, highlights);
        QFETCH(Ids, others);
        std::vector<League> leagues;
        int id = 0;
        // SkipEmptyParts makes the empty string of the "none" row produce no leagues rather than
        // one league with an empty start.
        for (const QString& start : starts.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // The optional holds a pointer from c_str(), so the std::string must stay alive until
            // leagueJson has copied the text into the JSON.
            const std::string text = start.toStdString();
            leagues.push_back(League::fromJson(
                leagueJson(++id, start == QLatin1String("-") ? std::nullopt : std::optional(text.c_str()))));
        }
        const league_rules::LeagueSplit split = league_rules::splitLeagues(leagues);
        QCOMPARE(idsOf(split.highlights), highlights);
        QCOMPARE(idsOf(split.others), others);
    }

    // Texts and buttons of a card, in local time three hours behind UTC.
    void cardTexts() {
        // 23:05 UTC is 20:05 in the zone set in initTestCase, still on 18 December, because going
        // back three hours does not cross midnight.
        const League dated = League::fromJson(leagueJson(1, "2026-12-18T23:05:00Z"));
        QCOMPARE(league_rules::cardDate(dated.startsAt()), QStringLiteral("18/12/2026"));
        QCOMPARE(league_rules::cardTime(dated.startsAt()), QStringLiteral("20:05"));
        // Without a start, both the date and the time fall back to "--".
        QCOMPARE(league_rules::cardDate(std::nullopt), QStringLiteral("--"));
        QCOMPARE(league_rules::cardTime(std::nullopt), QStringLiteral("--"));
        // A league with no "rewards" reads "Top 0". With three reward entries, at positions 1 to
        // 3, it reads "Top 3".
        QCOMPARE(league_rules::topText(dated), QStringLiteral("Top 0"));
        Json withRewards = leagueJson(2, std::nullopt);
        withRewards["rewards"] = Json::array({{{"position", 1}}, {{"position", 2}}, {{"position", 3}}});
        QCOMPARE(league_rules::topText(League::fromJson(withRewards)), QStringLiteral("Top 3"));
    }

    // In these rows only a DRAFT owned by the viewer (owner 1) gets an edit button. Only PUBLISHED
    // gets "Saiba mais", and every other status gets "Ver".
    void cardButtons_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("ownerId");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("open");
        QTest::newRow("published") << "PUBLISHED" << 1 << false << "Saiba mais";
        QTest::newRow("in progress") << "IN_PROGRESS" << 1 << false << "Ver";
        QTest::newRow("finished") << "FINISHED" << 1 << false << "Ver";
        QTest::newRow("my draft") << "DRAFT" << 1 << true << "Ver";
        QTest::newRow("someone else's draft") << "DRAFT" << 42 << false << "Ver";
    }
    void cardButtons() {
        QFETCH(QString, status);
        QFETCH(int, ownerId);
        QFETCH(bool, edit);
        QFETCH(QString, open);
        const League league =
            League::fromJson(leagueJson(7, "2026-12-18T23:00:00Z", status.toUtf8().constData(), ownerId));
        // The viewer's id is 1, which is what makes the ownerId 1 rows the viewer's own leagues.
        const Account me = Account::fromJson({{"id", 1}, {"role", "PLAYER"}});
        LeagueCard card(league, me, {}, {});
        QCOMPARE(card.findChild<QWidget*>(QStringLiteral("editButton")) != nullptr, edit);
        QCOMPARE(card.findChild<VantorAuraElevatedButton*>(QStringLiteral("openButton"))->text(), open);
        // Every row puts its value before its label. 23:00 UTC becomes 20:00 local time, and the
        // owner's username "dona" comes from leagueJson.
        QCOMPARE(valueOf(&card, "startRow"), QStringLiteral("18/12/2026|20:00"));
        QCOMPARE(valueOf(&card, "prizeRow"), QStringLiteral("Top 0|premiados"));
        QCOMPARE(valueOf(&card, "ownerRow"), QStringLiteral("dona|criador"));
        // The highlight card has no edit button even for the "my draft" row, where the regular
        // card does.
        HighlightLeagueCard highlight(league, {});
        QVERIFY(highlight.findChild<QWidget*>(QStringLiteral("editButton")) == nullptr);
    }

    // --- the list ------------------------------------------------------------------------------

    void loadsTheFixedFiltersAndSplits() {
        // Opening the list sends exactly one request, so the page neither loads twice on its way
        // in nor pages further.
        LeagueListScreen* list = openList();
        const QList<RecordedRequest> sent = listRequests();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().query.toString(QUrl::FullyEncoded),
                 QStringLiteral("status=PUBLISHED,IN_PROGRESS,FINISHED&league_type=DAILY,SERIES&page=1&search="));
        // The demo's nine public leagues and the player's own draft, which the back end adds.
        QCOMPARE(list->leagues().size(), std::size_t(10));
        // Of the demo's dated leagues, 15 and 16 start latest.
        QCOMPARE(idsOf(list->highlightLeagues()), (Ids{15, 16}));
        // The eight remaining leagues follow in start order, latest first. Together with the two
        // highlights this accounts for all ten loaded leagues.
        QCOMPARE(idsOf(list->otherLeagues()), (Ids{14, 11, 1, 12, 3, 2, 13, 4}));
        QCOMPARE(list->findChildren<HighlightLeagueCard*>().size(), 2);
        // The count of 8 means the highlight cards do not match LeagueCard in findChildren, so
        // each kind of card is counted on its own.
        QCOMPARE(list->findChildren<LeagueCard*>().size(), 8);
        // The others header shows here because more than two leagues are loaded.
        QVERIFY(list->findChild<QWidget*>(QStringLiteral("othersHeader"))->isVisibleTo(list));
    }

    // The cards scroll in a box that starts below the "LIGAS" title: scrolled, none passes under it,
    // and before any scroll the first heading stands where it did.
    void cardsScrollBelowTheTitle() {
        LeagueListScreen* list = openList();
        auto* scroll = list->findChild<QScrollArea*>(QStringLiteral("leagueScroll"));
        auto* frame = list->findChild<SlicedCornerContainer*>();
        QVERIFY(scroll != nullptr && frame != nullptr);
        // The band ends at its lower rule, across the middle of its last divider.
        const int rule = frame->titleHeader()->mapTo(list, QPoint()).y() + frame->titleHeader()->height() -
                         int(VantorAuraDivider::kHeight / 2);
        // The viewport's rectangle is taken in the list's coordinates, the same space as the rule,
        // so the two can be compared directly.
        const QRect viewport(scroll->viewport()->mapTo(list, QPoint()), scroll->viewport()->size());
        QVERIFY2(viewport.top() >= rule, qPrintable(QStringLiteral("%1 < %2").arg(viewport.top()).arg(rule)));
        const QRect content(frame->contentRect());
        auto* heading = list->findChild<QWidget*>(QStringLiteral("highlightsHeading"));
        // Before any scrolling, the first heading sits exactly kListTop below the top of the
        // frame's content area.
        QCOMPARE(heading->mapTo(frame, QPoint()).y() - content.top(), league_list_style::kListTop);
    }

    void fewLeaguesShowOnlyHighlights_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("two") << 2;
        QTest::newRow("three") << 3;
    }
    void fewLeaguesShowOnlyHighlights() {
        QFETCH(int, count);
        Json leagues = Json::array();
        for (int i = 1; i <= count; ++i)
            leagues.push_back(leagueJson(i, QStringLiteral("2026-12-1%1T20:00:00Z").arg(i).toUtf8().constData()));
        // The handler is installed before openList, so the screen's very first load already gets
        // these leagues instead of the demo's.
        backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/"),
                     [leagues](const RecordedRequest&) { return page(leagues); });
        LeagueListScreen* list = openList();
        // The empty notice shows only at zero leagues, and the others header only above two. With
        // three leagues, two are highlights and one regular card remains, hence max(0, count - 2).
        QCOMPARE(list->findChild<QWidget*>(QStringLiteral("emptyLeagues"))->isVisibleTo(list), count == 0);
        QCOMPARE(list->findChild<QWidget*>(QStringLiteral("highlightsHeading"))->isVisibleTo(list), count > 0);
        QCOMPARE(list->findChild<QWidget*>(QStringLiteral("othersHeader"))->isVisibleTo(list), count > 2);
        QCOMPARE(list->findChildren<LeagueCard*>().size(), std::max(0, count - 2));
    }

    // A failed load says why and keeps what was shown; the loading state ends either way.
    void failedLoadKeepsTheLists() {
        LeagueListScreen* list = openList();
        // The texts collected so far are read and thrown away, so the checks below see only
        // messages from the loads in this test.
        _world.snackTexts();
        // A 503 reply with a "detail" field shows that detail text to the user.
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/"), {{"detail", "Fora do ar."}}, 503);
        testing::waitFor(list->fetchLeagues());
        QVERIFY(!list->isLoadingLeagues());
        QCOMPARE(list->leagues().size(), std::size_t(10));
        QVERIFY(_world.snackTexts().contains(QStringLiteral("Fora do ar.")));

        backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/"), [](const RecordedRequest&) {
            // A 200 reply whose "results" is a string, not an array, cannot be read. It shows the
            // generic message instead of any text from the reply.
            return FakeReply::json({{"results", "nada"}});
        });
        testing::waitFor(list->fetchLeagues());
        QCOMPARE(_world.snackTexts(),
                 QStringList{QStringLiteral("Não foi possível concluir a operação. Tente novamente.")});
        QVERIFY(!list->isLoadingLeagues());
        QCOMPARE(list->leagues().size(), std::size_t(10));
    }

    // Only the latest load's reply is shown, whatever order the replies come in.
    void anOvertakenReplyIsDropped() {
        LeagueListScreen* list = openList();
        // The reply for the "antiga" search is streamed from this object and stays unanswered
        // until the test writes the body into it.
        auto held = std::make_shared<FakeStream>();
        const QByteArray late = QByteArray::fromStdString(
            Json({{"next", nullptr}, {"results", Json::array({leagueJson(1, "2026-12-01T00:00:00Z")})}}).dump());
        backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/"),
                     [held, late](const RecordedRequest& request) {
                         // Replies are chosen by the search term: only "antiga" is held, and any
                         // other search answers at once with league 2.
                         if (request.query.queryItemValue(QStringLiteral("search")) == QLatin1String("antiga"))
                             return FakeReply::streamed(held, 200, "application/json", late.size());
                         return page(Json::array({leagueJson(2, "2026-12-02T00:00:00Z")}));
                     });
        // The first load is started but not awaited, so it is still in flight when the second one
        // begins.
        QCoro::Task<> first = list->fetchLeagues(QStringLiteral("antiga"));
        // Two requests, because the load made by openList is still in the record (nothing was
        // cleared) and the held one has now reached the back end.
        QTRY_COMPARE(listRequests().size(), 2);
        testing::waitFor(list->fetchLeagues(QStringLiteral("nova")));
        QCOMPARE(idsOf(list->leagues()), (Ids{2}));
        QVERIFY(!list->isLoadingLeagues());
        // The stale body, holding league 1, arrives only after the newer load has already been
        // shown.
        held->write(late);
        testing::waitFor(std::move(first));
        // Neither the full list nor the split picks up league 1, and the loading flag stays off
        // once the stale request ends.
        QCOMPARE(idsOf(list->leagues()), (Ids{2}));
        QCOMPARE(idsOf(list->highlightLeagues()), (Ids{2}));
        QVERIFY(!list->isLoadingLeagues());
    }

    // Returns from a league page within the wait restart it: one load, half a second after the
    // last one.
    void searchWaitsForTheLastChange() {
        LeagueListScreen* list = openList();
        backend().clearRecords();
        // "a" comes at time 0 and "b" at 300 ms. The wait restarts at "b", so at 799 ms nothing
        // has been sent, and at 800 ms, 500 ms after "b", exactly one request goes out.
        list->onSearchChanged(QStringLiteral("a"));
        _clock.advance(std::chrono::milliseconds(300));
        list->onSearchChanged(QStringLiteral("b"));
        _clock.advance(std::chrono::milliseconds(499));
        // processEvents lets any timer that is already due fire before the test checks that
        // nothing was sent.
        QCoreApplication::processEvents();
        QVERIFY(listRequests().isEmpty());
        _clock.advance(std::chrono::milliseconds(1));
        QTRY_COMPARE(listRequests().size(), 1);
        QCOMPARE(listRequests().first().query.queryItemValue(QStringLiteral("search")), QStringLiteral("b"));
        QTRY_VERIFY(!list->isLoadingLeagues());
    }

    void returningFromALeaguePageReloadsLater() {
        // The league route gets a placeholder page, so opening a card only moves the router and
        // loads nothing for the league itself.
        services().router.setPageBuilder(LeagueRoute::kName, [](const RouteData& data) {
            return new PlaceholderPage(data.def->name, pageTitle(data.def->name));
        });
        LeagueListScreen* list = openList();
        backend().clearRecords();
        // This is the first regular card, not a highlight, and its open button leads to that
        // league's page.
        auto* card = list->findChildren<LeagueCard*>().first();
        click(card->findChild<QWidget*>(QStringLiteral("openButton")));
        QTRY_VERIFY(services().router.currentPath().endsWith(QStringLiteral("/leagues/%1").arg(*card->league().id())));
        // Back to the list, as the page's own back does.
        testing::waitFor(services().router.navigate(AppRouter::dashboardPath(LeagueListRoute::kName)));
        QTRY_COMPARE(services().router.currentPath(), AppRouter::dashboardPath(LeagueListRoute::kName));
        // The reload is armed on return but not yet sent. It goes out 500 ms later on the test
        // clock, one request after 499 + 1 ms.
        QTRY_VERIFY(list->isReloadPending());
        _clock.advance(std::chrono::milliseconds(499));
        QCoreApplication::processEvents();
        QVERIFY(listRequests().isEmpty());
        _clock.advance(std::chrono::milliseconds(1));
        QTRY_COMPARE(listRequests().size(), 1);
        // This restores the league route's own builder, which cleanup() does not reset.
        services().router.setPageBuilder(LeagueRoute::kName, {});
    }

    void aLeagueWithoutIdOpensNothing() {
        LeagueListScreen* list = openList();
        const QString before = services().router.currentPath();
        // A default League has no id, so there is no path to open, and the router's current path
        // must stay the same.
        list->goToLeagueDetailsScreen(League());
        // Events are processed once, so that a queued navigation, if one were posted, would have
        // run before the path is compared.
        QCoreApplication::processEvents();
        QCOMPARE(services().router.currentPath(), before);
    }

    // The panel, the toggle's area and the title's spacer move together over 300 ms, both ways;
    // "FILTROS" shows once there is room for it.
    void filterPanelSlides() {
        LeagueListScreen* list = openList();
        auto* slot = list->findChild<QWidget*>(QStringLiteral("filterSlot"));
        QVERIFY(!slot->isVisible());
        // When closed, the panel takes no width and the toggle's area is 48 pixels wide.
        QCOMPARE(list->filterPanelWidth(), 0);
        QCOMPARE(list->toggleAreaWidth(), 48);
        click(list->findChild<QWidget*>(QStringLiteral("filterToggle")));
        AnimatedValue* opening = list->filterOpening();
        QVERIFY(opening->isRunning());
        QCOMPARE(opening->durationMs(), 300);
        QCOMPARE(opening->target(), 1.0);
        // finish() jumps the animation to its target, so the end widths can be checked without
        // waiting the 300 ms.
        opening->finish();
        QCOMPARE(list->filterPanelWidth(), 300);
        QCOMPARE(list->toggleAreaWidth(), 300);
        QCOMPARE(slot->width(), 300);
        QVERIFY(slot->isVisible());
        QVERIFY(list->findChild<QWidget*>(QStringLiteral("filterPanel"))->isVisible());
        QVERIFY(list->findChild<QWidget*>(QStringLiteral("filtersLabel"))->isVisible());
        click(list->findChild<QWidget*>(QStringLiteral("filterToggle")));
        // The second click runs the same animation object backwards, toward 0, rather than
        // creating a new one.
        QVERIFY(opening->isRunning());
        QCOMPARE(opening->target(), 0.0);
        opening->finish();
        QCOMPARE(list->filterPanelWidth(), 0);
        QCOMPARE(list->toggleAreaWidth(), 48);
        QVERIFY(!slot->isVisible());
        QVERIFY(!list->findChild<QWidget*>(QStringLiteral("filtersLabel"))->isVisible());
        QVERIFY(!opening->isRunning());
    }

    // The filter panel only narrows the grid: its controls keep their values and ask for nothing.
    void filtersChangeNothing() {
        LeagueListScreen* list = openList();
        backend().clearRecords();
        auto* panel = list->findChild<QWidget*>(QStringLiteral("filterPanel"));
        QVERIFY(!panel->isVisible());
        click(list->findChild<QWidget*>(QStringLiteral("filterToggle")));
        // showFilters() is already true right after the click, before the opening animation has
        // run.
        QVERIFY(list->showFilters());
        QVERIFY(panel->isVisible());
        const QList<QCheckBox*> boxes = panel->findChildren<QCheckBox*>();
        // The panel holds 13 boxes. Clicking each one leaves its state as it was, so the boxes are
        // fixed displays.
        QCOMPARE(boxes.size(), 13);
        for (QCheckBox* box : boxes) {
            const bool before = box->isChecked();
            box->click();
            QCOMPARE(box->isChecked(), before);
        }
        // Clearing the filters sends no request and leaves the eight regular leagues as they were.
        click(panel->findChild<QWidget*>(QStringLiteral("clearFilters")));
        QCoreApplication::processEvents();
        QVERIFY(listRequests().isEmpty());
        QCOMPARE(list->otherLeagues().size(), std::size_t(8));
    }

    // The first box of each group is ticked and filled green; the others are an outline on the
    // panel; the toggle is its glyph alone, lit by nothing under the pointer.
    void filterBoxesShowTheirStates() {
        LeagueListScreen* list = openList();
        QWidget* toggle = list->findChild<QWidget*>(QStringLiteral("filterToggle"));
        click(toggle);
        list->filterOpening()->finish();
        auto* panel = list->findChild<QWidget*>(QStringLiteral("filterPanel"));
        QStringList ticked;
        const int side = league_list_style::kFilterBox;
        for (QCheckBox* box : panel->findChildren<QCheckBox*>()) {
            // Each box is at least as wide as its size hint, so its text is not cut off.
            QVERIFY(box->width() >= box->sizeHint().width());
            const QImage image = box->grab().toImage();
            const int middle = image.height() / 2;
            // The sample point is 30% of a box side across and a quarter side above the middle,
            // inside the square's upper left. That is where the fill colour shows.
            const QColor inside = image.pixelColor(int(side * 0.3), middle - int(side * 0.25));
            if (box->isChecked()) {
                ticked.append(box->text());
                QCOMPARE(inside, league_list_style::ticked);
            } else {
                // Pixel 1 on the middle row lies on the outline, which must be more than 60
                // lightness units above the inside point of an empty box.
                const QColor edge = image.pixelColor(1, middle);
                QVERIFY2(edge.lightness() > inside.lightness() + 60, qPrintable(box->text()));
                QVERIFY(inside != league_list_style::ticked);
            }
        }
        // The ticked texts, in the order findChildren returns the boxes, one per group.
        QCOMPARE(ticked, (QStringList{"Em andamento", "League of Legends", "Daily", "Kestrova"}));
        const QImage resting = toggle->grab().toImage();
        QTest::mouseMove(toggle);
        // The pointer is moved over the toggle and an enter event is also sent straight to it.
        // Pixel (2, 2) matching the resting grab shows that hovering changes nothing.
        QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), toggle->mapToGlobal(QPointF(4, 4)));
        QCoreApplication::sendEvent(toggle, &enter);
        QCOMPARE(toggle->grab().toImage().pixelColor(2, 2), resting.pixelColor(2, 2));
    }

    // --- the FAQ -------------------------------------------------------------------------------

    LeagueFaqScreen* openFaq() {
        _world.signIn();
        // The FAQ screen is built on its own and shown in a new window, outside the router.
        auto* faq = new LeagueFaqScreen(services());
        _world.newWindow(faq);
        QSignalSpy loaded(faq, &LeagueFaqScreen::loaded);
        // The loading check covers a load that finished before the spy was connected. The lambda
        // lets the QTRY macro return early from it inside a function that returns a value.
        [&] { QTRY_VERIFY(!loaded.isEmpty() || !faq->isLoading()); }();
        return faq;
    }

    void faqSelectsTheFirstQuestion() {
        LeagueFaqScreen* faq = openFaq();
        QCOMPARE(faq->faqs().size(), std::size_t(4));
        // With nothing chosen yet, the screen selects the first question, id 1, and shows its
        // answer.
        QCOMPARE(faq->currentQuestion()->id(), std::optional<std::int64_t>(1));
        QTRY_VERIFY(faq->shownAnswer().startsWith(QStringLiteral("Uma liga é uma competição")));
        const QList<QWidget*> rows = faq->findChildren<QWidget*>(QStringLiteral("questionRow"));
        QCOMPARE(rows.size(), 4);
        // Row selection is exposed as the "selected" dynamic property, which the tests read in
        // place of looking at the drawing.
        QVERIFY(rows[0]->property("selected").toBool());
        QVERIFY(!rows[1]->property("selected").toBool());
    }

    // Markup in an answer is not laid out and pictures are not fetched.
    void faqAnswersAreTextOnly() {
        LeagueFaqScreen* faq = openFaq();
        // Choosing the second demo question, whose answer holds markup and a picture reference.
        faq->setCurrentQuestion(faq->faqs()[1]);
        QTRY_VERIFY(faq->shownAnswer().contains(QStringLiteral("abates")));
        const QTextDocument* document = faq->findChild<QTextEdit*>(QStringLiteral("answer"))->document();
        // No image resource is loaded for the picture's URL, so nothing was fetched for it.
        QVERIFY(const_cast<QTextDocument*>(document)
                    ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("https://exemplo.invalid/regras.png")))
                    .isNull());
        // The bold "Importante" from the markup is not laid out as bold, yet the answer's words
        // still show.
        QVERIFY(!document->toHtml().contains(QStringLiteral("font-weight:700;\">Importante")));
        QVERIFY(faq->shownAnswer().contains(QStringLiteral("abates")));
    }

    void faqPlaceholder_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("rows");
        // An empty array, an error status, an object in place of an array, and a question without
        // an answer all leave the placeholder shown.
        QTest::newRow("empty") << QByteArray("[]") << 200 << 0;
        QTest::newRow("failed") << QByteArray(R"({"detail":"Erro."})") << 500 << 0;
        QTest::newRow("unreadable") << QByteArray("{}") << 200 << 0;
        // The question without an answer is still listed and selected, but it has no text to
        // replace the placeholder.
        QTest::newRow("no answer") << QByteArray(R"([{"id":3,"question":"Posso sair?"}])") << 200 << 1;
    }
    void faqPlaceholder() {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(int, rows);
        backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/leaguefaq/"),
                     [=](const RecordedRequest&) { return FakeReply::text(reply, status, "application/json"); });
        LeagueFaqScreen* faq = openFaq();
        QTRY_VERIFY(!faq->isLoading());
        QCOMPARE(faq->shownAnswer(), QStringLiteral("Selecione uma pergunta à esquerda."));
        const QList<QWidget*> shown = faq->findChildren<QWidget*>(QStringLiteral("questionRow"));
        QCOMPARE(shown.size(), rows);
        if (rows > 0)
            QVERIFY(shown[0]->property("selected").toBool());
    }

    void equalQuestionsAreSelectedTogether() {
        // The first two entries have the same id, question and answer, and the third differs.
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/leaguefaq/"),
                         Json::array({{{"id", 9}, {"question", "Q"}, {"answer", "A"}},
                                      {{"id", 9}, {"question", "Q"}, {"answer", "A"}},
                                      {{"id", 10}, {"question", "R"}, {"answer", "B"}}}));
        LeagueFaqScreen* faq = openFaq();
        QTRY_VERIFY(!faq->isLoading());
        const QList<QWidget*> rows = faq->findChildren<QWidget*>(QStringLiteral("questionRow"));
        QCOMPARE(rows.size(), 3);
        // Selecting the first question also marks its identical twin, so selection follows equal
        // questions rather than a single row.
        QVERIFY(rows[0]->property("selected").toBool());
        QVERIFY(rows[1]->property("selected").toBool());
        QVERIFY(!rows[2]->property("selected").toBool());
    }
};

// QTEST_MAIN creates the application object and runs each private slot as a test, with each _data
// slot supplying the rows for the slot of the same name.
QTEST_MAIN(LeagueScreensTest)
#include "tst_league_screens.moc"
