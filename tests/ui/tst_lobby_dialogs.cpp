// The guided tour and the announcement pop-up as the lobby shows them: over the signed-in app,
// pushed on its root router by the app's own seams, with their buttons clicked.
#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "demo_world.h"
#include "router/placeholder_page.h"
#include "test_support.h"
#include "ui/lobby/announcement_popup.h"
#include "ui/lobby/guided_tour_dialog.h"
#include "ui/lobby/lobby_seams.h"
#include "wait.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/remote_picture.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"
#include "widgets/video_asset.h"
#include "world_test.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;

// Registers std::optional<QString> with Qt's meta-type system so that saibaMais_data can declare a
// column of that type and saibaMais can QFETCH it.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Builds the announcement through Announcement::fromJson, as parsed data would arrive. The title,
// active flag and timestamps are fixed; only the id, link and picture vary per call.
Announcement announcement(int id, std::optional<QString> deeplink, std::optional<QString> imageUrl = std::nullopt) {
    Json json = {{"id", id},
                 {"title", "Novidade"},
                 {"is_active", true},
                 {"created_at", "2026-12-01T09:30:00.000000Z"},
                 {"updated_at", "2026-12-01T09:30:00.000000Z"}};
    // std::nullopt becomes JSON null, while an optional holding an empty QString becomes an empty
    // JSON string. This is how saibaMais tells its "no link" row from its "empty link" row.
    json["deeplink"] = deeplink ? Json(deeplink->toStdString()) : Json();
    json["image_url"] = imageUrl ? Json(imageUrl->toStdString()) : Json();
    return Announcement::fromJson(json);
}

// Ids run from 1 to count, so announcements(3) gives ids 1, 2 and 3. Each has the same store link;
// none has a picture.
std::vector<Announcement> announcements(int count) {
    std::vector<Announcement> list;
    for (int i = 0; i < count; ++i)
        list.push_back(announcement(i + 1, QStringLiteral("/dashboard/store")));
    return list;
}

}  // namespace

// Each test function, and each data row, starts from a freshly signed-in app resting on the
// dashboard (init) and stops it afterwards (cleanup). The dialogs are then started through the
// app's lobby seams or pushed on the root router directly.
class LobbyDialogsTest : public WorldTest {
    Q_OBJECT
private:

