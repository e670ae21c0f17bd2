/*
 * Checks the themed button widgets by resolving each one's look (a border shape cast to its
 * concrete class, colours and text style) under hover, press and enabled states, and by reading
 * the animated values hover sets in motion. A button is enabled exactly when it has a callback.
 * setHovered sets animation targets, and finishAnimations jumps the values to those targets, so
 * tests can check both ends of a motion without waiting. The flat icon button's coroutine
 * callbacks are held open with a Gate, so the busy state can be seen before, during and after the
 * callback, including when it throws or outlives the button.
 */
#include "theme/borders/battle_button_shape.h"
#include "theme/borders/button_border.h"
#include "theme/borders/flat_icon_button_border.h"
#include "theme/borders/glow_border.h"
#include "theme/borders/icon_button_border.h"
#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/vantor_aura_icons.h"
#include "widgets/vantor_aura/buttons/alt_elevated_button.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/flat_icon_button.h"
#include "widgets/vantor_aura/buttons/icon_button.h"
#include "widgets/vantor_aura/buttons/nav_icon_button.h"
#include "widgets/vantor_aura/buttons/shelf_button.h"
#include "widgets/vantor_aura/buttons/shiny_button.h"
#include "widgets/vantor_aura/buttons/squared_icon_button.h"

#include <qcoro6/qcoro/qcorosignal.h>

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace kestrova;

namespace {

// Lets a test decide when an awaited callback ends.
class Gate : public QObject {
    Q_OBJECT
public:
    // Emitting opened resumes any coroutine suspended on qCoro(&gate, &Gate::opened), letting a
    // test choose when an awaited callback finishes.
    void open() { emit opened(); }
signals:
    void opened();
};

// Elevated-button params with the green accent fill, on-accent contrast and the label JOGAR.
// Passing nullptr as onPressed yields a disabled button.
VantorAuraElevatedButton::Params elevated(std::function<void()> onPressed) {
    VantorAuraElevatedButton::Params p;
    p.onPressed = std::move(onPressed);
    p.color = palette::accentGreen;
    p.contrastColor = palette::onAccent;
    p.child = QStringLiteral("JOGAR");
    return p;
}

// Downcasts a look's shape to a concrete border class. The result is null when the shape is of
// another class, so QVERIFY on it also checks the shape's type.
template <typename T>
std::shared_ptr<const T> as(const ShapeBorderPtr& shape) {
    return std::dynamic_pointer_cast<const T>(shape);
}

}  // namespace

class TestButtons : public QObject {
    Q_OBJECT
private slots:
    // Loads the app fonts, so that the text style's resolved family can be compared with teko.
    void initTestCase() { loadAppFonts(); }

