/*
 * Qt Test checks of VantorAuraIcons against the code points the screens use. The glyph set must
 * match the listed codes exactly, and has() must agree with it and refuse a code outside the set.
 * paint() draws into a transparent image at several square sizes: for a known glyph it returns
 * true and fills the centre with the given colour, and for an unknown one it returns false and
 * draws nothing. icon() must give a 64 by 64 pixmap with an opaque stroke at its centre, not a
 * blurred enlargement, and pixmap() must scale by the device pixel ratio.
 */
#include "theme/colors.h"
#include "theme/vantor_aura_icons.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace kestrova;

class TestVantorAuraIcons : public QObject {
    Q_OBJECT
private slots:
    void everyCodePointOfTheDesignIsDrawn() {
        // The code points the screens use, as the design numbers them.
        const QList<char32_t> used{59483, 59484, 59519, 59520, 59407, 59408, 59517, 59518, 59535, 59536, 59511, 59512,
                                   59405, 59406, 59557, 59439, 59503, 59493, 59393, 59513, 59459, 59437, 59417, 59431,
                                   59429, 59397, 59443, 59533, 59527, 59461, 59451, 59487, 59491, 59455, 59501, 59449,
                                   59413, 59515, 59427, 59473, 59505, 59435, 59462, 59547, 59469, 59531, 59441, 59442,
                                   59466, 59558, 59559, 59560, 59526, 59521, 59475, 59553, 59447, 59392, 59555};
        // Equal sizes plus each listed code being present make the match exact, given that the
        // listed codes are distinct.
        QCOMPARE(VantorAuraIcons::all().size(), used.size());
        for (char32_t code : used) {
            QVERIFY2(VantorAuraIcons::all().contains(code), qPrintable(QString::number(code)));
            QVERIFY2(VantorAuraIcons::has(code), qPrintable(QString::number(code)));
        }
        QVERIFY(!VantorAuraIcons::has(0xE999));
    }

    void paintsInTheGivenColourAtAnySize_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("8") << 8;
        QTest::newRow("24") << 24;
        QTest::newRow("96") << 96;
    }
    void paintsInTheGivenColourAtAnySize() {
        QFETCH(int, size);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // Starting fully transparent lets the corner check tell painted pixels from untouched
        // ones.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QVERIFY(VantorAuraIcons::paint(painter, QRectF(0, 0, size, size), VantorAuraIcons::diamond,
                                       palette::activeTabMarker));
        // Ending the painter completes the drawing before any pixel is read.
        painter.end();
        // The diamond's centre is solid, its corners empty.
        QCOMPARE(QColor::fromRgba(image.pixel(size / 2, size / 2)), palette::activeTabMarker);
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    }

    void unknownGlyphPaintsNothing() {
        QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QVERIFY(!VantorAuraIcons::paint(painter, QRectF(0, 0, 24, 24), 0x41, palette::white));
        painter.end();
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                QCOMPARE(qAlpha(image.pixel(x, y)), 0);
    }

    void iconRendersSharplyWhenAskedForMore() {
        const QIcon icon = VantorAuraIcons::icon(VantorAuraIcons::close, palette::white);
        const QPixmap big = icon.pixmap(QSize(64, 64));
        QCOMPARE(big.size(), QSize(64, 64));
        const QImage image = big.toImage();
        // On the stroke of the cross at 64 px: fully opaque, not an upscaled blur.
        QCOMPARE(qAlpha(image.pixel(32, 32)), 255);
        // 20 logical pixels at a ratio of 2.0 give a 40 by 40 pixmap.
        QCOMPARE(VantorAuraIcons::pixmap(VantorAuraIcons::close, 20, palette::white, 2.0).size(), QSize(40, 40));
    }
};

QTEST_MAIN(TestVantorAuraIcons)
#include "tst_vantor_aura_icons.moc"
