// The two form fields: the labelled text field (layout, hidden text, formatters, error lines,
// borders by state) and the selection field with its searchable list.
#include "backstop.h"
#include "core/text_input_formatter.h"
#include "manual_clock.h"
#include "theme/borders/input_border.h"
#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/input_decoration.h"
#include "theme/vantor_aura/theme.h"
#include "widgets/form/app_select_field.h"
#include "widgets/form/app_text_field.h"
#include "widgets/form/checkbox_form_field.h"
#include "widgets/form/input_decorator.h"
#include "widgets/form/select_search_dialog.h"
#include "core/text_editing_controller.h"
#include "widgets/form/vantor_aura_text_field.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;

namespace {

// Four items, each a label and a value. Choosing writes the value, the three-digit code, to the
// controller and shows the label. Three of the labels contain "Banco".
QList<SelectItem> banks() {
    return {{QStringLiteral("001 - Banco do Brasil"), QStringLiteral("001")},
            {QStringLiteral("033 - Banco Santander"), QStringLiteral("033")},
            {QStringLiteral("260 - Nu Pagamentos"), QStringLiteral("260")},
            {QStringLiteral("341 - Itaú Unibanco"), QStringLiteral("341")}};
}

// A window to hold fields and the lists they open.
struct Window {
    // A shown 1280x768 top-level gives the fields a real window for focus and for the list dialogs
    // they open.
    QWidget widget;
    Window() {
        widget.resize(1280, 768);
        widget.show();
    }
    template <typename T>
    T* add(T* field) {
        // Reparents the field and places it at (24, 80), 500 wide, at its preferred height; the
        // Window keeps ownership.
        field->setParent(&widget);
        field->setGeometry(24, 80, 500, field->sizeHint().height());
        field->show();
        return field;
    }
};

}  // namespace

class FormFieldsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Loads the app fonts so that font weights and the text metrics behind the error-line
    // measurements come from them.
    void initTestCase() { loadAppFonts(); }

    void labelSits4AboveTheField_data() {
        QTest::addColumn<QString>("label");
        QTest::newRow("no label") << QString();
        QTest::newRow("label") << QStringLiteral("E-mail");
    }
    void labelSits4AboveTheField() {
        QFETCH(QString, label);
        AppTextField field({label});
        field.resize(400, field.sizeHint().height());
        field.show();
        if (label.isEmpty()) {
            QVERIFY(field.label() == nullptr);
            // Without a label nothing is created, yet the input still sits 4 px down; with a
            // label, the input starts 4 px below the label's height.
            QCOMPARE(field.decorator()->y(), 4);
        } else {
            QCOMPARE(field.label()->text(), label);
            QCOMPARE(field.label()->y(), 0);
            QCOMPARE(field.decorator()->y(), field.label()->height() + 4);
            QCOMPARE(field.label()->palette().color(QPalette::WindowText), argb(0xFF777E90));
            QCOMPARE(field.label()->font().weight(), QFont::Medium);
        }
    }

    void passwordShowsNoCharacter() {
        // The second member turns on obscuring: the controller keeps the real text while the line
        // edit shows only mask characters.
        AppTextField field({QStringLiteral("Senha"), true});
        field.show();
        QTest::keyClicks(field.lineEdit(), QStringLiteral("segredo"));
        QCOMPARE(field.controller()->text(), QStringLiteral("segredo"));
        QVERIFY(!field.lineEdit()->displayText().contains(QLatin1Char('s')));
        QCOMPARE(field.lineEdit()->echoMode(), QLineEdit::Password);
    }

    void formattersControllerAndOnChanged() {
        TextEditingController controller;
        QStringList changes;
        AppTextField::Params params;
        // The formatter uppercases every keystroke, and onChanged receives the formatted text once
        // per key, giving "A" and then "AB".
        params.inputFormatters = {std::make_shared<UpperCaseTextFormatter>()};
        params.onChanged = [&](const QString& text) { changes.append(text); };
        params.controller = &controller;
        AppTextField field(params);
        field.show();
        QTest::keyClicks(field.lineEdit(), QStringLiteral("ab"));
        QCOMPARE(field.lineEdit()->text(), QStringLiteral("AB"));
        QCOMPARE(controller.text(), QStringLiteral("AB"));
        QCOMPARE(changes, (QStringList{QStringLiteral("A"), QStringLiteral("AB")}));
        // The screen's own writes show in the field without counting as the user's change.
        controller.setText(QStringLiteral("xyz"));
        QCOMPARE(field.lineEdit()->text(), QStringLiteral("xyz"));
        QCOMPARE(changes.size(), 2);
    }

    // A prefix held wider than it asks (the PIX key's type list) leaves the text beside it, not under it.
    void theTextStartsAfterAWidePrefix() {
        auto* prefix = new QWidget;
        // Held 100 px wider than its size hint; the layout must keep it at that minimum width and
        // start the input to its right.
        prefix->setFixedWidth(prefix->sizeHint().width() + 100);
        auto* input = new QLineEdit;
        InputDecorator decorator(vantorAuraInputDecoration(std::nullopt, prefix), input);
        decorator.resize(400, decorator.heightForWidth(400));
        decorator.show();
        // Waiting for exposure lets the layout settle before the geometry is read.
        QVERIFY(QTest::qWaitForWindowExposed(&decorator));
        QCOMPARE(prefix->width(), prefix->minimumWidth());
        QVERIFY2(input->geometry().left() > prefix->geometry().right(),
                 qPrintable(QStringLiteral("text at %1, prefix to %2")
                                .arg(input->geometry().left())
                                .arg(prefix->geometry().right())));
    }

    void errorTextTakesAtMostTwoLines() {
        const QString long3 = QStringLiteral(
            "Primeira parte de um erro muito longo que não cabe numa linha só, segunda parte do mesmo erro que "
            "continua bem além da largura do campo, e ainda uma terceira parte que nunca deveria aparecer inteira.");
        AppTextField::Params params;
        // The validator always fails with a message too long for two lines at 300 px, so the
        // second line is cut.
        params.validator = [&](const QString&) { return std::optional<QString>(long3); };
        AppTextField field(params);
        field.resize(300, 200);
        field.show();
        QVERIFY(!field.validate());
        QCOMPARE(field.errorText(), std::optional<QString>(long3));
        const QStringList lines = field.decorator()->errorLines();
        QCOMPARE(lines.size(), 2);
        // U+2026 is the horizontal ellipsis, which marks where the third part was cut off.
        QVERIFY(lines.last().endsWith(QChar(0x2026)));
        // The box grows by the gap and two lines of 14 x 0.8.
        InputDecorator* decorator = field.decorator();
        // Worked: ceil(2 x 14 x 0.8) = ceil(22.4) = 23, plus the 8 px gap, makes 31 px under the
        // field rect.
        QCOMPARE(decorator->heightForWidth(300) - decorator->fieldRect().height(), 8 + int(std::ceil(2 * 14 * 0.8)));
        field.resetValidation();
        QVERIFY(field.decorator()->errorLines().isEmpty());
    }

    void borderByState_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("error");
        QTest::addColumn<QColor>("side");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("chamfered");
        QTest::newRow("rest") << true << false << false << palette::transparent << 2.0 << false;
        QTest::newRow("focus") << true << true << false << argb(0xFF4845E2) << 2.0 << false;
        QTest::newRow("error") << true << false << true << argb(0xFFCA1B45) << 2.0 << false;
        // The field's own look names no focused-error border: the theme's shows.
        QTest::newRow("focus and error") << true << true << true << palette::errorRed << 2.0 << true;
        QTest::newRow("disabled") << false << false << false << argb(0x00777E90) << 1.0 << false;
    }
    void borderByState() {
        QFETCH(bool, enabled);
        QFETCH(bool, focused);
        QFETCH(bool, error);
        QFETCH(QColor, side);
        QFETCH(qreal, width);
        QFETCH(bool, chamfered);
        Window window;
        AppTextField::Params params;
        params.enabled = enabled;
        // The validator always fails, so the error state depends only on whether validate() is
        // called in the row.
        params.validator = [](const QString&) { return std::optional<QString>(QStringLiteral("Campo obrigatório")); };
        auto* field = window.add(new AppTextField(params));
        // A second focusable widget takes focus in the unfocused rows, so the field's focus state
        // is definite.
        auto* other = window.add(new QLineEdit);
        window.widget.activateWindow();
        // Focus changes take effect only in an active window, so the test waits for activation
        // before setting focus.
        QVERIFY(QTest::qWaitForWindowActive(&window.widget, testing::kBackstopMs));
        (focused ? static_cast<QWidget*>(field->lineEdit()) : other)->setFocus();
        // Focus arrives through events, so the decorator's state is polled.
        QTRY_COMPARE(field->decorator()->isFocused(), focused);
        if (error)
            field->validate();
        const ShapeBorderPtr border = field->decorator()->currentBorder();
        // Every row yields an OutlineInputBorder; the chamfered subclass is checked for
        // separately.
        const auto* outline = dynamic_cast<const OutlineInputBorder*>(border.get());
        QVERIFY(outline);
        QCOMPARE(dynamic_cast<const VantorAuraInputBorder*>(border.get()) != nullptr, chamfered);
        QCOMPARE(outline->borderSide().color, side);
        QCOMPARE(outline->borderSide().width, width);
        if (!chamfered)
            QCOMPARE(outline->borderRadius(), 12.0);
        // The fill is the same in every row, including the disabled one.
        QCOMPARE(field->decorator()->currentFill(), argb(0xFF23262F));
    }

    void formCheckRunsEveryField() {
        QWidget form;
        // Adding the fields to a layout on the form reparents them to it, which is how
        // validateForm reaches both.
        auto* column = new QVBoxLayout(&form);
        AppTextField::Params required;
        required.validator = [](const QString& text) {
            return text.isEmpty() ? std::optional<QString>(QStringLiteral("Campo obrigatório")) : std::nullopt;
        };
        auto* first = new AppTextField(required);
        auto* second = new AppTextField(required);
        column->addWidget(first);
        column->addWidget(second);
        second->controller()->setText(QStringLiteral("ok"));
        // Both fields are checked: the empty one gets the message, while the filled one fails
        // nothing and keeps no error.
        QVERIFY(!validateForm(&form));
        QCOMPARE(first->errorText(), std::optional<QString>(QStringLiteral("Campo obrigatório")));
        QCOMPARE(second->errorText(), std::nullopt);
    }

    void searchFiltersOneSecondAfterTheLastChange() {
        Window window;
        ManualClock clock;
        // The ManualClock replaces real time, so the search delay moves only when clock.advance is
        // called.
        auto* field = window.add(new AppSelectField({QString(), banks(), nullptr, {}, std::nullopt, &clock}));
        window.widget.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window.widget, testing::kBackstopMs));
        field->open();
        SelectSearchDialog* dialog = field->dialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->shownValues().size(), 4);
        QVERIFY(dialog->searchBox()->hasFocus());
        QTest::keyClicks(dialog->searchBox(), QStringLiteral("BAN"));
        // 999 ms after "BAN" the list is still unfiltered.
        clock.advance(999ms);
        QCOMPARE(dialog->shownValues().size(), 4);
        QTest::keyClicks(dialog->searchBox(), QStringLiteral("CO"));  // typing on restarts the wait
        clock.advance(999ms);
        QCOMPARE(dialog->shownValues().size(), 4);
        // This brings the total to 1000 ms since the last key, so "BANCO" applies. The match
        // ignores case, leaving the three "Banco" labels.
        clock.advance(1ms);
        QCOMPARE(dialog->shownValues(),
                 (QStringList{QStringLiteral("001 - Banco do Brasil"), QStringLiteral("033 - Banco Santander"),
                              QStringLiteral("341 - Itaú Unibanco")}));
        dialog->searchBox()->clear();
        // A cleared box shows all four items again after the same delay.
        clock.advance(1s);
        QCOMPARE(dialog->shownValues().size(), 4);
        dialog->searchBox()->setText(QStringLiteral("zzz"));
        clock.advance(1s);
        QVERIFY(dialog->showsNoItems());
    }

    void choosingWritesTheItemsText() {
        Window window;
        TextEditingController controller;
        QList<std::optional<QString>> checked;
        AppSelectField::Params params;
        params.items = banks();
        params.controller = &controller;
        // Records each value it is given, accepts only the first bank's value "001", and rejects
        // everything else.
        params.validator = [&](const std::optional<QString>& value) -> std::optional<QString> {
            checked.append(value);
            return value == banks()[0].value ? std::nullopt : std::optional<QString>(QStringLiteral("Banco inválido"));
        };
        auto* field = window.add(new AppSelectField(params));
        QVERIFY(checked.isEmpty());  // not before the user has chosen
        field->open();
        QPointer<SelectSearchDialog> dialog = field->dialog();
        // Choosing writes "260" to the controller, shows the label, and runs the validator once.
        // The value is rejected, so the error shows right after the choice.
        QTest::mouseClick(dialog->rowFor(QStringLiteral("260 - Nu Pagamentos")), Qt::LeftButton);
        QCOMPARE(controller.text(), QStringLiteral("260"));
        QCOMPARE(field->selectedValue(), std::optional<QString>(QStringLiteral("260 - Nu Pagamentos")));
        QCOMPARE(field->valueLabel()->text(), QStringLiteral("260 - Nu Pagamentos"));
        QCOMPARE(checked.size(), 1);
        QCOMPARE(field->errorText(), std::optional<QString>(QStringLiteral("Banco inválido")));
        QVERIFY(dialog->isClosing());
        // The dialog closes with a delay and is deleted afterwards, so its disappearance is
        // polled.
        QTRY_VERIFY(dialog.isNull());
    }

    // Escape closes the drop-down as a press beside it does; neither changes the value.
    void tappingOutsideChangesNothing_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("a press beside it") << false;
        QTest::newRow("Escape") << true;
    }

    void tappingOutsideChangesNothing() {
        QFETCH(bool, escape);
        Window window;
        TextEditingController controller(QStringLiteral("antes"));
        auto* field = window.add(
            new AppSelectField({QString(), banks(), &controller, {}, QStringLiteral("001 - Banco do Brasil")}));
        QCOMPARE(field->valueLabel()->text(), QStringLiteral("001 - Banco do Brasil"));
        QCOMPARE(controller.text(), QStringLiteral("antes"));  // the first value is shown, not written
        field->open();
        QPointer<SelectSearchDialog> dialog = field->dialog();
        QTest::keyClick(dialog, Qt::Key_A);  // any other key closes nothing
        QVERIFY(!dialog->isClosing());
        if (escape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(dialog->isClosing());
        QCOMPARE(controller.text(), QStringLiteral("antes"));
        QTRY_VERIFY(dialog.isNull());
        // Once the dialog is gone, the field no longer hands out a pointer to it.
        QVERIFY(field->dialog() == nullptr);
    }

    void noItemsShowsTheEmptyText() {
        Window window;
        // Default parameters mean there are no items, so the list shows its empty-state label.
        auto* field = window.add(new AppSelectField({}));
        field->open();
        QVERIFY(field->dialog()->showsNoItems());
        auto* empty = field->dialog()->findChild<QLabel*>(QStringLiteral("selectNoItems"));
        QVERIFY(empty);
        QCOMPARE(empty->text(), QStringLiteral("Nenhum item encontrado"));
    }

    void listBoxGeometry() {
        Window window;
        QList<SelectItem> many;
        for (int i = 0; i < 60; ++i)
            many.append({QStringLiteral("%1 - Banco %1").arg(i, 3, 10, QLatin1Char('0')), QString::number(i)});
        // At 1000 px high the box reaches its 600 px height cap rather than the space between the
        // insets.
        window.widget.resize(1280, 1000);
        auto* field = window.add(new AppSelectField({QString(), many}));
        field->open();
        const QRect box = field->dialog()->box()->geometry();
        QCOMPARE(box.width(), 500);
        QCOMPARE(box.height(), 600);
        // The box width is 500, so it sits at x = 390: (390 + 889) / 2 = 639, which matches the
        // window rect's centre (0 + 1279) / 2.
        QCOMPARE(box.center().x(), window.widget.rect().center().x());
        QVERIFY(box.top() >= 138);
        QVERIFY(box.bottom() <= 1000 - 32);
        // In a low window the list gets what lies between the insets.
        window.widget.resize(1280, 500);
        // processEvents delivers the resize so the open dialog lays out again.
        QCoreApplication::processEvents();
        // In a 500 px window the height is 500 - 138 - 32 = 330, with the box still centred at x =
        // 390.
        QCOMPARE(field->dialog()->box()->geometry(), QRect(390, 138, 500, 500 - 138 - 32));
    }

    void tickBoxSpeaksOnlyWhenValidated() {
        int checks = 0;
        CheckboxFormField::Params params;
        params.title = new QLabel(QStringLiteral("Eu declaro que tenho 18 anos ou mais"));
        // Counts calls so the test can show that ticking alone does not validate.
        params.validator = [&checks](bool ticked) -> std::optional<QString> {
            ++checks;
            return ticked ? std::nullopt : std::optional<QString>(QStringLiteral("Obrigatório"));
        };
        QWidget form;
        // The form owns the field through its parent, and the reference points at that heap
        // object.
        auto& box = *new CheckboxFormField(params, &form);
        box.resize(400, box.sizeHint().height());
        form.show();
        QVERIFY(!box.value());
        QCOMPARE(box.currentFill(), argb(0xFF353945));
        QVERIFY(!validateForm(&form));
        QCOMPARE(box.errorText(), std::optional<QString>(QStringLiteral("Obrigatório")));
        // The field is dense while its error line is shown; a passing check removes both.
        QVERIFY(box.isDense());
        QVERIFY(box.errorLabel()->isVisibleTo(&box));
        QCOMPARE(box.errorLabel()->palette().color(QPalette::WindowText), argb(0xFFFE1A59));
        // Ticking changes the value, not the message: that waits for the next check.
        QSignalSpy changed(&box, &CheckboxFormField::changed);
        QTest::mouseClick(&box, Qt::LeftButton, {}, box.box()->geometry().center());
        QVERIFY(box.value());
        QCOMPARE(changed.size(), 1);
        // Still a single call after the click: the stale message stays until validateForm runs
        // again.
        QCOMPARE(checks, 1);
        QVERIFY(box.errorText().has_value());
        QVERIFY(validateForm(&form));
        QVERIFY(!box.errorText());
        QVERIFY(!box.errorLabel()->isVisibleTo(&box));
        QVERIFY(!box.isDense());
    }

    void tickBoxFillByState_data() {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("rest") << false << false << argb(0xFF353945);
        QTest::newRow("ticked") << true << false << argb(0xFF353945);
        QTest::newRow("hovered") << false << true << argb(0xFF777E90);
    }
    void tickBoxFillByState() {
        QFETCH(bool, selected);
        QFETCH(bool, hovered);
        QFETCH(QColor, fill);
        CheckboxFormField::States states;
        states.selected = selected;
        states.hovered = hovered;
        // defaultFill is static and derives the colour from the states alone. Ticking leaves the
        // rest fill unchanged; only hover changes it.
        QCOMPARE(CheckboxFormField::defaultFill(states), fill);
    }

    void designFieldWithIconHintAndEye() {
        // The local flag is the source of truth. The callback flips it and pushes it back with
        // setObscureText, so the field does not toggle itself.
        bool obscured = true;
        VantorAuraTextField* fieldPointer = nullptr;
        VantorAuraTextField::Params params;
        params.hintText = QStringLiteral("Sua senha");
        params.prefixIcon = char32_t(0xE86D);
        params.obscureText = obscured;
        params.onToggleObscure = [&] {
            obscured = !obscured;
            // fieldPointer is assigned after construction, and the callback runs only on a click,
            // by which time the pointer is set.
            fieldPointer->setObscureText(obscured);
        };
        VantorAuraTextField field(params);
        fieldPointer = &field;
        field.resize(400, field.sizeHint().height());
        field.show();
        QCOMPARE(field.lineEdit()->placeholderText(), QStringLiteral("Sua senha"));
        // The icon sits 20 in, the text 8 after it.
        QCOMPARE(field.lineEdit()->x(), 20 + int(VantorAuraTextField::kPrefixIconSize) + 8);
        QVERIFY(field.isObscured());
        QAbstractButton* eye = field.obscureToggle();
        QVERIFY(eye != nullptr);
        // The eye's checked state mirrors obscuring, so it starts checked.
        QVERIFY(eye->isChecked());
        // The click runs onToggleObscure, which turns obscuring off; the echo mode returns to
        // Normal and the eye unchecks.
        QTest::mouseClick(eye, Qt::LeftButton);
        QVERIFY(!obscured);
        QVERIFY(!field.isObscured());
        QVERIFY(!eye->isChecked());
        QCOMPARE(field.lineEdit()->echoMode(), QLineEdit::Normal);
    }
};

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is defined
// in this .cpp file.
QTEST_MAIN(FormFieldsTest)
#include "tst_form_fields.moc"
