/*
 * Builds the withdrawal page's form and picks the PIX key's mask. buildForm lays out two
 * fixed-width columns inside a scrolled page panel: the gem amount with its quote on the left, and
 * the transfer data (name, bank slot, PIX key, confirm button) on the right. The validators read
 * the field controllers and the WalletState's server field errors, so a field the server refused
 * keeps the server's text until it is edited. The bank field is not built with the form: each
 * rebuild deletes it and makes it again inside the "bankSlot" placeholder, and also syncs the
 * key-type list, the shown page and focus. buildForm must run before rebuild, because rebuild
 * reaches into the widgets that buildForm stores.
 */
#include "ui/wallet/withdraw_screen.h"

#include "core/async.h"
#include "core/clock.h"
#include "theme/input_decoration.h"
#include "theme/vantor_aura_icons.h"
#include "ui/wallet/wallet_style.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/form/app_select_field.h"
#include "widgets/form/decorated_text_field.h"
#include "widgets/form/input_decorator.h"
#include "widgets/form/select_search_dialog.h"
#include "core/text_editing_controller.h"
#include "widgets/form/vantor_aura_text_field.h"
#include "widgets/glyph_view.h"
#include "widgets/scroll_list.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"
#include "widgets/vantor_aura/buttons/shiny_button.h"
#include "widgets/vantor_aura/page_panel.h"
#include "widgets/vantor_aura/sliced_corner_container.h"
#include "router/stack_router.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace style = wallet_style;

// Wire names of the key types. These are the values the key-type controller holds, the type list's
// item data, and what maskFor matches on.
const QString kPhone = QStringLiteral("PHONE_NUMBER");
const QString kCpf = QStringLiteral("CPF");
const QString kEmail = QStringLiteral("EMAIL");

// One offered key type: wire is what the controller holds, and label is what the list shows.
struct KeyType {
    QString wire;
    QString label;
};

// Built once, on the first call. Its order is the type list's item order, so index 0 is the phone
// type, 1 is CPF and 2 is e-mail.
const QList<KeyType>& keyTypes() {
    static const QList<KeyType> types{
        {kPhone, QStringLiteral("Celular")}, {kCpf, QStringLiteral("CPF")}, {kEmail, QStringLiteral("E-mail")}};
    return types;
}

// Exact, case-sensitive comparison. An empty or unknown type, such as one read from a last
// transfer that is not offered, gives false, and the key's validator then marks the field
// required.
bool isListedType(const QString& type) {
    return type == kPhone || type == kCpf || type == kEmail;
}

// The PIX key's field, with the key-type list inside its box, before the text.
class PixKeyField : public DecoratedTextField {
public:
    // Lays the field out itself: the line edit takes the input text style's font and colour, and
    // an InputDecorator wraps it with typeList inside the decoration.
    PixKeyField(TextEditingController* controller, Validator validator, QWidget* typeList,
                std::shared_ptr<const TextInputFormatter> mask)
        : DecoratedTextField(controller, std::move(validator), nullptr) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        const TextStyle text = inputTextStyle();
        _lineEdit->setFont(text.font());
        QPalette colours = _lineEdit->palette();
        colours.setColor(QPalette::Text, text.resolvedColor(palette::inputText));
        _lineEdit->setPalette(colours);
        _decorator = new InputDecorator(vantorAuraInputDecoration(std::nullopt, typeList), _lineEdit, this);
        column->addWidget(_decorator);
        // The mask passed in is the screen's shared PixKeyMask, so a later set() on it changes
        // this field's formatting without remaking the field.
        followController({std::move(mask)});
    }
};

// An info glyph aligned to the top beside a word-wrapped note. The note takes the stretch, so a
// long text wraps within the column's fixed width.
QWidget* infoLine(const QString& text) {
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(new GlyphView(VantorAuraIcons::info, 18, palette::white), 0, Qt::AlignTop);
    line->addWidget(textLabel(text, style::note(), {.wordWrap = true}), 1);
    return box;
}

}  // namespace

