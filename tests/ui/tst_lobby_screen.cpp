// The lobby over the fake back end's real WebSocket: its entry, the link it drives, matchmaking,
// match offers, challenges, notices and the hand-over to the battle page. Timers of the link and of
// the lobby run on a manual clock.
#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/picture_queue.h"
#include "core/services/client_frames.h"
#include "core/services/local_storage_service.h"
#include "demo_world.h"
#include "hostile_server.h"
#include "manual_clock.h"
#include "match_script.h"
#include "picture_bombs.h"
#include "test_support.h"
#include "ui/friends/friend_list_drawer.h"
#include "ui/lobby/lobby_screen.h"
#include "ui/lobby/lobby_style.h"
#include "ui/lobby/lobby_views.h"
#include "wait.h"
#include "widgets/feedback/toast.h"
#include "widgets/link_notice.h"
#include "widgets/vantor_aura/battle_button.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/icon_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"

#include <QLabel>
#include <QTest>
#include <QThread>

#include <qcoro6/qcoro/qcorosignal.h>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;

namespace {

// What a double waits on until the test opens it.
class Gate : public QObject {
    Q_OBJECT
public:
    // Runs the lobby screen inside the signed-in demo app against a fake back end and its
    // WebSocket, checking what the lobby shows and which frames it writes. init starts a fresh
    // world with a new ManualClock and SeamLog. startLobby installs a page builder whose seams are
    // doubles recording into that log. Tests push frames from the back end and read the lobby's
    // own frames through sent(), with settleFrames as the sync point between the two directions.
    // Link and lobby timers move only when a test advances the clock, and Gate with untilOpen
    // keeps the tour and announcement doubles pending until a test opens them.
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    // untilOpen awaits this signal, and open() emits it.
    void opened();
};

// What the lobby's seams were asked: the match-found dialog's double records its accounts and
// keeps its two actions for the test to press.
struct SeamLog {
    // Counts calls to the match-dialog seam, so tests can tell that a repeated offer built no
    // second dialog.
    int dialogsBuilt = 0;
    // The accounts handed to the latest dialog. The opponent is the account read from the back
    // end, or one built from the offer's own username when that read fails.
    std::optional<Account> player;
    std::optional<Account> opponent;
    // The dialog's two actions, moved out of the seam. Calling them stands in for pressing the
    // dialog's buttons.
    std::function<void()> accept;
    std::function<void()> cancel;
    // The QPointer goes null once the lobby deletes the widget, so tests treat either null or
    // hidden as closed.
    QPointer<QWidget> dialog;
    // Counts calls to the setup seam; the lobby's entry should make exactly one.
    int setups = 0;
    // A one-shot flag. takeCs2Restart returns it and clears it, so a later attempt in the same
    // lobby sees false.
    bool restartNeeded = false;
    // Counts bringToFront calls. The offer tests expect one only when the player still has to
    // confirm.
    int fronts = 0;
    // With the tour's and the announcements' doubles: each shows until its gate opens.
    bool editorial = false;
    // Counts tours started. Each start replaces tourGate with a fresh gate.
    int tours = 0;
    std::unique_ptr<Gate> tourGate;
    // Each announcements call appends the whole list it received, so size() counts calls and
    // front() is the first list.
    std::vector<std::vector<Announcement>> popups;
    std::unique_ptr<Gate> popupGate;
};

// SeamLog owns each gate made here, so storing a new one destroys the previous one.
std::unique_ptr<Gate> gate() {
    return std::make_unique<Gate>();
}

// Completes when `gate` opens.
QCoro::Task<> untilOpen(QPointer<Gate> gate) {
    // When the gate is already destroyed, the QPointer is null and the task completes at once.
    if (gate)
        co_await qCoro(gate.data(), &Gate::opened);
}

// onUserConnected without data. acknowledged() sends it and waits until the lobby reports being in
// the queue.
const QString kAck = QStringLiteral(R"({"event":"onUserConnected"})");

// Builds an onUserConnected frame that carries a match. The demo player (account 1) comes first,
// with meConfirmed as its flag. When players is above 1, opponentId follows, named Rival and
// already confirmed. For example, offer("m-1", 9001) is a two-player offer that the player still
// has to confirm.
QString offer(const QString& matchId, std::int64_t opponentId, bool meConfirmed = false, int players = 2) {
    Json list = Json::array({{{"account_id", 1}, {"username", "demo"}, {"is_match_confirmed", meConfirmed}}});
    if (players > 1)
        list.push_back({{"account_id", opponentId}, {"username", "Rival"}, {"is_match_confirmed", true}});
    const Json frame = {{"event", "onUserConnected"},
                        {"data", {{"id", matchId.toStdString()}, {"game", "COUNTER_STRIKE"}, {"players", list}}}};
    return QString::fromStdString(frame.dump());
}

}  // namespace

class LobbyScreenTest : public QObject {
    Q_OBJECT
private:
    // Started signed in by init and stopped by cleanup for each test.
    DemoWorld _world;
    // Handed to the world and to each lobby built, so their timers fire only inside
    // _clock->advance; recreated by init.
    std::unique_ptr<ManualClock> _clock;
    // The page builder's lambdas hold copies of this pointer, so a lobby rebuilt later in the same
    // test still records into this log.
    std::shared_ptr<SeamLog> _log;
    // Numbers settleFrames' markers so each marker is distinct and the wait matches only the
    // newest one.
    int _flushes = 0;

    FakeBackend& backend() const { return _world.backend(); }
    AppServices& services() const { return _world.services(); }
    // Null until the app is shown; when several lobbies exist, the first child found is returned.
    LobbyScreen* lobby() const { return _world.app() ? _world.app()->findChild<LobbyScreen*>() : nullptr; }
    // The dashboard's stack, whatever dialog lies over it.
    StackRouter& dashboard() const {
        // Router entries are searched by route name. A missing dashboard throws, so the test fails
        // instead of using a bad reference.
        for (const auto& entry : _world.router().stack())
            if (entry->def->name == BaseAppRoute::kName)
                return *entry->child;
        throw std::logic_error("no dashboard");
    }
    // What the lobby wrote on the link, without settleFrames' markers.
    QStringList sent() const {
        QStringList frames = backend().receivedMessages();
        // The markers would break exact comparisons such as sent() == {getActiveMatches}.
        frames.removeIf([](const QString& frame) { return frame.contains(QStringLiteral("testFlush")); });
        return frames;
    }

    // The app signed in as the demo player, its lobby with doubles for its seams, up and subscribed.
    void startLobby(const QString& game = QStringLiteral("COUNTER_STRIKE"), bool waitForLink = true) {
        // Set before the app shows, since the lobby is built afterwards. An empty string means no
        // game is chosen.
        services().settings.currentGame = game;
        auto log = _log;
        ManualClock* clock = _clock.get();
        // The builder keeps a raw clock pointer, which stays valid until cleanup resets _clock
        // after stopping the world.
        _world.router().setPageBuilder(LobbyRoute::kName, [log, clock](const RouteData& data) {
            LobbyScreen::Options options;
            // Reads the open_matchmake flag from the route data, which the lobby path test relies
            // on.
            options.openMatchmakeAtStart = LobbyScreen::opensMatchmake(data);
            options.clock = clock;
            // The match-dialog double returns a bare QWidget and hands its accounts and actions to
            // the log instead of showing real buttons.
            options.seams.matchDialog = [log](const Account& player, const Account& opponent,
                                              std::function<void()> accept, std::function<void()> cancel) {
                ++log->dialogsBuilt;
                log->player = player;
                log->opponent = opponent;
                log->accept = std::move(accept);
                log->cancel = std::move(cancel);
                auto* dialog = new QWidget;
                dialog->setObjectName(QStringLiteral("matchDialogDouble"));
                log->dialog = dialog;
                return dialog;
            };
            options.seams.ensureCs2Setup = [log] { ++log->setups; };
            // std::exchange returns the stored value and leaves false behind.
            options.seams.takeCs2Restart = [log] { return std::exchange(log->restartNeeded, false); };
            options.seams.bringToFront = [log](QWidget*) { ++log->fronts; };
            // The tour and announcement seams are set only for tests that set editorial before
            // calling startLobby.
            if (log->editorial) {
                options.seams.guidedTour = [log](QWidget*) {
                    ++log->tours;
                    log->tourGate = gate();
                    // The returned task finishes when the test opens this tour's gate.
                    return untilOpen(log->tourGate.get());
                };
                options.seams.announcements = [log](QWidget*, std::vector<Announcement> list) {
                    log->popups.push_back(std::move(list));
                    log->popupGate = gate();
                    return untilOpen(log->popupGate.get());
                };
            }
            return new LobbyScreen(*data.services, *data.router, std::move(options));
        });
        // Waits for the lobby to exist and then to finish loading before anything is pressed.
        _world.showApp();
        QTRY_VERIFY(lobby() != nullptr);
        QTRY_VERIFY(!lobby()->isLoading());
        // With waitForLink, the test starts from a connected link whose first getActiveMatches has
        // reached the back end. Tests where the back end refuses pass false, because that state
        // would never come.
        if (waitForLink) {
            QTRY_COMPARE(services().webSocket.status(), ConnectionStatus::connected);
            QTRY_VERIFY(sent().contains(clientFrames::getActiveMatches()));
        }
    }

