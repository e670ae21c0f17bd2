// What a router's view draws: the page beneath a default page stays drawn, shrunk and raised
// (or, in a view that shows its current page only, fades out); opaque pages hide it; dialogs
// leave it live; Escape closes nothing by itself.
#include "core/freed_memory.h"
#include "router/placeholder_page.h"
#include "router/router_view.h"
#include "router/stack_router.h"
#include "theme/colors.h"
#include "wait.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace kestrova;

namespace {

QWidget* solidPage(const QColor& colour) {
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, colour);
    page->setPalette(palette);
    return page;
}

// A page that covers all of itself with a gradient, so that every shade of a blend is seen.
class GradientPage : public QWidget {
public:
    GradientPage() { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override {
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, Qt::red);
        gradient.setColorAt(0.5, Qt::white);
        gradient.setColorAt(1, Qt::blue);
        QPainter(this).fillRect(rect(), gradient);
    }
};

// A page that draws nothing of its own, so what lies beneath shows through.
QWidget* clearPage() {
    return new QWidget;
}

// Notes whether the page it watches was ever shown as a window of its own.
class ShownAsWindow : public QObject {
public:
    using QObject::QObject;
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && static_cast<QWidget*>(watched)->isWindow())
            seen = true;
        return false;
    }
};

RouteDef def(const QString& name, RouteType type, PageBuilder builder, bool initial = false) {
    RouteDef route;
    route.name = name;
    route.path = name.toLower();
    route.type = type;
    route.builder = std::move(builder);
    route.initial = initial;
    return route;
}

const std::vector<RouteDef>& table() {
    static const std::vector<RouteDef> routes = {
        def(
            QStringLiteral("Red"), RouteType::Default, [](const RouteData&) { return solidPage(Qt::red); }, true),
        def(QStringLiteral("Clear"), RouteType::Default, [](const RouteData&) { return clearPage(); }),
        def(QStringLiteral("Gradient"), RouteType::Default, [](const RouteData&) { return new GradientPage; }),
        def(QStringLiteral("Opaque"), RouteType::NoEffect, [](const RouteData&) { return clearPage(); }),
        def(QStringLiteral("Slide"), RouteType::SlideFade, [](const RouteData&) { return clearPage(); }),
        def(QStringLiteral("Coming"), RouteType::Default,
            [](const RouteData& data) { return new PlaceholderPage(data.def->name, QStringLiteral("Loja")); }),
        def(QStringLiteral("AlsoComing"), RouteType::Default,
            [](const RouteData& data) { return new PlaceholderPage(data.def->name, QStringLiteral("Ligas")); }),
        def(QStringLiteral("Watched"), RouteType::Default,
            [](const RouteData&) {
                QWidget* page = clearPage();
                page->installEventFilter(new ShownAsWindow(page));
                return page;
            }),
    };
    return routes;
}

// A button that counts its clicks, at `where` on `page`.
QPushButton* countingButton(QWidget* page, const QRect& where, int& clicks) {
    auto* button = new QPushButton(QStringLiteral("ok"), page);
    button->setGeometry(where);
    button->show();
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    return button;
}

// The largest difference of a channel between two pictures of the same size.
int largestDifference(const QImage& one, const QImage& other) {
    int largest = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            const QColor a = one.pixelColor(x, y), b = other.pixelColor(x, y);
            largest = std::max({largest, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                std::abs(a.blue() - b.blue())});
        }
    return largest;
}

QColor pixel(QWidget& view, int x, int y) {
    return view.grab().toImage().pixelColor(x, y);
}

}  // namespace

class RouterViewTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QWidget> _window;
    StackRouter* _router = nullptr;
    RouterView* _view = nullptr;

