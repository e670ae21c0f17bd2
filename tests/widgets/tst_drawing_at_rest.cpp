// What keeps drawing cheap while nothing changes: glows blurred once per shape and size, hero
// artwork drawn once per size, a kept picture no larger than its drawing, the part of a widget in
// sight and the part opaque widgets over it hide, a ticker that runs only while its widget can be
// seen, a video that pauses while it cannot, a decoration's animation told at the frame rate it
// asks for and only when it moves by a step worth drawing, and two decorations' frames sharing their
// wake-ups.
#include "core/json.h"
#include "theme/borders/avatar_border.h"
#include "theme/borders/shape_border.h"
#include "theme/gradient.h"
#include "widgets/animated_value.h"
#include "widgets/frame_timer.h"
#include "widgets/in_sight_ticker.h"
#include "widgets/kept_beneath.h"
#include "widgets/kept_picture.h"
#include "widgets/rive/rive_runtime.h"
#include "widgets/video_asset.h"
#include "widgets/video_player.h"

#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <map>

using namespace kestrova;

namespace {

// A window holding a page with a glow on it.
struct GlowOnAPage {
    explicit GlowOnAPage(const QRect& glowBox) : page(new QWidget(&window)), glow(new QWidget(page)) {
        window.resize(200, 200);
        page->setGeometry(0, 0, 200, 200);
        glow->setGeometry(glowBox);
    }
    QWidget window;
    QWidget* page;
    QWidget* glow;
};

// A heroes' file of one 10 x 20 artboard named "Hero" whose artwork is `shape` (SVG, red).
QByteArray heroFileOf(const char* shape) {
    const Json board = {{"name", "Hero"},
                        {"width", 10},
                        {"height", 20},
                        {"stateMachines", Json::array({"State Machine 1"})},
                        {"artwork",
                         {{"type", "image/svg+xml"},
                          {"data", std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 20\">") +
                                       shape + "</svg>"}}}};
    return QByteArray::fromStdString(
        Json{{"format", "kestrova-heroes"}, {"version", 1}, {"artboards", Json::array({board})}}.dump());
}

QByteArray oneHeroFile() {
    return heroFileOf("<rect width=\"10\" height=\"20\" fill=\"#ff0000\"/>");
}

void paintGlow(const QSize& size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    VantorAuraAvatarBorder(LinearGradient({QColor(0xB8, 0x72, 0x2E), QColor(0xFA, 0xE5, 0xD1)}),
                           BorderSide::solid(QColor(Qt::white), 4))
        .paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
}

// What the widget itself draws, over nothing.
QImage drawnBy(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A band across the bottom of the widget, drawn through a kept picture told where it lands, or not.
class BandView : public QWidget {
public:
    bool toldWhere = true;
    KeptPicture picture;

    QRect band() const { return QRect(0, height() - 30, width(), 30); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        picture.paint(
            *this, painter, [this](QPainter& into) { into.fillRect(band(), Qt::red); }, toldWhere ? band() : QRect());
    }
};

// An opaque ground striped in two colours, counting its paints, under a round glow that leaves
// its corners to the ground and repaints through a kept copy of what lies beneath.
struct GlowOverGround {
    class Ground : public QWidget {
    public:
        explicit Ground(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
        QColor colour = Qt::darkBlue;
        int paints = 0;

    protected:
        void paintEvent(QPaintEvent*) override {
            ++paints;
            QPainter painter(this);
            painter.fillRect(rect(), colour);
            painter.fillRect(QRect(0, 0, width(), height() / 3), Qt::darkGreen);
        }
    };
    class Glow : public QWidget {
    public:
        explicit Glow(QWidget* parent) : QWidget(parent), beneath(new KeptBeneath(this)) {}
        KeptBeneath* beneath;
        int alpha = 200;
        int paints = 0;

    protected:
        void paintEvent(QPaintEvent* event) override {
            ++paints;
            QPainter painter(this);
            beneath->paint(painter, event->region());
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 200, 0, alpha));
            painter.drawEllipse(QRectF(rect()));
        }
    };

    GlowOverGround() : ground(new Ground(&window)), glow(new Glow(&window)) {
        window.resize(200, 200);
        ground->setGeometry(window.rect());
        glow->setGeometry(50, 50, 40, 40);
    }
    // What the window shows in the glow's box, as the display server has it.
    QImage shown() const {
        return window.screen()
            ->grabWindow(window.winId())
            .toImage()
            .copy(glow->geometry())
            .convertToFormat(QImage::Format_RGB32);
    }
    // The same box painted whole, beneath and all.
    QImage painted() { return window.grab().toImage().copy(glow->geometry()).convertToFormat(QImage::Format_RGB32); }

    QWidget window;
    Ground* ground;
    Glow* glow;
};

}  // namespace

class DrawingAtRestTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aGlowIsBlurredOncePerShapeAndSize() {
        const quint64 before = strokeBlurCount();
        paintGlow(QSize(68, 51));
        paintGlow(QSize(68, 51));
        QCOMPARE(strokeBlurCount(), before + 1);
        paintGlow(QSize(58, 44));
        QCOMPARE(strokeBlurCount(), before + 2);
        paintGlow(QSize(68, 51));
        paintGlow(QSize(58, 44));
        QCOMPARE(strokeBlurCount(), before + 2);
    }

    // Its picture is drawn again for a new size or a new look, never for a repaint.
    void aHeroIsDrawnOncePerSizeAndLook() {
        const auto file = RiveFile::decode(oneHeroFile(), RiveOrigin::bundled);
        RiveController controller(file, QStringLiteral("Hero"), std::nullopt);
        RiveAnimationView view(&controller);
        view.resize(40, 80);
        QCOMPARE(view.grab().toImage().pixelColor(20, 40), QColor(Qt::red));
        view.grab();
        view.repaint();
        QCOMPARE(view.drawings(), 1);
        view.resize(60, 80);
        view.grab();
        QCOMPARE(view.drawings(), 2);
        view.setMirrored(true);
        view.grab();
        QCOMPARE(view.drawings(), 3);
        QLinearGradient fade(0, 40, 0, 64);
        fade.setColorAt(0, Qt::white);
        fade.setColorAt(1, Qt::transparent);
        view.setOpacityMask(fade);
        const QImage faded = drawnBy(view);
        QCOMPARE(view.drawings(), 4);
        QCOMPARE(faded.pixelColor(30, 10), QColor(Qt::red));
        QCOMPARE(faded.pixelColor(30, 75).alpha(), 0);
        view.setOpacityMask(fade);
        view.grab();
        QCOMPARE(view.drawings(), 4);
    }

    // A hero whose artwork covers part of its artboard keeps a picture of that part only, mirrored
    // or not, and looks as the artwork drawn directly does.
    void aHeroKeepsOnlyWhatItsArtworkCovers_data() {
        QTest::addColumn<bool>("mirrored");
        QTest::newRow("as drawn") << false;
        QTest::newRow("mirrored") << true;
    }
    void aHeroKeepsOnlyWhatItsArtworkCovers() {
        QFETCH(bool, mirrored);
        // A 10 x 20 artboard, fitted 50 x 100 in the middle of the view: its rectangle covers 35 to
        // 55 across (45 to 65 mirrored) and the lower half down.
        const auto file = RiveFile::decode(
            heroFileOf("<rect x=\"2\" y=\"10\" width=\"4\" height=\"10\" fill=\"#ff0000\"/>"), RiveOrigin::bundled);
        RiveController controller(file, QStringLiteral("Hero"), std::nullopt);
        RiveAnimationView view(&controller);
        view.setMirrored(mirrored);
        view.resize(100, 100);
        const QImage drawn = drawnBy(view);

        QImage whole(view.size(), QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        QPainter painter(&whole);
        if (mirrored) {
            painter.translate(view.width(), 0);
            painter.scale(-1, 1);
        }
        controller.paint(painter, QRectF(view.rect()));
        painter.end();
        QCOMPARE(drawn, whole);
        QCOMPARE(drawn.pixelColor(mirrored ? 60 : 40, 75), QColor(Qt::red));
        QVERIFY2(view.keptSize().width() <= 26 && view.keptSize().height() <= 56,
                 qPrintable(QStringLiteral("kept %1 x %2").arg(view.keptSize().width()).arg(view.keptSize().height())));
        drawnBy(view);
        QCOMPARE(view.drawings(), 1);
    }

    // A drawing that covers a band of its widget keeps a picture of that band only, and draws the same.
    void aPictureKeepsOnlyWhereItsDrawingLands_data() {
        QTest::addColumn<bool>("toldWhere");
        QTest::addColumn<QSize>("kept");
        QTest::newRow("told where") << true << QSize(100, 30);
        QTest::newRow("not told") << false << QSize(100, 120);
    }
    void aPictureKeepsOnlyWhereItsDrawingLands() {
        QFETCH(bool, toldWhere);
        QFETCH(QSize, kept);
        BandView view;
        view.toldWhere = toldWhere;
        view.resize(100, 120);
        const QImage drawn = drawnBy(view);
        QCOMPARE(view.picture.keptSize(), kept);
        QCOMPARE(drawn.pixelColor(50, 110), QColor(Qt::red));
        QCOMPARE(drawn.pixelColor(50, 89).alpha(), 0);
        QCOMPARE(drawn.pixelColor(50, 10).alpha(), 0);
        drawnBy(view);
        QCOMPARE(view.picture.drawings(), 1);
    }

    // A drawing said to be opaque is kept without an alpha channel (its copy is a plain copy) and
    // looks the same; saying otherwise draws it again.
    void anOpaquePictureDrawsTheSame() {
        BandView view;
        view.resize(100, 120);
        const QImage blended = drawnBy(view);
        view.picture.setOpaque(true);
        const QImage copied = drawnBy(view);
        QCOMPARE(view.picture.drawings(), 2);
        QCOMPARE(copied, blended);
        QCOMPARE(copied.pixelColor(50, 110), QColor(Qt::red));
        QCOMPARE(copied.pixelColor(50, 10).alpha(), 0);
        drawnBy(view);
        QCOMPARE(view.picture.drawings(), 2);
        view.picture.setOpaque(false);
        QCOMPARE(drawnBy(view), blended);
        QCOMPARE(view.picture.drawings(), 3);
    }

    // A part marked stale is drawn again, cleared first, and the rest kept as it was drawn: a left
    // half painted over with half-transparent colour shows the new colour alone, the right half
    // the old one though its colour changed too.
    void aStalePartIsDrawnAgainAlone_data() {
        QTest::addColumn<bool>("opaque");
        QTest::newRow("with alpha") << false;
        QTest::newRow("opaque") << true;
    }
    void aStalePartIsDrawnAgainAlone() {
        QFETCH(bool, opaque);
        QWidget widget;
        widget.resize(100, 40);
        KeptPicture picture;
        picture.setOpaque(opaque);
        QColor colour(200, 0, 0, 128);
        const auto draw = [&](QPainter& into) { into.fillRect(widget.rect(), colour); };
        const auto shown = [&] {
            QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            picture.paint(widget, painter, draw);
            return image;
        };
        const QImage before = shown();
        const QColor old = before.pixelColor(75, 20);
        colour = QColor(0, 0, 200, 128);
        picture.markStale(QRegion(0, 0, 50, 40));
        const QImage after = shown();
        QCOMPARE(picture.drawings(), 2);
        QImage fresh(widget.size(), QImage::Format_ARGB32_Premultiplied);
        fresh.fill(opaque ? Qt::black : Qt::transparent);
        QPainter(&fresh).fillRect(widget.rect(), colour);
        QCOMPARE(after.pixelColor(0, 0), fresh.pixelColor(0, 0));
        QCOMPARE(after.pixelColor(49, 39), fresh.pixelColor(49, 39));
        QCOMPARE(after.pixelColor(50, 0), old);
        QCOMPARE(after.pixelColor(99, 39), old);
        QCOMPARE(shown(), after);
        QCOMPARE(picture.drawings(), 2);
    }

    void partInSight_data() {
        QTest::addColumn<QRect>("child");
        QTest::addColumn<QRect>("grandchild");
        QTest::addColumn<QRect>("part");
        QTest::newRow("inside") << QRect(10, 10, 100, 100) << QRect(5, 5, 20, 20) << QRect(0, 0, 20, 20);
        QTest::newRow("past the right edge of its parent")
            << QRect(10, 10, 100, 100) << QRect(90, 0, 20, 20) << QRect(0, 0, 10, 20);
        QTest::newRow("past the window, above and left")
            << QRect(-30, -20, 100, 100) << QRect(10, 10, 40, 40) << QRect(20, 10, 20, 30);
        QTest::newRow("out of sight") << QRect(10, 10, 100, 100) << QRect(120, 0, 20, 20) << QRect();
    }
    void partInSight() {
        QFETCH(QRect, child);
        QFETCH(QRect, grandchild);
        QFETCH(QRect, part);
        QWidget window;
        window.resize(200, 200);
        auto* middle = new QWidget(&window);
        middle->setGeometry(child);
        auto* inner = new QWidget(middle);
        inner->setGeometry(grandchild);
        const QRect seen = KeptPicture::partInSight(*inner);
        QCOMPARE(seen.isEmpty(), part.isEmpty());
        if (!part.isEmpty())
            QCOMPARE(seen, part);
    }

    // A page stacked over the one that holds a glow, as a dialog over the lobby.
    void whatOpaqueWidgetsOverAWidgetHide_data() {
        QTest::addColumn<QString>("cover");
        QTest::addColumn<QRect>("coverBox");
        QTest::addColumn<QRegion>("left");  // of the glow at (20, 20, 40, 40), in its coordinates
        const QRect all(0, 0, 40, 40);
        QTest::newRow("opaque, over all of it") << "opaque" << QRect(0, 0, 200, 200) << QRegion();
        QTest::newRow("opaque, over its left half") << "opaque" << QRect(0, 0, 40, 200) << QRegion(20, 0, 20, 40);
        QTest::newRow("filled with an opaque colour") << "filled" << QRect(0, 0, 200, 200) << QRegion();
        QTest::newRow("see-through") << "clear" << QRect(0, 0, 200, 200) << QRegion(all);
        QTest::newRow("fading in") << "fading" << QRect(0, 0, 200, 200) << QRegion(all);
        QTest::newRow("hidden") << "hidden" << QRect(0, 0, 200, 200) << QRegion(all);
        QTest::newRow("an opaque child of a see-through page")
            << "opaque child" << QRect(0, 0, 200, 200) << QRegion(20, 0, 20, 40);
        QTest::newRow("opaque, shaped by a mask to its top half")
            << "masked" << QRect(0, 0, 200, 200) << QRegion(0, 20, 40, 20);
    }
    void whatOpaqueWidgetsOverAWidgetHide() {
        QFETCH(QString, cover);
        QFETCH(QRect, coverBox);
        QFETCH(QRegion, left);
        GlowOnAPage held(QRect(20, 20, 40, 40));
        QWidget& window = held.window;
        QWidget* page = held.page;
        QWidget* glow = held.glow;
        auto* over = new QWidget(&window);
        over->setGeometry(coverBox);
        if (cover == QLatin1String("opaque") || cover == QLatin1String("masked") || cover == QLatin1String("fading"))
            over->setAttribute(Qt::WA_OpaquePaintEvent);
        if (cover == QLatin1String("masked"))
            over->setMask(QRegion(0, 0, 200, 40));
        if (cover == QLatin1String("fading"))
            over->setGraphicsEffect(new QGraphicsOpacityEffect);
        if (cover == QLatin1String("filled")) {
            over->setAutoFillBackground(true);
            QPalette colours = over->palette();
            colours.setColor(QPalette::Window, Qt::black);
            over->setPalette(colours);
        }
        if (cover == QLatin1String("opaque child")) {
            auto* part = new QWidget(over);
            part->setGeometry(0, 0, 40, 200);
            part->setAttribute(Qt::WA_OpaquePaintEvent);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (cover == QLatin1String("hidden"))
            over->hide();
        QCOMPARE(InSightTicker::uncovered(*glow, glow->rect()), left);
        QCOMPARE(InSightTicker::inSight(*glow), !left.isEmpty());
        // What lies beneath the glow's page hides nothing of it.
        page->raise();
        QCOMPARE(InSightTicker::uncovered(*glow, glow->rect()), QRegion(glow->rect()));
    }

    // Covered by a page that tells the widget nothing, the ticker stops at its first tick after it
    // looks again at what covers the widget (`kCoverRecheck`); it runs again once the widget is
    // painted because the page went.
    void aCoveredWidgetStartsNoFrame() {
        GlowOnAPage held(QRect(10, 10, 20, 20));
        QWidget& window = held.window;
        QWidget* glow = held.glow;
        int ticks = 0;
        auto* ticker = new InSightTicker(glow, std::chrono::milliseconds(5), [&ticks] { ++ticks; });
        window.show();
        QTRY_VERIFY(ticks > 0);
        auto* over = new QWidget(&window);
        over->setAttribute(Qt::WA_OpaquePaintEvent);
        over->setGeometry(0, 0, 200, 200);
        over->show();
        QTRY_VERIFY(!ticker->isTicking());
        const int stopped = ticks;
        window.repaint();
        QCoreApplication::processEvents();
        QVERIFY(!ticker->isTicking());
        QCOMPARE(ticks, stopped);
        over->hide();
        QTRY_VERIFY(ticker->isTicking());
        QTRY_VERIFY(ticks > stopped);
    }

    void aTickerRunsOnlyWhileItsWidgetCanBeSeen() {
        GlowOnAPage held(QRect(10, 10, 20, 20));
        QWidget& window = held.window;
        QWidget* page = held.page;
        QWidget* glow = held.glow;
        int ticks = 0;
        auto* ticker = new InSightTicker(glow, std::chrono::milliseconds(5), [&ticks] { ++ticks; });
        QVERIFY(!ticker->isTicking());
        window.show();
        QTRY_VERIFY(ticker->isTicking());
        QTRY_VERIFY(ticks > 0);

        page->hide();
        QVERIFY(!ticker->isTicking());
        page->show();
        QTRY_VERIFY(ticker->isTicking());

        // Moved past the edge of what holds it, as a header moved out of sight.
        page->move(0, -200);
        QVERIFY(!ticker->isTicking());
        page->move(0, 0);
        QVERIFY(ticker->isTicking());

        window.showMinimized();
        QTRY_VERIFY(!ticker->isTicking());
        window.showNormal();
        QTRY_VERIFY(ticker->isTicking());

        window.hide();
        QVERIFY(!ticker->isTicking());
        const int stopped = ticks;
        QCoreApplication::processEvents();
        QCOMPARE(ticks, stopped);
    }

    // Moved through its 800 ms on its own clock in steps of 5 ms: with a frame interval it tells
    // at most one change per interval, and always its end at the target.
    void aPacedAnimationTellsOneChangePerFrame_data() {
        QTest::addColumn<int>("intervalMs");
        QTest::addColumn<int>("mostTold");
        QTest::newRow("every step") << 0 << 161;
        QTest::newRow("30 frames a second") << 33 << 800 / 33 + 2;
    }
    void aPacedAnimationTellsOneChangePerFrame() {
        QFETCH(int, intervalMs);
        QFETCH(int, mostTold);
        AnimatedValue value(0, 800, QEasingCurve(QEasingCurve::Linear));
        value.setFrameInterval(intervalMs);
        QList<qreal> told;
        QObject::connect(&value, &AnimatedValue::changed, [&] { told.append(value.value()); });
        value.animateTo(1);
        for (int ms = 5; ms <= 800; ms += 5)
            value.seek(ms);
        QVERIFY(!value.isRunning());
        QVERIFY2(told.size() <= mostTold, qPrintable(QString::number(told.size())));
        QVERIFY(told.size() >= 800 / std::max(intervalMs, 5) - 1);
        QCOMPARE(told.last(), 1.0);
        // A new target starts its own frames: it moves within its first frame.
        const qsizetype before = told.size();
        value.animateTo(0);
        value.seek(std::max(intervalMs, 5));
        QVERIFY(told.size() > before);
        QVERIFY(told.last() < 1.0);
    }

    // Moved through its 800 ms on its own clock in steps of 5 ms, as a banner sliding by 280 px on
    // whole pixels: each change it tells moves by a pixel at least, and once less than a pixel is
    // left it ends at its target rather than at its full time.
    void aPacedAnimationTellsOnlyMovesOfAStep_data() {
        QTest::addColumn<qreal>("step");
        QTest::addColumn<bool>("endsSooner");
        QTest::newRow("any move") << 0.0 << false;
        QTest::newRow("a pixel of 280") << 1.0 / 280 << true;
    }
    void aPacedAnimationTellsOnlyMovesOfAStep() {
        QFETCH(qreal, step);
        QFETCH(bool, endsSooner);
        AnimatedValue value(0, 800, easingCurve(Curve::fastOutSlowIn));
        value.setFrameInterval(33);
        value.setFrameStep(step);
        QList<qreal> told;
        int settled = 0;
        QObject::connect(&value, &AnimatedValue::changed, [&] { told.append(value.value()); });
        QObject::connect(&value, &AnimatedValue::settled, [&] { ++settled; });
        value.animateTo(1);
        int endedAt = -1;
        for (int ms = 5; ms <= 800 && endedAt < 0; ms += 5) {
            value.seek(ms);
            if (!value.isRunning())
                endedAt = ms;
        }
        QCOMPARE(settled, 1);
        QCOMPARE(told.last(), 1.0);
        QCOMPARE(value.value(), 1.0);
        QCOMPARE(endedAt < 800, endsSooner);
        for (qsizetype i = 1; i < told.size(); ++i)
            QVERIFY2(told[i] - told[i - 1] >= step,
                     qPrintable(QStringLiteral("%1 then %2").arg(told[i - 1]).arg(told[i])));
    }

    // The frame clock stepped by a test: exactly the frames due meanwhile, each at its own time, and
    // none by itself however long the test takes; once the stepped clock goes, frames come again.
    void aSteppedClockGivesTheFramesDue() {
        FrameTimer frames;
        QList<qint64> toldAtMs;
        QObject::connect(&frames, &FrameTimer::frame, [&] {
            toldAtMs.append(std::chrono::duration_cast<std::chrono::milliseconds>(FrameTimer::now()).count());
        });
        {
            FrameTimer::SteppedClock clock;
            const qint64 startMs = std::chrono::duration_cast<std::chrono::milliseconds>(FrameTimer::now()).count();
            frames.start(std::chrono::milliseconds(40));
            clock.step(std::chrono::milliseconds(39));
            QCoreApplication::processEvents();
            QVERIFY(toldAtMs.isEmpty());
            clock.step(std::chrono::milliseconds(1 + 4 * 40));
            QCOMPARE(toldAtMs,
                     QList<qint64>({startMs + 40, startMs + 80, startMs + 120, startMs + 160, startMs + 200}));
            const qint64 wakeUps = FrameTimer::wakeUps();
            // Real time passes; the stepped clock does not.
            QTest::qWait(100);
            QCOMPARE(toldAtMs.size(), 5);
            QCOMPARE(FrameTimer::wakeUps(), wakeUps);
        }
        QTRY_VERIFY(toldAtMs.size() > 5);
    }

    // A glow that may take its frame a little early, beside a slide at 30 frames a second: every
    // wake-up of the slide also serves the glow when its frame is near, and the glow never wakes the
    // program by itself while the slide runs.
    void twoDecorationsShareTheirWakeUps() {
        FrameTimer::SteppedClock clock;
        AnimatedValue slide(0, 800, QEasingCurve(QEasingCurve::Linear));
        slide.setFrameInterval(33);
        FrameTimer glow;
        int slideFrames = 0;
        int glowFrames = 0;
        QObject::connect(&slide, &AnimatedValue::changed, [&] { ++slideFrames; });
        QObject::connect(&glow, &FrameTimer::frame, [&] { ++glowFrames; });
        const qint64 wakeUpsBefore = FrameTimer::wakeUps();
        slide.animateTo(1);
        glow.start(std::chrono::milliseconds(66), std::chrono::milliseconds(40));
        // Its end is told at the first frame past its 800 ms.
        clock.step(std::chrono::milliseconds(800 + 33));
        QVERIFY(!slide.isRunning());
        QCOMPARE(slide.value(), 1.0);
        const qint64 wakeUps = FrameTimer::wakeUps() - wakeUpsBefore;
        QVERIFY(glowFrames >= 800 / 66);
        QVERIFY2(wakeUps <= slideFrames,
                 qPrintable(QStringLiteral("%1 wake-ups, %2 frames of the slide, %3 of the glow")
                                .arg(wakeUps)
                                .arg(slideFrames)
                                .arg(glowFrames)));
        // Alone, the glow wakes the program for each of its frames.
        const qint64 aloneBefore = FrameTimer::wakeUps();
        const int glowBefore = glowFrames;
        clock.step(std::chrono::milliseconds(3 * 66));
        QCOMPARE(glowFrames, glowBefore + 3);
        QCOMPARE(FrameTimer::wakeUps() - aloneBefore, qint64(3));
    }

    // Hidden, its window hidden or minimised, it decodes nothing; shown again it plays on.
    // A step of the glow paints nothing beneath it and shows what a whole repaint would.
    void aGlowRepaintsOverACopyOfWhatLiesBeneath() {
        GlowOverGround scene;
        scene.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
        QTRY_VERIFY(scene.glow->beneath->isKept());
        for (int alpha : {120, 40, 250}) {
            const int groundPaints = scene.ground->paints;
            const int copies = scene.glow->beneath->copies();
            scene.glow->alpha = alpha;
            scene.glow->beneath->update();
            QTRY_COMPARE(scene.glow->beneath->copies(), copies + 1);
            QCOMPARE(scene.ground->paints, groundPaints);
            QTRY_COMPARE(scene.shown(), scene.painted());
        }
    }

    // What lies beneath changes in the same repaint as a step of the glow, under part of it or
    // under all of it: the window then shows the new ground under the glow, as a whole repaint does.
    void aChangeBeneathDuringAStepIsShown_data() {
        QTest::addColumn<QRect>("changed");
        QTest::newRow("across the glow's edge") << QRect(30, 30, 40, 40);
        QTest::newRow("wholly inside the glow") << QRect(60, 60, 10, 10);
        QTest::newRow("the whole ground") << QRect(0, 0, 200, 200);
    }
    void aChangeBeneathDuringAStepIsShown() {
        QFETCH(QRect, changed);
        GlowOverGround scene;
        scene.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
        QTRY_VERIFY(scene.glow->beneath->isKept());
        // The window as it should look, painted whole, for each of the glow's two strengths.
        std::map<int, QImage> expected;
        for (int alpha : {60, 90}) {
            GlowOverGround reference;
            reference.ground->colour = Qt::darkRed;
            reference.glow->alpha = alpha;
            expected[alpha] = reference.painted();
        }
        scene.ground->colour = Qt::darkRed;
        scene.ground->update(changed);
        // A change wholly inside the box leaves no trace: within a few steps one paints beneath.
        for (int step = 0; step < 20 && scene.shown() != expected[scene.glow->alpha]; ++step) {
            const int paints = scene.glow->paints;
            scene.glow->alpha = step % 2 == 0 ? 90 : 60;
            scene.glow->beneath->update();
            QTRY_VERIFY(scene.glow->paints > paints);
        }
        QTRY_COMPARE(scene.shown(), expected[scene.glow->alpha]);
    }

    void aVideoNobodySeesIsPaused() {
        QWidget window;
        window.resize(320, 180);
        auto* video = new VideoAsset(QStringLiteral("assets/videos/background.mov"), &window);
        video->resize(320, 180);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(video->player() != nullptr, 20000);
        QCOMPARE(video->player()->playbackState(), VideoPlayer::PlayingState);
        window.hide();
        QCOMPARE(video->player()->playbackState(), VideoPlayer::PausedState);
        window.show();
        QCOMPARE(video->player()->playbackState(), VideoPlayer::PlayingState);
        window.showMinimized();
        QTRY_COMPARE(video->player()->playbackState(), VideoPlayer::PausedState);
        window.showNormal();
        QTRY_COMPARE(video->player()->playbackState(), VideoPlayer::PlayingState);
        video->hide();
        QCOMPARE(video->player()->playbackState(), VideoPlayer::PausedState);
    }
};

QTEST_MAIN(DrawingAtRestTest)
#include "tst_drawing_at_rest.moc"