    // Returns the first visible T among all descendants of the main window, or nullptr if there is
    // none. Hidden instances that are still alive are skipped, so a dialog that was only hidden
    // counts as gone.
    template <typename T>
    T* shown() const {
        for (T* view : _world.window()->findChildren<T*>())
            if (view->isVisible())
                return view;
        return nullptr;
    }
    // The button is found by object name anywhere under parent and must exist and be visible. It
    // is clicked at its centre so the press lands inside it. The name goes into the failure
    // message.
    static void click(QWidget* parent, const QString& name) {
        auto* button = parent->findChild<QAbstractButton*>(name);
        QVERIFY2(button != nullptr, qPrintable(name));
        QVERIFY2(button->isVisible(), qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    // The app on the dashboard, its lobby a plain page so that only the dialog under test shows.
    void showDashboard() {
        // The builder has to be replaced before showApp so that the first build of the lobby route
        // already uses the placeholder.
        router().setPageBuilder(LobbyRoute::kName, [](const RouteData& data) {
            return new PlaceholderPage(data.def->name, pageTitle(data.def->name));
        });
        _world.showApp();
        // Navigation after showApp is asynchronous, so this waits until the router settles
        // somewhere under /dashboard.
        QTRY_VERIFY(router().currentPath().startsWith(QStringLiteral("/dashboard")));
    }

private Q_SLOTS:
    // QTest calls this before every test function and every data row, so each row gets a fresh
    // world.
    void init() {
        _world.startSignedIn();
        showDashboard();
    }
    void cleanup() { _world.stop(); }

    // In presses, 'n' clicks forward and any other character clicks "previous". For example,
    // "nnpnnpp" steps through 1, 2, 1, 2, 3, 2, 1, ending on step 1. nextLabel is only checked on
    // video steps, so it is empty for step 0.
    void tourSteps_data() {
        QTest::addColumn<QString>("presses");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("nextLabel");

        QTest::newRow("fresh") << "" << 0 << "";
        QTest::newRow("começar") << "n" << 1 << "Próximo";
        QTest::newRow("anterior on step 1 returns to the welcome") << "np" << 0 << "";
        QTest::newRow("second video") << "nn" << 2 << "Próximo";
        QTest::newRow("próximo on step 2 shows the last with finalizar") << "nnn" << 3 << "Finalizar";
        QTest::newRow("back from the last") << "nnnp" << 2 << "Próximo";
        QTest::newRow("there and back twice") << "nnpnnpp" << 1 << "Próximo";
    }
    void tourSteps() {
        QFETCH(QString, presses);
        QFETCH(int, step);
        QFETCH(QString, nextLabel);

        // guidedTour returns an operation that runDetached runs on the router. The completion
        // callback fires only when the tour finishes, which sets closed.
        LobbySeams seams = appLobbySeams(_world.services());
        // The lambda holds its own copy of the shared_ptr, so the flag stays valid even if
        // completion arrives after this function returns.
        auto closed = std::make_shared<bool>(false);
        runDetached(&router(), seams.guidedTour(_world.window()), [closed] { *closed = true; });
        QTRY_VERIFY(shown<GuidedTourDialog>() != nullptr);
        // QPointer turns to null if the dialog is deleted, so later checks can see deletion
        // without touching a dangling pointer.
        QPointer<GuidedTourDialog> tour = shown<GuidedTourDialog>();
        QPointer<VideoAsset> lastVideo;
        for (QChar press : presses) {
            const int before = tour->currentStep();
            // The current step's player is captured before the click. On the welcome step there is
            // no controller, so lastVideo starts null and the wait below passes at once.
            lastVideo = tour->videoController();
            // A forward press on step 0 is "start"; on any later step it is "next", including the
            // press that would finalize. Every other character maps to "previous".
            const QString name = press != QLatin1Char('n') ? QStringLiteral("previous")
                                 : before == 0             ? QStringLiteral("start")
                                                           : QStringLiteral("next");
            click(tour, name);
            // Steps change asynchronously after the click, so this waits for currentStep to move
            // before checking that the old player was destroyed.
            QTRY_VERIFY(tour->currentStep() != before);
            // The step's player goes with the step.
            QTRY_VERIFY(lastVideo.isNull());
        }
        QCOMPARE(tour->currentStep(), step);
        // The welcome page and the video page are exclusive: exactly one is visible for a given
        // step.
        QCOMPARE(tour->findChild<QWidget*>(QStringLiteral("welcomePage"))->isVisible(), step == 0);
        QCOMPARE(tour->findChild<QWidget*>(QStringLiteral("videoPage"))->isVisible(), step > 0);
        if (step == 0) {
            QVERIFY(tour->videoController() == nullptr);
            QCOMPARE(tour->panelRect().size(), QSize(852, 480));
            // The support link in its light blue, not the default link colour.
            const auto* welcome = tour->findChild<QLabel*>(QStringLiteral("welcomeText"));
            QVERIFY(welcome->text().contains(QStringLiteral("color: #38dbff")));
        } else {
            QVERIFY(tour->videoController() != nullptr);
            QCOMPARE(tour->videoController()->path(), GuidedTourDialog::videoFor(step));
            // The elevated button's label is read from its params().child. On kLastStep it is
            // expected to read "Finalizar".
            QCOMPARE(tour->findChild<VantorAuraElevatedButton*>(QStringLiteral("next"))->params().child, nextLabel);
            // Until the video shows, the spinner does; a video that never can keeps it.
            if (!tour->videoController()->isInitialized())
                QVERIFY(tour->findChild<CircularProgressIndicator*>(QStringLiteral("videoSpinner"))->isVisible());
        }
        // Moving between steps, even back to the welcome page, never completes the seam, and the
        // same dialog instance stays shown.
        QVERIFY(!*closed);
        QVERIFY(shown<GuidedTourDialog>() == tour);
    }

    // Completion must come only from the "next" button on kLastStep. A click outside the panel and
    // Escape both leave the dialog open.
    void tourClosesOnlyByFinalizar() {
        LobbySeams seams = appLobbySeams(_world.services());
        auto closed = std::make_shared<bool>(false);
        runDetached(&router(), seams.guidedTour(_world.window()), [closed] { *closed = true; });
        QTRY_VERIFY(shown<GuidedTourDialog>() != nullptr);
        QPointer<GuidedTourDialog> tour = shown<GuidedTourDialog>();
        // A click beside the panel and Escape do nothing.
        QTest::mouseClick(tour, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(tour, Qt::Key_Escape);
        // Gives any close triggered by the mouse or key events a chance to run before the flag is
        // checked.
        QCoreApplication::processEvents();
        QVERIFY(!*closed);
        QVERIFY(!tour.isNull() && tour->isVisible());
        // The three videos, whether they play or not, then "Finalizar".
        click(tour, QStringLiteral("start"));
        // At each step from 1 to kLastStep, this waits for the step to arrive and then clicks
        // "next". The click on kLastStep is the one expected to close the tour.
        for (int step = 1; step <= GuidedTourDialog::kLastStep; ++step) {
            QTRY_COMPARE(tour->currentStep(), step);
            click(tour, QStringLiteral("next"));
        }
        QTRY_VERIFY(*closed);
        // Closing may delete the dialog or only hide it; both are accepted.
        QTRY_VERIFY(tour.isNull() || !tour->isVisible());
        QVERIFY(shown<GuidedTourDialog>() == nullptr);
    }

    // Navigation wraps around. From index 0, three clicks on "nextPage" go 1, 2, 0, and
    // "previousPage" on 0 goes to 2. The row "dot2" then "previousPage" goes to 2, then 1.
    void carouselNavigation_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("index");

        QTest::newRow("one: no arrows, no dots") << 1 << QStringList() << 0;
        QTest::newRow("three: right arrow") << 3 << QStringList{"nextPage"} << 1;
        QTest::newRow("three: right arrow on the third goes to the first")
            << 3 << QStringList{"nextPage", "nextPage", "nextPage"} << 0;
        QTest::newRow("three: left arrow on the first goes to the third") << 3 << QStringList{"previousPage"} << 2;
        QTest::newRow("three: second dot") << 3 << QStringList{"dot1"} << 1;
        QTest::newRow("three: dot then left arrow") << 3 << QStringList{"dot2", "previousPage"} << 1;
        QTest::newRow("two: around both ways") << 2 << QStringList{"nextPage", "nextPage", "previousPage"} << 1;
    }
    void carouselNavigation() {
        QFETCH(int, count);
        QFETCH(QStringList, clicks);
        QFETCH(int, index);

        LobbySeams seams = appLobbySeams(_world.services());
        auto closed = std::make_shared<bool>(false);
        runDetached(&router(), seams.announcements(_world.window(), announcements(count)),
                    [closed] { *closed = true; });
        QTRY_VERIFY(shown<AnnouncementPopup>() != nullptr);
        AnnouncementPopup* popup = shown<AnnouncementPopup>();
        QCOMPARE(popup->count(), count);
        // The arrows and the first dot exist only when there is more than one page. With one
        // announcement, none of them is created.
        for (const QString& name : {QStringLiteral("nextPage"), QStringLiteral("previousPage"), QStringLiteral("dot0")})
            QCOMPARE(popup->findChild<QWidget*>(name) != nullptr, count > 1);
        for (const QString& name : clicks)
            click(popup, name);
        QCOMPARE(popup->currentIndex(), index);
        // The page slides in and comes to rest in the card's window, alone.
        QWidget* page = popup->shownPage();
        // The page arrives by a slide, so this waits until it rests at the origin of its parent.
        QTRY_COMPARE(page->pos(), QPoint(0, 0));
        QVERIFY(page->isVisible());
        // Among the direct children of the page's container, only the current page may be visible.
        for (QWidget* other : page->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QCOMPARE(other->isVisible(), other == page);
        // Only the shown page's dot is green.
        if (count > 1) {
            for (int i = 0; i < count; ++i) {
                auto* dot = popup->findChild<QWidget*>(QStringLiteral("dot%1").arg(i));
                // Each dot is rendered off-screen and its centre pixel sampled. A strongly green,
                // low-red colour marks the active dot, and it must match only index.
                const QImage picture = dot->grab().toImage();
                const QColor centre = picture.pixelColor(picture.rect().center());
                QCOMPARE(centre.green() > 200 && centre.red() < 150, i == index);
            }
        }
        QVERIFY(!*closed);
        // The close button closes it, and the seam completes.
        click(popup, QStringLiteral("closeButton"));
        QTRY_VERIFY(*closed);
        QTRY_VERIFY(shown<AnnouncementPopup>() == nullptr);
    }

    // An empty image means no address. A path starting with '/' is prefixed with the backend's
    // base URL; anything else is used as given.
    void pagePictures_data() {
        QTest::addColumn<QString>("image");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<bool>("broken");

        QTest::newRow("no address: an empty page") << "" << false << false;
        QTest::newRow("a picture") << "/media/banners/1.png" << true << false;
        QTest::newRow("missing on the server") << "/media/none.png" << false << true;
        QTest::newRow("not a picture") << "/api/v1/banners/" << false << true;
        QTest::newRow("an address it may not fetch") << "http://example.com/a.png" << false << true;
    }
    void pagePictures() {
        QFETCH(QString, image);
        QFETCH(bool, loads);
        QFETCH(bool, broken);

        std::optional<QString> address;
        if (!image.isEmpty())
            address = image.startsWith(QLatin1Char('/')) ? _world.backend().baseUrl() + image : image;
        std::vector<Announcement> list{announcement(1, QStringLiteral("/dashboard/store"), address)};
        // Completion is not checked here, so the callback does nothing.
        runDetached(&router(), appLobbySeams(_world.services()).announcements(_world.window(), std::move(list)), [] {});
        QTRY_VERIFY(shown<AnnouncementPopup>() != nullptr);
        QWidget* page = shown<AnnouncementPopup>()->shownPage();
        auto* picture = page->findChild<RemotePicture*>();
        // A RemotePicture is created only when the announcement has an address. Without one the
        // page stays empty and the test ends.
        QCOMPARE(picture != nullptr, !image.isEmpty());
        if (picture == nullptr)
            return;
        // Waits for loading to finish either way before comparing the broken icon and spinner,
        // which are assumed to exist once a picture does.
        QTRY_VERIFY(picture->state() != RemotePicture::State::loading);
        auto* brokenIcon = page->findChild<QWidget*>(QStringLiteral("brokenPicture"));
        auto* spinner = page->findChild<CircularProgressIndicator*>();
        QTRY_COMPARE(brokenIcon->isVisible(), broken);
        QVERIFY(!spinner->isVisible());
        QCOMPARE(picture->state() == RemotePicture::State::shown, loads);
        if (loads) {
            // Covering the whole page, whatever the picture's own shape.
            const QImage drawn = picture->grab().toImage();
            // The drawn picture must match the page size and be opaque near two opposite corners,
            // inset by 2 pixels.
            QCOMPARE(drawn.size(), page->size());
            QCOMPARE(drawn.pixelColor(2, 2).alpha(), 255);
            QCOMPARE(drawn.pixelColor(drawn.width() - 3, drawn.height() - 3).alpha(), 255);
        }
        // "SAIBA MAIS" still works over a broken picture.
        click(shown<AnnouncementPopup>(), QStringLiteral("moreButton"));
        // The first announcement's link points to the store, so "moreButton" must navigate there
        // whether or not the picture loaded.
        QTRY_COMPARE(router().currentPath(), AppRouter::dashboardPath(StoreRoute::kName));
    }

    // closes says whether "moreButton" completes the pop-up. path is where the router must end,
    // and asks says whether a confirmation dialog titled "ABRIR LINK?" appears.
    void saibaMais_data() {
        QTest::addColumn<std::optional<QString>>("deeplink");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("asks");

        // Refused links still close the pop-up but leave the router on the lobby. The "asks" row
        // also stays on the lobby while the confirmation is shown.
        const QString lobby = AppRouter::dashboardPath(LobbyRoute::kName);
        const QString store = AppRouter::dashboardPath(StoreRoute::kName);
        QTest::newRow("no link keeps it open") << std::optional<QString>() << false << lobby << false;
        QTest::newRow("empty link keeps it open") << std::optional<QString>(QString()) << false << lobby << false;
        QTest::newRow("a dashboard page opens") << std::optional<QString>(store) << true << store << false;
        QTest::newRow("a page that acts on arrival asks first")
            << std::optional<QString>(QStringLiteral("/dashboard/battle")) << true << lobby << true;
        QTest::newRow("a page outside the dashboard is refused")
            << std::optional<QString>(QStringLiteral("/sign-in")) << true << lobby << false;
        QTest::newRow("an address is refused")
            << std::optional<QString>(QStringLiteral("https://example.com/x")) << true << lobby << false;
        QTest::newRow("an unknown page is refused")
            << std::optional<QString>(QStringLiteral("/dashboard/../../etc")) << true << lobby << false;
    }
    void saibaMais() {
        QFETCH(std::optional<QString>, deeplink);
        QFETCH(bool, closes);
        QFETCH(QString, path);
        QFETCH(bool, asks);

        // The precondition comes from init, which leaves the router on the lobby route with its
        // placeholder page.
        QCOMPARE(router().currentPath(), AppRouter::dashboardPath(LobbyRoute::kName));
        // Where the app was when the pop-up was closed: the link is opened only afterwards.
        auto pathsAtClose = std::make_shared<QStringList>();
        StackRouter& root = router().root();
        // The close callback needs the pop-up pointer, which exists only after construction, so it
        // reads it through this holder, filled right after. As a QPointer, it is null once the
        // pop-up is deleted, and then no pop is attempted.
        auto holder = std::make_shared<QPointer<QWidget>>();
        std::vector<Announcement> list{announcement(1, deeplink), announcement(2, QStringLiteral("/dashboard/store"))};
        auto* popup =
            new AnnouncementPopup(router(), std::move(list), _world.window(), [this, &root, pathsAtClose, holder] {
                pathsAtClose->append(router().currentPath());
                if (*holder)
                    root.popPage(*holder);
            });
        *holder = popup;
        auto closed = std::make_shared<bool>(false);
        // The dialog's result value is ignored; only the fact of completion matters.
        runDetached(&router(), root.pushDialog(popup), [closed](const std::optional<QVariant>&) { *closed = true; });
        QTRY_VERIFY(popup->isVisible());
        click(popup, QStringLiteral("moreButton"));
        if (!closes) {
            // Nothing happens, and the pop-up still works.
            QCoreApplication::processEvents();
            // Flushes deferred deletions so that a pop-up scheduled for deleteLater would be gone.
            // The close click below then proves the pop-up is still alive and working.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            QVERIFY(!*closed);
            QVERIFY(pathsAtClose->isEmpty());
            QCOMPARE(router().currentPath(), path);
            click(popup, QStringLiteral("closeButton"));
            QTRY_VERIFY(*closed);
            return;
        }
        QTRY_VERIFY(*closed);
        // Exactly one close was recorded, taken while still on the lobby, so any navigation
        // happened only after the pop-up closed.
        QCOMPARE(*pathsAtClose, QStringList{AppRouter::dashboardPath(LobbyRoute::kName)});
        // Waits for the router to settle: the store for the dashboard link, and the lobby for
        // refused links and for the link that asks first.
        QTRY_COMPARE(router().currentPath(), path);
        if (asks) {
            QTRY_VERIFY(shown<DefaultAlertDialog>() != nullptr);
            bool titled = false;
            // The title may sit in any label of the alert, so all labels are searched.
            for (QLabel* label : shown<DefaultAlertDialog>()->findChildren<QLabel*>())
                titled = titled || label->text() == QStringLiteral("ABRIR LINK?");
            QVERIFY(titled);
        } else {
            QVERIFY(shown<DefaultAlertDialog>() == nullptr);
        }
    }
};

// QTEST_MAIN supplies main() and the application object. The .moc include is needed because a
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(LobbyDialogsTest)
#include "tst_lobby_dialogs.moc"