private Q_SLOTS:
    void init() {
        _window = std::make_unique<QWidget>();
        _window->resize(400, 300);
        _router = new StackRouter(&table(), true);
        _router->setParent(_window.get());
        _view = new RouterView(*_router, _window.get());
        _view->resize(400, 300);
        _window->show();
        testing::waitFor(_router->navigate(QStringLiteral("/red")));
    }

    void cleanup() { _window.reset(); }

    void pageBeneathStaysDrawnShrunkAndRaised() {
        auto pushed = _router->push(PageRouteInfo(QStringLiteral("Clear")));
        QVERIFY(_view->transition() != nullptr);
        _view->transition()->setCurrentTime(150);
        // Half way: the new page half faded in, the page beneath not yet shrunk (first 40 %)...
        QCOMPARE(pixel(*_view, 200, 150), QColor(Qt::red));
        QTRY_VERIFY(_view->transition() == nullptr);
        // ...and after: still drawn through the clear page, at 95 % and raised by 5 %.
        QCOMPARE(pixel(*_view, 200, 150), QColor(Qt::red));
        QVERIFY(pixel(*_view, 200, 295) != QColor(Qt::red));  // the bottom edge moved up
        QVERIFY(pixel(*_view, 3, 150) != QColor(Qt::red));    // the sides came in
        QCOMPARE(pixel(*_view, 200, 3), QColor(Qt::red));     // the top still covered after rising
    }

    // The first page of a view on the window's background comes in under a veil of that background
    // rather than drawn whole into a picture at every frame; it looks as it did through the picture.
    void aPageComingInOnTheWindowBackgroundLooksAsThroughAPicture_data() {
        QTest::addColumn<int>("ms");
        for (const int ms : {0, 60, 150, 240, RouterView::kTransitionMs})
            QTest::addRow("%d ms", ms) << ms;
    }

    void aPageComingInOnTheWindowBackgroundLooksAsThroughAPicture() {
        QFETCH(int, ms);
        const auto frame = [ms](bool onWindowBackground) {
            QWidget window;
            QPalette palette = window.palette();
            palette.setColor(QPalette::Window, Qt::darkCyan);
            window.setPalette(palette);
            window.resize(200, 120);
            StackRouter router(&table(), true);
            auto* view = new RouterView(router, &window);
            view->setOnWindowBackground(onWindowBackground);
            view->resize(window.size());
            window.show();
            if (!QTest::qWaitForWindowExposed(&window))
                return QImage();
            testing::waitFor(router.navigate(QStringLiteral("/gradient")));
            if (view->transition() == nullptr || (router.top()->page->graphicsEffect() == nullptr) != onWindowBackground)
                return QImage();
            view->transition()->setCurrentTime(ms);
            return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        const QImage veiled = frame(true);
        const QImage through = frame(false);
        QVERIFY(!veiled.isNull() && !through.isNull());
        QCOMPARE(veiled.size(), through.size());
        // Only the rounding of the blend may differ.
        QVERIFY2(largestDifference(veiled, through) <= 2, qPrintable(QString::number(largestDifference(veiled, through))));
        if (ms == 0)
            QCOMPARE(veiled.pixelColor(100, 60), QColor(Qt::darkCyan));
        if (ms == RouterView::kTransitionMs) {
            GradientPage page;
            page.resize(veiled.size());
            QCOMPARE(largestDifference(veiled, page.grab().toImage()), 0);
        }
    }

    void opaquePagesHideWhatIsBeneath() {
        auto pushed = _router->push(PageRouteInfo(QStringLiteral("Opaque")));
        QVERIFY(_view->transition() == nullptr);  // no transition effect
        QVERIFY(pixel(*_view, 200, 150) != QColor(Qt::red));
    }

    // Placeholders stacked on each other: only the top one shows, so their texts never pile up;
    // while one enters, the page beneath still shows.
    void placeholdersHideThePagesBeneath() {
        auto first = _router->push(PageRouteInfo(QStringLiteral("Coming")));
        QVERIFY(_view->transition() != nullptr);
        _view->transition()->setCurrentTime(150);
        QVERIFY(pixel(*_view, 200, 20).red() > 100);
        _view->transition()->setCurrentTime(RouterView::kTransitionMs);
        QVERIFY(_view->transition() == nullptr);
        QWidget* coming = _router->top()->page;
        QCOMPARE(static_cast<PlaceholderPage*>(coming)->text(), QStringLiteral("Loja — em breve"));
        QVERIFY(pixel(*_view, 200, 20) != QColor(Qt::red));
        QVERIFY(pixel(*_view, 3, 150) != QColor(Qt::red));

        auto second = _router->push(PageRouteInfo(QStringLiteral("AlsoComing")));
        _view->transition()->setCurrentTime(RouterView::kTransitionMs);
        QVERIFY(!coming->isVisible());
        QStringList shown;
        QLabel* text = nullptr;
        for (QLabel* label : _view->findChildren<QLabel*>())
            if (label->isVisible()) {
                shown.append(label->text());
                text = label;
            }
        QCOMPARE(shown, QStringList{QStringLiteral("Ligas — em breve")});
        // Its text stands on the app's background, whatever lies behind the page.
        const QPoint margin = text->mapTo(_view, QPoint(4, 2));
        QCOMPARE(pixel(*_view, margin.x(), margin.y()), palette::background);

        // Going back shows the one beneath again.
        QVERIFY(_router->pop());
        _view->transition()->setCurrentTime(RouterView::kTransitionMs);
        QVERIFY(coming->isVisible());
    }

    void slideFadeEntersFromTheRight() {
        auto pushed = _router->push(PageRouteInfo(QStringLiteral("Slide")));
        QWidget* page = _router->top()->page;
        _view->transition()->setCurrentTime(150);
        QCOMPARE(page->x(), 200);
        QTRY_VERIFY(_view->transition() == nullptr);
        QCOMPARE(page->x(), 0);
        QVERIFY(pixel(*_view, 200, 150) != QColor(Qt::red));
    }

    void dialogsLeaveThePageLive() {
        QWidget* red = _router->top()->page;
        auto* dialog = clearPage();
        auto result = _router->pushDialog(dialog);
        QTRY_VERIFY(_view->transition() == nullptr);
        QVERIFY(red->isVisible());
        QCOMPARE(pixel(*_view, 3, 150), QColor(Qt::red));  // not shrunk
        // Escape dismisses nothing.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dialog, &escape);
        QCOMPARE(_router->top()->page.data(), dialog);
        QVERIFY(_router->pop(QVariant(7)));
        QCOMPARE(testing::waitFor(std::move(result)), std::optional<QVariant>(QVariant(7)));
    }

    // A dialog that opens takes the keyboard, also from another window of the program that held
    // it a moment before (the overlay): Escape reaches the dialog without a click into it first.
    void aDialogTakesTheKeyboardFromAnotherWindowOfOurs() {
        QWidget other;
        other.setFocusPolicy(Qt::StrongFocus);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        other.setFocus();
        QCOMPARE(QApplication::focusWidget(), &other);
        auto* dialog = clearPage();
        dialog->setFocusPolicy(Qt::StrongFocus);
        auto result = _router->pushDialog(dialog);
        QTRY_COMPARE(QApplication::activeWindow(), _window.get());
        QCOMPARE(QApplication::focusWidget(), dialog);
        QVERIFY(_router->pop());
    }

    void poppingBringsThePageBackLive() {
        QWidget* red = _router->top()->page;
        auto pushed = _router->push(PageRouteInfo(QStringLiteral("Clear")));
        QTRY_VERIFY(_view->transition() == nullptr);
        QVERIFY(!red->isVisible());
        QPointer<QWidget> clear = _router->top()->page.data();
        QVERIFY(_router->pop());
        QVERIFY(_view->transition() != nullptr);
        QTRY_VERIFY(_view->transition() == nullptr);
        QVERIFY(red->isVisible());
        QTRY_VERIFY(clear.isNull());
        QCOMPARE(pixel(*_view, 3, 150), QColor(Qt::red));
    }

    // The memory of a page that went goes back to the system once the page is gone, whether it
    // left with its transition or without one; pages that go together cost one release.
    void aPageThatWentHandsItsMemoryBack_data() {
        QTest::addColumn<QString>("route");
        QTest::newRow("fading out") << QStringLiteral("Clear");
        QTest::newRow("without a transition") << QStringLiteral("Opaque");
    }
    void aPageThatWentHandsItsMemoryBack() {
        QFETCH(QString, route);
        auto pushed = _router->push(PageRouteInfo(route));
        QTRY_VERIFY(_view->transition() == nullptr);
        QPointer<QWidget> leaving = _router->top()->page.data();
        QCoreApplication::processEvents();
        const int before = freedMemoryReleases();
        QVERIFY(_router->pop());
        QCOMPARE(freedMemoryReleases(), before);
        QTRY_VERIFY(leaving.isNull());
        QTRY_COMPARE(freedMemoryReleases(), before + 1);
        QCoreApplication::processEvents();
        QCOMPARE(freedMemoryReleases(), before + 1);
    }

    // A view that shows its current page only: the page beneath fades out while the new one comes
    // in, is gone once it is in, and fades back in while the top one leaves.
    void hiddenBeneathShowsTheCurrentPageOnly_data() {
        QTest::addColumn<QString>("route");
        QTest::newRow("default") << "Clear";
        QTest::newRow("slide and fade") << "Slide";
    }

    void hiddenBeneathShowsTheCurrentPageOnly() {
        QFETCH(QString, route);
        QWidget window;
        window.resize(400, 300);
        StackRouter router(&table(), true);
        auto* view = new RouterView(router, &window, RouterView::Beneath::Hidden);
        view->resize(400, 300);
        window.show();
        testing::waitFor(router.navigate(QStringLiteral("/red")));
        if (view->transition() != nullptr)  // the red page fading in
            view->transition()->setCurrentTime(RouterView::kTransitionMs);
        const QColor nothing = view->palette().color(QPalette::Window);  // where no page draws
        QCOMPARE(pixel(*view, 200, 150), QColor(Qt::red));

        auto pushed = router.push(PageRouteInfo(route));
        QVERIFY(view->transition() != nullptr);
        view->transition()->setCurrentTime(150);
        const QColor halfWay = pixel(*view, 200, 150);
        QVERIFY2(halfWay != QColor(Qt::red) && halfWay != nothing, qPrintable(halfWay.name()));
        view->transition()->setCurrentTime(RouterView::kTransitionMs);
        QVERIFY(view->transition() == nullptr);
        for (const QPoint at : {QPoint(200, 150), QPoint(3, 3), QPoint(396, 296), QPoint(200, 298)})
            QCOMPARE(pixel(*view, at.x(), at.y()), nothing);

        QVERIFY(router.pop());
        QVERIFY(view->transition() != nullptr);
        view->transition()->setCurrentTime(150);
        QVERIFY(pixel(*view, 200, 150) != nothing);
        view->transition()->setCurrentTime(RouterView::kTransitionMs);
        QCOMPARE(pixel(*view, 200, 150), QColor(Qt::red));
    }

    // A page or dialog on its way out takes no input from the first frame of its fade: a click
    // reaches neither its buttons nor those of the page beneath, a key reaches none of its
    // buttons, and a button held down as it began to leave does not fire on its release.
    void aLeavingPageTakesNoInput_data() {
        QTest::addColumn<bool>("dialog");
        QTest::newRow("dialog") << true;
        QTest::newRow("page") << false;
    }
    void aLeavingPageTakesNoInput() {
        QFETCH(bool, dialog);
        const QRect middle(150, 120, 100, 60);
        int beneathClicks = 0;
        countingButton(_router->top()->page, middle, beneathClicks);
        if (dialog) {
            auto shown = _router->pushDialog(clearPage());
        } else {
            auto pushed = _router->push(PageRouteInfo(QStringLiteral("Clear")));
        }
        QTRY_VERIFY(_view->transition() == nullptr);
        QWidget* leaving = _router->top()->page;
        int clicks = 0;
        int keyed = 0;
        int held = 0;
        QPushButton* button = countingButton(leaving, middle, clicks);
        QPushButton* focused = countingButton(leaving, QRect(10, 10, 100, 40), keyed);
        QPushButton* pressed = countingButton(leaving, QRect(10, 240, 100, 40), held);
        QWindow* window = _window->windowHandle();
        const auto centre = [this](QWidget* widget) { return widget->mapTo(_window.get(), widget->rect().center()); };
        // Before it leaves, each takes what it is given.
        QTest::mouseClick(window, Qt::LeftButton, {}, centre(button));
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Space);
        QCOMPARE(clicks, 1);
        QCOMPARE(keyed, 1);
        QTest::mousePress(window, Qt::LeftButton, {}, centre(pressed));

        QVERIFY(_router->pop());
        QVERIFY(_view->transition() != nullptr);
        QTest::mouseRelease(window, Qt::LeftButton, {}, centre(pressed));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre(button));
        QTest::keyClick(focused, Qt::Key_Space);
        QTest::keyClick(focused, Qt::Key_Return);
        QVERIFY(_view->transition() != nullptr);  // all of it during the fade
        QCOMPARE(clicks, 1);
        QCOMPARE(keyed, 1);
        QCOMPARE(held, 0);
        QVERIFY(!leaving->isAncestorOf(_window->focusWidget()));
        QCOMPARE(beneathClicks, 0);
        // Once it has gone, the page beneath takes them again.
        QTRY_VERIFY(_view->transition() == nullptr);
        QTest::mouseClick(window, Qt::LeftButton, {}, centre(_router->top()->page));
        QCOMPARE(beneathClicks, 1);
    }

    // A page that arrives while another still slides in never shows as a window of its own.
    void pageArrivingDuringATransitionStaysInside() {
        auto first = _router->push(PageRouteInfo(QStringLiteral("Clear")));
        QVERIFY(_view->transition() != nullptr);
        auto second = _router->push(PageRouteInfo(QStringLiteral("Watched")));
        QWidget* page = _router->top()->page;
        QCOMPARE(page->parentWidget(), _view);
        QVERIFY(page->isVisible());
        QVERIFY(!page->findChild<ShownAsWindow*>()->seen);
    }
};

QTEST_MAIN(RouterViewTest)
#include "tst_router_view.moc"
