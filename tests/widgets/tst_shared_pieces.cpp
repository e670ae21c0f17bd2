// The small pieces pages share: the clickable label, the pager arrow and the page panel's placing.
#include "test_support.h"
#include "theme/colors.h"
#include "theme/fonts.h"
#include "widgets/arrow_button.h"
#include "widgets/clickable_label.h"
#include "widgets/vantor_aura/page_panel.h"

#include <QLayout>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

using namespace kestrova;

namespace {

// Compares each channel, alpha included, within the tolerance. With the default of 8, a red of 100
// matches 106 but not 109, so antialiased or blended pixels still count as the palette colour they
// are near.
bool near(const QColor& a, const QColor& b, int tolerance = 8) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
}

// A release of `button` at `at` after a press in the label's middle, as a drag out of it ends.
void pressAndRelease(QWidget* widget, Qt::MouseButton button, QPoint at) {
    // The press always lands on the middle of the widget's own rect, so only the release point
    // decides whether the gesture ends inside. For a 120 by 24 label the press is at (59, 11).
    const QPoint middle = widget->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, middle, widget->mapToGlobal(middle), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    // The release reports no buttons held, since the button is up by then. Both events are sent
    // straight to the widget without going through the window system.
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

}  // namespace

// Registers the style type with Qt's meta-type system so QTest::addColumn and QFETCH can carry it
// in the panel test's data table.
Q_DECLARE_METATYPE(kestrova::PagePanelStyle)

class SharedPiecesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { loadAppFonts(); }

    // Each row pairs a released button and a release point with how many times onClick must run.
    // The label is 120 wide, so x 300 lies outside it and x 10 inside.
    void labelActsOnALeftReleaseInsideIt_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("clicks");
        QTest::newRow("left, inside") << int(Qt::LeftButton) << QPoint(10, 5) << 1;
        QTest::newRow("right, inside") << int(Qt::RightButton) << QPoint(10, 5) << 0;
        QTest::newRow("left, dragged out") << int(Qt::LeftButton) << QPoint(300, 5) << 0;
    }
    void labelActsOnALeftReleaseInsideIt() {
        QFETCH(int, button);
        QFETCH(QPoint, at);
        QFETCH(int, clicks);
        int count = 0;
        // The lambda captures the counter by reference, so count shows how many times the label
        // called onClick during the single press and release.
        ClickableLabel label({.what = QStringLiteral("test click"), .onClick = [&] { ++count; }});
        label.setText(QStringLiteral("<b>VERSÃO</b>"));
        label.resize(120, 24);
        label.show();
        pressAndRelease(&label, Qt::MouseButton(button), at);
        QCOMPARE(count, clicks);
        // Text is shown as written, never as markup.
        QCOMPARE(label.textFormat(), Qt::PlainText);
    }

    void labelKeepsAThrowingClickInside() {
        ClickableLabel label(
            {.what = QStringLiteral("test click"), .onClick = [] { throw std::runtime_error("broken click"); }});
        label.resize(120, 24);
        label.show();
        pressAndRelease(&label, Qt::LeftButton, QPoint(10, 5));  // would end the test if it escaped
        // A label built without onClick, and never shown, must also take a release inside it
        // without failing.
        ClickableLabel none({.what = QStringLiteral("no action")});
        none.resize(120, 24);
        pressAndRelease(&none, Qt::LeftButton, QPoint(10, 5));
    }

    void labelCursorFollowsItsParams() {
        ClickableLabel hand({.what = QStringLiteral("a"), .onClick = [] {}});
        // The first label leaves pointingHand at its default, which the comparison below expects
        // to be the pointing hand. Only the explicit false gives the arrow.
        ClickableLabel plain({.what = QStringLiteral("b"), .onClick = [] {}, .pointingHand = false});
        QCOMPARE(hand.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(plain.cursor().shape(), Qt::ArrowCursor);
    }

    void arrowDimsWhileDisabled_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("disabledAlpha");
        QTest::addColumn<int>("alpha");
        // disabledAlpha matters only while the arrow is disabled. Enabled keeps alpha 255 whatever
        // the setting, disabled with 110 dims to 110, and disabled with 255 looks the same as
        // enabled.
        QTest::newRow("enabled") << true << 110 << 255;
        QTest::newRow("disabled, dimmed") << false << 110 << 110;
        QTest::newRow("disabled, as it is") << false << 255 << 255;
    }
    void arrowDimsWhileDisabled() {
        QFETCH(bool, enabled);
        QFETCH(int, disabledAlpha);
        QFETCH(int, alpha);
        ArrowButton arrow({.direction = ArrowButton::Direction::back,
                           .size = QSize(32, 32),
                           .color = palette::mutedIcon,
                           .disabledAlpha = disabledAlpha});
        arrow.setEnabled(enabled);
        QCOMPARE(arrow.arrowColor(), withAlpha(palette::mutedIcon, alpha));
        QCOMPARE(arrow.size(), QSize(32, 32));
    }

    void arrowSizeLeavesAnEmptySideToTheLayout() {
        // A height of 0 leaves that side unfixed. The width is pinned to 48 as both minimum and
        // maximum, while the height may take whatever the layout gives.
        ArrowButton strip({.direction = ArrowButton::Direction::forward, .size = QSize(48, 0), .chevron = true});
        QCOMPARE(strip.minimumWidth(), 48);
        QCOMPARE(strip.maximumWidth(), 48);
        QCOMPARE(strip.maximumHeight(), QWIDGETSIZE_MAX);
    }

    void arrowPaintsItsBoxAndItsMark_data() {
        QTest::addColumn<bool>("chevron");
        QTest::newRow("glyph") << false;
        QTest::newRow("chevron") << true;
    }
    void arrowPaintsItsBoxAndItsMark() {
        QFETCH(bool, chevron);
        // The button is 32 wide and 48 tall with an 8-pixel corner radius, so x 16 is far from
        // both rounded corners and row 24 is its vertical middle.
        ArrowButton arrow({.direction = ArrowButton::Direction::forward,
                           .size = QSize(32, 48),
                           .glyphSize = 32,
                           .chevron = chevron,
                           .color = palette::white,
                           .box = palette::slate,
                           .boxRadius = 8});
        arrow.show();
        const QImage picture = arrow.grab().toImage();
        // The box fills the button away from its rounded corners; the mark is white somewhere on
        // the middle row and drawn nowhere near the top edge.
        QVERIFY(near(picture.pixelColor(16, 2), palette::slate));
        // Rows 2 and 45 sit just inside the top and bottom edges. At x 16 both fall on the
        // straight part of the box, so they must show the box colour.
        QVERIFY(near(picture.pixelColor(16, 45), palette::slate));
        bool white = false;
        // The wider tolerance of 40 accepts antialiased pixels of the mark, and one near-white
        // pixel anywhere across the middle row is enough.
        for (int x = 0; x < 32; ++x)
            white = white || near(picture.pixelColor(x, 24), palette::white, 40);
        QVERIFY(white);
    }

    // The panel's box stands at the style's margin when the panel keeps it (pagePanelParams). When
    // the page's layout keeps it (pagePanel), the same holds as long as the title fits in the room
    // above the content; a title that stands out pushes that panel down instead.
    void panelStandsAtItsMargin_data() {
        QTest::addColumn<PagePanelStyle>("style");
        QTest::addColumn<bool>("samePlace");
        QTest::newRow("standard") << PagePanelStyle{} << true;
        QTest::newRow("higher, room for the title")
            << PagePanelStyle{.margin = {40, 120, 40, 24}, .padding = {32, 40, 32, 16}} << true;
        QTest::newRow("narrow column, no room") << kNarrowPagePanel << false;
    }
    void panelStandsAtItsMargin() {
        QFETCH(PagePanelStyle, style);
        QFETCH(bool, samePlace);
        QWidget kept;
        // pagePanel installs the panel into kept itself and puts the style's margin on kept's
        // layout, as the comparison after show confirms.
        SlicedCornerContainer* byPage = pagePanel(&kept, QStringLiteral("Banco"), new QWidget, style);
        kept.resize(1280, 768);
        kept.show();
        QCOMPARE(kept.layout()->contentsMargins(), style.margin);

        QWidget placed;
        // This panel gets the same title, content and style but sits in a zero-margin column, so
        // any offset of its box comes from the panel alone.
        auto* byPanel = new SlicedCornerContainer(pagePanelParams(QStringLiteral("Banco"), new QWidget, style));
        auto* column = new QVBoxLayout(&placed);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(byPanel);
        placed.resize(1280, 768);
        placed.show();
        // Lets pending layout and resize events arrive before panelRect is read, so both boxes
        // reflect the final 1280 by 768 geometry.
        QCoreApplication::processEvents();

        // panelRect is in the container's own coordinates. Mapping its top-left into the outer
        // widget makes the two boxes comparable.
        const QRect keptBox(byPage->mapTo(&kept, byPage->panelRect().topLeft()), byPage->panelRect().size());
        const QRect placedBox(byPanel->mapTo(&placed, byPanel->panelRect().topLeft()), byPanel->panelRect().size());
        QCOMPARE(placedBox.top(), style.margin.top());
        QCOMPARE(keptBox.top() == placedBox.top(), samePlace);
        // A width of 1e9 or more stands for an unbounded panel, which then spans the window
        // between its side margins. With margins of 40 on each side that would be 1280 - 80 =
        // 1200.
        if (style.width < 1e9)
            QCOMPARE(placedBox.width(), int(style.width));
        else
            QCOMPARE(placedBox.width(), 1280 - style.margin.left() - style.margin.right());
    }
};

QTEST_MAIN(SharedPiecesTest)
#include "tst_shared_pieces.moc"