TextEditingValue PixKeyMask::formatEditUpdate(const TextEditingValue& oldValue,
                                              const TextEditingValue& newValue) const {
    // With no mask, as for e-mail, the edit passes through unchanged.
    return _mask ? _mask->formatEditUpdate(oldValue, newValue) : newValue;
}

// Picks the mask from the wire type: "PHONE_NUMBER" and "CPF" get fixed patterns and "EMAIL" gets
// none. Any other text, including the empty type used before a type is chosen, gets 32 slots that
// take letters or digits.
std::shared_ptr<const MaskTextInputFormatter> WithdrawScreen::maskFor(const QString& type) {
    if (type == kPhone)
        return std::make_shared<MaskTextInputFormatter>(QStringLiteral("(##) #####-####"));
    if (type == kCpf)
        return std::make_shared<MaskTextInputFormatter>(QStringLiteral("###.###.###-##"));
    if (type == kEmail)
        return nullptr;
    return std::make_shared<MaskTextInputFormatter>(QString(32, QLatin1Char('#')),
                                                    MaskTextInputFormatter::Slot::letterOrDigit);
}

// The column builders store the widgets that rebuild, submit and the validators use later
// (_amountField, _quoteLabel, _keyTypeList, _pixKeyField, _confirm), so this must run before any
// of those.
QWidget* WithdrawScreen::buildForm() {
    // Two columns, so that the whole form shows at once: the amount, then the transfer data.
    auto* content = new QWidget;
    auto* columns = new QHBoxLayout(content);
    columns->setContentsMargins(0, style::kContentTop, 0, 0);
    columns->setSpacing(style::kFormGap);
    // Top alignment keeps both columns starting on the same line, although their heights differ.
    columns->addWidget(buildAmountColumn(), 0, Qt::AlignTop);
    columns->addWidget(buildTransferColumn(), 0, Qt::AlignTop);
    // The stretch takes any spare width, so the fixed-width columns stay packed to the left.
    columns->addStretch(1);

    auto* scroll = transparentScrollArea();
    setTransparentWidget(scroll, content);

    return new SlicedCornerContainer(pagePanelParams(QStringLiteral("Banco"), scroll, style::kPanel));
}