    // Every frame sent so far has been handled by the lobby; while the link is up, every frame the
    // lobby wrote has reached the back end too.
    void settleFrames() {
        // Frames from the back end are handled first, and processEvents then runs the queued calls
        // they caused.
        awaitFramesHeard(services(), backend());
        QCoreApplication::processEvents();
        // The other way: frames keep their order, so once this marker is in, so is all the lobby wrote.
        if (services().webSocket.status() != ConnectionStatus::connected)
            return;
        // Only when connected: otherwise the marker could not arrive and the wait would only time
        // out. The marker goes out on the same link after everything the lobby wrote, so seeing it
        // proves the earlier frames arrived.
        const QString marker = QStringLiteral(R"({"action":"testFlush","n":%1})").arg(++_flushes);
        services().webSocket.sendMessage(marker);
        QTRY_VERIFY(backend().receivedMessages().contains(marker));
    }

    // Only visible dialogs count, and the first one with the name wins. A warning therefore counts
    // as gone once it is hidden.
    DefaultAlertDialog* dialogNamed(const QString& name) const {
        for (auto* dialog : _world.window()->findChildren<DefaultAlertDialog*>())
            if (dialog->objectName() == name && dialog->isVisible())
                return dialog;
        return nullptr;
    }
    // Waits for the warning, presses its understood button, and waits until no visible dialog of
    // that name remains.
    void understand(const QString& warning) {
        QTRY_VERIFY(dialogNamed(warning) != nullptr);
        auto* button = dialogNamed(warning)->findChild<VantorAuraElevatedButton*>(QStringLiteral("understoodButton"));
        QVERIFY(button != nullptr);
        button->click();
        QTRY_VERIFY(dialogNamed(warning) == nullptr);
    }
    // The battle button pressed through the game warning: "matchmake" is sent.
    void queueUp() {
        // The button first shows the game warning. Only after it is understood does the lobby
        // enter connecting.
        lobby()->pressBattleButton();
        understand(QStringLiteral("gameWarning"));
        QTRY_COMPARE(lobby()->battleStatus(), BattleStatus::connecting);
    }
    void acknowledged() {
        // This frame moves the lobby into the queue.
        backend().sendFrame(kAck);
        QTRY_VERIFY(lobby()->isInQueue());
    }
    QList<ToastItem*> toasts() const {
        // Returns an empty list when the window has no overlay.
        ToastOverlay* overlay = ToastOverlay::of(_world.window(), false);
        return overlay ? overlay->items() : QList<ToastItem*>();
    }
    ToastItem* toastTitled(const QString& title) const {
        // Dismissed items may stay in the list while they leave, so they are skipped.
        for (ToastItem* item : toasts())
            if (item->title() == title && !item->isDismissed())
                return item;
        return nullptr;
    }
    // A carousel of three active banners in `window`, shown.
    static BannerCarousel* threeBannersShown(ManualClock& clock, QWidget& window) {
        // The window's size gives the carousel room. The carousel is the window's child, so it is
        // destroyed with the window.
        window.resize(800, 400);
        auto* carousel = new BannerCarousel(
            clock, [](const QString&) {}, &window);
        std::vector<Banner> banners;
        // Three active banners with ids 1 to 3 and nothing else set.
        for (int id = 1; id <= 3; ++id)
            banners.push_back(Banner(BannerFields{.id = id, .isActive = true}));
        carousel->setBanners(std::move(banners));
        window.show();
        return carousel;
    }

