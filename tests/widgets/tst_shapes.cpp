/*
 * Checks the outlines, paint results, insets and interpolation of the theme's shape borders. Each
 * test builds a border, then either compares the vertices of its path with points worked out for a
 * given rectangle, or paints it into an image and reads single pixels to see where fill and stroke
 * fell. The path and image helpers come from the shared test header and are used here only through
 * their results. Interpolation tests go through ShapeBorder::lerp, lerpTo/lerpFrom, scale and
 * copyWith and cast the result back to check that the kind and its fields survived.
 */
#include "path_points.h"
#include "theme/borders/avatar_border.h"
#include "theme/borders/battle_button_shape.h"
#include "theme/borders/button_border.h"
#include "theme/borders/currency_border.h"
#include "theme/borders/custom_border.h"
#include "theme/borders/dialog_border.h"
#include "theme/borders/flat_icon_button_border.h"
#include "theme/borders/glow_border.h"
#include "theme/borders/header_shape_border.h"
#include "theme/borders/icon_button_border.h"
#include "theme/borders/input_border.h"
#include "theme/borders/sliced_border.h"
#include "theme/borders/tooltip_border.h"
#include "theme/colors.h"

#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;

namespace {
// An opaque white gradient for borders whose gradient must be given but plays no part in the
// check.
const LinearGradient kWhiteGradient({palette::white, palette::white});

// Reads a pixel as a QColor so that it can be compared with palette colours, which QCOMPARE prints
// readably on failure.
QColor pixel(const QImage& image, int x, int y) {
    return QColor::fromRgba(image.pixel(x, y));
}
}  // namespace

class TestShapes : public QObject {
    Q_OBJECT
private slots:
    // The outline for 180x40 starts at the top-left cut and runs clockwise: small 2-pixel cuts at
    // top-left and bottom-right, and larger cuts 7 wide and 10 high at top-right and bottom-left.
    // Only the first eight vertices are compared.
    void buttonBorderOutline() {
        const VantorAuraButtonBorder shape(palette::accentGreen);
        const QPainterPath path = shape.outerPath(QRectF(0, 0, 180, 40));
        const QList<QPointF> corners{{2, 0}, {173, 0}, {180, 10}, {180, 38}, {178, 40}, {7, 40}, {0, 30}, {0, 2}};
        QCOMPARE(pathVertices(path).mid(0, 8), corners);
    }

    // A 1-pixel red stroke on a blue fill, so stroke and fill pixels can be told apart by their
    // red channel.
    void buttonBorderStrokesInsideTheFill() {
        const VantorAuraButtonBorder shape(argb(0xFF0000FF), BorderSide::solid(argb(0xFFFF0000), 1));
        const QImage image = rendered(QSize(180, 40), [&](QPainter& p) { shape.paint(p, QRectF(0, 0, 180, 40)); });
        // The stroke's centre line runs 4.5 in: rows 4 and 5 carry it, rows 1 and 8 are fill.
        QVERIFY(pixel(image, 90, 4).red() > 100);
        QCOMPARE(pixel(image, 90, 1), argb(0xFF0000FF));
        QCOMPARE(pixel(image, 90, 8), argb(0xFF0000FF));
        // The left and right sides carry the stroke too, at the same inset as the top.
        QVERIFY(pixel(image, 4, 20).red() > 100);
        QVERIFY(pixel(image, 175, 20).red() > 100);
        // The cut corners are empty.
        QCOMPARE(qAlpha(image.pixel(179, 1)), 0);
        QCOMPARE(qAlpha(image.pixel(0, 39)), 0);
    }