// Besides laying out the column, stores _amountField and _quoteLabel and fills the quote once, so
// the label has text before any edit.
QWidget* WithdrawScreen::buildAmountColumn() {
    auto* amountBox = new QWidget;
    amountBox->setFixedWidth(style::kFormColumn);
    auto* column = new QVBoxLayout(amountBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(16);
    VantorAuraShiningIconButton::Params back;
    back.icon = ButtonIcon::of(VantorAuraIcons::back);
    back.glowColor = palette::shiningGlow;
    back.onPressed = [this] {
        // After the click: popping deletes this page.
        QTimer::singleShot(0, this, [this] {
            // A single page on the stack is left in place, so the back button never empties the
            // router.
            if (_router.stack().size() > 1)
                _router.popPage(this);
        });
    };
    auto* backButton = new VantorAuraShiningIconButton(back);
    backButton->setObjectName(QStringLiteral("back"));
    titleRow->addWidget(backButton);
    titleRow->addWidget(textLabel(QStringLiteral("Saque"), style::pageTitle()));
    titleRow->addStretch(1);
    column->addLayout(titleRow);

    column->addWidget(textLabel(QStringLiteral("Gemas"), style::fieldLabel()));
    auto* amountRow = new QHBoxLayout;
    amountRow->setSpacing(24);
    VantorAuraTextField::Params amount;
    amount.controller = _amount;
    amount.inputFormatters = {std::make_shared<DigitsOnlyTextFormatter>(kAmountDigits)};
    // Runs on every validation, so an amount under the minimum raises the snack bar each time the
    // form is checked.
    amount.validator = [this](const QString& text) -> std::optional<QString> {
        if (text.isEmpty())
            return QString::fromUtf8(kRequired);
        // The comparison is numeric, so "0150" reads as 150; text that toLongLong cannot read
        // counts as 0.
        if (text.toLongLong() < kMinimumGems) {
            throwSnackBar(this, QString::fromUtf8(kMinimum), style::minimumFailure);
            // Marked without words (the snack bar says it): an empty text would count as none.
            return QStringLiteral(" ");
        }
        return std::nullopt;
    };
    auto* amountField = new VantorAuraTextField(amount);
    amountField->setObjectName(QStringLiteral("amount"));
    amountField->setFixedWidth(style::kAmountField);
    amountField->lineEdit()->setAlignment(Qt::AlignCenter);
    // The hint asks input methods, such as on-screen keyboards, for digits.
    amountField->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    // Kept for rebuild, which focuses its line edit once the page has loaded.
    _amountField = amountField;
    amountRow->addWidget(amountField, 0, Qt::AlignTop);
    // Made before the showQuote call below, which writes into it.
    _quoteLabel = textLabel(QString(), style::quote());
    _quoteLabel->setObjectName(QStringLiteral("quote"));
    amountRow->addWidget(_quoteLabel, 0, Qt::AlignVCenter);
    amountRow->addStretch(1);
    column->addLayout(amountRow);
    showQuote();
    column->addWidget(infoLine(QStringLiteral("O número mínimo de gemas para saque é 100.")));

    column->addStretch(1);
    return amountBox;
}

QWidget* WithdrawScreen::buildTransferColumn() {
    auto* transferBox = new QWidget;
    transferBox->setFixedWidth(style::kFormColumn);
    auto* column = new QVBoxLayout(transferBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(textLabel(QStringLiteral("Dados da transferência"), style::pageTitle()));

    column->addWidget(textLabel(QStringLiteral("Nome completo"), style::fieldLabel()));
    VantorAuraTextField::Params name;
    name.controller = _fullName;
    // Past the required check, a full_name error from the server's last refusal shows until the
    // name is edited.
    name.validator = [this](const QString& text) -> std::optional<QString> {
        if (text.isEmpty())
            return QString::fromUtf8(kRequired);
        return _state->fieldError(QStringLiteral("full_name"));
    };
    _fullNameField = new VantorAuraTextField(name);
    _fullNameField->setObjectName(QStringLiteral("fullName"));
    column->addWidget(_fullNameField);

    column->addWidget(textLabel(QStringLiteral("Banco"), style::fieldLabel()));
    // An empty placeholder. rebuild finds it by this object name and puts the bank field into its
    // layout, so the name must stay as it is.
    auto* bankSlot = new QWidget;
    bankSlot->setObjectName(QStringLiteral("bankSlot"));
    auto* bankLine = new QVBoxLayout(bankSlot);
    bankLine->setContentsMargins(0, 0, 0, 0);
    column->addWidget(bankSlot);

    column->addWidget(textLabel(QStringLiteral("Chave Pix"), style::fieldLabel()));
    // Made before the key field, which places the list inside its own decoration.
    _keyTypeList = buildKeyTypeList();
    // Checks in this order: empty key, the server's pix_key error, a type not in the list (a key
    // typed with no type chosen), then the server's pix_key_type error. The first that applies is
    // shown.
    const DecoratedTextField::Validator keyValidator = [this](const QString& text) -> std::optional<QString> {
        if (text.isEmpty())
            return QString::fromUtf8(kRequired);
        if (auto error = _state->fieldError(QStringLiteral("pix_key")))
            return error;
        // The type is read from its controller, which chooseKeyType and the last transfer set, not
        // from the list's shown index.
        if (!isListedType(_pixKeyType->text()))
            return QString::fromUtf8(kRequired);
        return _state->fieldError(QStringLiteral("pix_key_type"));
    };
    _pixKeyField = new PixKeyField(_pixKey, keyValidator, _keyTypeList, _pixMask);
    _pixKeyField->setObjectName(QStringLiteral("pixKey"));
    column->addWidget(_pixKeyField);

    column->addWidget(
        infoLine(QStringLiteral("O titular da conta de recebimento deve ser o mesmo do CPF da conta na KS.")));
    column->addSpacing(8);
    // Each press starts submit detached; submit itself returns at once while an earlier one is
    // still running.
    _confirm = mainButton(
        QStringLiteral("CONFIRMAR"), style::kConfirmButton,
        [this] { runDetached(this, submit(), QStringLiteral("withdrawal")); },
        ButtonIcon::of(VantorAuraIcons::proceed));
    _confirm->setObjectName(QStringLiteral("confirm"));
    column->addWidget(_confirm, 0, Qt::AlignRight);
    column->addStretch(1);

    return transferBox;
}

// The list shows labels and holds wire names as item data. Index -1 leaves it blank until a type
// is chosen or rebuild selects the controller's type.
QComboBox* WithdrawScreen::buildKeyTypeList() {
    auto* list = new QComboBox;
    list->setObjectName(QStringLiteral("keyType"));
    list->setFixedWidth(style::kKeyTypeWidth);
    for (const KeyType& type : keyTypes())
        list->addItem(type.label, type.wire);
    list->setCurrentIndex(-1);
    // Coloured through its palette, as the profile's country codes: a style sheet with a clear
    // background left its list a black box with nothing in it.
    QPalette keyTypes = list->palette();
    for (const QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
        keyTypes.setColor(role, palette::fieldFill);
    for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText})
        keyTypes.setColor(role, palette::white);
    keyTypes.setColor(QPalette::Highlight, palette::payLink);
    keyTypes.setColor(QPalette::HighlightedText, palette::white);
    list->setPalette(keyTypes);
    // The popup draws through its own view, which needs the palette set separately.
    list->view()->setPalette(keyTypes);
    list->setFont(style::keyType().font());
    // activated fires only on a user's choice, never on setCurrentIndex, so rebuild and
    // chooseKeyType can set the index without looping back here.
    connect(list, &QComboBox::activated, this, [this, list](int index) {
        // The item data is the wire name, e.g. "CPF" for the second item.
        guarded(QStringLiteral("key type"), [&] { chooseKeyType(list->itemData(index).toString()); });
    });
    return list;
}

// Called after each load and fill. Each call replaces the bank field, reselects the key type from
// its controller, and picks the loading page or the form.
void WithdrawScreen::rebuild() {
    // The bank list: its items and shown choice are set when it is made.
    QWidget* slot = _formPage->findChild<QWidget*>(QStringLiteral("bankSlot"));
    if (_bankField != nullptr)
        delete _bankField;
    AppSelectField::Params bank;
    for (const Bank& entry : banks()) {
        const QString text = bankText(entry.bankCode(), entry.bankName());
        // Value and label are the same "code - name" text: code 12 and name "Alpha" give "12 -
        // Alpha". The bank controller holds this text, and submit splits it back with bankCodeOf
        // and bankNameOf.
        bank.items.append({text, text});
    }
    bank.controller = _bank;
    // An empty remembered text means no choice is shown.
    bank.selectedItem = _selectedBankText.isEmpty() ? std::nullopt : std::optional<QString>(_selectedBankText);
    bank.clock = &_clock;
    // The argument is unused; the check reads the bank controller's trimmed text.
    bank.validator = [this](const std::optional<QString>&) -> std::optional<QString> {
        const QString text = _bank->text().trimmed();
        if (text.isEmpty())
            return QString::fromUtf8(kRequired);
        // Nothing is sent for a bank the back end gave no code.
        if (!bankCodeOf(text))
            return QStringLiteral("Banco sem código: escolha outro banco");
        if (auto error = _state->fieldError(QStringLiteral("bank_code")))
            return error;
        return _state->fieldError(QStringLiteral("bank_name"));
    };
    _bankField = new AppSelectField(bank);
    _bankField->setObjectName(QStringLiteral("bank"));
    slot->layout()->addWidget(_bankField);

    // findData gives -1 for an empty or unlisted type, which clears the list's shown choice.
    const int typeIndex = _keyTypeList->findData(_pixKeyType->text());
    _keyTypeList->setCurrentIndex(typeIndex);
    // Index 0 is the loading label and 1 is the form, in the order the constructor adds them.
    _pages->setCurrentIndex(isLoading() ? 0 : 1);
    // Focus moves to the amount only once loading is over, and not when the amount already holds
    // focus.
    if (!isLoading() && !_amountField->lineEdit()->hasFocus())
        _amountField->lineEdit()->setFocus(Qt::OtherFocusReason);
}

}  // namespace kestrova
