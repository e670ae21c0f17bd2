/*
 * Checks the theme layer against fixed values: the bundled fonts and when they load, the text
 * styles, the named gradients and the Qt gradients made from them, the VantorAura theme's input
 * and button settings, the colour helpers and the easing curves. Each *_data slot fills a QTest
 * table, and the slot of the same name without the suffix fetches and checks each row. QtTest runs
 * the slots in declaration order in one process. The first slot relies on that order, because it
 * must see the font database before anything has loaded the bundled fonts. Colours are written as
 * 32-bit ARGB literals passed through argb.
 */
#include "theme/borders/button_border.h"
#include "theme/borders/input_border.h"
#include "theme/buttons.h"
#include "theme/colors.h"
#include "theme/containers.h"
#include "theme/curves.h"
#include "theme/fonts.h"
#include "theme/gradients.h"
#include "theme/input_decoration.h"
#include "theme/text_style.h"
#include "theme/vantor_aura/text_style.h"
#include "theme/vantor_aura/theme.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QRawFont>
#include <QTest>

#include <functional>

using namespace kestrova;

using GradientGetter = const LinearGradient& (*)();
using StyleGetter = const TextStyle& (*)();
// Registering these three types lets QTest table columns and QFETCH carry getter function pointers
// and Alignment values.
Q_DECLARE_METATYPE(GradientGetter)
Q_DECLARE_METATYPE(StyleGetter)
Q_DECLARE_METATYPE(Alignment)

class TestTheme : public QObject {
    Q_OBJECT
private slots:
    // Nothing registers the fonts before this first test: the theme leaves it to the first font
    // asked for.
    void firstFontAskedForBringsTheBundledFonts() {
        // installTheme runs first, and the next line shows that installing it did not register the
        // fonts.
        installTheme(*qApp);
        QVERIFY(!QFontDatabase::families().contains(font_families::teko));
        const QFont font = appFont(font_families::teko, 20, 500);
        QCOMPARE(QFontInfo(font).family(), font_families::teko);
        QVERIFY(QFontDatabase::families().contains(font_families::proximaNova));
    }

    void bundledFontsLoadOnce() {
        // This call comes after the first slot has already loaded the fonts. So it must still
        // report every bundled family, not an empty list for "nothing new".
        const QStringList families = loadAppFonts();
        for (const QString& family :
             {font_families::proximaNova, font_families::teko, font_families::satoshi, font_families::poppins})
            QVERIFY2(families.contains(family), qPrintable(family));
        // A second call must give the same list, so repeated loads neither fail nor add duplicate
        // families.
        QCOMPARE(loadAppFonts(), families);
    }