    // A side with style none must leave the paint identical, pixel for pixel, to an antialiased
    // fill of the same outline, so no part of the 3-pixel red side may show.
    void sideOfStyleNonePaintsOnlyTheFill() {
        const QRectF rect(0, 0, 60, 40);
        const auto fillOnly = rendered(QSize(60, 40), [&](QPainter& p) {
            p.setRenderHint(QPainter::Antialiasing);
            p.fillPath(VantorAuraIconButtonBorder::outline(rect), argb(0xFF102030));
        });
        const QImage withNone = rendered(QSize(60, 40), [&](QPainter& p) {
            VantorAuraIconButtonBorder(argb(0xFF102030), BorderSide{argb(0xFFFF0000), 3, BorderStyle::none})
                .paint(p, rect);
        });
        QCOMPARE(withNone, fillOnly);
    }

    // The shape is placed at (10,20) so that both offsets show up in the vertices. The path must
    // start at the bevel point (15.4, 20.8) and then pass the listed points in that order.
    void iconButtonBorderOutline() {
        const QPainterPath path = VantorAuraIconButtonBorder::outline(QRectF(10, 20, 50, 40));
        QCOMPARE(QPointF(path.elementAt(0)), QPointF(15.4, 20.8));
        QVERIFY(passesInOrder(path, {{15.4, 20.8},
                                     {17, 20},
                                     {58, 20},
                                     {60, 22},
                                     {60, 52.33},
                                     {59.6, 52.53},
                                     {54.6, 59.2},
                                     {53, 60},
                                     {12, 60},
                                     {10, 58},
                                     {10, 28.67},
                                     {10.4, 27.47}}));
        // (11,21) lies in the bevel cut off the top-left corner, so it is outside even though it
        // is inside the rectangle.
        QVERIFY(!path.contains(QPointF(11, 21)));      // bevelled top-left
        QVERIFY(!path.contains(QPointF(59.9, 20.1)));  // rounded top-right
        QVERIFY(path.contains(QPointF(35, 40)));
    }

    // Halfway between two icon-button borders of the same kind, each channel is averaged:
    // (0x09+0xF5)/2 = 0x7F, (0x04+0xF0)/2 = 0x7A, (0x1B+0xFF)/2 = 0x8D, and the side widths 1 and
    // 2 give 1.5.
    void iconButtonBorderInterpolatesColourAndSide() {
        const ShapeBorderPtr dark =
            std::make_shared<VantorAuraIconButtonBorder>(argb(0xFF09041B), BorderSide::solid(argb(0xFFF5F0FF), 1));
        const ShapeBorderPtr light =
            std::make_shared<VantorAuraIconButtonBorder>(argb(0xFFF5F0FF), BorderSide::solid(argb(0xFFF5F0FF), 2));
        const auto mid =
            std::dynamic_pointer_cast<const VantorAuraIconButtonBorder>(ShapeBorder::lerp(dark, light, 0.5));
        QVERIFY(mid);
        QCOMPARE(mid->color(), QColor(0x7F, 0x7A, 0x8D));
        QCOMPARE(mid->side().width, 1.5);
        // Toward no shape it scales: the side thins.
        const auto half =
            std::dynamic_pointer_cast<const VantorAuraIconButtonBorder>(ShapeBorder::lerp(light, nullptr, 0.5));
        QVERIFY(half);
        QCOMPARE(half->side().width, 1.0);
    }

