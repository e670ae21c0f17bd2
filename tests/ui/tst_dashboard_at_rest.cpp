// The signed-in client while nothing changes, against the fake back end: a hidden window draws
// nothing, a pulse repaints only itself, a page covered by another starts no frame, pictures are
// kept rather than drawn again, the store blurs the dashboard once per hero, and a page's widgets
// go with the page.
#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "demo_world.h"
#include "models/api/account.h"
#include "models/api/account_hero.h"
#include "models/api/hero.h"
#include "providers/header_provider.h"
#include "router/stack_router.h"
#include "ui/battle/battle_score_panel.h"
#include "ui/battle/battle_view.h"
#include "ui/battle_history/battle_result_screen.h"
#include "ui/dashboard/base_app_screen.h"
#include "ui/dashboard/blurred_backdrop.h"
#include "ui/dashboard/dashboard_header.h"
#include "ui/heroes/store_screen.h"
#include "wait.h"
#include "widgets/animated_flip_counter.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/frame_timer.h"
#include "widgets/in_sight_ticker.h"
#include "widgets/kept_picture.h"
#include "widgets/rive/avatar_profile.h"
#include "widgets/rive/rive_asset_cache.h"
#include "widgets/rive/rive_runtime.h"
#include "widgets/rive/store_skin_rive.h"
#include "world_test.h"

#include <QPaintEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// The paints of one window, grouped by the update that drew them.
class PaintRecorder : public QObject {
public:
    struct Paint {
        QWidget* widget;
        QRect inWindow;  // the painted region's bounds
        int rects;       // how many rectangles the painted region is made of
    };

    explicit PaintRecorder(QWidget* window) : _window(window) { qApp->installEventFilter(this); }
    ~PaintRecorder() override { qApp->removeEventFilter(this); }

    int paints() const { return _paints; }
    // The paints that reach outside `allowed`, for a failure's message.
    QString paintsOutside(const QRegion& allowed) const {
        QStringList found;
        for (const QList<Paint>& update : _updates)
            for (const Paint& paint : update)
                if (!QRegion(paint.inWindow).subtracted(allowed).isEmpty())
                    found << QStringLiteral("%1 %2 (%3,%4 %5x%6)")
                                 .arg(QString::fromLatin1(paint.widget->metaObject()->className()),
                                      paint.widget->objectName())
                                 .arg(paint.inWindow.x())
                                 .arg(paint.inWindow.y())
                                 .arg(paint.inWindow.width())
                                 .arg(paint.inWindow.height());
        return found.join(QStringLiteral("; "));
    }
    // Whether every paint so far lies inside `allowed` (window coordinates).
    bool paintedOnlyWithin(const QRegion& allowed) const {
        for (const QList<Paint>& update : _updates)
            for (const Paint& paint : update)
                if (QRegion(paint.inWindow).subtracted(allowed).isEmpty() == false)
                    return false;
        return true;
    }
    // The most rectangles any paint of `widget` was clipped to.
    int mostRectsOf(const QWidget* widget) const {
        int most = 0;
        for (const QList<Paint>& update : _updates)
            for (const Paint& paint : update)
                if (paint.widget == widget)
                    most = std::max(most, paint.rects);
        return most;
    }
    int paintsOf(const QWidget* widget) const {
        int count = 0;
        for (const QList<Paint>& update : _updates)
            for (const Paint& paint : update)
                count += paint.widget == widget ? 1 : 0;
        return count;
    }