    // Hovering swaps fill and label colour. Disabled uses the accent at alpha 102 with a
    // zero-width side, and ignores hover entirely.
    void elevatedLookByState_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<qreal>("sideWidth");
        QTest::addColumn<QColor>("label");
        QTest::newRow("rest") << true << false << palette::accentGreen << 2.0 << palette::onAccent;
        QTest::newRow("hovered") << true << true << palette::onAccent << 2.0 << palette::accentGreen;
        QTest::newRow("disabled") << false << false << withAlpha(palette::accentGreen, 102) << 0.0 << palette::onAccent;
        QTest::newRow("disabled ignores hover")
            << false << true << withAlpha(palette::accentGreen, 102) << 0.0 << palette::onAccent;
    }
    void elevatedLookByState() {
        QFETCH(bool, enabled);
        QFETCH(bool, hovered);
        QFETCH(QColor, fill);
        QFETCH(qreal, sideWidth);
        QFETCH(QColor, label);
        // Only the presence of a callback decides whether the button is enabled.
        VantorAuraElevatedButton button(elevated(enabled ? std::function<void()>([] {}) : nullptr));
        button.setHovered(hovered);
        const ResolvedButtonLook look = button.look();
        const auto shape = as<VantorAuraButtonBorder>(look.shape);
        QVERIFY(shape);
        QCOMPARE(shape->color(), fill);
        QCOMPARE(shape->side().width, sideWidth);
        // The side's style follows its width: solid when it has width, none when it is zero.
        QCOMPARE(shape->side().style, sideWidth > 0 ? BorderStyle::solid : BorderStyle::none);
        QCOMPARE(look.foregroundColor, label);
        // Hover colours live in the shape's fill, so the widget's own background stays
        // transparent.
        QCOMPARE(look.backgroundColor, palette::transparent);
        QCOMPARE(look.textStyle.resolvedFamily(), font_families::teko);
        QCOMPARE(look.textStyle.weight, 700);
    }

    void elevatedPressingCallsBack() {
        int presses = 0;
        VantorAuraElevatedButton button(elevated([&] { ++presses; }));
        button.resize(button.sizeHint());
        QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
        QCOMPARE(presses, 1);
        // Swapping in params without a callback disables the button, so the second click no longer
        // reaches the counter.
        button.setParams(elevated(nullptr));
        QVERIFY(!button.isEnabled());
        QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
        QCOMPARE(presses, 1);
    }

    void elevatedCallbackFailureStaysInside() {
        // A callback that throws must not let the exception escape the click, and must not leave
        // the button disabled.
        VantorAuraElevatedButton button(elevated([] { throw std::runtime_error("falhou"); }));
        button.resize(button.sizeHint());
        QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());  // reported, not thrown
        QVERIFY(button.isEnabled());
    }

    // Each dimension is capped at 180×40 on its own: 300×60 gives 180×40, 250×30 keeps its height
    // as 180×30, and 120×32 is below both caps and stays as asked.
    void elevatedNeverGrowsBeyondTheThemeMaximum_data() {
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QSize>("given");
        QTest::newRow("larger") << QSize(300, 60) << QSize(180, 40);
        QTest::newRow("wider") << QSize(250, 30) << QSize(180, 30);
        QTest::newRow("smaller") << QSize(120, 32) << QSize(120, 32);
    }
    void elevatedNeverGrowsBeyondTheThemeMaximum() {
        QFETCH(QSize, asked);
        QFETCH(QSize, given);
        auto params = elevated([] {});
        params.size = asked;
        QCOMPARE(VantorAuraElevatedButton(params).sizeHint(), given);

        // A layout with room to spare gives it no more than the cap either.
        QWidget window;
        window.resize(600, 300);
        auto* layout = new QVBoxLayout(&window);
        auto* button = new VantorAuraElevatedButton(params);
        layout->addWidget(button);
        window.show();
        // Activating the layout now applies geometry to the button, so its width and height are
        // checked without waiting for an event loop pass.
        layout->activate();
        // On failure the message prints the size the layout actually gave.
        QVERIFY2(button->width() <= 180 && button->height() <= 40,
                 qPrintable(QStringLiteral("%1 x %2").arg(button->width()).arg(button->height())));
    }

    // A caller-supplied ButtonStyle replaces the built one completely: its colours hold even while
    // hovered.
    void elevatedGivenStyleReplacesTheBuiltOne() {
        auto params = elevated([] {});
        ButtonStyle style;
        style.backgroundColor = StateProperty<QColor>::always(palette::errorRed);
        style.foregroundColor = StateProperty<QColor>::always(palette::white);
        params.style = style;
        VantorAuraElevatedButton button(params);
        button.setHovered(true);
        const ResolvedButtonLook look = button.look();
        QCOMPARE(look.backgroundColor, palette::errorRed);
        QCOMPARE(look.foregroundColor, palette::white);
        // No built shape: the theme's plain accent octagon without outline.
        const auto shape = as<VantorAuraButtonBorder>(look.shape);
        QVERIFY(shape);
        QCOMPARE(shape->side().style, BorderStyle::none);
    }

    // At rest the label sits at 42 and the icon at 16. Hover retargets them to 16 and 120 over 300
    // ms, and leaving reverses that. Once disabled, hover moves nothing and the size hint stays at
    // the 180×40 cap.
    void elevatedIconSlidesOnHover() {
        auto params = elevated([] {});
        params.icon = ButtonIcon::of(VantorAuraIcons::proceed);
        VantorAuraElevatedButton button(params);
        QCOMPARE(button.childLeft().value(), 42.0);
        QCOMPARE(button.iconLeftValue().value(), 16.0);
        button.setHovered(true);
        QCOMPARE(button.childLeft().target(), 16.0);
        QCOMPARE(button.iconLeftValue().target(), 120.0);
        QCOMPARE(button.childLeft().durationMs(), 300);
        QVERIFY(button.childLeft().isRunning());
        // Jumps every running animation to its target, so values can be checked without waiting
        // 300 ms.
        button.finishAnimations();
        QCOMPARE(button.childLeft().value(), 16.0);
        QCOMPARE(button.iconLeftValue().value(), 120.0);
        button.setHovered(false);
        QCOMPARE(button.childLeft().target(), 42.0);
        QCOMPARE(button.iconLeftValue().target(), 16.0);
        // Disabled, hovering moves nothing.
        button.finishAnimations();
        // Copies the params with the callback cleared, which disables the button.
        button.setParams([&] {
            auto p = params;
            p.onPressed = nullptr;
            return p;
        }());
        button.setHovered(true);
        QCOMPARE(button.childLeft().target(), 42.0);
        QCOMPARE(button.sizeHint(), QSize(180, 40));
    }

    // Hover swaps the two colours. The disabled row is hovered too, and still shows its own fixed
    // pair, so hover has no effect when disabled.
    void altButtonLooks_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("label");
        QTest::newRow("rest") << true << false << argb(0xFF55FB24) << argb(0xFF190738);
        QTest::newRow("hovered") << true << true << argb(0xFF190738) << argb(0xFF55FB24);
        QTest::newRow("disabled") << false << true << argb(0xFFD4FFC7) << argb(0xFF1A003D);
    }
    void altButtonLooks() {
        QFETCH(bool, enabled);
        QFETCH(bool, hovered);
        QFETCH(QColor, background);
        QFETCH(QColor, label);
        // Alt params in order: callback (nullptr disables), size 340×80, label.
        VantorAuraAltElevatedButton button(
            {enabled ? std::function<void()>([] {}) : nullptr, QSize(340, 80), QStringLiteral("ACEITAR")});
        button.setHovered(hovered);
        QCOMPARE(button.look().backgroundColor, background);
        QCOMPARE(button.look().foregroundColor, label);
        const auto shape = as<BattleButtonShape>(button.look().shape);
        // The alt button uses the unflipped battle shape with no outline, in every state.
        QVERIFY(shape && !shape->flipped() && shape->side().style == BorderStyle::none);
    }

    // With a 40-point font the label still moves a fixed 40: on hover it rises to -40 and fades
    // out while its copy climbs from 40 to 0 and fades in, over 350 ms. The whole button scales to
    // 1.2 over 200 ms.
    void altButtonTextSlidesFortyWhateverItsSize() {
        TextStyle big{font_families::teko, 40, 700};
        VantorAuraAltElevatedButton button({[] {}, QSize(340, 80), QStringLiteral("COMPRAR"), big});
        QVERIFY(button.hasTextChild());
        QCOMPARE(button.labelTop().value(), 0.0);
        QCOMPARE(button.copyTop().value(), 40.0);
        button.setHovered(true);
        QCOMPARE(button.labelTop().target(), -40.0);
        QCOMPARE(button.labelOpacity().target(), 0.0);
        QCOMPARE(button.copyTop().target(), 0.0);
        QCOMPARE(button.copyOpacity().target(), 1.0);
        QCOMPARE(button.labelTop().durationMs(), 350);
        QCOMPARE(button.scale().target(), 1.2);
        QCOMPARE(button.scale().durationMs(), 200);
        button.finishAnimations();
        QCOMPARE(button.scale().value(), 1.2);
        button.setHovered(false);
        QCOMPARE(button.labelTop().target(), 0.0);
        QCOMPARE(button.copyTop().target(), 40.0);
    }

    // A non-text child skips the text slide but still scales to 1.2. The size hint reserves room
    // for the grown button: 200×48 times 1.2 is 240×57.6, so at least 240×57.
    void altButtonWithOtherChildStillGrows() {
        auto label = std::make_shared<QLabel>(QStringLiteral("ícone"));
        VantorAuraAltElevatedButton button({[] {}, QSize(200, 48), QString(), std::nullopt, label});
        QVERIFY(!button.hasTextChild());
        button.setHovered(true);
        button.finishAnimations();
        QCOMPARE(button.scale().value(), 1.2);
        // The widget keeps room for the grown button.
        QVERIFY(button.sizeHint().width() >= 240 && button.sizeHint().height() >= 57);
        button.resize(button.sizeHint());
        QVERIFY(!button.grab().isNull());
    }

    // Without an open flag, the shelf button tracks its own open state, toggled by each click.
    // With open given as false, a click still toggles ownOpen, but isOpen, and so the arrow, stays
    // with the caller's value. The callback runs either way.
    void shelfButtonArrowFollowsTheCallersFlag() {
        int presses = 0;
        VantorAuraShelfButton own(
            {[&] { ++presses; }, ButtonIcon::of(VantorAuraIcons::info), QStringLiteral("Ver Métricas")});
        QVERIFY(own.isEnabled());
        QVERIFY(!own.isOpen());
        own.click();
        QVERIFY(own.ownOpen() && own.isOpen());
        QCOMPARE(presses, 1);

        VantorAuraShelfButton given(
            {[&] { ++presses; }, ButtonIcon::of(VantorAuraIcons::info), QStringLiteral("Ver Métricas"), false});
        given.click();
        QVERIFY(given.ownOpen());
        QVERIFY(!given.isOpen());  // the arrow follows `open`
        QCOMPARE(presses, 2);
        // The shelf uses the flipped battle shape with a 2-wide outline, 40 high and at least 180
        // wide.
        const auto shape = as<BattleButtonShape>(given.look().shape);
        QVERIFY(shape && shape->flipped());
        QCOMPARE(shape->side().width, 2.0);
        QCOMPARE(given.sizeHint().height(), 40);
        QVERIFY(given.sizeHint().width() >= 180);
    }

    // Gradient stops per state: none at rest, where the first colour is fully transparent; 0 and 1
    // when hovered; and 0.4 and 1 when pressed while hovered.
    void shiningButtonGlow_data() {
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<QList<qreal>>("stops");
        QTest::addColumn<bool>("visible");
        QTest::newRow("rest") << false << false << QList<qreal>{} << false;
        QTest::newRow("hovered") << true << false << QList<qreal>{0, 1} << true;
        QTest::newRow("pressed while hovered") << true << true << QList<qreal>{0.4, 1} << true;
    }
    void shiningButtonGlow() {
        QFETCH(bool, hovered);
        QFETCH(bool, pressed);
        QFETCH(QList<qreal>, stops);
        QFETCH(bool, visible);
        // With 24 passed as the first param, both the glow size and each side of the size hint
        // come out at 48.
        VantorAuraShiningIconButton button(
            {24, ButtonIcon::of(VantorAuraIcons::info), std::nullopt, [] {}, palette::shiningGlow});
        QCOMPARE(button.glowSize(), 48.0);
        QCOMPARE(button.sizeHint(), QSize(48, 48));
        button.setHovered(hovered);
        button.setDown(pressed);
        const auto glow = as<GlowBorder>(button.look().shape);
        QVERIFY(glow);
        QCOMPARE(glow->gradient().stops(), stops);
        QCOMPARE(glow->gradient().colors().first().alpha() > 0, visible);
    }

    // Hover swaps fill and icon colour and thickens the side from 1 to 2, while the side colour
    // stays the same. The size hint is 54×40 either way.
    void squaredButtonDefaults_data() {
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("side");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<QColor>("icon");
        QTest::newRow("rest") << false << argb(0xFFF5F0FF) << argb(0xFFF5F0FF) << 1.0 << argb(0xFF09041B);
        QTest::newRow("hovered") << true << argb(0xFF09041B) << argb(0xFFF5F0FF) << 2.0 << argb(0xFFF5F0FF);
    }
    void squaredButtonDefaults() {
        QFETCH(bool, hovered);
        QFETCH(QColor, fill);
        QFETCH(QColor, side);
        QFETCH(qreal, width);
        QFETCH(QColor, icon);
        VantorAuraSquaredIconButton button({ButtonIcon::of(VantorAuraIcons::copy), std::nullopt, std::nullopt, [] {}});
        button.setHovered(hovered);
        const auto shape = as<VantorAuraIconButtonBorder>(button.look().shape);
        QVERIFY(shape);
        QCOMPARE(shape->color(), fill);
        QCOMPARE(shape->side().color, side);
        QCOMPARE(shape->side().width, width);
        QCOMPARE(button.look().iconColor, icon);
        QCOMPARE(button.sizeHint(), QSize(54, 40));
    }

    // With no colour given the icon is white. A null callback disables the button, yet the colour
    // given explicitly is still used.
    void iconButtonColours() {
        VantorAuraIconButton enabled({ButtonIcon::of(VantorAuraIcons::close), std::nullopt, [] {}});
        QCOMPARE(enabled.iconColor(), palette::white);
        VantorAuraIconButton disabled({ButtonIcon::of(VantorAuraIcons::close), palette::mutedIcon, nullptr});
        QVERIFY(!disabled.isEnabled());
        QCOMPARE(disabled.iconColor(), palette::mutedIcon);
    }

    // While the coroutine callback is suspended on the gate, the button is busy and disabled. Both
    // a programmatic click and a mouse click are ignored then, so calls stays at 1. Opening the
    // gate lets the coroutine finish, and QTRY spins the event loop until busy clears. The next
    // click starts a second call.
    void flatButtonIsBusyWhileItsCallbackRuns() {
        Gate gate;
        int calls = 0;
        VantorAuraFlatIconButton button({ButtonIcon::of(VantorAuraIcons::plus), palette::background,
                                         [&]() -> QCoro::Task<> {
                                             ++calls;
                                             co_await qCoro(&gate, &Gate::opened);
                                         },
                                         palette::goldYellow});
        button.resize(button.sizeHint());
        button.setHovered(true);
        QCOMPARE(button.look().backgroundColor, palette::background);
        button.click();
        QVERIFY(button.isBusy());
        QVERIFY(!button.isEnabled());
        QCOMPARE(button.look().backgroundColor, palette::goldYellow);  // resting colours while busy
        button.click();
        QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
        QCOMPARE(calls, 1);
        gate.open();
        QTRY_VERIFY(!button.isBusy());
        QVERIFY(button.isEnabled());
        button.click();
        QCOMPARE(calls, 2);
        gate.open();
        QTRY_VERIFY(!button.isBusy());
    }

    // The callback resumes and then throws. Busy is still cleared and the button re-enabled. The
    // fourth param also colours the border's side, and the size hint is fixed at 44×32.
    void flatButtonClearsBusyWhenTheCallbackFails() {
        Gate gate;
        VantorAuraFlatIconButton button({ButtonIcon::of(VantorAuraIcons::plus), palette::background,
                                         [&]() -> QCoro::Task<> {
                                             co_await qCoro(&gate, &Gate::opened);
                                             throw std::runtime_error("sem rede");
                                         },
                                         palette::goldYellow});
        button.click();
        QVERIFY(button.isBusy());
        gate.open();
        QTRY_VERIFY(!button.isBusy());
        QVERIFY(button.isEnabled());
        const auto shape = as<FlatIconButtonBorder>(button.look().shape);
        QVERIFY(shape);
        QCOMPARE(shape->side().color, palette::goldYellow);
        QCOMPARE(button.sizeHint(), QSize(44, 32));
    }

    // The button is deleted while its callback is still suspended. The gate then opens, and
    // processEvents lets the coroutine resume and finish after the button is gone.
    void flatButtonGoneBeforeItsCallbackEnds() {
        Gate gate;
        auto* button = new VantorAuraFlatIconButton({ButtonIcon::of(VantorAuraIcons::plus), palette::background,
                                                     [&]() -> QCoro::Task<> { co_await qCoro(&gate, &Gate::opened); },
                                                     palette::goldYellow});
        button->click();
        delete button;
        gate.open();
        QCoreApplication::processEvents();  // nothing touches the deleted button
    }

    // Params in order: callback, label, selected flag, the filled icon, the outline icon. A
    // selected button keeps its marker and grows its icon from 30 to 42 on hover. Unselected, it
    // hides the marker, rests on the outline icon and hovers to the filled one with a 300 ms
    // cross-fade.
    void navButtonSelectedShowsSelectedIconAndMarker() {
        VantorAuraNavIconButton::Params params{[] {}, QStringLiteral("LOJA"), true,
                                               ButtonIcon::of(VantorAuraIcons::storeFilled),
                                               ButtonIcon::of(VantorAuraIcons::store)};
        VantorAuraNavIconButton button(params);
        QVERIFY(button.showsMarker());
        QCOMPARE(button.iconSize(), 30.0);
        button.setHovered(true);
        QVERIFY(button.showsMarker());
        QCOMPARE(button.iconSize(), 42.0);
        params.isSelected = false;
        button.setParams(params);
        button.setHovered(false);
        QVERIFY(!button.showsMarker());
        QCOMPARE(*button._icon().glyph, VantorAuraIcons::store);
        button.setHovered(true);
        QCOMPARE(*button._icon().glyph, VantorAuraIcons::storeFilled);
        QCOMPARE(button.crossFade().target(), 1.0);
        QCOMPARE(button.crossFade().durationMs(), 300);
    }

    // The tooltip widget exists only while the button is hovered. It is parented to the window
    // rather than the button, and it is removed again when hover ends.
    void navButtonTooltipShowsWhileHovered() {
        QWidget window;
        window.resize(400, 200);
        auto* button = new VantorAuraNavIconButton(
            {[] {}, QStringLiteral("PASSE DE BATALHA"), false, ButtonIcon::of(VantorAuraIcons::battlePassFilled),
             ButtonIcon::of(VantorAuraIcons::battlePass)},
            &window);
        button->move(150, 80);
        button->resize(button->sizeHint());
        window.show();
        QVERIFY(button->tooltipWidget() == nullptr);
        button->setHovered(true);
        QWidget* tip = button->tooltipWidget();
        QVERIFY(tip != nullptr);
        QCOMPARE(tip->parentWidget(), &window);
        // Centred on the button, its top 38 above the button's centre.
        const QPointF centre = button->mapTo(&window, button->buttonRect().center().toPoint());
        QVERIFY(std::abs(tip->geometry().center().x() - centre.x()) <= 1);
        QVERIFY(std::abs(tip->y() - (centre.y() - 38)) <= 1);
        button->setHovered(false);
        QVERIFY(button->tooltipWidget() == nullptr);
    }
};

// Creates the application and runs every private slot in order, starting with the font loading.
QTEST_MAIN(TestButtons)
#include "tst_buttons.moc"