    // Both paths must lie inside the rectangle, and each corner given by the normalised fractions,
    // mapped as left + width * fx and top + height * fy, must be matched by a path vertex within
    // 2.5.
    void flatIconButtonBorderCornersLieInTheRectangle() {
        const QRectF rect(100, 50, 40, 38);
        const FlatIconButtonBorder shape(BorderSide::solid(palette::goldYellow, 2));
        for (const bool outer : {true, false}) {
            const QPainterPath path = outer ? shape.outerPath(rect) : shape.innerPath(rect);
            QVERIFY(rect.contains(path.boundingRect()));
            const QList<QPointF>& fractions =
                outer ? FlatIconButtonBorder::outerFractions() : FlatIconButtonBorder::innerFractions();
            // Each corner is rounded with radius 2: the outline passes within 2 of it.
            for (const QPointF& f : fractions) {
                // For example, a fraction (0.5, 0) maps to (120, 50) on the top edge of this 40x38
                // rectangle at (100,50).
                const QPointF corner(100 + 40 * f.x(), 50 + 38 * f.y());
                qreal best = 1e9;
                for (const QPointF& v : pathVertices(path))
                    best = qMin(best, std::hypot(v.x() - corner.x(), v.y() - corner.y()));
                QVERIFY2(best < 2.5, qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
            }
        }
        // The shape strokes only the inner hexagon: its outer edge is left to the background.
        const QImage image = rendered(QSize(240, 140), [&](QPainter& p) { shape.paint(p, rect); });
        QCOMPARE(qAlpha(image.pixel(120, 49)), 0);
        QVERIFY(qAlpha(image.pixel(120, 53)) > 0);
    }

    // A square gives a circle whose bounds equal the square: (4,4) is about 28.3 from the centre
    // (24,24), beyond the radius of 24.
    void glowBorderIsACircleOrAPill() {
        const GlowBorder glow(RadialGradient({palette::shiningGlow, palette::transparent}, {0, 1}));
        const QPainterPath circle = glow.outerPath(QRectF(0, 0, 48, 48));
        QCOMPARE(circle.boundingRect(), QRectF(0, 0, 48, 48));
        QVERIFY(!circle.contains(QPointF(4, 4)));
        QVERIFY(circle.contains(QPointF(24, 1)));
        const QPainterPath pill = glow.outerPath(QRectF(0, 0, 48, 24));
        // Radius 24 does not fit a height of 24: it is scaled down to 12.
        QVERIFY(pill.contains(QPointF(24, 1)));
        QVERIFY(pill.contains(QPointF(1, 12)));
        // With radius 12 on the 48x24 pill, (3,3) is about 12.7 from the corner centre (12,12), so
        // it is outside; (6,6) is about 8.5 away, so it is inside.
        QVERIFY(!pill.contains(QPointF(3, 3)));
        QVERIFY(pill.contains(QPointF(6, 6)));
    }

    // The gradient holds its full colour up to stop 0.4, so the centre pixel is exactly the glow
    // colour, while near the rim at (24,1) it has faded to an alpha below 40.
    void glowBorderPaintsItsGradient() {
        const GlowBorder glow(RadialGradient({palette::shiningGlow, withAlpha(palette::shiningGlow, 0)}, {0.4, 1}));
        const QImage image = rendered(QSize(48, 48), [&](QPainter& p) { glow.paint(p, QRectF(0, 0, 48, 48)); });
        QCOMPARE(pixel(image, 24, 24), palette::shiningGlow);
        QVERIFY(qAlpha(image.pixel(24, 1)) < 40);
    }

    void dialogBorderOutlineAndBands() {
        const QRectF rect(0, 0, 500, 300);
        const QList<QPointF> outline{{0, 17}, {34, 0}, {500, 0}, {500, 283}, {466, 300}, {0, 300}};
        QCOMPARE(pathVertices(DialogBorder::outline(rect)).mid(0, 6), outline);
        const QList<QPointF> bands{{0, 17}, {34, 0}, {47, 0}, {0, 24}, {500, 283}, {466, 300}, {453, 300}, {500, 276}};
        QCOMPARE(pathVertices(DialogBorder::getCornerPath(rect)), bands);
    }

    // (36,3) lies between the cut and the inner band line, so it takes the side colour. At x 5 the
    // cut edge sits at y 14.5, so (5,5) lies above it and stays transparent.
    void dialogBorderPaintsBandsInTheSideColour() {
        const DialogBorder border(palette::dialogFill, BorderSide::solid(palette::accentGreen, 1));
        const QImage image = rendered(QSize(500, 300), [&](QPainter& p) { border.paint(p, QRectF(0, 0, 500, 300)); });
        QCOMPARE(pixel(image, 36, 3), palette::accentGreen);  // inside the top band
        QCOMPARE(pixel(image, 250, 150), palette::dialogFill);
        QCOMPARE(qAlpha(image.pixel(5, 5)), 0);  // the cut itself is open
    }

    void headerShapeBorderSpan() {
        const QPainterPath path = HeaderShapeBorder::outline(QRectF(0, 0, 1280, 85));
        QVERIFY(passesInOrder(path, {{12.52, 2},
                                     {16, 0},
                                     {1264, 0},
                                     {1267.48, 2},
                                     {1279, 23},
                                     {1279, 26.52},
                                     {1247.81, 83},
                                     {1244.5, 85},
                                     {35.5, 85},
                                     {32.19, 83},
                                     {1, 26.52},
                                     {1, 23}}));
        const QRectF bounds = path.boundingRect();
        QVERIFY(bounds.left() > 0.5 && bounds.left() <= 1);
        QVERIFY(bounds.right() >= 1279 && bounds.right() < 1279.5);
        QVERIFY(std::abs(bounds.bottom() - 85) < 1e-3);
    }

    // The fill is 50 alpha white. The top side has style none yet still counts as a 2-pixel inset
    // in dimensions, and only the bottom line is painted.
    void tooltipBorderFillsEvenWithoutLines() {
        const TooltipBorder border(LinearGradient({withAlpha(palette::white, 50), withAlpha(palette::white, 50)}),
                                   kWhiteGradient, BorderSide{palette::white, 2, BorderStyle::none},
                                   BorderSide::solid(palette::white, 2));
        QCOMPARE(border.dimensions(), QMarginsF(0, 2, 0, 2));
        const QImage image = rendered(QSize(40, 20), [&](QPainter& p) { border.paint(p, QRectF(0, 0, 40, 20)); });
        QCOMPARE(qAlpha(image.pixel(20, 10)), 50);
        QCOMPARE(qAlpha(image.pixel(20, 0)), 50);    // no top line
        // The 2-pixel bottom line is centred on y 20 and so covers row 19 fully opaque, while half
        // of it falls outside the image.
        QCOMPARE(qAlpha(image.pixel(20, 19)), 255);  // the bottom line, centred on the edge
    }

    // The 200x50 outline is chamfered 3 at the top corners, and 8 wide and 12 high at the bottom
    // corners. The radius and gap padding both read 4 even though the outline is cut rather than
    // rounded.
    void inputBorderChamfersWhateverTheRadius() {
        const VantorAuraInputBorder border(withAlpha(palette::inputText, 25), BorderSide::solid(palette::inputText, 1));
        const QList<QPointF> corners{{3, 0}, {197, 0}, {200, 3}, {200, 38}, {192, 50}, {8, 50}, {0, 38}, {0, 3}};
        QCOMPARE(pathVertices(border.outerPath(QRectF(0, 0, 200, 50))).mid(0, 8), corners);
        QCOMPARE(border.borderRadius(), 4.0);
        QCOMPARE(border.gapPadding(), 4.0);
        // A floating label's gap never opens the outline.
        const QImage whole = rendered(QSize(200, 50), [&](QPainter& p) { border.paint(p, QRectF(0, 0, 200, 50)); });
        const QImage gapped =
            rendered(QSize(200, 50), [&](QPainter& p) { border.paintWithGap(p, QRectF(0, 0, 200, 50), 12, 60, 1.0); });
        QCOMPARE(gapped, whole);
    }

    // Both directions of interpolation are checked at the two ends, where the result must equal
    // the start or the end border exactly.
    void inputBorderInterpolation_data() {
        QTest::addColumn<bool>("towardOperation");
        QTest::addColumn<qreal>("t");
        QTest::newRow("toward, start") << true << 0.0;
        QTest::newRow("toward, end") << true << 1.0;
        QTest::newRow("from, start") << false << 0.0;
        QTest::newRow("from, end") << false << 1.0;
    }
    void inputBorderInterpolation() {
        QFETCH(bool, towardOperation);
        QFETCH(qreal, t);
        const VantorAuraInputBorder start(argb(0x19FFFFF0), BorderSide::solid(argb(0x4BFFFFF0), 1));
        const VantorAuraInputBorder end(argb(0x64DCFFEF), BorderSide::solid(argb(0xFFFFFFF0), 2));
        const ShapeBorderPtr result = towardOperation ? start.lerpTo(&end, t) : end.lerpFrom(&start, t);
        const auto input = std::dynamic_pointer_cast<const VantorAuraInputBorder>(result);
        QVERIFY(input);
        // At t 0 the result must match start and at t 1 it must match end, whichever border the
        // operation was called on; radius and padding stay 4 throughout.
        const VantorAuraInputBorder& expected = t == 0 ? start : end;
        QCOMPARE(input->color(), expected.color());
        QCOMPARE(input->borderSide(), expected.borderSide());
        QCOMPARE(input->borderRadius(), 4.0);
        QCOMPARE(input->gapPadding(), 4.0);
    }

    // copyWith does not keep the Vantor Aura kind: it gives a plain OutlineInputBorder carrying
    // the new side's width of 3.
    void inputBorderCopyIsAPlainOutline() {
        const VantorAuraInputBorder border(palette::accentGreen);
        const ShapeBorderPtr copy = border.copyWith(BorderSide::solid(palette::white, 3));
        QVERIFY(!std::dynamic_pointer_cast<const VantorAuraInputBorder>(copy));
        QVERIFY(std::dynamic_pointer_cast<const OutlineInputBorder>(copy));
        QCOMPARE(copy->side().width, 3.0);
    }

    // The six expected corners of the hexagon in a 100x100 square are matched by the nearest path
    // vertex within 2.5. The innerPath check shows that this border has no inner path.
    void avatarBorderCorners() {
        const QRectF rect(0, 0, 100, 100);
        const QList<QPointF> expected{{27.05, 3.87},  {84.41, 3.98},  {97.61, 38.36},
                                      {72.95, 96.13}, {15.66, 96.18}, {5.9, 61.78}};
        const QPainterPath path = VantorAuraAvatarBorder::outline(rect);
        for (const QPointF& corner : expected) {
            qreal best = 1e9;
            for (const QPointF& v : pathVertices(path))
                best = qMin(best, std::hypot(v.x() - corner.x(), v.y() - corner.y()));
            QVERIFY(best < 2.5);
        }
        QVERIFY(path.contains(QPointF(50, 50)));
        QVERIFY(!path.contains(QPointF(2, 2)));
        QVERIFY(VantorAuraAvatarBorder(kWhiteGradient).innerPath(rect).isEmpty());
    }

    // The 4-pixel line is centred on the hexagon's top edge near y 3.9, so it reaches about 1.9
    // above it and 5.9 below. Row 6 must be only partly covered, which shows the line's edge is
    // soft, and the centre must stay transparent.
    void avatarBorderLineIsCentredAndSoft() {
        const VantorAuraAvatarBorder border(kWhiteGradient, BorderSide::solid(palette::white, 4));
        const QImage image = rendered(QSize(100, 100), [&](QPainter& p) { border.paint(p, QRectF(0, 0, 100, 100)); });
        QVERIFY(qAlpha(image.pixel(50, 2)) > 0);   // half of the line lies outside the hexagon's top at 3.9
        QVERIFY(qAlpha(image.pixel(50, 5)) > 0);   // and half inside
        QCOMPARE(qAlpha(image.pixel(50, 50)), 0);  // no fill
        const int edge = qAlpha(image.pixel(50, 6));
        QVERIFY2(edge > 0 && edge < 255, qPrintable(QString::number(edge)));  // blurred edge
    }

    // The outline runs clockwise from the top-left slant. A border built without gradients paints
    // nothing, but it still gives a non-empty outline.
    void currencyBorder() {
        const QRectF rect(0, 0, 120, 32);
        const QPainterPath path = CurrencyBorder::outline(rect);
        QVERIFY(passesInOrder(path, {{15.94, 1.01},
                                     {17.68, 0},
                                     {112.85, 0},
                                     {114.56, 0.97},
                                     {119.72, 9.52},
                                     {119.74, 11.55},
                                     {104.06, 30.99},
                                     {102.32, 32},
                                     {7.15, 32},
                                     {5.44, 31.03},
                                     {0.28, 22.48},
                                     {0.26, 20.45}}));
        QVERIFY(isBlank(rendered(QSize(120, 32), [&](QPainter& p) { CurrencyBorder().paint(p, rect); })));
        QVERIFY(!CurrencyBorder().outerPath(rect).isEmpty());
        // The second gradient is painted over the first.
        const CurrencyBorder stacked({LinearGradient({argb(0xFFFF0000), argb(0xFFFF0000)}),
                                      LinearGradient({argb(0x800000FF), argb(0x800000FF)})});
        const QImage image = rendered(QSize(120, 32), [&](QPainter& p) { stacked.paint(p, rect); });
        const QColor mixed = pixel(image, 60, 16);
        QVERIFY(mixed.red() > 100 && mixed.blue() > 100);
        QCOMPARE(mixed.alpha(), 255);
    }

    // The half-size row halves every design point, for example 324.175 / 2 = 162.0875. The flipped
    // row mirrors y, so 0 and 80 trade places. The moved row adds (10,20), so 324.175 becomes
    // 334.175.
    void battleButtonShapeFitsTheDesign_data() {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<bool>("flipped");
        QTest::addColumn<QList<QPointF>>("points");
        QTest::newRow("design size") << QRectF(0, 0, 340, 80) << false
                                     << QList<QPointF>{{324.175, 0},       {329.988, 3.20868}, {338.967, 17.5475},
                                                       {339.044, 24.6044}, {307.995, 76.6656}, {302.105, 80},
                                                       {37.8945, 80},      {32.0039, 76.6655}, {0.955823, 24.6043},
                                                       {1.03273, 17.5475}, {10.0117, 3.20868}, {15.8255, 0}};
        QTest::newRow("half size") << QRectF(0, 0, 170, 40) << false
                                   << QList<QPointF>{
                                          {162.0875, 0}, {169.4835, 8.77375}, {151.0525, 40}, {18.94725, 40}};
        QTest::newRow("flipped") << QRectF(0, 0, 340, 80) << true
                                 << QList<QPointF>{{324.175, 80}, {302.105, 0}, {37.8945, 0}, {15.8255, 80}};
        QTest::newRow("moved") << QRectF(10, 20, 340, 80) << false
                               << QList<QPointF>{{334.175, 20}, {312.105, 100}, {47.8945, 100}, {25.8255, 20}};
    }
    // The insets are zero and the side is none here, so only the outline geometry is checked.
    void battleButtonShapeFitsTheDesign() {
        QFETCH(QRectF, rect);
        QFETCH(bool, flipped);
        QFETCH(QList<QPointF>, points);
        const BattleButtonShape shape(BorderSide::none(), 0, 0, flipped);
        QVERIFY(passesInOrder(shape.outerPath(rect), points));
    }

    // Each row describes a stroke that must not show: style none, zero width, or insets that leave
    // too little room. The path must still be non-empty in every row.
    void battleButtonShapePaintsNothingWithoutAStroke_data() {
        QTest::addColumn<BorderSide>("side");
        QTest::addColumn<qreal>("horizontalInset");
        QTest::addColumn<qreal>("verticalInset");
        QTest::newRow("style none") << BorderSide{palette::white, 2, BorderStyle::none} << 0.0 << 0.0;
        QTest::newRow("width 0") << BorderSide::solid(palette::white, 0) << 0.0 << 0.0;
        QTest::newRow("insets eat the width") << BorderSide::solid(palette::white, 2) << 100.0 << 0.0;
        QTest::newRow("insets eat the height") << BorderSide::solid(palette::white, 2) << 0.0 << 19.0;
    }
    void battleButtonShapePaintsNothingWithoutAStroke() {
        QFETCH(BorderSide, side);
        QFETCH(qreal, horizontalInset);
        QFETCH(qreal, verticalInset);
        const BattleButtonShape shape(side, horizontalInset, verticalInset);
        QVERIFY(isBlank(rendered(QSize(200, 40), [&](QPainter& p) { shape.paint(p, QRectF(0, 0, 200, 40)); })));
        QVERIFY(!shape.outerPath(QRectF(0, 0, 200, 40)).isEmpty());
    }

    void battleButtonShapeStrokesInsideItsInsets() {
        const BattleButtonShape shape(BorderSide::solid(palette::white, 2), 8, 4);
        const QImage image = rendered(QSize(340, 80), [&](QPainter& p) { shape.paint(p, QRectF(0, 0, 340, 80)); });
        // The centre line runs 5 in from the top: rows 4 and 5 are lit, the top rows are not.
        QVERIFY(qAlpha(image.pixel(170, 5)) > 100);
        QCOMPARE(qAlpha(image.pixel(170, 1)), 0);
        QCOMPARE(qAlpha(image.pixel(170, 40)), 0);
        // dimensions reports the side width of 2 on every edge, whatever the insets.
        QCOMPARE(shape.dimensions(), QMarginsF(2, 2, 2, 2));
    }

    // At 0.25 the insets go from 0 to 8 and from 0 to 4, giving 2 and 1. flipped is a bool, so it
    // keeps the start value below 0.5 and takes the end value at 0.5.
    void battleButtonShapeInterpolation() {
        const auto plain = std::make_shared<BattleButtonShape>(BorderSide::solid(palette::white, 2), 0, 0, false);
        const auto inset = std::make_shared<BattleButtonShape>(BorderSide::solid(palette::white, 2), 8, 4, true);
        const auto quarter = std::dynamic_pointer_cast<const BattleButtonShape>(ShapeBorder::lerp(plain, inset, 0.25));
        QVERIFY(quarter);
        QCOMPARE(quarter->horizontalInset(), 2.0);
        QCOMPARE(quarter->verticalInset(), 1.0);
        QCOMPARE(quarter->flipped(), false);
        const auto half = std::dynamic_pointer_cast<const BattleButtonShape>(ShapeBorder::lerp(plain, inset, 0.5));
        QCOMPARE(half->flipped(), true);
        // Scaling by 0.5 halves both the inset (8 to 4) and the side width (2 to 1), and it keeps
        // the flipped flag.
        const auto scaled = std::dynamic_pointer_cast<const BattleButtonShape>(inset->scale(0.5));
        QCOMPARE(scaled->horizontalInset(), 4.0);
        QCOMPARE(scaled->side().width, 1.0);
        QCOMPARE(scaled->flipped(), true);
    }

    // The cut is 42 at the top-left and bottom-right of a 300x100 rectangle. dimensions is zero
    // because the stroke is painted wholly outside the rectangle: at offset 10 the row above the
    // top is lit and the row inside is not.
    void slicedBorder() {
        const VantorAuraSlicedBorder border(BorderSide::solid(palette::white, 2), 42, 42, kWhiteGradient);
        const QList<QPointF> corners{{42, 0}, {300, 0}, {300, 58}, {258, 100}, {0, 100}, {0, 42}};
        QCOMPARE(pathVertices(border.outerPath(QRectF(0, 0, 300, 100))).mid(0, 6), corners);
        QCOMPARE(border.dimensions(), QMarginsF(0, 0, 0, 0));
        // The stroke lies wholly outside the rectangle.
        const QImage image = rendered(QSize(320, 120), [&](QPainter& p) { border.paint(p, QRectF(10, 10, 300, 100)); });
        QVERIFY(qAlpha(image.pixel(150, 9)) > 200);
        QCOMPARE(qAlpha(image.pixel(150, 11)), 0);
        // With style none nothing is painted, but the cut of 16 still shapes the outline, as the
        // vertex at (16,0) shows.
        const VantorAuraSlicedBorder hidden(BorderSide{palette::white, 2, BorderStyle::none}, 16, 16.11,
                                            kWhiteGradient);
        QVERIFY(isBlank(rendered(QSize(320, 120), [&](QPainter& p) { hidden.paint(p, QRectF(10, 10, 300, 100)); })));
        QVERIFY(hasVertex(hidden.outerPath(QRectF(0, 0, 300, 100)), QPointF(16, 0)));
        // Scaling by 0.5 halves the cut from 42 to 21 and the stroke width from 2 to 1.
        const auto scaled = std::dynamic_pointer_cast<const VantorAuraSlicedBorder>(border.scale(0.5));
        QCOMPARE(scaled->cutWidth(), 21.0);
        QCOMPARE(scaled->strokeSide().width, 1.0);
        // copyWith puts the new side into strokeSide, while side() keeps style none.
        const auto copy = std::dynamic_pointer_cast<const VantorAuraSlicedBorder>(
            border.copyWith(BorderSide::solid(palette::accentGreen, 3)));
        QCOMPARE(copy->strokeSide().width, 3.0);
        QCOMPARE(copy->side().style, BorderStyle::none);
    }

    // The normalised points map onto the rectangle as left + width * x and top + height * y: (0.1,
    // 0) becomes (10 + 20, 10) = (30, 10), and (0, 0.2) becomes (10, 10 + 20) = (10, 30).
    void customBorderMapsNormalisedPoints() {
        const VantorAuraCustomBorder border({{0.1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.2}},
                                            BorderSide::solid(palette::white, 2), palette::dialogFill, kWhiteGradient,
                                            0);
        const QList<QPointF> corners{{30, 10}, {210, 10}, {210, 110}, {10, 110}, {10, 30}};
        QCOMPARE(pathVertices(border.outerPath(QRectF(10, 10, 200, 100))).mid(0, 5), corners);
        // Scaling by 0.3 leaves this border unchanged: its side width stays 2 and its points are
        // unchanged.
        const auto scaled = std::dynamic_pointer_cast<const VantorAuraCustomBorder>(border.scale(0.3));
        QCOMPARE(scaled->side().width, 2.0);
        QCOMPARE(scaled->points(), border.points());
        const auto copy = std::dynamic_pointer_cast<const VantorAuraCustomBorder>(border.copyWith());
        QCOMPARE(copy->side(), border.side());
        QCOMPARE(copy->color(), border.color());
        // The stroke is centred on the outline, so half of it lies outside.
        const QImage image = rendered(QSize(220, 120), [&](QPainter& p) { border.paint(p, QRectF(10, 10, 200, 100)); });
        QVERIFY(qAlpha(image.pixel(100, 9)) > 200);
        QCOMPARE(pixel(image, 100, 60), palette::dialogFill);
    }

    // Between borders of different kinds the result switches from the first to the second at
    // exactly 0.5, with no blending. From null at 0.5 the glow is faded instead, so its first
    // colour's alpha 255 becomes 128.
    void defaultInterpolationBetweenKinds() {
        const ShapeBorderPtr dialog = std::make_shared<DialogBorder>(palette::dialogFill);
        const ShapeBorderPtr glow = std::make_shared<GlowBorder>(RadialGradient({palette::white, palette::black}));
        QCOMPARE(ShapeBorder::lerp(dialog, glow, 0.49), dialog);
        QCOMPARE(ShapeBorder::lerp(dialog, glow, 0.5), glow);
        const auto faded = std::dynamic_pointer_cast<const GlowBorder>(ShapeBorder::lerp(nullptr, glow, 0.5));
        QVERIFY(faded);
        QCOMPARE(faded->gradient().colors().first().alpha(), 128);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, which is enough here because every
// check draws only into images.
QTEST_GUILESS_MAIN(TestShapes)
#include "tst_shapes.moc"