    // Builds one row per family and weight in use, such as "Teko 500", so a failure names the
    // exact file that is missing.
    void everyWeightInUseIsItsOwnFile_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("weight");
        for (int w : {300, 400, 600, 700, 900})
            QTest::addRow("ProximaNova %d", w) << font_families::proximaNova << w;
        for (int w : {400, 500, 600, 700})
            QTest::addRow("Teko %d", w) << font_families::teko << w;
        for (int w : {500, 700})
            QTest::addRow("Satoshi %d", w) << font_families::satoshi << w;
        for (int w : {400, 700})
            QTest::addRow("Poppins %d", w) << font_families::poppins << w;
    }
    void everyWeightInUseIsItsOwnFile() {
        QFETCH(QString, family);
        QFETCH(int, weight);
        const QFont font = appFont(family, 20, weight);
        // QRawFont::fromFont resolves to the font file actually picked. Matching its family and
        // weight shows a real file exists for the weight, rather than a nearby weight or a
        // synthesized bold standing in.
        const QRawFont raw = QRawFont::fromFont(font);
        QCOMPARE(raw.familyName(), family);
        QCOMPARE(raw.weight(), weight);
        // Portuguese needs its accented letters.
        for (char32_t letter : {U'ã', U'ç', U'é', U'Ê', U'õ', U'Á'})
            QVERIFY(raw.supportsCharacter(letter));
    }

    void textStyles_data() {
        QTest::addColumn<StyleGetter>("style");
        QTest::addColumn<QString>("family");
        QTest::addColumn<qreal>("size");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QColor>("color");  // invalid: inherited
        // Each row gives the style getter and then the family, pixel size, weight and colour that
        // the style must resolve to.
        QTest::newRow("tekoTextStyle") << StyleGetter(&tekoTextStyle) << font_families::teko << 18.0 << 400 << QColor();
        QTest::newRow("buttonTextStyle") << StyleGetter(&buttonTextStyle) << font_families::teko << 20.0 << 700
                                         << QColor();
        QTest::newRow("inputTextStyle") << StyleGetter(&inputTextStyle) << font_families::proximaNova << 18.0 << 400
                                        << argb(0xFFFFFFF0);
        QTest::newRow("onContainer") << StyleGetter(&onContainer) << font_families::poppins << 12.0 << 700
                                     << argb(0xFFFFFFFF);
        QTest::newRow("shadowedOnContainer")
            << StyleGetter(&shadowedOnContainer) << font_families::poppins << 12.0 << 700 << argb(0xFFFFFFFF);
        QTest::newRow("tableHistoryTitle")
            << StyleGetter(&tableHistoryTitle) << font_families::teko << 16.0 << 500 << argb(0xFFB9B9B9);
        QTest::newRow("headline4") << StyleGetter(&headline4) << font_families::satoshi << 24.0 << 700
                                   << argb(0xFFFFFFFF);
        QTest::newRow("base") << StyleGetter(&base) << font_families::satoshi << 16.0 << 500 << argb(0xFF777E90);
        QTest::newRow("textButtonStyle") << StyleGetter(&textButtonStyle) << font_families::proximaNova << 16.0 << 700
                                         << argb(0xFFFFFFFF);
        QTest::newRow("condensedButtonTextStyle")
            << StyleGetter(&condensedButtonTextStyle) << font_families::proximaNova << 12.0 << 700 << argb(0xFFFFFFFF);
    }
    void textStyles() {
        QFETCH(StyleGetter, style);
        QFETCH(QString, family);
        QFETCH(qreal, size);
        QFETCH(int, weight);
        QFETCH(QColor, color);
        const TextStyle& s = style();
        QCOMPARE(s.resolvedFamily(), family);
        QCOMPARE(s.size, size);
        QCOMPARE(s.weight, weight);
        QCOMPARE(s.color.value_or(QColor()), color);
        const QFont font = s.font();
        // The size is checked as a pixel size. Every size in the table is whole, so int(size)
        // loses nothing, for example 18.0 gives 18.
        QCOMPARE(font.pixelSize(), int(size));
        QCOMPARE(QFontInfo(font).family(), family);
        // Calling the getter again must return the same object, not a fresh copy with equal
        // fields.
        QCOMPARE(&style(), &s);  // one value, made once
    }

    void shadowedStyleCarriesAHardShadow() {
        QVERIFY(shadowedOnContainer().shadow.has_value());
        QCOMPARE(shadowedOnContainer().shadow->color, argb(0xFF000000));
        QCOMPARE(shadowedOnContainer().shadow->offset, QPointF(4, 4));
        QCOMPARE(shadowedOnContainer().shadow->blurRadius, 0.0);
        QVERIFY(!onContainer().shadow.has_value());
    }

    void namedGradients_data() {
        QTest::addColumn<GradientGetter>("gradient");
        QTest::addColumn<QList<QColor>>("colors");
        QTest::addColumn<QList<qreal>>("stops");
        QTest::addColumn<Alignment>("begin");
        QTest::addColumn<Alignment>("end");
        const Alignment top = Alignment::topCenter(), bottom = Alignment::bottomCenter();
        const Alignment left = Alignment::centerLeft(), right = Alignment::centerRight();
        // The lambda lets each row be written as hex literals. It turns each quint32 into a QColor
        // through argb before adding the row.
        const auto row = [&](const char* name, GradientGetter g, QList<quint32> colors, QList<qreal> stops, Alignment b,
                             Alignment e) {
            QList<QColor> c;
            for (quint32 v : colors)
                c.append(argb(v));
            QTest::newRow(name) << g << c << stops << b << e;
        };
        // An empty stop list means the colours are spread evenly, which evenlySpreadColours checks
        // for gold as 0, 0.5, 1.
        row("gold", &goldGradient, {0xFFF8C456, 0xFF0F1115, 0xFFF0E9DB}, {}, top, bottom);
        row("silver", &silverGradient, {0xFF979FB4, 0xFF0F1115, 0xFFDBE2F0}, {}, top, bottom);
        row("copper", &copperGradient, {0xFFB8722E, 0xFF0F1115, 0xFFFAE5D1}, {}, top, bottom);
        row("battleRank", &battleRankGradient, {0x00999999, 0xFFFFFFFF}, {}, top, bottom);
        row("vs", &vsGradient, {0xFFC8AA6E, 0x007A5C29, 0xFFC6C1B1}, {0, 0.8, 1}, top, bottom);
        row("playerScore", &playerScoreGradient, {0xFF55FB24, 0x0055FB53}, {0.015, 0.75}, left, right);
        row("playerScoreBackground", &playerScoreBackgroundGradient, {0x99000E00, 0x990AA40A}, {0, 0.8715}, right,
            left);
        row("opponentScore", &opponentScoreGradient, {0xFF6200C3, 0x006200C3}, {0.07, 0.81}, right, left);
        row("opponentScoreBackground", &opponentScoreBackgroundGradient, {0x99000E00, 0x996200C3}, {0, 0.8715}, left,
            right);
        row("premiumAcquired", &premiumAcquiredGradient, {0x00999999, 0xFFFFFFFF}, {0, 1}, top, bottom);
        row("referralBox", &referralBoxGradient, {0xFF8A38F5, 0xFF55FB24}, {0.0112, 0.9899}, right, left);
        row("common", &commonGradient, {0x00FFFFFF, 0xFF999999}, {0.15, 1}, top, bottom);
        row("selected", &selectedGradient, {0x0028251E, 0xFFBBA037}, {0.15, 1}, top, bottom);
        row("obtained", &obtainedGradient, {0x001E2328, 0xFF259B02}, {0.15, 1}, top, bottom);
        row("legendary", &legendaryGradient, {0xFFFFCC00, 0xFF322D22, 0xFFFFE063}, {0.01, 0.945, 1.04}, top, bottom);
    }
    void namedGradients() {
        QFETCH(GradientGetter, gradient);
        QFETCH(QList<QColor>, colors);
        QFETCH(QList<qreal>, stops);
        QFETCH(Alignment, begin);
        QFETCH(Alignment, end);
        const LinearGradient& g = gradient();
        QCOMPARE(g.colors(), colors);
        QCOMPARE(g.stops(), stops);
        QVERIFY(g.begin() == begin);
        QVERIFY(g.end() == end);
        // What Qt gets always lies within 0..1, in order.
        const QGradientStops qt = g.shaderFor(QRectF(0, 0, 100, 50)).stops();
        for (qsizetype i = 0; i < qt.size(); ++i) {
            QVERIFY(qt[i].first >= 0 && qt[i].first <= 1);
            if (i > 0)
                QVERIFY(qt[i].first >= qt[i - 1].first);
        }
    }

    void evenlySpreadColours() {
        // Gold declares three colours and no stops, so the effective stops are 0, 1/2 and 1. The
        // Qt stop at index 1 must then be 0.5.
        QCOMPARE(goldGradient().gradientColors().effectiveStops(), (QList<qreal>{0, 0.5, 1}));
        QCOMPARE(goldGradient().shaderFor(QRectF(0, 0, 10, 10)).stops().at(1).first, 0.5);
    }

    void stopBeyondTheEndIsCutAtTheVisibleEdge() {
        const QGradientStops qt = legendaryGradient().shaderFor(QRectF(0, 0, 10, 100)).stops();
        // The stop at 1.04 is not dropped. It is replaced by one at exactly 1.0, so three stops
        // remain.
        QCOMPARE(qt.size(), 3);
        QCOMPARE(qt[0].first, 0.01);
        QCOMPARE(qt[1].first, 0.945);
        QCOMPARE(qt[2].first, 1.0);
        // At the edge the colour is 0.055 / 0.095 of the way from 0xFF322D22 to 0xFFFFE063.
        const qreal t = (1.0 - 0.945) / (1.04 - 0.945);
        const QColor edge = qt[2].second;
        QCOMPARE(edge.red(), qRound(0x32 + (0xFF - 0x32) * t));
        QCOMPARE(edge.green(), qRound(0x2D + (0xE0 - 0x2D) * t));
        QCOMPARE(edge.blue(), qRound(0x22 + (0x63 - 0x22) * t));
        QCOMPARE(edge.alpha(), 255);
        // A stop before the start is cut the same way.
        const GradientColors early({argb(0xFF000000), argb(0xFFFFFFFF)}, {-1, 1});
        QCOMPARE(early.qtStops().first().first, 0.0);
        QCOMPARE(early.qtStops().first().second, QColor(128, 128, 128));
    }

    void gradientLaidOverTheRectangle() {
        const QLinearGradient down = vsGradient().shaderFor(QRectF(10, 20, 100, 40));
        // The rectangle runs x 10..110 and y 20..60. Top-centre to bottom-centre therefore runs
        // from (60, 20) to (60, 60).
        QCOMPARE(down.start(), QPointF(60, 20));
        QCOMPARE(down.finalStop(), QPointF(60, 60));
        const QLinearGradient leftward = referralBoxGradient().shaderFor(QRectF(0, 0, 200, 50));
        // referralBox begins at centreRight and ends at centreLeft. On a 200×50 rectangle it runs
        // from (200, 25) to (0, 25).
        QCOMPARE(leftward.start(), QPointF(200, 25));
        QCOMPARE(leftward.finalStop(), QPointF(0, 25));
    }

    void scalingFadesTowardTransparent() {
        // Scaling by 0.5 multiplies alpha: 255 × 0.5 = 127.5, expected as 128. RGB channels and
        // stops stay as they were, as red 0xF8 shows.
        const LinearGradient half = goldGradient().scaled(0.5);
        for (const QColor& c : half.colors())
            QCOMPARE(c.alpha(), 128);
        QCOMPARE(half.colors().first().red(), 0xF8);
        QCOMPARE(half.stops(), goldGradient().stops());
    }

    void theme() {
        // vantorAura() is read as a whole theme value. The checks below pin its colours, text
        // styles, input decoration and elevated button.
        const VantorAuraTheme& t = vantorAura();
        QCOMPARE(t.scaffoldBackground, argb(0xFF09041B));
        QCOMPARE(t.defaultFontFamily, font_families::proximaNova);
        QCOMPARE(t.displayMedium.resolvedFamily(), font_families::teko);
        QCOMPARE(t.displayMedium.size, 18.0);
        QCOMPARE(t.displayMedium.weight, 700);
        QCOMPARE(t.tabBarLabel.size, 20.0);
        QCOMPARE(t.tabBarLabel.weight, 600);
        const InputDecorationTheme& input = t.inputDecorationTheme;
        QCOMPARE(*input.hintStyle.color, argb(0x40FFFFF0));
        QCOMPARE(input.hintStyle.size, 18.0);
        QCOMPARE(*input.errorStyle.color, argb(0xFFFFB3BD));
        QCOMPARE(input.errorStyle.size, 12.0);
        QCOMPARE(input.contentPadding, QMargins(20, 12, 20, 12));
        QCOMPARE(input.hoverColor, argb(0x32DCFFEF));
        QVERIFY(!input.filled && !input.isDense && !input.isCollapsed && !input.alignLabelWithHint);
        const ElevatedButtonTheme& button = t.elevatedButtonTheme;
        QCOMPARE(button.maximumSize, QSize(180, 40));
        QCOMPARE(button.backgroundColor, argb(0xFF55FB24));
        QCOMPARE(button.foregroundColor, argb(0xFF1A003D));
        // The cast checks that the shape's concrete type is VantorAuraButtonBorder. If the cast
        // fails, QVERIFY on the next line stops the test before shape is dereferenced.
        const auto shape = std::dynamic_pointer_cast<const VantorAuraButtonBorder>(button.shape);
        QVERIFY(shape);
        QCOMPARE(shape->color(), argb(0xFF55FB24));
        QCOMPARE(shape->side().style, BorderStyle::none);
    }

    void inputBorderSlots_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("error");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("side");
        QTest::addColumn<qreal>("width");
        // Each row gives the enabled, focused and error flags, then the fill colour, side colour
        // and side width expected for that state.
        QTest::newRow("enabled") << true << false << false << argb(0x19FFFFF0) << argb(0x4BFFFFF0) << 1.0;
        QTest::newRow("disabled") << false << false << false << argb(0x0FFFFFF0) << argb(0x19FFFFF0) << 1.0;
        QTest::newRow("focused") << true << true << false << argb(0x64DCFFEF) << argb(0xFFFFFFF0) << 2.0;
        QTest::newRow("error") << true << false << true << argb(0x19FF5757) << argb(0xFFFF5757) << 2.0;
        // Focused-with-error expects the same values as error alone, so the error state takes
        // precedence over focus.
        QTest::newRow("focused error") << true << true << true << argb(0x19FF5757) << argb(0xFFFF5757) << 2.0;
    }
    void inputBorderSlots() {
        QFETCH(bool, enabled);
        QFETCH(bool, focused);
        QFETCH(bool, error);
        QFETCH(QColor, fill);
        QFETCH(QColor, side);
        QFETCH(qreal, width);
        const auto border = std::dynamic_pointer_cast<const VantorAuraInputBorder>(
            vantorAura().inputBorderFor(enabled, focused, error));
        QVERIFY(border);
        // Compares pointers. The border chosen for each state must be a different object from the
        // decoration theme's own border.
        QVERIFY(border != vantorAura().inputDecorationTheme.border);  // the fallback never shows
        QCOMPARE(border->color(), fill);
        QCOMPARE(border->borderSide().color, side);
        QCOMPARE(border->borderSide().width, width);
    }

    void vantorAuraInputDecorationPrefix() {
        // With only a hint, the decoration has no prefix icon, zero prefix padding, no border and
        // leaves filled unset.
        const InputDecoration plain = vantorAuraInputDecoration(QStringLiteral("E-mail"));
        QCOMPARE(*plain.hintText, QStringLiteral("E-mail"));
        QVERIFY(plain.prefixIcon.isNull());
        QCOMPARE(plain.prefixPadding, QMargins());
        QVERIFY(!plain.border && !plain.filled.has_value());
        QLabel icon;
        // With no hint but an icon, the icon pointer is kept as given and padding of 20 left and 8
        // right is added around it.
        const InputDecoration withIcon = vantorAuraInputDecoration(std::nullopt, &icon);
        QCOMPARE(withIcon.prefixIcon.data(), &icon);
        QCOMPARE(withIcon.prefixPadding, QMargins(20, 0, 8, 0));
        QVERIFY(!withIcon.hintText.has_value());
    }

    void olderInputDecoration() {
        const InputDecoration& d = inputDecoration();
        QCOMPARE(*d.fillColor, argb(0xFF23262F));
        QCOMPARE(d.border->side().width, 0.0);
        QCOMPARE(d.focusedBorder->side().width, 2.0);
        QCOMPARE(d.errorBorder->side().color, argb(0xFFCA1B45));
        QCOMPARE(*d.errorStyle->height, 0.8);
        QCOMPARE(std::dynamic_pointer_cast<const OutlineInputBorder>(d.border)->borderRadius(), 12.0);
        QCOMPARE(containerDecoration().color, argb(0xFF161721));
        QCOMPARE(containerDecoration().radius, 50.0);
    }

    void colours() {
        QCOMPARE(argb(0x40FFFFF0), QColor(0xFF, 0xFF, 0xF0, 0x40));
        // withAlpha takes an alpha of 0..255, so 50 gives 0x32 on the paleMint RGB.
        QCOMPARE(withAlpha(palette::paleMint, 50), argb(0x32DCFFEF));
        // Halfway per channel: 0x09 + (0xF5 − 0x09) / 2 = 0x7F, 0x04 + (0xF0 − 0x04) / 2 = 0x7A,
        // 0x1B + (0xFF − 0x1B) / 2 = 0x8D. Alpha stays 0xFF.
        QCOMPARE(lerpColor(argb(0xFF09041B), argb(0xFFF5F0FF), 0.5), QColor(0x7F, 0x7A, 0x8D));
    }

    void curves() {
        const QEasingCurve back = easingCurve(Curve::easeOutBack);
        qreal peak = 0;
        for (int i = 0; i <= 100; ++i)
            peak = qMax(peak, back.valueForProgress(i / 100.0));
        QVERIFY2(peak > 1.05 && peak < 1.15, qPrintable(QString::number(peak)));  // overshoots a little
        QVERIFY(std::abs(back.valueForProgress(1) - 1) < 1e-6);
        // Back and forth: first below the start, then past the end, ending on it.
        const QEasingCurve both = easingCurve(Curve::easeInOutBack);
        qreal low = 0;
        qreal high = 0;
        for (int i = 0; i <= 100; ++i) {
            low = qMin(low, both.valueForProgress(i / 100.0));
            high = qMax(high, both.valueForProgress(i / 100.0));
        }
        QVERIFY2(low < -0.05 && high > 1.05, qPrintable(QStringLiteral("%1 %2").arg(low).arg(high)));
        QVERIFY(std::abs(both.valueForProgress(1) - 1) < 1e-6);
        const QEasingCurve out = easingCurve(Curve::easeOut);
        // At the midpoint easeOut must already be past linear and easeIn still behind it. The 0.1
        // margins keep both from passing as near-linear.
        QVERIFY(out.valueForProgress(0.5) > 0.6);
        const QEasingCurve in = easingCurve(Curve::easeIn);
        QVERIFY(in.valueForProgress(0.5) < 0.4);
        // An interval stays at 0 until it begins, then runs its curve on the rest of the time.
        const QEasingCurve late = intervalCurve(0.2, 1.0, Curve::easeOutCubic);
        QVERIFY(std::abs(late.valueForProgress(0.1)) < 1e-6);
        QVERIFY(std::abs(late.valueForProgress(0.2)) < 1e-6);
        // With the interval 0.2..1.0, progress 0.6 maps to (0.6 − 0.2) / 0.8 = 0.5 on the inner
        // curve.
        QVERIFY(std::abs(late.valueForProgress(0.6) - easingCurve(Curve::easeOutCubic).valueForProgress(0.5)) < 0.01);
        QVERIFY(std::abs(late.valueForProgress(1) - 1) < 1e-6);
    }
};

// QTEST_MAIN creates the application object that qApp refers to in the first slot, then runs the
// slots in order. The .moc include supplies the meta-object code for this Q_OBJECT class, which is
// declared in a .cpp file.
QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