    // Whether one update painted `widget` and, besides, only inside `allowed` (window coordinates).
    bool sawUpdateOnlyWithin(const QWidget* widget, const QRect& allowed) const {
        for (const QList<Paint>& update : _updates) {
            bool hit = false, inside = true;
            for (const Paint& paint : update) {
                hit = hit || paint.widget == widget;
                inside = inside && allowed.contains(paint.inWindow);
            }
            if (hit && inside)
                return true;
        }
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((watched == _window || watched == _window->windowHandle()) && event->type() == QEvent::UpdateRequest)
            _updates.append(QList<Paint>());
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->window() == _window) {
                ++_paints;
                const QRect bounds = static_cast<QPaintEvent*>(event)->region().boundingRect();
                if (_updates.isEmpty())
                    _updates.append(QList<Paint>());
                _updates.last().append(Paint{widget, bounds.translated(widget->mapTo(_window, QPoint(0, 0))),
                                             int(static_cast<QPaintEvent*>(event)->region().rectCount())});
            }
        }
        return false;
    }

private:
    QWidget* _window;
    int _paints = 0;
    QList<QList<Paint>> _updates;
};

// Counts the times a widget is shown.
class ShowCount : public QObject {
public:
    explicit ShowCount(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            ++shown;
        return false;
    }
};

}  // namespace

class DashboardAtRestTest : public WorldTest {
    Q_OBJECT
private:

    BaseAppScreen* frame() const { return _world.app()->findChild<BaseAppScreen*>(); }
    DashboardHeader* header() const { return _world.app()->findChild<DashboardHeader*>(); }

    void showLobby() {
        // The heroes' file as the program's start-up leaves it.
        testing::waitFor(services().heroes.prefetch());
        _world.signIn();
        _world.showApp(true);
        QTRY_VERIFY(frame() != nullptr);
        QTRY_VERIFY(header()->account().has_value());
        QTRY_COMPARE(router().currentPath(), QStringLiteral("/dashboard/lobby"));
        header()->gemCounter()->finishRoll();
        header()->coinCounter()->finishRoll();
    }

    QWidget* topPage() const {
        StackRouter* dashboard = router().activeChild();
        return dashboard != nullptr && dashboard->top() != nullptr ? dashboard->top()->page : nullptr;
    }

    // Steps the frame clock frame by frame (the line's 40 ms) and draws what each frame asked for.
    static void stepFrames(FrameTimer::SteppedClock& clock, int frames) {
        for (int i = 0; i < frames; ++i) {
            clock.step(std::chrono::milliseconds(40));
            QCoreApplication::sendPostedEvents();
        }
    }

    void open(const QString& path) {
        QCoro::waitFor(router().navigate(path));
        QTRY_COMPARE(router().currentPath(), path);
    }

private Q_SLOTS:
    void init() { _world.start(); }
    void cleanup() { _world.stop(); }

    void aHiddenWindowStartsNoFrame_data() {
        QTest::addColumn<bool>("minimised");
        QTest::newRow("hidden to the tray") << false;
        QTest::newRow("minimised") << true;
    }
    void aHiddenWindowStartsNoFrame() {
        QFETCH(bool, minimised);
        showLobby();
        // The demo player is not trusted: the header's invitation glows.
        QTRY_VERIFY(header()->isPulsing());
        QWidget* window = _world.window();
        if (minimised)
            window->showMinimized();
        else
            window->hide();
        QTRY_VERIFY(!header()->isPulsing());
        for (InSightTicker* ticker : window->findChildren<InSightTicker*>())
            QVERIFY(!ticker->isTicking());
        if (!minimised) {
            // What changes meanwhile is drawn when the window shows again, not before.
            PaintRecorder recorder(window);
            Account richer = *header()->account();
            AccountFields fields = richer.fields();
            fields.coinAmount = 9999;
            services().user()->setAccount(Account(fields));
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            QCOMPARE(recorder.paints(), 0);
        }
        if (minimised)
            window->showNormal();
        else
            window->show();
        QTRY_VERIFY(header()->isPulsing());
    }

