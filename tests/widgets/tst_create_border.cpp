#include "path_points.h"
#include "theme/borders/create_border.h"

#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;

namespace {
const QList<QPointF> kSquare{{0, 0}, {100, 0}, {100, 100}, {0, 100}};  // clockwise on screen

QList<QPointF> moved(const QList<QPointF>& points, QPointF by, qreal scaleX, qreal scaleY) {
    QList<QPointF> result;
    for (const QPointF& p : points)
        result.append(QPointF(p.x() * scaleX, p.y() * scaleY) + by);
    return result;
}
}  // namespace

class TestCreateBorder : public QObject {
    Q_OBJECT
private slots:
    void degenerateInputsGiveEmptyPaths_data() {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::newRow("none") << QList<QPointF>{};
        QTest::newRow("one point") << QList<QPointF>{{5, 5}};
    }
    void degenerateInputsGiveEmptyPaths() {
        QFETCH(QList<QPointF>, points);
        const QPainterPath path = createBorderPath(points, 10);
        QCOMPARE(path.elementCount(), 0);
        QVERIFY(path.isEmpty());
    }

    void twoPointsMeetAtTheMidpoint() {
        const QPainterPath path = createBorderPath({{0, 0}, {40, 20}}, 10);
        QVERIFY(path.elementCount() > 0);
        for (const QPointF& v : pathVertices(path))
            QVERIFY2(near(v, QPointF(20, 10)), qPrintable(QStringLiteral("%1,%2").arg(v.x()).arg(v.y())));
        QCOMPARE(path.boundingRect().width() * path.boundingRect().height(), 0.0);
    }

    void squareWithRadiusTenHasQuarterCircles() {
        const QPainterPath path = createBorderPath(kSquare, 10);
        QCOMPARE(QPointF(path.elementAt(0)), QPointF(0, 10));
        QVERIFY(passesInOrder(path, {{0, 10}, {10, 0}, {90, 0}, {100, 10}, {100, 90}, {90, 100}, {10, 100}, {0, 90}}));
        QVERIFY(near(pathVertices(path).last(), QPointF(0, 10)));  // closed back to the start
        QCOMPARE(path.boundingRect(), QRectF(0, 0, 100, 100));
        // Rounded, not notched: the corner itself is cut away, the inside of the arc kept.
        QVERIFY(!path.contains(QPointF(2, 2)));
        QVERIFY(path.contains(QPointF(6, 6)));
        QVERIFY(!path.contains(QPointF(98, 98)));
        // The arc is a circle of radius 10 around (10, 10): its middle lies at about (2.93, 2.93).
        QVERIFY(path.contains(QPointF(3.2, 3.2)));
        QVERIFY(!path.contains(QPointF(2.7, 2.7)));
    }

    void radiusZeroGivesThePolygon() {
        const QPainterPath path = createBorderPath(kSquare, 0);
        QCOMPARE(pathVertices(path).first(), QPointF(0, 0));
        QVERIFY(passesInOrder(path, kSquare));
        QVERIFY(path.contains(QPointF(1, 1)));
    }

    void oversizedRadiusIsClampedToHalfAnEdge() {
        const QPainterPath path = createBorderPath(kSquare, 80);
        QCOMPARE(QPointF(path.elementAt(0)), QPointF(0, 50));
        QVERIFY(passesInOrder(path, {{0, 50}, {50, 0}, {100, 50}, {50, 100}}));
        // Drawn with radius 80 (not 50): the arc bulges only about 8.2 toward the corner.
        QVERIFY(path.contains(QPointF(21, 21)));
        QVERIFY(!path.contains(QPointF(17, 17)));
    }

    void counterClockwiseOutlineGetsNotches() {
        QList<QPointF> reversed = kSquare;
        std::reverse(reversed.begin(), reversed.end());
        const QPainterPath path = createBorderPath(reversed, 10);
        QVERIFY(!path.contains(QPointF(6, 6)));  // within 10 of the corner: bitten out
        QVERIFY(path.contains(QPointF(9, 9)));
        QVERIFY(path.contains(QPointF(50, 50)));
    }

    void reflexCornerBendsTheOtherWay() {
        // An L shape, clockwise, whose inner corner at (50, 50) is reflex.
        const QList<QPointF> l{{0, 0}, {50, 0}, {50, 50}, {100, 50}, {100, 100}, {0, 100}};
        const QPainterPath path = createBorderPath(l, 10);
        QVERIFY(passesInOrder(path, {{50, 40}, {60, 50}}));
        // The reflex corner is filled in with a fillet instead of a sharp inner angle.
        QVERIFY(path.contains(QPointF(52, 48)));
        QVERIFY(!path.contains(QPointF(58, 42)));
    }

    void collinearPointActsAsAPlainCorner() {
        const QPainterPath path = createBorderPath({{0, 0}, {50, 0}, {100, 0}, {100, 100}, {0, 100}}, 10);
        QVERIFY(hasVertex(path, QPointF(50, 0)));
        QVERIFY(path.contains(QPointF(50, 1)));
        QCOMPARE(path.boundingRect(), QRectF(0, 0, 100, 100));
    }

    void repeatedPointIsSkipped() {
        const QPainterPath path = createBorderPath({{0, 0}, {100, 0}, {100, 0}, {100, 100}, {0, 100}}, 10);
        // Straight from corner 0's arc end to the next drawn corner: the top-right is cut off.
        QVERIFY(passesInOrder(path, {{0, 10}, {10, 0}, {100, 90}}));
        QVERIFY(!path.contains(QPointF(95, 20)));
        QVERIFY(path.contains(QPointF(50, 45)));
    }

    void translatingOrScalingKeepsTheBend_data() {
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<qreal>("scaleX");
        QTest::addColumn<qreal>("scaleY");
        QTest::newRow("moved") << QPointF(300, -40) << 1.0 << 1.0;
        QTest::newRow("stretched") << QPointF(0, 0) << 3.0 << 0.5;
        QTest::newRow("moved and shrunk") << QPointF(-20, 70) << 0.5 << 0.5;
    }
    void translatingOrScalingKeepsTheBend() {
        QFETCH(QPointF, offset);
        QFETCH(qreal, scaleX);
        QFETCH(qreal, scaleY);
        const QPainterPath path = createBorderPath(moved(kSquare, offset, scaleX, scaleY), 5);
        const QPointF corner = offset;
        const QPointF inward(qMin<qreal>(1.0, 100 * scaleX / 4), qMin<qreal>(1.0, 100 * scaleY / 4));
        // Convex corners stay rounded: the very corner is outside, the middle inside.
        QVERIFY(!path.contains(corner + inward * 0.5));
        QVERIFY(path.contains(offset + QPointF(50 * scaleX, 50 * scaleY)));
    }

    void arcToPointGrowsATooSmallRadius() {
        QPainterPath path;
        path.moveTo(0, 0);
        arcToPoint(path, QPointF(10, 0), 2, true);
        QVERIFY(near(path.currentPosition(), QPointF(10, 0)));
        // A half circle of radius 5 over the chord, clockwise on screen: it bulges upward.
        QVERIFY(std::abs(path.boundingRect().top() + 5) < 0.05);
    }
};

QTEST_GUILESS_MAIN(TestCreateBorder)
#include "tst_create_border.moc"