    static QString labelsOf(QWidget* view) {
        // Collects the view's own text when it is a label, then each descendant label's text,
        // joined with '|'. A '|' before a string therefore matches any label but the first one
        // collected whose text starts with that string.
        QStringList texts;
        if (auto* self = qobject_cast<QLabel*>(view))
            texts.append(self->text());
        for (QLabel* label : view->findChildren<QLabel*>())
            texts.append(label->text());
        return texts.join(QLatin1Char('|'));
    }
    QString topPage() const {
        // Names the top page of the dashboard stack, or returns an empty string when there is
        // none.
        for (const auto& entry : _world.router().stack())
            if (entry->def->name == BaseAppRoute::kName && entry->child && entry->child->top())
                return entry->child->top()->def->name;
        return {};
    }

private Q_SLOTS:
    // Each test gets a fresh clock and seam log, and the world starts signed in with this clock.
    // Account 9001 is then made readable, so offers naming it use those fields; other ids, such as
    // 4242, have no route.
    void init() {
        _clock = std::make_unique<ManualClock>();
        _log = std::make_shared<SeamLog>();
        _world.startSignedIn(_clock.get());
        // An opponent whose account can be read.
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/9001/"),
                         {{"id", 9001},
                          {"username", "KestrovaBot"},
                          {"avatar_id", 2},
                          {"equipped_hero", {{"hero", {{"artboard_name", "Villager"}}}}}});
    }
    void cleanup() {
        // The world stops while the clock it was started with still exists.
        _world.stop();
        _clock.reset();
    }

    void entryDrivesTheLinkOnceAndShowsThePlatform() {
        startLobby();
        // The lobby's entry calls the setup seam once.
        QCOMPARE(_log->setups, 1);
        // The greeting's figures reach the lobby: it listens before the link opens.
        QTRY_COMPARE(lobby()->onlineUsers(), qint64(128));
        QCOMPARE(lobby()->queueTime(), qint64(42));
        QVERIFY(labelsOf(lobby()).contains(QStringLiteral("128 jogadores online")));
        QVERIFY(labelsOf(lobby()).contains(QStringLiteral("Fila média 0:42")));
        QCOMPARE(lobby()->statusLabel()->text(), QStringLiteral("Status: Conectado"));
        // One handshake and a single frame, the subscription: the entry opened the link once and
        // wrote nothing else.
        QCOMPARE(backend().webSocketHandshakes().size(), 1);
        QCOMPARE(sent(), QStringList{QStringLiteral(R"({"action":"getActiveMatches"})")});
        // The entry's calls, the version report with the package's version.
        QTRY_COMPARE(
            backend().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/accounts/set_app_version/")).size(),
            1);
        const PackageInfo package = PackageInfo::current();
        // The version reported is the package's version and build number joined by '+'.
        QCOMPARE(dumped(backend()
                            .requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/accounts/set_app_version/"))
                            .first()
                            .json()),
                 dumped({{"app_version", (package.version + QLatin1Char('+') + package.buildNumber).toStdString()}}));
        // Each of these paths is read at least once, and the path is printed on failure.
        for (const QString& path :
             {QStringLiteral("/api/v1/minimum_version/"), QStringLiteral("/api/v1/accounts/1/"),
              QStringLiteral("/api/v1/accounts/1/steam_gamer_name/"), QStringLiteral("/api/v1/banners/"),
              QStringLiteral("/api/v1/messages/last_message_time/")})
            QTRY_VERIFY2(!backend().requestsTo(QStringLiteral("GET"), path).isEmpty(), qPrintable(path));
        QTRY_VERIFY(services().header.account().has_value());
        // The header's account and the banners read at entry both reach the screen.
        QTRY_COMPARE(lobby()->bannerCarousel()->banners().size(), std::size_t(2));

        // Coming back from a page above asks for the battles again; rebuilding asks nothing more.
        runDetached(lobby(), dashboard().push(StoreRoute()), [](const std::optional<QVariant>&) {});
        // A page is pushed over the lobby and popped again; the push's result is ignored.
        QTRY_COMPARE(topPage(), QString(StoreRoute::kName));
        QVERIFY(dashboard().pop());
        // Shown again, the lobby asks for its battles a second time, over the same link.
        QTRY_COMPARE(sent().count(clientFrames::getActiveMatches()), 2);
        QCOMPARE(backend().webSocketHandshakes().size(), 1);
    }

    void bannersMoveOnForwardsPastTheLast() {
        ManualClock clock;
        QWidget window;
        BannerCarousel* carousel = threeBannersShown(clock, window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Two turns round: each slide starts where the last ended and moves on, also from the
        // last banner to the first.
        for (int step = 1; step <= 6; ++step) {
            // Read before the clock moves, so the check below proves the position moved forwards.
            const qreal from = carousel->position();
            // One advance period moves the index at once. The slide's position changes while the
            // test waits, which is why it is polled.
            clock.advance(std::chrono::milliseconds(lobby_style::kBannerAdvanceMs));
            // Over six steps the index goes 1, 2, 0, 1, 2, 0.
            QCOMPARE(carousel->currentIndex(), step % 3);
            QTRY_VERIFY(carousel->position() != from);
            // On the step from the last banner, from is 2, so the position first rises past 2
            // before settling at 0.
            QVERIFY2(
                carousel->position() > from,
                qPrintable(QStringLiteral("step %1: from %2 to %3").arg(step).arg(from).arg(carousel->position())));
            QTRY_COMPARE(carousel->position(), qreal(step % 3));
        }
    }

    // A banner's picture is read by its bytes on a worker and cut to cover the banner: the pair a
    // hostile back end sent (a 5600×5600 PNG and an SVG named .png) costs the window nothing, the
    // PNG shows and the SVG is a broken picture; the 8190×4090 PNG shows.
    void bannerPictures_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("shown");
        QTest::newRow("a 5600x5600 PNG") << bandedPng(5600, 5600, 0xffff0000, 0xff0000ff) << true;
        QTest::newRow("an 8190x4090 PNG") << bandedPng(8190, 4090, 0xffff0000, 0xff0000ff) << true;
        QTest::newRow("an SVG named .png") << dashedSvg() << false;
    }
    void bannerPictures() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, shown);
        // This path serves the row's bytes labelled image/png, whatever they really are.
        backend().on(QStringLiteral("GET"), QStringLiteral("/media/banner.png"),
                     [bytes](const RecordedRequest&) { return FakeReply::text(bytes, 200, "image/png"); });
        ManualClock clock;
        QWidget window;
        window.resize(400, 200);
        auto* carousel = new BannerCarousel(
            clock, [](const QString&) {}, &window);
        carousel->setBanners({Banner(BannerFields{
            .id = 1, .isActive = true, .backgroundImage = backend().baseUrl() + QStringLiteral("/media/banner.png")})});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Reading the large pictures may take long, hence the 30 second limit.
        QTRY_VERIFY_WITH_TIMEOUT(carousel->isLoaded(0), 30000);
        const QImage drawn = carousel->grab().toImage();
        // The probes below sit in the middle column, 4 pixels inside the top and bottom of the
        // banner's box. A shown picture gives red at the top and blue at the bottom; the broken
        // picture gives neither.
        const QSize banner = lobby_style::kBannerSize;
        // The upper half red over the lower blue, covering the banner's box.
        QCOMPARE(drawn.pixel(banner.width() / 2, 4) == qRgb(255, 0, 0), shown);
        QCOMPARE(drawn.pixel(banner.width() / 2, banner.height() - 4) == qRgb(0, 0, 255), shown);
        // A shown picture must have been read on a thread other than the test's.
        if (shown)
            QVERIFY(picture::lastReadThread() != QThread::currentThreadId());
    }

    // Behind a page or in a hidden window the banners stand still with no timer left to wake the
    // program; once painted in sight again they move on from where they stood.
    void bannersWaitWithoutATimerWhileUnseen_data() {
        QTest::addColumn<bool>("covered");
        QTest::newRow("a page over them") << true;
        QTest::newRow("the window hidden") << false;
    }
    void bannersWaitWithoutATimerWhileUnseen() {
        QFETCH(bool, covered);
        ManualClock clock;
        QWidget window;
        BannerCarousel* carousel = threeBannersShown(clock, window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // An opaque page covering the whole window hides the carousel in the covered row.
        auto* page = new QWidget(&window);
        page->setAttribute(Qt::WA_OpaquePaintEvent);
        page->setGeometry(window.rect());
        if (covered)
            page->show();
        else
            window.hide();
        const auto advance = std::chrono::milliseconds(lobby_style::kBannerAdvanceMs);
        // After one period unseen, no timer is left armed.
        clock.advance(advance);
        QCOMPARE(clock.activeTimers(), 0);
        // Five more periods move nothing: the first banner stays at position 0.
        clock.advance(5 * advance);
        QCOMPARE(carousel->currentIndex(), 0);
        QCOMPARE(carousel->position(), 0.0);
        if (covered)
            page->hide();
        else
            window.show();
        // Painted in sight again, the carousel arms its timer once more, and one period moves it
        // to the next banner.
        QTRY_COMPARE(clock.activeTimers(), 1);
        clock.advance(advance);
        QCOMPARE(carousel->currentIndex(), 1);
    }

    void tourOnceThenAnnouncements_data() {
        QTest::addColumn<bool>("shownBefore");
        QTest::addColumn<int>("announcements");

        QTest::newRow("first start, two announcements") << false << 2;
        QTest::newRow("first start, no announcements") << false << 0;
        QTest::newRow("tour already seen") << true << 1;
    }
    void tourOnceThenAnnouncements() {
        QFETCH(bool, shownBefore);
        QFETCH(int, announcements);

        // Builds N announcements with ids 1 to N and otherwise identical fields.
        Json results = Json::array();
        for (int i = 1; i <= announcements; ++i)
            results.push_back({{"id", i},
                               {"title", "Novidade"},
                               {"image_url", nullptr},
                               {"deeplink", "/dashboard/store"},
                               {"is_active", true},
                               {"created_at", "2026-12-01T09:30:00.000000Z"},
                               {"updated_at", "2026-12-01T09:30:00.000000Z"}});
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/announcements/active/"),
                         {{"count", announcements}, {"results", results}});
        // Removing the stored flag makes this a first start, so the tour shows.
        if (!shownBefore)
            services().preferences.remove(QStringLiteral("hasShownTour"));
        // The gated editorial seams must be set before the lobby is built.
        _log->editorial = true;
        startLobby();
        const QString path = QStringLiteral("/api/v1/announcements/active/");
        if (!shownBefore) {
            QTRY_COMPARE(_log->tours, 1);
            // While the tour shows, nothing is stored and the announcements wait.
            QVERIFY(!services().preferences.value(QStringLiteral("hasShownTour")).has_value());
            // Gives the lobby a chance to ask for announcements early. None may be requested while
            // the tour is open.
            settleFrames();
            QVERIFY(backend().requestsTo(QStringLiteral("GET"), path).isEmpty());
            QVERIFY(_log->popups.empty());
            // Closing the tour stores the flag as true.
            _log->tourGate->open();
            QTRY_VERIFY(services().preferences.value(QStringLiteral("hasShownTour")) == std::optional<Json>(true));
        }
        // One request for announcements, whether or not a tour came first.
        QTRY_COMPARE(backend().requestsTo(QStringLiteral("GET"), path).size(), 1);
        if (announcements > 0) {
            QTRY_COMPARE(_log->popups.size(), std::size_t(1));
            // All announcements come in one call, in order, the first one with id 1.
            QCOMPARE(int(_log->popups.front().size()), announcements);
            QCOMPARE(_log->popups.front().front().id(), std::optional<std::int64_t>(1));
            _log->popupGate->open();
        } else {
            // With no announcements, nothing pops up even after the frames settle.
            settleFrames();
            QVERIFY(_log->popups.empty());
        }
        QCOMPARE(_log->tours, shownBefore ? 0 : 1);

        // The next lobby, with the tour seen, goes straight to the announcements.
        _world.showApp();
        // A second showApp builds a new lobby. The tour count stays the same, and the
        // announcements are requested a second time.
        QTRY_VERIFY(lobby() != nullptr);
        QTRY_COMPARE(backend().requestsTo(QStringLiteral("GET"), path).size(), 2);
        QCOMPARE(_log->tours, shownBefore ? 0 : 1);
        QTRY_COMPARE(int(_log->popups.size()), announcements > 0 ? 2 : 0);
        // No gate exists when no popup was shown.
        if (_log->popupGate)
            _log->popupGate->open();
    }

    void refusedLinkFollowsTheBackOff() {
        // The back end refuses from the start, so the lobby is built without waiting for the link.
        backend().refuseConnections(true);
        LogCapture log;
        startLobby(QStringLiteral("COUNTER_STRIKE"), false);
        // Each failed attempt logs one connect error, so counting those lines counts attempts.
        auto attempts = [&log] { return log.lines().filter(QStringLiteral("Error on connect to websocket: ")).size(); };
        QTRY_COMPARE(attempts(), 1);
        // A minute with the back end refusing: attempts after 1, 2, 4, 8, 16 and 30 s, each counted
        // once the link has given up on it, whatever the lobby redraws meanwhile.
        QList<int> at;
        int seen = 1;
        // Moves one second at a time for 61 seconds, letting each attempt end before the clock
        // moves on.
        for (int second = 1; second <= 61; ++second) {
            _clock->advance(1s);
            // An attempt in progress finishes before anything is read.
            QTRY_VERIFY(services().webSocket.status() != ConnectionStatus::connecting);
            // Changes of status reach the lobby a turn later (a queued call); let them run.
            QCoreApplication::processEvents();
            // The next attempt must already be armed before another second passes.
            QTRY_VERIFY(services().webSocket.isReconnectPending());
            if (attempts() > seen) {
                seen = attempts();
                at.append(second);
            }
        }
        // Gaps of 1, 2, 4, 8, 16 and 30 seconds place attempts at 1, 3, 7, 15, 31 and 61 seconds:
        // the delay doubles and stops at 30.
        QCOMPARE(at, QList<int>({1, 3, 7, 15, 31, 61}));
        // One opening per step: the lobby, told of a failed attempt, leaves the next to the back-off.
        QCOMPARE(attempts(), 7);
        QCOMPARE(lobby()->statusLabel()->text(), QStringLiteral("Status: Desconectado"));

        // Once the back end listens again the next attempt goes through and the lobby subscribes.
        backend().refuseConnections(false);
        // 30 seconds covers the next delay at its cap.
        _clock->advance(30s);
        QTRY_COMPARE(services().webSocket.status(), ConnectionStatus::connected);
        // Only the subscription is written, since nothing went out while the link was down.
        QTRY_COMPARE(sent(), QStringList{clientFrames::getActiveMatches()});
    }

    // A link that is down shows under the header, at rest too, until it is back; the battle
    // button stays as it is (a "matchmake" waits in the link, as the cases above show).
    void aLostLinkShowsUnderTheHeader_data() {
        QTest::addColumn<bool>("upFirst");
        QTest::newRow("dropped") << true;
        QTest::newRow("never up") << false;
    }
    void aLostLinkShowsUnderTheHeader() {
        QFETCH(bool, upFirst);
        // In the "never up" row, the back end refuses before the lobby opens its link.
        if (!upFirst)
            backend().refuseConnections(true);
        startLobby(QStringLiteral("COUNTER_STRIKE"), upFirst);
        LinkNotice* notice = lobby()->linkNotice();
        if (upFirst) {
            QVERIFY(!notice->isVisible());
            // Refusing before dropping the clients keeps the link from coming straight back.
            backend().refuseConnections(true);
            backend().dropClients();
        }
        QTRY_VERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("Sem conexão com o servidor. Reconectando..."));
        // The notice sits at kLinkNoticeTop, centred horizontally over the lobby.
        QCOMPARE(notice->geometry().top(), lobby_style::kLinkNoticeTop);
        QCOMPARE(notice->geometry().center().x(), lobby()->rect().center().x());
        QVERIFY(lobby()->battleButton()->isEnabled());

        backend().refuseConnections(false);
        // Moves up to 40 seconds, one at a time, letting each attempt end, until the link
        // connects.
        for (int i = 0; i < 40 && services().webSocket.status() != ConnectionStatus::connected; ++i) {
            _clock->advance(1s);
            QTRY_VERIFY(services().webSocket.status() != ConnectionStatus::connecting);
        }
        // Once connected, the notice switches to the reconnected text and stays visible for
        // kBackSeconds before hiding.
        QTRY_COMPARE(notice->text(), QStringLiteral("Conexão com o servidor restabelecida."));
        QVERIFY(notice->isVisible());
        _clock->advance(std::chrono::seconds(LinkWatch::kBackSeconds));
        QVERIFY(!notice->isVisible());
    }

    void matchmakeWaitsFiveSecondsForItsAcknowledgement() {
        startLobby();
        QTRY_COMPARE(lobby()->battleButtonText(), QStringLiteral("COMPETIR"));
        queueUp();
        // The frame names the current game.
        QTRY_COMPARE(sent().last(), QStringLiteral(R"({"action":"matchmake","game":"COUNTER_STRIKE"})"));
        QCOMPARE(lobby()->battleButtonText(), QStringLiteral("ENTRANDO"));

        // Pressing again while it waits: the warning again, then nothing sent and the wait kept.
        _clock->advance(3s);
        // Pressed 3 seconds into the 5 second wait.
        lobby()->pressBattleButton();
        understand(QStringLiteral("gameWarning"));
        settleFrames();
        // Still a single matchmake: the second press wrote nothing.
        QCOMPARE(sent().count(clientFrames::matchmake(QStringLiteral("COUNTER_STRIKE"))), 1);
        // 3 s + 1999 ms = 4999 ms, and the lobby is still connecting, so the second press did not
        // restart the wait.
        _clock->advance(1999ms);
        QCOMPARE(lobby()->battleStatus(), BattleStatus::connecting);
        // At 5000 ms the wait runs out and the status is back to none.
        _clock->advance(1ms);
        QCOMPARE(lobby()->battleStatus(), BattleStatus::none);
        QVERIFY(!lobby()->isInQueue());
        QCOMPARE(lobby()->battleButtonText(), QStringLiteral("COMPETIR"));
    }

    // A double click on "ENTENDI": the second lands while the warning fades out, after its wait
    // is over. One "matchmake", nothing else.
    void understoodTwiceWhileTheWarningCloses() {
        startLobby();
        lobby()->pressBattleButton();
        QTRY_VERIFY(dialogNamed(QStringLiteral("gameWarning")) != nullptr);
        QPointer<VantorAuraElevatedButton> button =
            dialogNamed(QStringLiteral("gameWarning"))
                ->findChild<VantorAuraElevatedButton*>(QStringLiteral("understoodButton"));
        QVERIFY(button);
        // The first click starts closing the warning.
        button->click();
        QVERIFY(button);  // still there, on its way out
        button->click();
        QTRY_COMPARE(lobby()->battleStatus(), BattleStatus::connecting);
        QTRY_VERIFY(dialogNamed(QStringLiteral("gameWarning")) == nullptr);
        settleFrames();
        // One matchmake for two clicks.
        QCOMPARE(sent().count(clientFrames::matchmake(QStringLiteral("COUNTER_STRIKE"))), 1);
    }

    // "matchmake" written while the back end is away waits in the link. Back within the wait, it
    // goes out; back later, the attempt is over and it is dropped: no match starts by itself. An
    // attempt that ends unanswered tells the player why.
    void matchmakeWhileTheBackEndIsAway_data() {
        QTest::addColumn<int>("awaySeconds");  // 0: never away, it just does not answer
        QTest::addColumn<bool>("sentOnReturn");
        QTest::addColumn<QString>("why");  // empty: no message
        // The rows differ in how long the back end refuses: 2 seconds falls within the 5 second
        // wait, 6 seconds falls past it, and 0 means the back end is up but never acknowledges.
        QTest::newRow("back within the wait") << 2 << true << "";
        QTest::newRow("back after the wait") << 6 << false << "sem conexão com o servidor";
        QTest::newRow("there, silent") << 0 << true << "o servidor não respondeu";
    }
    void matchmakeWhileTheBackEndIsAway() {
        QFETCH(int, awaySeconds);
        QFETCH(bool, sentOnReturn);
        QFETCH(QString, why);
        startLobby();
        // The link is down before the button is pressed, so matchmake is written while
        // disconnected.
        if (awaySeconds > 0) {
            backend().refuseConnections(true);
            backend().dropClients();
            QTRY_COMPARE(services().webSocket.status(), ConnectionStatus::disconnected);
        }
        queueUp();
        QCOMPARE(lobby()->battleButtonText(), QStringLiteral("ENTRANDO"));
        if (awaySeconds > 0) {
            // An attempt is over once the link is up or its next attempt is armed (a turn after
            // the failure): only then may the clock move on.
            const auto attemptOver = [this] {
                const WebSocketManager& link = services().webSocket;
                return link.status() == ConnectionStatus::connected ||
                       (link.status() == ConnectionStatus::disconnected && link.isReconnectPending());
            };
            // Connections stay refused for the first awaySeconds - 1 seconds and are accepted from
            // then on.
            _clock->advance(std::chrono::seconds(awaySeconds - 1));
            QTRY_VERIFY(attemptOver());
            backend().refuseConnections(false);
            // The back-off's next attempt, whenever it falls, each one seen to its end.
            for (int i = 0; i < 40 && services().webSocket.status() != ConnectionStatus::connected; ++i) {
                // One second at a time, up to 40, each attempt seen to its end.
                _clock->advance(1s);
                QTRY_VERIFY(attemptOver());
            }
            QCOMPARE(services().webSocket.status(), ConnectionStatus::connected);
            // When the held frame went out, acknowledging it ends the wait with no error.
            if (sentOnReturn) {
                QTRY_VERIFY(sent().contains(clientFrames::matchmake(QStringLiteral("COUNTER_STRIKE"))));
                acknowledged();
            }
        }
        // Five more seconds end any wait still running.
        _clock->advance(5s);
        settleFrames();
        // matchmake reached the back end only in the rows that expect it.
        QCOMPARE(sent().contains(clientFrames::matchmake(QStringLiteral("COUNTER_STRIKE"))), sentOnReturn);
        // With no reason expected, no queue error toast may appear.
        if (why.isEmpty()) {
            QVERIFY(toastTitled(QStringLiteral("Erro ao entrar na fila")) == nullptr);
            return;
        }
        // An unanswered wait puts the lobby back to none and shows the reason in the queue error
        // toast.
        QCOMPARE(lobby()->battleStatus(), BattleStatus::none);
        QCOMPARE(lobby()->battleButtonText(), QStringLiteral("COMPETIR"));
        QTRY_VERIFY(toastTitled(QStringLiteral("Erro ao entrar na fila")) != nullptr);
        QVERIFY(labelsOf(toastTitled(QStringLiteral("Erro ao entrar na fila"))->options().description).contains(why));
    }

    void acknowledgementsStopTheWait_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<BattleStatus>("status");
        QTest::addColumn<QString>("label");
        // Each of these frames stops the 5 second wait.
        QTest::newRow("queued") << kAck << BattleStatus::matchmaking << "ENTRANDO";
        QTest::newRow("validating") << R"({"event":"gettingLastCounterStrikeMatch"})" << BattleStatus::validating
                                    << "VALIDANDO";
        QTest::newRow("error") << R"({"event":"onMatchmakeError"})" << BattleStatus::none << "COMPETIR";
    }
    void acknowledgementsStopTheWait() {
        QFETCH(QString, frame);
        QFETCH(BattleStatus, status);
        QFETCH(QString, label);
        startLobby();
        queueUp();
        backend().sendFrame(frame);
        QTRY_COMPARE(lobby()->battleStatus(), status);
        // Ten seconds later, the status and label are unchanged.
        _clock->advance(10s);
        QCOMPARE(lobby()->battleStatus(), status);
        QCOMPARE(lobby()->battleButtonText(), label);
    }

    void restartWarningComesFirstWhenTheGameNeedsIt() {
        startLobby();
        // The restart seam reports, once, that the game needs a restart.
        _log->restartNeeded = true;
        runDetached(lobby(), lobby()->openMatchmakeModal());
        // The restart warning must be answered before the game warning appears.
        understand(QStringLiteral("restartWarning"));
        understand(QStringLiteral("gameWarning"));
        QTRY_COMPARE(lobby()->battleStatus(), BattleStatus::connecting);
        // This attempt consumed the flag.
        QVERIFY(!_log->restartNeeded);
        // Only once.
        lobby()->exitQueue();
        // After leaving the queue, a second attempt shows only the game warning.
        runDetached(lobby(), lobby()->openMatchmakeModal());
        QTRY_VERIFY(dialogNamed(QStringLiteral("gameWarning")) != nullptr);
        QVERIFY(dialogNamed(QStringLiteral("restartWarning")) == nullptr);
    }

    void matchmakeOnlyFromTheLobbyPage() {
        startLobby();
        // With another page on top, the lobby must refuse to matchmake.
        runDetached(lobby(), dashboard().push(StoreRoute()), [](const std::optional<QVariant>&) {});
        QTRY_COMPARE(topPage(), QString(StoreRoute::kName));
        LogCapture log;
        runDetached(lobby(), lobby()->openMatchmakeModal());
        understand(QStringLiteral("gameWarning"));
        // The refusal is logged instead of any frame being sent.
        QTRY_VERIFY(log.contains(QStringLiteral("can't matchmake again")));
        settleFrames();
        QVERIFY(!sent().contains(clientFrames::matchmake(QStringLiteral("COUNTER_STRIKE"))));
        QCOMPARE(lobby()->battleStatus(), BattleStatus::none);
    }

    void offerAcceptedThenTheMatchStarts() {
        startLobby();
        queueUp();
        acknowledged();
        QCOMPARE(lobby()->battleStatus(), BattleStatus::matchmaking);
        // The button's parameters follow the lobby's status.
        QCOMPARE(lobby()->battleButton()->params().status, BattleStatus::matchmaking);

        backend().sendFrame(offer(QStringLiteral("m-1"), 9001));
        QTRY_COMPARE(_log->dialogsBuilt, 1);
        // The offer moves the lobby to waiting for the player's confirmation, hides the GUI, and
        // builds the dialog with both accounts.
        QCOMPARE(lobby()->battleStatus(), BattleStatus::waitingForYourConfirmation);
        QVERIFY(lobby()->hideGUI());
        QCOMPARE(_log->player->username(), std::optional<QString>(QStringLiteral("demo")));
        QCOMPARE(_log->opponent->username(), std::optional<QString>(QStringLiteral("KestrovaBot")));
        // The dialog is brought to the front once.
        QTRY_COMPARE(_log->fronts, 1);
        QTRY_VERIFY(_log->dialog && _log->dialog->isVisible());
        QVERIFY(lobby()->isMatchModalOpen());

        // The same offer again while the dialog is up: no second dialog.
        backend().sendFrame(offer(QStringLiteral("m-1"), 9001));
        settleFrames();
        // The repeated offer reads the opponent's account again, two reads in all, yet builds no
        // dialog.
        QTRY_COMPARE(backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/9001/")).size(), 2);
        QCOMPARE(_log->dialogsBuilt, 1);

        // Accepting writes confirmMatch with the offer's id, and the lobby waits for the opponent.
        _log->accept();
        QTRY_COMPARE(sent().last(), QStringLiteral(R"({"action":"confirmMatch","match_id":"m-1"})"));
        QCOMPARE(lobby()->battleStatus(), BattleStatus::waitingForOpponentConfirmation);

        // The exitQueue count before the start, used to check that the start sends none.
        const QString cancelCount = QString::number(sent().count(clientFrames::exitQueue()));
        // The start of the same match opens the battle page and closes the dialog.
        backend().sendFrame(QStringLiteral(R"({"event":"onMatchStarted","data":{"id":"m-1"}})"));
        QTRY_COMPARE(topPage(), QString(BattleRoute::kName));
        QTRY_VERIFY(_log->dialog.isNull() || !_log->dialog->isVisible());
        QVERIFY(!lobby()->isMatchModalOpen());
        // Closed without its cancel action: nothing left the queue.
        settleFrames();
        QCOMPARE(QString::number(sent().count(clientFrames::exitQueue())), cancelCount);
        // After the start, the lobby is neither queueing nor waiting on any battle.
        QCOMPARE(lobby()->battleStatus(), BattleStatus::none);
        QVERIFY(!lobby()->isInQueue());
    }

    void offerConfirmedAlreadyOrWithOnePlayer_data() {
        QTest::addColumn<bool>("meConfirmed");
        QTest::addColumn<int>("players");
        QTest::addColumn<BattleStatus>("status");
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<int>("fronts");
        // "Confirmed already" builds a dialog without bringing it to the front and waits for the
        // opponent. "Only the player" builds no dialog and keeps waiting for the player's own
        // confirmation.
        QTest::newRow("confirmed already") << true << 2 << BattleStatus::waitingForOpponentConfirmation << 1 << 0;
        QTest::newRow("only the player") << false << 1 << BattleStatus::waitingForYourConfirmation << 0 << 0;
    }
    void offerConfirmedAlreadyOrWithOnePlayer() {
        QFETCH(bool, meConfirmed);
        QFETCH(int, players);
        QFETCH(BattleStatus, status);
        QFETCH(int, dialogs);
        QFETCH(int, fronts);
        startLobby();
        // Offers are taken without queueing first, and the match id is kept in both rows.
        backend().sendFrame(offer(QStringLiteral("m-2"), 9001, meConfirmed, players));
        QTRY_COMPARE(lobby()->battleStatus(), status);
        settleFrames();
        QTRY_COMPARE(_log->dialogsBuilt, dialogs);
        QCOMPARE(_log->fronts, fronts);
        QCOMPARE(lobby()->matchId(), QStringLiteral("m-2"));
    }

    void unreadableOpponentStillGetsTheDialog() {
        startLobby();
        // Account 4242 has no route, so the dialog's opponent is built from the offer: named
        // Rival, with no hero.
        backend().sendFrame(offer(QStringLiteral("m-3"), 4242));
        QTRY_COMPARE(_log->dialogsBuilt, 1);
        QCOMPARE(_log->opponent->username(), std::optional<QString>(QStringLiteral("Rival")));
        QVERIFY(!_log->opponent->equippedHero().has_value());
    }

    void cancelFromTheDialogLeavesTheQueue() {
        startLobby();
        queueUp();
        acknowledged();
        backend().sendFrame(offer(QStringLiteral("m-4"), 9001));
        QTRY_VERIFY(_log->dialog && _log->dialog->isVisible());
        const int before = sent().size();
        // Cancelling writes endMatch and then exitQueue, in that order, and leaves the player on
        // the lobby.
        _log->cancel();
        QTRY_COMPARE(sent().mid(before), QStringList({QStringLiteral(R"({"action":"endMatch"})"),
                                                      QStringLiteral(R"({"action":"exitQueue"})")}));
        QTRY_VERIFY(_log->dialog.isNull() || !_log->dialog->isVisible());
        QCOMPARE(lobby()->battleStatus(), BattleStatus::none);
        QVERIFY(!lobby()->isInQueue());
        QCOMPARE(topPage(), QString(LobbyRoute::kName));
    }

    void opponentGoneClosesTheDialogAndQueuesAgain() {
        startLobby();
        queueUp();
        acknowledged();
        backend().sendFrame(offer(QStringLiteral("m-5"), 9001));
        QTRY_VERIFY(_log->dialog && _log->dialog->isVisible());
        const int before = sent().size();
        // The opponent leaving closes the dialog and queues again with exactly one matchmake, so
        // the lobby waits in connecting.
        backend().sendFrame(QStringLiteral(R"({"event":"onUserDisconnected"})"));
        QTRY_VERIFY(_log->dialog.isNull() || !_log->dialog->isVisible());
        QTRY_COMPARE(sent().mid(before), QStringList{clientFrames::matchmake(QStringLiteral("COUNTER_STRIKE"))});
        QCOMPARE(lobby()->battleStatus(), BattleStatus::connecting);
    }

    void gameStartedOnlyWhileQueueing() {
        startLobby();
        // Outside the queue, a game start is ignored and the lobby page stays on top.
        backend().sendFrame(QStringLiteral(R"({"event":"onGameStarted","data":{"id":"m-6"}})"));
        settleFrames();
        QCOMPARE(topPage(), QString(LobbyRoute::kName));
        queueUp();
        acknowledged();
        // Inside the queue, it opens the battle page and leaves the queue, while the status stays
        // matchmaking.
        backend().sendFrame(QStringLiteral(R"({"event":"onGameStarted","data":{"id":"m-6"}})"));
        QTRY_COMPARE(topPage(), QString(BattleRoute::kName));
        QVERIFY(!lobby()->isInQueue());
        QCOMPARE(lobby()->battleStatus(), BattleStatus::matchmaking);
    }

    // However tall the chosen game's logo, the ongoing battles stand above the game block and
    // below the header; more than fit scroll.
    void ongoingBattlesKeepClearOfTheGame_data() {
        QTest::addColumn<QString>("game");
        QTest::addColumn<int>("battles");
        QTest::newRow("League of Legends, two") << QStringLiteral("LEAGUE_OF_LEGENDS") << 2;
        QTest::newRow("Counter-Strike 2, four") << QStringLiteral("COUNTER_STRIKE") << 4;
    }
    void ongoingBattlesKeepClearOfTheGame() {
        QFETCH(QString, game);
        QFETCH(int, battles);
        startLobby(game);
        QStringList entries;
        // N identical unfinished battles, joined with commas into the matches array.
        for (int i = 0; i < battles; ++i)
            entries.append(QStringLiteral(
                R"({"is_game_finished":false,"players":[{"is_me":true,"score":3},{"is_me":false,"username":"bia","score":1}]})"));
        backend().sendFrame(QStringLiteral(R"({"event":"activeMatches","matches":[%1]})").arg(entries.join(u',')));
        QTRY_COMPARE(lobby()->findChildren<OngoingBattleBox*>().size(), battles);
        auto* list = lobby()->findChild<QWidget*>(QStringLiteral("ongoingBattles"));
        auto* block = lobby()->findChild<QWidget*>(QStringLiteral("gameBlock"));
        QVERIFY(lobby()->findChild<QWidget*>(QStringLiteral("gameLogo")) != nullptr);
        // The list is laid out with a height, its bottom above the game block's top, its top at or
        // below kOngoingTop, and its left edge at 0.
        QTRY_VERIFY(list->isVisible() && list->height() > 0);
        QTRY_VERIFY(list->geometry().bottom() < block->geometry().top());
        QVERIFY(list->geometry().top() >= lobby_style::kOngoingTop);
        QCOMPARE(list->geometry().left(), 0);
    }

    // Beneath a battle page the lobby hears every score of every battle and redraws nothing; shown
    // again, it shows the last it heard.
    void aHiddenLobbyCatchesUpWhenShown() {
        startLobby();
        auto* button = lobby()->findChild<VantorAuraBattleButton*>();
        QVERIFY(button != nullptr);
        QTRY_COMPARE(button->params().label, QStringLiteral("COMPETIR"));
        // Hidden but alive, as under a battle page.
        lobby()->hide();
        backend().sendFrame(QStringLiteral(
            R"({"event":"activeMatches","matches":[{"is_game_finished":false,"players":[{"is_me":true,"score":30},{"is_me":false,"username":"bia","score":10}]}]})"));
        // The lobby's state takes the battle in, so its label text becomes CONTINUAR.
        QTRY_COMPARE(lobby()->battleButtonText(), QStringLiteral("CONTINUAR"));
        // Nothing is redrawn while hidden: no battle boxes, and the button still reads COMPETIR.
        QCOMPARE(lobby()->findChildren<OngoingBattleBox*>().size(), 0);
        QCOMPARE(button->params().label, QStringLiteral("COMPETIR"));
        // show() redraws at once from the last list heard, without waiting for events.
        lobby()->show();
        QCOMPARE(lobby()->findChildren<OngoingBattleBox*>().size(), 1);
        QCOMPARE(lobby()->findChild<OngoingBattleBox*>()->username(), QStringLiteral("bia"));
        QCOMPARE(button->params().label, QStringLiteral("CONTINUAR"));
    }

    void activeMatchesAndScoresAskAgain() {
        startLobby();
        backend().sendFrame(QStringLiteral(
            R"({"event":"activeMatches","matches":[{"is_game_finished":false,"players":[{"is_me":true,"score":30},{"is_me":false,"username":"bia","score":10}]}]})"));
        QTRY_COMPARE(lobby()->battleButtonText(), QStringLiteral("CONTINUAR"));
        QCOMPARE(lobby()->findChildren<OngoingBattleBox*>().size(), 1);
        QCOMPARE(lobby()->findChild<OngoingBattleBox*>()->username(), QStringLiteral("bia"));
        // Subscriptions so far; each of the two events below must add one more.
        const int asked = sent().count(clientFrames::getActiveMatches());
        backend().sendFrame(QStringLiteral(R"({"event":"onScoreChanged","data":{"id":"m-7"}})"));
        backend().sendFrame(QStringLiteral(R"({"event":"onMatchEnded","data":{"id":"m-7"}})"));
        // A score change and a match end each ask for the battles again.
        QTRY_COMPARE(sent().count(clientFrames::getActiveMatches()), asked + 2);
        // A list that is no list keeps the battles known.
        backend().sendFrame(QStringLiteral(R"({"event":"activeMatches","matches":"none"})"));
        // The empty list clears the battles, and the label returns to COMPETIR.
        backend().sendFrame(QStringLiteral(R"({"event":"activeMatches","matches":[]})"));
        QTRY_COMPARE(lobby()->battleButtonText(), QStringLiteral("COMPETIR"));
        QVERIFY(lobby()->matches().empty());
    }

    // Beneath another page (a battle's) nobody sees the battles under way: the scores ask nothing,
    // and the lobby asks once when it shows again.
    void aLobbyBeneathAnotherPageAsksOnceWhenBack() {
        startLobby();
        QTRY_COMPARE(sent().count(clientFrames::getActiveMatches()), 1);
        runDetached(lobby(), dashboard().push(StoreRoute()), [](const std::optional<QVariant>&) {});
        QTRY_COMPARE(topPage(), QString(StoreRoute::kName));
        // Five score changes arrive while the lobby is covered.
        for (int score = 0; score < 5; ++score)
            backend().sendFrame(QStringLiteral(R"({"event":"onScoreChanged","data":{"id":"m-7"}})"));
        settleFrames();
        // None of them asked for anything.
        QCOMPARE(sent().count(clientFrames::getActiveMatches()), 1);
        QVERIFY(dashboard().pop());
        // Shown again, the lobby asks once.
        QTRY_COMPARE(sent().count(clientFrames::getActiveMatches()), 2);
        // In sight, a score asks again.
        backend().sendFrame(QStringLiteral(R"({"event":"onScoreChanged","data":{"id":"m-7"}})"));
        // In sight, exactly one request follows each score change.
        QTRY_COMPARE(sent().count(clientFrames::getActiveMatches()), 3);
        settleFrames();
        QCOMPARE(sent().count(clientFrames::getActiveMatches()), 3);
    }

    void badFramesChangeNothing() {
        startLobby();
        LogCapture log;
        // The frames are: not JSON, not an object, a wrongly typed count, an offer without
        // players, a number as the event, and a notice without data.
        for (const char* frame :
             {"not json", "[1,2]", R"({"event":"onUpdatePlatform","online_users":"many"})",
              R"({"event":"onUserConnected","data":{"id":7}})", R"({"event":42})", R"({"event":"onUserNotify"})"})
            backend().sendFrame(QString::fromUtf8(frame));
        settleFrames();
        // At least the unparsable frame is logged.
        QVERIFY(log.containsText(QStringLiteral("Error parsing WebSocket data: ")));
        // The greeting's figure is kept, no dialog is built, and the link stays up.
        QCOMPARE(lobby()->onlineUsers(), qint64(128));
        QCOMPARE(_log->dialogsBuilt, 0);
        QCOMPARE(services().webSocket.status(), ConnectionStatus::connected);
        // A good frame afterwards still works: 75 seconds shows as 1:15.
        backend().sendFrame(QStringLiteral(R"({"event":"onUpdatePlatform","online_users":7,"queue_time":75})"));
        QTRY_COMPARE(lobby()->queueTime(), qint64(75));
        QVERIFY(labelsOf(lobby()).contains(QStringLiteral("Fila média 1:15")));
    }

    void noticesAndInviteAnswersAreToasts_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("closesAfterMs");  // -1: stays
        // seconds 5 closes the toast after 5000 ms. A missing title falls back to Mensagem and a
        // missing time to 10000 ms, while seconds 0 keeps the toast open.
        QTest::newRow("notice") << R"({"event":"onUserNotify","data":{"title":"Oi","message":"Bem-vindo","seconds":5}})"
                                << "Oi"
                                << "Bem-vindo" << 5000;
        QTest::newRow("notice without title or time") << R"({"event":"onUserNotify","data":{"message":"Olá"}})"
                                                      << "Mensagem"
                                                      << "Olá" << 10000;
        QTest::newRow("notice that stays") << R"({"event":"onUserNotify","data":{"message":"Fica","seconds":0}})"
                                           << "Mensagem"
                                           << "Fica" << -1;
        QTest::newRow("invite sent") << R"({"event":"onInviteUser"})"
                                     << "Convite enviado!"
                                     << "Aguarde a resposta do jogador." << 10000;
        QTest::newRow("invite declined") << R"({"event":"onInviteDeclined"})"
                                         << "Convite recusado!"
                                         << "O jogador não aceitou o convite" << 10000;
        // A detail, when present, replaces the default description.
        QTest::newRow("queue error with detail") << R"({"event":"onMatchmakeError","detail":"Saldo insuficiente"})"
                                                 << "Erro ao entrar na fila"
                                                 << "Saldo insuficiente" << 10000;
        QTest::newRow("queue error") << R"({"event":"onMatchmakeError"})"
                                     << "Erro ao entrar na fila"
                                     << "Ocorreu algum erro. Tente voltar para a fila." << 10000;
    }
    void noticesAndInviteAnswersAreToasts() {
        QFETCH(QString, frame);
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(int, closesAfterMs);
        startLobby();
        backend().sendFrame(frame);
        QTRY_VERIFY(toastTitled(title) != nullptr);
        ToastItem* toast = toastTitled(title);
        // The description is compared as the exact joined text of its labels.
        QCOMPARE(labelsOf(toast->options().description), description);
        // -1 in the row means no auto-close duration at all.
        if (closesAfterMs < 0)
            QVERIFY(!toast->options().autoCloseDuration.has_value());
        else
            QCOMPARE(toast->options().autoCloseDuration, std::optional(std::chrono::milliseconds(closesAfterMs)));
    }

    // Names and messages from the link and the back end show as written: markup in them is text, and
    // nothing it names is fetched (the notice, the queue error, the challenger and the game).
    void outsideTextInToastsIsPlain() {
        MarkupProbe probe;
        // The probe's name serves as the username, the notice's title and message, the queue
        // error's detail, and the game.
        const std::string name = probe.name().toStdString();
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/9001/"),
                         {{"id", 9001}, {"username", name}, {"avatar_id", 2}});
        startLobby();
        backend().sendFrame(dumped({{"event", "onUserNotify"}, {"data", {{"title", name}, {"message", name}}}}));
        backend().sendFrame(dumped({{"event", "onMatchmakeError"}, {"detail", name}}));
        backend().sendFrame(dumped(
            {{"event", "onUserInvited"},
             {"data", {{"id", "b-1"}, {"game", name}, {"players", {{{"account_id", 1}}, {{"account_id", 9001}}}}}}}));
        QTRY_VERIFY(toastTitled(QStringLiteral("VOCÊ FOI DESAFIADO!")) != nullptr);
        // Some label of the challenge toast, after the first, starts with the probe's name.
        QTRY_VERIFY(
            labelsOf(toastTitled(QStringLiteral("VOCÊ FOI DESAFIADO!"))).contains(QStringLiteral("|") + probe.name()));
        QVERIFY(toastTitled(probe.name()) != nullptr);
        for (const QString& title :
             {probe.name(), QStringLiteral("Erro ao entrar na fila"), QStringLiteral("VOCÊ FOI DESAFIADO!")}) {
            ToastItem* toast = toastTitled(title);
            QVERIFY2(toast != nullptr, qPrintable(title));
            // The probe must report nothing for each of the three toasts.
            QCOMPARE(probe.shownAsText(toast), QString());
        }
        QVERIFY(labelsOf(toastTitled(QStringLiteral("VOCÊ FOI DESAFIADO!")))
                    .contains(QStringLiteral("Um jogador quer batalhar em ") + probe.name()));
        // Nothing named in the markup was requested.
        QCOMPARE(probe.requests(), 0);
    }

    // A flood of notices over the link: the first shows at once, the burst once with its count when
    // the window ends, never more than the stack's cap stay open, and the heartbeat still goes out.
    void aNoticeFloodMakesFewToasts() {
        startLobby();
        // Sends notices titled round.i, then a platform update whose queue_time is round + 1. Once
        // the lobby shows that value, every notice before it has been read.
        const auto flood = [this](int round, int notices) {
            for (int i = 0; i < notices; ++i)
                backend().sendFrame(
                    QStringLiteral(
                        R"({"event":"onUserNotify","data":{"title":"aviso %1.%2","message":"m","seconds":0}})")
                        .arg(round)
                        .arg(i));
            // The link is in order: once this frame is read, the flood before it has been too.
            backend().sendFrame(
                QStringLiteral(R"({"event":"onUpdatePlatform","online_users":1,"queue_time":%1})").arg(round + 1));
            QTRY_COMPARE(lobby()->queueTime(), qint64(round + 1));
        };
        // Of 3000 notices, only the first shows at once.
        flood(0, 3000);
        QCOMPARE(toasts().size(), 1);
        QVERIFY(toastTitled(QStringLiteral("aviso 0.0")) != nullptr);
        // After 3 seconds, one more toast sums up the burst. It carries its last notice's title
        // and counts 3000 - 1 shown - 1 titled = 2998 more, and it stays open.
        _clock->advance(3s);
        QCOMPARE(toasts().size(), 2);
        ToastItem* burst = toastTitled(QStringLiteral("aviso 0.2999"));
        QVERIFY(burst != nullptr);
        QCOMPARE(labelsOf(burst->options().description), QStringLiteral("m\n\ne mais 2998 notificações"));
        QVERIFY(!burst->options().autoCloseDuration.has_value());

        // kMaxToasts rounds of 20 notices, each followed by its 3 second window; the stack never
        // goes past its cap.
        for (int round = 1; round <= ToastOverlay::kMaxToasts; ++round) {
            flood(round, 20);
            _clock->advance(3s);
            QVERIFY(toasts().size() <= ToastOverlay::kMaxToasts);
        }
        QCOMPARE(toasts().size(), ToastOverlay::kMaxToasts);
        // The newest stays, the oldest went.
        QVERIFY(toastTitled(QStringLiteral("aviso 5.19")) != nullptr);
        // The oldest toast is gone.
        QVERIFY(toastTitled(QStringLiteral("aviso 0.0")) == nullptr);

        // The next heartbeat goes out on time: a second at a time, so that its answer may come in.
        const qsizetype pings = backend().receivedFrames().count(QStringLiteral("ping"));
        // Moves one second at a time, up to 30, until a new ping arrives, so its answer can come
        // in.
        for (int second = 0; second < 30 && backend().receivedFrames().count(QStringLiteral("ping")) == pings;
             ++second) {
            _clock->advance(1s);
            QCoreApplication::processEvents();
        }
        QTRY_COMPARE(backend().receivedFrames().count(QStringLiteral("ping")), pings + 1);
        QCOMPARE(services().webSocket.status(), ConnectionStatus::connected);
    }

    // A notice's time far past what a toast can count stays open instead of wrapping round.
    void aNoticeWithAHugeTimeStays() {
        startLobby();
        // The largest int64 number of seconds.
        backend().sendFrame(QStringLiteral(
            R"({"event":"onUserNotify","data":{"title":"longo","message":"m","seconds":9223372036854775807}})"));
        QTRY_VERIFY(toastTitled(QStringLiteral("longo")) != nullptr);
        ToastItem* toast = toastTitled(QStringLiteral("longo"));
        // The toast still has a positive duration and has barely begun counting it down.
        QVERIFY(toast->options().autoCloseDuration.has_value());
        QVERIFY(toast->options().autoCloseDuration->count() > 0);
        QVERIFY(toast->remaining() > 0.99);
    }

    void challengeDeclinedOnceByItsCloseControl() {
        startLobby();
        // The challenger is 9001, the account other than the demo player. With no game given, the
        // toast says "o jogo".
        backend().sendFrame(QStringLiteral(
            R"({"event":"onUserInvited","data":{"id":"b-1","players":[{"account_id":1},{"account_id":9001}]}})"));
        QTRY_VERIFY(toastTitled(QStringLiteral("VOCÊ FOI DESAFIADO!")) != nullptr);
        QPointer<ToastItem> toast = toastTitled(QStringLiteral("VOCÊ FOI DESAFIADO!"));
        QVERIFY(labelsOf(toast).contains(QStringLiteral("Um jogador quer batalhar em o jogo")));
        QVERIFY(labelsOf(toast).contains(QStringLiteral("KestrovaBot")));
        // A challenge closes by itself after 10 seconds.
        QCOMPARE(toast->options().autoCloseDuration, std::optional(10000ms));
        // Closing it declines once; settling afterwards finds no second decline.
        toast->closeButton()->click();
        QTRY_COMPARE(sent().count(clientFrames::declineInvite()), 1);
        QTRY_VERIFY(toast.isNull() || toast->isDismissed());
        settleFrames();
        QCOMPARE(sent().count(clientFrames::declineInvite()), 1);
    }

    void challengeAcceptedOpensThePrivateBattle() {
        startLobby();
        // The challenger 4242 is listed first and has no route.
        backend().sendFrame(QStringLiteral(
            R"({"event":"onUserInvited","data":{"id":"b-2","game":"LEAGUE_OF_LEGENDS","players":[{"account_id":4242},{"account_id":1}]}})"));
        QTRY_VERIFY(toastTitled(QStringLiteral("VOCÊ FOI DESAFIADO!")) != nullptr);
        QPointer<ToastItem> toast = toastTitled(QStringLiteral("VOCÊ FOI DESAFIADO!"));
        // The challenger's account cannot be read: the placeholder stands in.
        QVERIFY(labelsOf(toast).contains(QStringLiteral("Um jogador quer batalhar em League of Legends")));
        QVERIFY(labelsOf(toast).contains(QStringLiteral("Oponente")));
        // Accepting writes confirmMatch with the challenge id and opens a private battle page.
        toast->findChild<VantorAuraElevatedButton*>(QStringLiteral("acceptInvite"))->click();
        QTRY_COMPARE(sent().last(), QStringLiteral(R"({"action":"confirmMatch","match_id":"b-2"})"));
        QTRY_COMPARE(topPage(), QString(BattleRoute::kName));
        QVERIFY(dashboard().top()->page->property("privateBattle").toBool());
        QTRY_VERIFY(toast.isNull() || toast->isDismissed());
        settleFrames();
        // Accepting declines nothing, and the lobby's status stays none.
        QCOMPARE(sent().count(clientFrames::declineInvite()), 0);
        QCOMPARE(lobby()->battleStatus(), BattleStatus::none);
    }

    void choosingAGameLeavesTheQueue() {
        // An empty game id: no game chosen yet.
        startLobby(QString());
        QCOMPARE(lobby()->battleButtonText(), QStringLiteral("COMPETIR"));
        // No game yet: the button opens the chooser.
        lobby()->pressBattleButton();
        QTRY_VERIFY(lobby()->gameListDrawer() != nullptr);
        const int before = sent().size();
        // Choosing a game writes endMatch and then exitQueue, closes the chooser, and stores the
        // game in the settings and, as a JSON string, in the preferences.
        lobby()->gameListDrawer()->selectGame(QStringLiteral("LEAGUE_OF_LEGENDS"));
        QTRY_COMPARE(sent().mid(before), QStringList({clientFrames::endMatch(), clientFrames::exitQueue()}));
        QVERIFY(!lobby()->isGameListOpen());
        QCOMPARE(services().settings.currentGame, QStringLiteral("LEAGUE_OF_LEGENDS"));
        QCOMPARE(dumped(services().preferences.value(QStringLiteral("currentGame")).value_or(Json())),
                 QStringLiteral("\"LEAGUE_OF_LEGENDS\""));
        // The demo player has no League of Legends name.
        QCOMPARE(lobby()->battleButtonText(), QStringLiteral("VINCULAR"));

        // The chosen game's logo shows whole, not cut to the height of the button it replaced.
        lobby()->finishAnimations();
        // Animations are finished above, so the layout is final.
        auto* logo = lobby()->findChild<QLabel*>(QStringLiteral("gameLogo"));
        QVERIFY(logo != nullptr && logo->isVisible());
        // The logo is taller than 40 pixels, shown at its full pixmap height, and inside its
        // parent block.
        QVERIFY(logo->pixmap().height() > 40);
        QCOMPARE(logo->height(), logo->pixmap().height());
        QWidget* block = logo->parentWidget();
        QVERIFY(block->rect().contains(logo->geometry()));
    }

    // A visit to another tab builds the lobby again; the platform's figures stay as last received.
    void platformNumbersSurviveAVisitToAnotherTab() {
        startLobby();
        QTRY_COMPARE(lobby()->onlineUsers(), qint64(128));
        backend().sendFrame(QStringLiteral(R"({"event":"onUpdatePlatform","online_users":300,"queue_time":75})"));
        QTRY_COMPARE(lobby()->onlineUsers(), qint64(300));
        const QPointer<LobbyScreen> first = lobby();
        // Showing the ranking tab, then the lobby alone, destroys the first lobby and builds a new
        // one.
        testing::waitFor(dashboard().replaceAll({LobbyRoute(), RankingRoute()}));
        testing::waitFor(dashboard().replaceAll({LobbyRoute()}));
        QTRY_VERIFY(first.isNull());
        QTRY_VERIFY(lobby() != nullptr && !lobby()->isLoading());
        QCOMPARE(backend().webSocketHandshakes().size(), 1);  // no new greeting
        // The new lobby shows the last figures heard, not the greeting's.
        QVERIFY(labelsOf(lobby()).contains(QStringLiteral("300 jogadores online")));
        QVERIFY(labelsOf(lobby()).contains(QStringLiteral("Fila média 1:15")));
    }

    void versionCheck_data() {
        QTest::addColumn<QString>("buildNumber");
        QTest::addColumn<bool>("forced");
        // The app's own build number; one above it forces an update.
        const int app = PackageInfo::current().buildNumber.toInt();
        QTest::newRow("newer build") << QString::number(app + 1) << true;
        QTest::newRow("same build") << QString::number(app) << false;
        // A JSON string rather than a number does not force an update.
        QTest::newRow("not a number") << QStringLiteral("\"abc\"") << false;
    }
    void versionCheck() {
        QFETCH(QString, buildNumber);
        QFETCH(bool, forced);
        // The row's text goes into the JSON unquoted, so the string row carries its own quotes.
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/minimum_version/"),
                         Json::parse(QStringLiteral(R"({"build_number":%1})").arg(buildNumber).toStdString()));
        startLobby();
        settleFrames();
        QTRY_VERIFY(!backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/minimum_version/")).isEmpty());
        // A forced update puts the update route on top of the root router; otherwise the base app
        // stays.
        if (forced)
            QTRY_COMPARE(_world.router().top()->def->name, QString(UpdateRequiredRoute::kName));
        else
            QCOMPARE(_world.router().top()->def->name, QString(BaseAppRoute::kName));
    }

    void accountWithoutHeroGoesToTheHeroChoice() {
        // The demo account without an avatar, stored as the current user before the app shows.
        Json account = _world.demo().account;
        account["avatar_id"] = nullptr;
        LocalStorageService(services().preferences)
            .setValue(QStringLiteral("current_user"), QString::fromStdString(account.dump()));
        services().settings.currentGame = QString();
        // This lobby gets default options and no test seams.
        _world.router().setPageBuilder(
            LobbyRoute::kName, [](const RouteData& data) { return new LobbyScreen(*data.services, *data.router, {}); });
        _world.showApp();
        // Without an avatar the dashboard goes to the avatar and username choice, and the version
        // is still reported once.
        QTRY_COMPARE(topPage(), QString(SelectAvatarAndUsernameRoute::kName));
        QTRY_COMPARE(
            backend().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/accounts/set_app_version/")).size(),
            1);
        // The notification listener is not started.
        QVERIFY(!services().ntfy.isListening());
    }

    // The development back end's bot: the lobby's "matchmake" gets a match offer, and once the
    // player has accepted it (the bot confirms by itself) its start; the battle page's own
    // "matchmake" as it opens gets the start again, which the lobby, no longer queueing, leaves
    // alone.
    void theBotOpponentLeadsToOneBattlePage() {
        auto script = std::make_shared<MatchScript>();
        installMatchRoutes(backend(), script);
        // A bot opponent on the fake back end shares the script with the match routes.
        new BotOpponent(backend(), script, {.stepMs = 400});
        // The battle page double is a plain widget named after its route.
        _world.router().setPageBuilder(BattleRoute::kName, [this](const RouteData&) {
            // What the battle page sends as it opens.
            services().webSocket.sendMessage(clientFrames::matchmake(services().settings.currentGame));
            auto* page = new QWidget;
            page->setObjectName(BattleRoute::kName);
            return page;
        });
        startLobby();
        QObject receiver;
        int starts = 0;
        // Counts each onMatchStarted frame the link receives, with receiver as the listener's
        // context object.
        services().webSocket.listen(&receiver, [&starts](const QString& frame) {
            starts += frame.contains(QStringLiteral("\"onMatchStarted\"")) ? 1 : 0;
        });
        lobby()->pressBattleButton();
        understand(QStringLiteral("gameWarning"));
        QTRY_COMPARE(_log->dialogsBuilt, 1);
        // No start comes before the player accepts.
        QCOMPARE(starts, 0);
        _log->accept();
        QTRY_COMPARE(topPage(), QString(BattleRoute::kName));
        QTRY_VERIFY(_log->dialog.isNull() || !_log->dialog->isVisible());
        // The page's "matchmake" and the bot's answer to it.
        QTRY_COMPARE(sent().count(clientFrames::matchmake(QStringLiteral("COUNTER_STRIKE"))), 2);
        // Two starts: one after accepting and one answering the page's matchmake.
        QTRY_COMPARE(starts, 2);
        settleFrames();
        // Only one battle page sits above the lobby despite the second start, with one dialog
        // built and the lobby no longer queueing.
        QCOMPARE(dashboard().describeStack(), QStringLiteral("LobbyRoute,BattleRoute"));
        QCOMPARE(_log->dialogsBuilt, 1);
        QVERIFY(_log->dialog.isNull() || !_log->dialog->isVisible());
        QVERIFY(!lobby()->isInQueue());
        QCOMPARE(lobby()->battleStatus(), BattleStatus::none);
    }

    // The battle button of an unlinked game opens the link page; once the player is back from it,
    // the lobby reads the account again and offers the battle.
    void backFromLinkingTheBattleIsOffered_data() {
        QTest::addColumn<QString>("game");
        QTest::newRow("League of Legends") << "LEAGUE_OF_LEGENDS";
        QTest::newRow("Counter-Strike 2") << "COUNTER_STRIKE";
    }
    void backFromLinkingTheBattleIsOffered() {
        QFETCH(QString, game);
        // The link flag read by both routes, set once the link page is on top.
        auto linked = std::make_shared<bool>(false);
        Json account = _world.demo().account;
        // The account gains a gamer_name once linked.
        backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/1/"),
                     [linked, account](const RecordedRequest&) {
                         Json read = account;
                         if (*linked)
                             read["gamer_name"] = "Demo#BR1";
                         return FakeReply::json(read);
                     });
        // The gamer-name record gains its additional-data object once linked.
        backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/1/steam_gamer_name/"),
                     [linked](const RecordedRequest&) {
                         return FakeReply::json(
                             {{"id", 31},
                              {"gamer_name", "demo"},
                              {"type", "STEAM"},
                              {"counter_strike_additional_data",
                               *linked ? Json({{"auth_code", "CODE"}, {"match_id", nullptr}}) : Json(nullptr)}});
                     });
        // Both link pages are plain widgets named after their route.
        for (const RouteName name : {LinkLolAccountRoute::kName, ProfileRoute::kName}) {
            _world.router().setPageBuilder(name, [](const RouteData& data) {
                auto* page = new QWidget;
                page->setObjectName(data.def->name);
                return page;
            });
        }
        startLobby(game);
        QTRY_COMPARE(lobby()->battleButtonText(), QStringLiteral("VINCULAR"));
        lobby()->pressBattleButton();
        // One game links through the profile page and the other through its own link page.
        const QString linkPage = game == QLatin1String("COUNTER_STRIKE") ? QString(ProfileRoute::kName)
                                                                         : QString(LinkLolAccountRoute::kName);
        QTRY_COMPARE(topPage(), linkPage);
        settleFrames();
        *linked = true;  // done on the link page
        // The return path differs as well: navigating to the lobby path, or popping the link page.
        if (game == QLatin1String("COUNTER_STRIKE"))
            testing::waitFor(_world.router().navigate(QStringLiteral("/dashboard/lobby")));
        else
            QVERIFY(dashboard().pop());
        QTRY_COMPARE(topPage(), QString(LobbyRoute::kName));
        // Back on the lobby, the account is read again and the button offers the battle.
        QTRY_COMPARE(lobby()->battleButtonText(), QStringLiteral("COMPETIR"));
    }

    // The panel rises under "Social" at the left, which stays on top of it and closes it.
    void socialOpensAndClosesTheFriendsPanel() {
        startLobby();
        lobby()->openFriendsMenu();
        FriendListLayer* layer = nullptr;
        QTRY_VERIFY((layer = _world.window()->findChild<FriendListLayer*>()) != nullptr);
        QVERIFY(lobby()->isFriendsMenuOpen());
        QTRY_VERIFY(layer->isVisible());
        const QRect panel = layer->drawer()->geometry();
        // The panel sits 32 pixels from the left, with its bottom at the layer's bottom. It is 420
        // wide and 620 tall, or shorter when the layer minus the handle leaves less room.
        QCOMPARE(panel.left(), 32);
        QCOMPARE(panel.bottom(), layer->height() - 1);
        QCOMPARE(panel.size(), QSize(420, std::min(620, layer->height() - layer->handle()->height())));
        // The handle sits right above the panel at the same left edge. Clicking it closes the menu
        // and removes the layer.
        QCOMPARE(layer->handle()->geometry().bottom() + 1, panel.top());
        QCOMPARE(layer->handle()->x(), 32);
        click(layer->handle());
        QTRY_VERIFY(!lobby()->isFriendsMenuOpen());
        QTRY_VERIFY(_world.window()->findChild<FriendListLayer*>() == nullptr);
    }

    void lobbyPathWithTheFlagStartsMatchmaking() {
        startLobby();
        // A plain lobby path does not open matchmaking.
        QVERIFY(!lobby()->openMatchmakeAtStart());
        // The path with open_matchmake=TRUE opens the game warning, and understanding it starts
        // connecting.
        testing::waitFor(_world.router().navigate(QStringLiteral("/dashboard/lobby?open_matchmake=TRUE")));
        QTRY_VERIFY(dialogNamed(QStringLiteral("gameWarning")) != nullptr);
        understand(QStringLiteral("gameWarning"));
        QTRY_COMPARE(lobby()->battleStatus(), BattleStatus::connecting);
    }
};

QTEST_MAIN(LobbyScreenTest)
#include "tst_lobby_screen.moc"