    // Each step of the glow repaints the glow's own box and what lies beneath it, nothing more.
    void theHeaderGlowRepaintsOnlyItsBox() {
        showLobby();
        QWidget* halo = header()->trustedHalo();
        QVERIFY(halo != nullptr);
        QWidget* window = _world.window();
        const QRect box(halo->mapTo(window, QPoint(0, 0)), halo->size());
        PaintRecorder recorder(window);
        QTRY_VERIFY(recorder.sawUpdateOnlyWithin(halo, box));
    }

    // A won battle ends: the battle page covers the lobby, whose glow and banners stop, and the
    // running line stands still beneath the result's dialog: nothing under the dialog is drawn
    // again while it is open. Once it goes, the line runs again, repainting only its strip.
    void aWonBattlesRunningLineWaitsBeneathTheResult() {
        showLobby();
        QTRY_VERIFY(header()->isPulsing());
        BattleViewState state;
        state.stage = BattleViewState::Stage::playing;
        state.account = header()->account();
        state.isWinner = true;
        auto* battle = new BattleView(services(), {});
        battle->setState(state);
        battle->finishAnimations();
        runDetached(_world.app(), router().pushDialog(battle), [](const std::optional<QVariant>&) {});
        const QList<InSightTicker*> lines = battle->findChildren<InSightTicker*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(lines.size(), 1);
        InSightTicker* line = lines.first();
        QTRY_VERIFY(battle->graphicsEffect() == nullptr);
        QTRY_VERIFY(line->isTicking());
        QTRY_VERIFY(!header()->isPulsing());
        QVERIFY(!InSightTicker::inSight(*header()));
        auto* banners = _world.app()->findChild<QWidget*>(QStringLiteral("bannerCarousel"));
        QVERIFY(banners != nullptr);
        QVERIFY(!InSightTicker::inSight(*banners));
        QWidget* window = _world.window();
        const QRect strip = battle->marqueeStrip().translated(battle->mapTo(window, QPoint(0, 0)));

        auto* result = new BattleResultScreen(services(), QStringLiteral("b7d1c2a0-1001"), [] {});
        runDetached(_world.app(), router().pushDialog(result), [](const std::optional<QVariant>&) {});
        QTRY_VERIFY(result->isVisible() && result->battle() && result->graphicsEffect() == nullptr);
        QTRY_VERIFY(!line->isTicking());
        QVERIFY(!InSightTicker::inSight(*battle));
        // From here the frames come as the test steps their clock, however busy the machine.
        FrameTimer::SteppedClock clock;
        // A frame the line asked for before the dialog covered it is drawn before counting.
        window->repaint();
        {
            // The dialog's own repaints aside, nothing beneath it is drawn: its rows may be
            // repainted (a hover), never the battle page. A busy machine may deliver a late
            // one-off repaint (a picture read on a worker) in the first span; a line still
            // ticking beneath paints in every span, so one quiet span of three is asked.
            QString seen;
            bool quiet = false;
            for (int span = 0; span < 3 && !quiet; ++span) {
                PaintRecorder recorder(window);
                stepFrames(clock, 5);
                quiet = recorder.paintsOf(battle) == 0;
                if (!quiet)
                    seen = recorder.paintsOutside(QRegion());
            }
            QVERIFY2(quiet, qPrintable(QStringLiteral("the battle page is drawn beneath the dialog: ") + seen));
        }

        const QPointer<QWidget> leaving(result);
        router().popPage(result);
        QTRY_VERIFY(leaving.isNull() || !leaving->isVisible());
        QTRY_VERIFY(line->isTicking());
        {
            // The line's strip, and the spinners of pictures still on their way.
            QRegion moving(strip);
            for (auto* spinner : battle->findChildren<CircularProgressIndicator*>())
                if (spinner->isVisible())
                    moving += QRect(spinner->mapTo(window, QPoint(0, 0)), spinner->size());
            PaintRecorder recorder(window);
            stepFrames(clock, 3);
            QVERIFY(recorder.paintsOf(battle) >= 3);
            QVERIFY(recorder.paintedOnlyWithin(moving));
        }
        // The battle gone, the lobby is in sight again and glows.
        router().popPage(battle);
        QTRY_VERIFY(header()->isPulsing());
    }

