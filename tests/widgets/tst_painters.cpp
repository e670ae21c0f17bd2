// The custom painters, the slanted button, the app bar and the looping video.
#include "backstop.h"
#include "router/stack_router.h"
#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/gradients.h"
#include "wait.h"
#include "widgets/custom_app_bar.h"
#include "widgets/custom_paints/arrow_container_painter.h"
#include "widgets/custom_paints/diamond_painter.h"
#include "widgets/custom_paints/gradient_border_painter.h"
#include "widgets/custom_paints/score_paint.h"
#include "widgets/primary_button.h"
#include "widgets/standard_icon_button.h"
#include "widgets/video_asset.h"
#include "widgets/video_player.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrova;

namespace {

// Lists every element point of the path in order, curve control points included, so for the
// straight-edged shapes here it gives the polygon's corners; a closing point equal to the first is
// dropped, so a rhombus yields four points, not five.
QList<QPointF> corners(const QPainterPath& path) {
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points.append(QPointF(path.elementAt(i)));
    // A closed polygon repeats its first point.
    if (points.size() > 1 && points.first() == points.last())
        points.removeLast();
    return points;
}

}  // namespace

class PaintersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test, so every test draws and measures text with the app's fonts
    // loaded.
    void initTestCase() { loadAppFonts(); }

    void gradientBorderGeometry() {
        const GradientBorderPainter square(goldGradient(), 4, BorderShape::roundedSquare, 100);
        // A stroke of 4 on a 40 by 40 size is drawn along a rect inset by half the stroke, 2 on
        // each side, so it spans 2 to 38.
        QCOMPARE(square.strokeRect(QSizeF(40, 40)), QRectF(QPointF(2, 2), QPointF(38, 38)));
        // A radius of 100 is held to 20, half of the 40 by 40 size; below, a radius of 4 stays 4
        // and a negative one becomes 0.
        QCOMPARE(square.effectiveRadius(QSizeF(40, 40)), 20.0);
        QCOMPARE(square.path(QSizeF(40, 40)).boundingRect(), QRectF(2, 2, 36, 36));
        QCOMPARE(
            GradientBorderPainter(goldGradient(), 1, BorderShape::roundedSquare, 4).effectiveRadius(QSizeF(40, 40)),
            4.0);
        QCOMPARE(
            GradientBorderPainter(goldGradient(), 1, BorderShape::roundedSquare, -3).effectiveRadius(QSizeF(40, 40)),
            0.0);
        const GradientBorderPainter circle(goldGradient(), 2, BorderShape::circle, 0);
        // The circle's shape fills the inset rect, so on 60 by 40 with stroke 2 it is an ellipse
        // 58 by 38 from (1, 1).
        QCOMPARE(circle.path(QSizeF(60, 40)).boundingRect(), QRectF(1, 1, 58, 38));
        QCOMPARE(toString(BorderShape::circle), QStringLiteral("BorderShape.circle"));
        QCOMPARE(toString(BorderShape::roundedSquare), QStringLiteral("BorderShape.roundedSquare"));
    }

    // Each change number alters one constructor argument of the next painter in the test below,
    // and 0 alters none.
    void gradientBorderRepaint_data() {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("repaint");
        QTest::newRow("the same values") << 0 << false;
        QTest::newRow("another gradient") << 1 << true;
        QTest::newRow("another stroke") << 2 << true;
        QTest::newRow("another shape") << 3 << true;
        QTest::newRow("another radius") << 4 << true;
    }
    void gradientBorderRepaint() {
        QFETCH(int, change);
        QFETCH(bool, repaint);
        // Gradients compare by value: an equal copy is no change.
        const LinearGradient gold(goldGradient().colors(), {}, Alignment::topCenter(), Alignment::bottomCenter());
        const GradientBorderPainter old(gold, 2, BorderShape::roundedSquare, 100);
        // Against old, built from the gold copy with stroke 2, rounded square and radius 100, only
        // the argument picked by change differs.
        const GradientBorderPainter next(change == 1 ? silverGradient() : goldGradient(), change == 2 ? 1 : 2,
                                         change == 3 ? BorderShape::circle : BorderShape::roundedSquare,
                                         change == 4 ? 4 : 100);
        QCOMPARE(next.shouldRepaint(old), repaint);
    }

    void arrowContainer() {
        const LinearGradient stroke(
            {palette::white, argb(0xFFC8AA6E), argb(0x005C2900), argb(0x005C2900), palette::white},
            {0.0, 0.1, 0.2, 0.7, 1.0}, Alignment::topCenter(), Alignment::bottomCenter());
        const ArrowContainerPainter painter(argb(0xFA0A0A1D), stroke, 2, 60);
        // With stroke 2 the outline sits 1 in from each edge; the sides run down to 400 − 60 = 340
        // and the point sits at the middle, x 150, at 399.
        QCOMPARE(corners(painter.path(QSizeF(300, 400))),
                 (QList<QPointF>{{1, 1}, {1, 340}, {150, 399}, {299, 340}, {299, 1}}));
        // Only the fill colour asks for a repaint.
        QVERIFY(
            !ArrowContainerPainter(argb(0xFA0A0A1D), LinearGradient({palette::black}), 9, 10).shouldRepaint(painter));
        // A white fill against the dark fill of painter is the one change that repaints.
        QVERIFY(ArrowContainerPainter(palette::white, stroke, 2, 60).shouldRepaint(painter));
    }

    void diamond() {
        // The rhombus runs through the midpoints of the size's four sides, starting at the top:
        // (20, 0), (40, 50), (20, 100), (0, 50).
        QCOMPARE(corners(DiamondPainter::path(QSizeF(40, 100))),
                 (QList<QPointF>{{20, 0}, {40, 50}, {20, 100}, {0, 50}}));
        const DiamondPainter green(palette::accentGreen);
        QVERIFY(!DiamondPainter(palette::accentGreen).shouldRepaint(green));
        QVERIFY(DiamondPainter(palette::gemPink).shouldRepaint(green));
        // Painted in its colour, nothing outside the rhombus.
        CustomPaint view(std::make_shared<DiamondPainter>(palette::accentGreen), QSize(40, 40));
        view.resize(40, 40);
        const QImage picture = view.grab().toImage();
        QCOMPARE(picture.pixelColor(20, 20), palette::accentGreen);
        // (2, 2) lies outside the rhombus of a 40 by 40 view, since 2 + 2 is less than the 20 a
        // point needs to reach its edge, so it stays unpainted.
        QVERIFY(picture.pixelColor(2, 2) != palette::accentGreen);
    }

    // A score is drawn from pictures of its glyphs: they land where the glyphs themselves would, at
    // any scale of the device, and inside the ink the panel repaints when the number changes.
    void aScoreIsDrawnWhereItsGlyphsFall_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QPointF>("shift");
        QTest::newRow("whole pixels") << QStringLiteral("12.0") << qreal(1) << QPointF(0, 0);
        QTest::newRow("between pixels") << QStringLiteral("135.452") << qreal(1) << QPointF(0.3, 0.6);
        QTest::newRow("a device at twice the scale") << QStringLiteral("-7.25") << qreal(2) << QPointF(0.7, 0);
        QTest::newRow("a device at one and a half") << QStringLiteral("99999.25") << qreal(1.5) << QPointF(0, 0.4);
    }
    void aScoreIsDrawnWhereItsGlyphsFall() {
        QFETCH(QString, text);
        QFETCH(qreal, scale);
        QFETCH(QPointF, shift);
        // The shift moves the box off the pixel grid, so rows test glyph placement at fractions of
        // a pixel as well as at whole pixels.
        const QRectF box = QRectF(20, 10, 240, 130).translated(shift);
        // Stretched by a millionth: a transform the pictures do not follow, the glyphs drawn as they are.
        const QTransform stretched = QTransform::fromScale(1, 1 + 1e-6);
        const auto drawn = [&](bool outlines) {
            // The image's size is in device pixels, the logical 300 by 170 times the scale, while
            // drawing goes in logical units through the device pixel ratio.
            QImage image((QSizeF(300, 170) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            if (outlines)
                painter.setTransform(stretched);
            FittedScores().draw(painter, box, text, 140, Qt::white);
            return image;
        };
        const QImage copied = drawn(false);
        const QImage outlined = drawn(true);
        // ink is the logical rect the test expects every painted pixel to fall inside.
        const QRect ink = FittedScores().ink(box, text, 140);
        int painted = 0;
        int worst = 0;
        QRect inked;
        // One pass over the device pixels of both images: worst keeps the largest alpha difference
        // between them, painted counts the pixels with any alpha, and inked grows to their
        // bounding box.
        for (int y = 0; y < copied.height(); ++y) {
            for (int x = 0; x < copied.width(); ++x) {
                const int alpha = qAlpha(copied.pixel(x, y));
                worst = std::max(worst, std::abs(alpha - qAlpha(outlined.pixel(x, y))));
                if (alpha == 0)
                    continue;
                ++painted;
                inked |= QRect(QPoint(x, y), QSize(1, 1));
            }
        }
        // More than 2000 painted pixels shows the score was drawn at all, so the checks below are
        // not passed by an empty image.
        QVERIFY2(painted > 2000, qPrintable(QString::number(painted)));
        // Placed to a quarter of a pixel: edges differ a little, never by a misplaced glyph.
        QVERIFY2(worst <= 96, qPrintable(QString::number(worst)));
        // ink is in logical units and inked in device pixels, so ink is scaled up before the two
        // are compared; at scale 1.5 a 100-wide ink covers 150 device pixels.
        const QRectF inkOnDevice(QPointF(ink.topLeft()) * scale, QSizeF(ink.size()) * scale);
        QVERIFY2(inkOnDevice.contains(QRectF(inked)), qPrintable(QStringLiteral("%1 %2").arg(
                                                          QString::number(inked.width()), QString::number(ink.width()))));
        // The ink is the glyphs' and no wider than their fringe.
        QVERIFY(inked.width() >= inkOnDevice.width() - 4 * scale);
        QVERIFY(inked.height() >= inkOnDevice.height() - 4 * scale);
        // The same box with a 1 appended to the text must give another image, so a changed number
        // changes the pixels.
        QVERIFY(drawn(false) != [&] {
            QImage other(copied.size(), copied.format());
            other.setDevicePixelRatio(scale);
            other.fill(Qt::transparent);
            QPainter painter(&other);
            FittedScores().draw(painter, box, text + QLatin1Char('1'), 140, Qt::white);
            return other;
        }());
    }

    // paintCount counts the paints of view; the first is waited for so later counts start from a
    // settled window.
    void customPaintRepaintsOnlyWhenAsked() {
        CustomPaint view(std::make_shared<DiamondPainter>(palette::accentGreen), QSize(40, 40));
        view.resize(40, 40);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view, testing::kBackstopMs));
        QTRY_VERIFY(view.paintCount() > 0);
        const int painted = view.paintCount();
        // An equal painter, same kind and colour, gives no repaint: after the pending events are
        // handled the count has not moved.
        view.setPainter(std::make_shared<DiamondPainter>(palette::accentGreen));
        QCoreApplication::processEvents();
        QCOMPARE(view.paintCount(), painted);
        view.setPainter(std::make_shared<DiamondPainter>(palette::gemPink));
        // A new colour repaints exactly once.
        QTRY_COMPARE(view.paintCount(), painted + 1);
        // A painter of another kind always repaints.
        view.setPainter(std::make_shared<GradientBorderPainter>(goldGradient(), 2, BorderShape::circle, 0));
        QTRY_COMPARE(view.paintCount(), painted + 2);
    }

    void primaryButtonShape() {
        const QSizeF size(261, 46);
        const QList<QPointF> face = corners(PrimaryButtonPainter::facePath(size));
        // The face has six corners, listed clockwise from (28, 0): the left side slants up from
        // (0, 36), and the short cuts at the top right and bottom left meet the slanted right side
        // at (261, 10) and (233, 46).
        QCOMPARE(face.size(), 6);
        QCOMPARE(face[0], QPointF(28, 0));
        QCOMPARE(face[1], QPointF(250.7, 0));
        QCOMPARE(face[2], QPointF(261, 10));
        QCOMPARE(face[3], QPointF(233, 46));
        QCOMPARE(face[4], QPointF(11.5, 46));
        QCOMPARE(face[5], QPointF(0, 36));
        // The shadow reaches 50, 4 below the face's bottom edge at 46.
        QCOMPARE(PrimaryButtonPainter::shadowPath(size).boundingRect().bottom(), 50.0);
        QVERIFY(PrimaryButtonPainter(palette::white).shouldRepaint(PrimaryButtonPainter(argb(0xFF353945))));
        QVERIFY(!PrimaryButtonPainter(palette::white).shouldRepaint(PrimaryButtonPainter(palette::white)));
    }

    void primaryButtonTapsAndShowsItsShadow_data() {
        QTest::addColumn<bool>("disabled");
        QTest::newRow("enabled") << false;
        QTest::newRow("disabled") << true;
    }
    void primaryButtonTapsAndShowsItsShadow() {
        QFETCH(bool, disabled);
        int taps = 0;
        auto* label = new QLabel(QStringLiteral("PERFIL"));
        // taps counts calls of the tap callback, so a disabled button must leave it at 0 after the
        // click below.
        PrimaryButton button({{label}, [&] { ++taps; }, QSizeF(261, 46), disabled, argb(0xFF353945)});
        button.show();
        // Room for the outline around the face and the shadow below it.
        const QRectF face = button.faceRect();
        // At least 1.5 is left around the face for the outline, and 4 more below it for the shadow
        // that ends 4 under the face.
        QVERIFY(face.left() >= 1.5 && button.width() - face.right() >= 1.5);
        QVERIFY(button.height() - face.bottom() >= 4 + 1.5);
        const QPointF offCentre = QRectF(label->geometry()).center() - face.center();
        // The label is centred on the face to within a pixel both ways.
        QVERIFY(qAbs(offCentre.x()) <= 1 && qAbs(offCentre.y()) <= 1);
        QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(&button, Qt::LeftButton, {}, face.center().toPoint());
        QCOMPARE(taps, disabled ? 0 : 1);
        if (disabled)
            return;
        const QImage picture = button.grab().toImage();
        // Sampled 40 in from the face's left edge at mid-height, the face has the fill colour it
        // was given.
        QCOMPARE(picture.pixelColor(int(face.left() + 40), int(face.center().y())), argb(0xFF353945));
        // The black band under the face's lower edge.
        QCOMPARE(picture.pixelColor(int(face.center().x()), int(face.bottom() + 3)), palette::black);
    }

    void appBarBackPopsOnlyWhatLiesBeneath() {
        std::vector<RouteDef> pages(2);
        pages[0].name = QStringLiteral("FirstRoute");
        pages[1].name = QStringLiteral("SecondRoute");
        // Two route definitions, with FirstRoute alone on the stack before the bar is built.
        StackRouter router(&pages, true);
        testing::waitFor(router.replaceAll({PageRouteInfo(QStringLiteral("FirstRoute"))}));
        CustomAppBar bar(QStringLiteral("Mensagens"), popOf(&router));
        bar.resize(1280, bar.sizeHint().height());
        bar.show();
        QCOMPARE(bar.height(), 102);
        // The back button sits centred in a 100-wide lead, (100 − 48) / 2 = 26 from the left, and
        // the title starts at 100.
        QCOMPARE(bar.backButton()->mapTo(&bar, QPoint(0, 0)).x(), (100 - 48) / 2);
        QCOMPARE(bar.titleLabel()->x(), 100);
        QCOMPARE(bar.titleLabel()->font().letterSpacing(), 2.0);
        QCOMPARE(qobject_cast<QLabel*>(bar.titleLabel())->text(), QStringLiteral("Mensagens"));
        // Nothing beneath: nothing happens.
        QTest::mouseClick(bar.backButton(), Qt::LeftButton);
        QCOMPARE(router.stack().size(), std::size_t(1));
        // A page beneath: the current one goes.
        auto pushed = router.push(PageRouteInfo(QStringLiteral("SecondRoute")));
        QCOMPARE(router.stack().size(), std::size_t(2));
        QTest::mouseClick(bar.backButton(), Qt::LeftButton);
        QCOMPARE(router.stack().size(), std::size_t(1));
        testing::waitFor(std::move(pushed));

        // A bar given no router has nothing to pop, and the router's going leaves it so.
        CustomAppBar alone(QStringLiteral("Mensagens"));
        alone.show();
        QTest::mouseClick(alone.backButton(), Qt::LeftButton);
        // The router is deleted before the tap: with no checks after it, the test passes when the
        // tap on orphan does nothing.
        auto* gone = new StackRouter(&pages, true);
        CustomAppBar orphan(QStringLiteral("Mensagens"), popOf(gone));
        orphan.show();
        delete gone;
        QTest::mouseClick(orphan.backButton(), Qt::LeftButton);
    }

    void missingVideoLeavesAnEmptyView_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << QStringLiteral("assets/videos/none.mov");
        QTest::newRow("empty path") << QString();
    }
    // A missing file and an empty path both leave no player, a zero size hint and, even after
    // pending events run, isInitialized still false.
    void missingVideoLeavesAnEmptyView() {
        QFETCH(QString, path);
        VideoAsset video(path);
        video.show();
        QVERIFY(video.player() == nullptr);
        QCOMPARE(video.sizeHint(), QSize(0, 0));
        QCoreApplication::processEvents();
        QVERIFY(!video.isInitialized());
    }

    // Bytes the media library cannot play end in an error: no picture, and the player stays
    // stopped, also when asked again.
    void anUnplayableVideoShowsNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not a video") << QByteArray(4096, 'x');
        QTest::newRow("empty") << QByteArray();
    }
    void anUnplayableVideoShowsNothing() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        // The bytes go into a real .mov file in a temporary directory, so the player opens a file
        // with a video's name but no video in it.
        QFile file(dir.filePath(QStringLiteral("clip.mov")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        VideoPlayer player;
        QSignalSpy failed(&player, &VideoPlayer::errorOccurred);
        QSignalSpy pictures(&player, &VideoPlayer::frameReady);
        player.setSource(file.fileName());
        player.play();
        // Up to 20 s for the one error the back end reports.
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 20000);
        QCOMPARE(player.playbackState(), VideoPlayer::StoppedState);
        player.play();
        QCoreApplication::processEvents();
        QCOMPARE(player.playbackState(), VideoPlayer::StoppedState);
        QCOMPARE(pictures.size(), 0);
    }

    // The media back end starts once the view is shown: not while it is hidden, nor while its
    // page fades in through an effect.
    void videoStartsOnceShownAndNotFading() {
        QWidget page;
        page.resize(320, 180);
        auto* video = new VideoAsset(QStringLiteral("assets/videos/background.mov"), &page);
        video->resize(320, 180);
        QCoreApplication::processEvents();
        // Hidden, the view creates no player even after the pending events run.
        QVERIFY(video->player() == nullptr);

        auto* fade = new QGraphicsOpacityEffect(&page);
        fade->setOpacity(0.5);
        page.setGraphicsEffect(fade);
        page.show();
        QCoreApplication::processEvents();
        QVERIFY(video->player() == nullptr);

        // Taking the effect off is what lets the player appear, and it is then playing.
        page.setGraphicsEffect(nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(video->player() != nullptr, 20000);
        QCOMPARE(video->player()->playbackState(), VideoPlayer::PlayingState);
    }

    // A view that stays half transparent is no fade coming to an end: it plays all the same.
    void videoUnderALastingFadeStillStarts() {
        QWidget page;
        page.resize(320, 180);
        auto* video = new VideoAsset(QStringLiteral("assets/videos/background.mov"), &page);
        video->resize(320, 180);
        auto* fade = new QGraphicsOpacityEffect(&page);
        fade->setOpacity(0.5);
        page.setGraphicsEffect(fade);
        page.show();
        // The same fading page as above, but with the effect left on: the player still appears.
        QTRY_VERIFY_WITH_TIMEOUT(video->player() != nullptr, 20000);
    }

    void videoPlaysAndLoops() {
        VideoAsset video(QStringLiteral("assets/videos/background.mov"));
        // Nothing known before its first picture; once the player runs, that picture may come in
        // the same turn of the event loop, so this is looked at before it starts.
        QCOMPARE(video.sizeHint(), QSize(0, 0));
        video.show();
        QTRY_VERIFY_WITH_TIMEOUT(video.player() != nullptr, 20000);
        // The player loops without end, and the size hint becomes the first picture's 320 by 180
        // once isInitialized is true.
        QCOMPARE(video.player()->loops(), int(VideoPlayer::Infinite));
        QTRY_VERIFY(video.isInitialized());
        QCOMPARE(video.sizeHint(), QSize(320, 180));
        // Past the end it starts again from the beginning (played fast, so the test does not wait).
        QList<qint64> positions;
        connect(video.player(), &VideoPlayer::positionChanged, &video, [&](qint64 at) { positions.append(at); });
        // Seeking to 300 ms before the end brings the loop point quickly.
        video.player()->setPosition(video.player()->duration() - 300);
        // rewound is true once any reported position is more than 1000 ms below the one before it,
        // a jump back such as the restart at the loop.
        const auto rewound = [&] {
            for (int i = 1; i < positions.size(); ++i)
                if (positions[i] + 1000 < positions[i - 1])
                    return true;
            return false;
        };
        QTRY_VERIFY(rewound());
        // After looping it is still playing, not stopped at the end.
        QCOMPARE(video.player()->playbackState(), VideoPlayer::PlayingState);
    }
};

QTEST_MAIN(PaintersTest)
#include "tst_painters.moc"