    // The game posts many times a second beside the battle page: a new score draws its numbers and
    // bar again, not the page, and the players' heroes in the header stay the ones they were.
    void aNewScoreRepaintsOnlyTheScores() {
        showLobby();
        const auto scored = [](double score) {
            Json json = Json::object();
            json["score"] = score;
            return BattlePlayer::fromJson(json);
        };
        BattleViewState state;
        state.stage = BattleViewState::Stage::playing;
        state.account = header()->account();
        state.opponentAccount = header()->account();
        state.myPlayer = scored(10);
        state.opponent = scored(5);
        // A window of its own: nothing beneath it asks for paints of its own.
        auto battle = std::make_unique<BattleView>(services(), BattleView::Actions{});
        battle->setState(state);
        battle->finishAnimations();
        battle->resize(1280, 768);
        battle->show();
        QVERIFY(QTest::qWaitForWindowExposed(battle.get()));
        auto* avatar = battle->findChild<AvatarProfile*>(QStringLiteral("myAvatar"));
        QVERIFY(avatar != nullptr);
        QTRY_VERIFY(avatar->skin() != nullptr);
        const QPointer<StoreSkinRive> hero = avatar->skin();
        BattleScorePanel* scores = nullptr;
        for (QWidget* part : battle->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            scores = scores != nullptr ? scores : dynamic_cast<BattleScorePanel*>(part);
        QVERIFY(scores != nullptr);

        // What moves by itself: the animated heroes and the spinners of pictures on their way.
        QRegion allowed(scores->geometry());
        for (QWidget* moving : battle->findChildren<QWidget*>())
            if (moving->isVisible() && (qobject_cast<RiveAnimationView*>(moving) != nullptr ||
                                        qobject_cast<CircularProgressIndicator*>(moving) != nullptr))
                allowed += QRect(moving->mapTo(battle.get(), QPoint(0, 0)), moving->size());
        // Settled first: the first frames and the heroes' arrival repaint it whole.
        bool settled = false;
        for (int tries = 0; tries < 50 && !settled; ++tries) {
            PaintRecorder quiet(battle.get());
            // Kept: a stretch without a paint outside the moving parts is what settled means;
            // tried again until one comes.
            QTest::qWait(100);
            settled = quiet.paintedOnlyWithin(allowed);
        }
        QVERIFY(settled);
        PaintRecorder recorder(battle.get());
        for (double score = 11; score <= 15; ++score) {
            state.myPlayer = scored(score);
            battle->setState(state);
            // Kept: the scores come apart in time, as the game's posts do, each with its paints.
            QTest::qWait(20);
        }
        QTRY_VERIFY(recorder.paintsOf(scores) > 0);
        QVERIFY2(recorder.paintedOnlyWithin(allowed), qPrintable(recorder.paintsOutside(allowed)));
        QCOMPARE(avatar->skin(), hero.data());
    }

    // Repainting the window copies the hero and the backdrop; nothing is drawn anew.
    void theDashboardKeepsItsPictures() {
        showLobby();
        auto* hero = static_cast<StoreSkinRive*>(frame()->hero());
        QTRY_VERIFY(hero->animationView()->drawings() > 0);
        const int drawn = hero->animationView()->drawings();
        _world.window()->repaint();
        _world.window()->repaint();
        QCOMPARE(hero->animationView()->drawings(), drawn);
    }

    // Standing still, the platform is in the frame's one picture with the background, and its own
    // view, with the artwork it is drawn from, is hidden: it shows only while it slides.
    void thePlatformShowsOnlyWhileItSlides() {
        showLobby();
        QWidget* platform = frame()->platform();
        QVERIFY(!platform->isVisible());
        auto* shows = new ShowCount(platform);
        open(AppRouter::dashboardPath(StoreRoute::kName));
        QTRY_COMPARE(shows->shown, 1);
        QTRY_VERIFY(!frame()->isSliding());
        QTRY_VERIFY(!platform->isVisible());
        QCOMPARE(platform->geometry(), QRect(300, 768 + 300 - 2560, 2560, 2560));
        QCOMPARE(shows->shown, 1);
    }

    // The store shows the dashboard blurred behind its cards: one blur of a still picture, made
    // again for another hero, not for scrolling or repainting.
    void theStoreBlursTheDashboardOncePerHero() {
        showLobby();
        open(AppRouter::dashboardPath(StoreRoute::kName));
        auto* store = qobject_cast<StoreScreen*>(topPage());
        QVERIFY(store != nullptr);
        auto* backdrop = store->findChild<BlurredBackdrop*>();
        QVERIFY(backdrop != nullptr);
        QTRY_COMPARE(backdrop->blurs(), 1);
        QCOMPARE(backdrop->geometry(), store->rect());
        QTRY_VERIFY(!store->heroes().empty());
        for (int i = 0; store->card(i) != nullptr; ++i)
            QVERIFY(store->card(i)->skin()->graphicsEffect() == nullptr);
        QScrollBar* bar = store->findChild<QScrollArea*>()->verticalScrollBar();
        bar->setValue(bar->maximum());
        _world.window()->repaint();
        QCOMPARE(backdrop->blurs(), 1);
        // A faded card at rest is drawn from its kept picture.
        bar->setValue(bar->maximum() / 2);
        _world.window()->repaint();
        HeroStoreCard* seen = nullptr;
        for (int i = 0; store->card(i) != nullptr && seen == nullptr; ++i)
            if (!KeptPicture::partInSight(*store->card(i)).isEmpty() && !store->card(i)->skin()->showsSpinner())
                seen = store->card(i);
        QVERIFY(seen != nullptr);
        QVERIFY(seen->cardOpacity() < 1);
        const int pictures = seen->fadedPictures();
        QVERIFY(pictures > 0);
        _world.window()->repaint();
        _world.window()->repaint();
        QCOMPARE(seen->fadedPictures(), pictures);

        // The same hero again: nothing to blur anew.
        const Account account = *services().header.account();
        Q_EMIT services().header.changed();
        _world.window()->repaint();
        QCOMPARE(backdrop->blurs(), 1);
        AccountFields fields = account.fields();
        AccountHero equipped = *fields.equippedHero;
        HeroFields hero = equipped.hero()->fields();
        hero.artboardName = QStringLiteral("Villager");
        AccountHeroFields equippedFields = equipped.fields();
        equippedFields.hero = Hero(hero);
        fields.equippedHero = AccountHero(equippedFields);
        services().user()->setAccount(Account(fields));
        QTRY_COMPARE(backdrop->blurs(), 2);
    }

    void aPageGoesWithItsRoute_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("path");
        for (const RouteName name : {StoreRoute::kName, FaqRoute::kName, BattleListRoute::kName, SettingsRoute::kName,
                                     WardrobeRoute::kName, BattlePassRoute::kName})
            QTest::newRow(name.text.data()) << QString(name) << AppRouter::dashboardPath(name);
    }
    void aPageGoesWithItsRoute() {
        QFETCH(QString, page);
        QFETCH(QString, path);
        showLobby();
        const int windows = QApplication::topLevelWidgets().size();
        open(path);
        const QPointer<QWidget> shown = topPage();
        QVERIFY(shown != nullptr);
        QCOMPARE(shown->objectName(), page);
        open(AppRouter::dashboardPath(LobbyRoute::kName));
        QTRY_VERIFY(shown.isNull());
        QCOMPARE(QApplication::topLevelWidgets().size(), windows);
    }
};

QTEST_MAIN(DashboardAtRestTest)
#include "tst_dashboard_at_rest.moc"
