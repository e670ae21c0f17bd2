// The account page's right column: the account form, its checks and its fill.
#include "ui/profile/profile_account_form.h"

#include "app_services.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "core/formatters.h"
#include "core/mask_text_input_formatter.h"
#include "theme/vantor_aura_icons.h"
#include "ui/profile/profile_parts.h"
#include "ui/profile/profile_style.h"
#include "ui/sign_in/registration_form.h"
#include "widgets/app_switch.h"
#include "widgets/flag_text.h"
#include "widgets/form/form_field.h"
#include "widgets/form/input_decorator.h"
#include "core/text_editing_controller.h"
#include "widgets/form/vantor_aura_text_field.h"
#include "widgets/glyph_view.h"
#include "widgets/screen_action.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QEvent>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace style = profile_style;
using profile_parts::coloredButton;
using profile_parts::labelled;
using profile_parts::row;

// Each '#' in these masks is one typed digit and the other characters are put in by the formatter,
// so a complete birth date is 10 characters and a complete CPF is 14. The length checks in
// birthDateError and in the CPF check rely on those totals.
const QString kBirthDateMask = QStringLiteral("##/##/####");
const QString kCpfMask = QStringLiteral("###.###.###-##");
const QString kPhoneMask = QStringLiteral("(##) # ####-####");
// Kept as UTF-8 bytes and turned into a QString with fromUtf8 where the label is made, because the
// text has accented letters.
constexpr char kUsernameNeeded[] = "Escolha seu nome de usuário e clique em SALVAR para continuar.";

// The country codes the phone number may start with: shown text, value.
const QList<QPair<QString, QString>>& countryCodes() {
    // Built once on the first call and shared by buildPhoneRow and fill. fill matches the second
    // element against the stored code to pick the drop-down's row.
    static const QList<QPair<QString, QString>> codes = {
        {QStringLiteral("🇦🇷 +54"), QStringLiteral("+54")},
        {QStringLiteral("🇧🇷 +55"), QStringLiteral("+55")},
        {QStringLiteral("🇨🇳 +86"), QStringLiteral("+86")},
    };
    return codes;
}

// The country-code drop-down as a field of the account form: its check shows under it.
class CountryCodeField : public FormField {
public:
    // The drop-down and a hidden error label share a zero-margin column, so a message appears
    // directly under the box, as it does under the text fields.
    CountryCodeField(QComboBox* box, std::function<std::optional<QString>()> check) : _check(std::move(check)) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        column->addWidget(box);
        _error = textLabel(QString(), vantorAura().inputDecorationTheme.errorStyle, {.wordWrap = true});
        _error->setObjectName(QStringLiteral("countryCodeError"));
        _error->hide();
        column->addWidget(_error);
    }
    // The check's result is stored so errorText can report it later. An empty optional means the
    // check passed, which hides the label and returns true.
    bool validate() override {
        _errorText = _check();
        _error->setText(_errorText.value_or(QString()));
        _error->setVisible(_errorText.has_value());
        return !_errorText;
    }
    // Clears both the stored message and the label without running the check again.
    void resetValidation() override {
        _errorText.reset();
        _error->hide();
    }
    std::optional<QString> errorText() const override { return _errorText; }

private:
    std::function<std::optional<QString>()> _check;
    QLabel* _error;
    std::optional<QString> _errorText;
};

// Only an empty string fails; whitespace counts as filled.
std::optional<QString> required(const QString& text, const QString& message) {
    if (text.isEmpty())
        return message;
    return std::nullopt;
}

// The masked text is shorter than 10 characters while it is incomplete: "12/05/19" has 8 and gets
// the format message. Only a full-length text reaches toDateTime, and an invalid_argument from it
// becomes "Data inválida".
std::optional<QString> birthDateError(const QString& text) {
    if (text.size() < 10)
        return QStringLiteral("O formato deve ser dd/mm/aaaa");
    try {
        toDateTime(text);
    } catch (const std::invalid_argument&) {
        return QStringLiteral("Data inválida");
    }
    return std::nullopt;
}

}  // namespace

// Every text field is made here. Each gets a fresh controller owned by the form and the optional
// mask as its only input formatter. The wire name serves as both object name and key in _fields.
// This form is installed as the event filter of the field's line edit, so eventFilter can
// intercept presses in streamer mode.
VantorAuraTextField* ProfileAccountForm::makeField(const char* wireName, const QString& hint,
                                              std::function<std::optional<QString>(const QString&)> validator,
                                              std::shared_ptr<MaskTextInputFormatter> mask) {
    VantorAuraTextField::Params params;
    if (mask)
        params.inputFormatters = {mask};
    params.hintText = hint;
    params.controller = new TextEditingController(QString(), this);
    params.validator = std::move(validator);
    auto* view = new VantorAuraTextField(std::move(params));
    view->setObjectName(QString::fromLatin1(wireName));
    view->lineEdit()->installEventFilter(this);
    _fields.insert(QString::fromLatin1(wireName), view);
    return view;
}

// The local required check runs first. The server's message for key is consulted only once the
// text is non-empty, so an empty field shows the required message rather than a server one.
std::function<std::optional<QString>(const QString&)> ProfileAccountForm::requiredThenServer(const char* key) {
    return [this, key](const QString& text) {
        if (auto error = registration::required(text))
            return error;
        return _state->serverError(QString::fromLatin1(key));
    };
}

ProfileAccountForm::ProfileAccountForm(ProfileState& state, ScreenAction& saveAction, Actions actions, QWidget* parent)
    : QWidget(parent),
      _state(&state),
      _actions(std::move(actions)),
      _cpfMask(std::make_shared<MaskTextInputFormatter>(kCpfMask)),
      _phoneMask(std::make_shared<MaskTextInputFormatter>(kPhoneMask)) {
    // The chosen country code lives in this controller, not in the drop-down. The drop-down writes
    // it on activation and fill writes it from the account; read() and the country-code check take
    // it from here.
    _countryCode = new TextEditingController(QStringLiteral("+55"), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(style::kColumnPadding);
    layout->setSpacing(style::kRowGap);
    layout->addWidget(buildHeadingRow());
    _idLine = textLabel(QString(), style::body());
    _idLine->setObjectName(QStringLiteral("idLine"));
    layout->addWidget(_idLine);
    layout->addWidget(buildUsernameRow());

    VantorAuraElevatedButton* password = coloredButton(
        QStringLiteral("ALTERAR SENHA"), style::accent, style::onAccent, style::kFormButton,
        [this] { guarded(QStringLiteral("password"), [&] { _actions.changePassword(); }); }, VantorAuraIcons::password);
    password->setObjectName(QStringLiteral("changePassword"));
    layout->addWidget(password, 0, Qt::AlignLeft);

    layout->addWidget(textLabel(QStringLiteral("Dados pessoais"), style::heading()));
    layout->addWidget(buildNameRows(layout));
    layout->addWidget(row({labelled(QStringLiteral("Telefone"), buildPhoneRow()), new QWidget}, style::kFieldGap));
    // Built only after all rows exist, because field returns null for a wire name not yet made.
    // username is left out because it is checked on its own through checkUsername.
    _accountForm = {field(QStringLiteral("email")),     field(QStringLiteral("first_name")),
                    field(QStringLiteral("last_name")), field(QStringLiteral("birthdate")),
                    field(QStringLiteral("document_number")), _countryCodeField,
                    field(QStringLiteral("phone_number"))};

    // The layout is left empty here; the page fills it through kycLine().
    auto* kycRow = new QWidget;
    kycRow->setObjectName(QStringLiteral("kycRow"));
    _kycLine = new QHBoxLayout(kycRow);
    _kycLine->setContentsMargins(0, 8, 0, 8);
    layout->addWidget(kycRow);

    layout->addWidget(textLabel(QStringLiteral("Excluir sua Conta"), style::heading()));
    layout->addWidget(buildDeleteRow());

    _saveButton = mainButton(
        QStringLiteral("SALVAR"), style::kFormButton,
        [this] { _actions.save(); },
        ButtonIcon::of(VantorAuraIcons::confirm, style::kButtonIcon));
    _saveButton->setObjectName(QStringLiteral("save"));
    saveAction.bindButton(_saveButton, QStringLiteral("SALVAR"));
    layout->addWidget(_saveButton, 0, Qt::AlignRight);
    layout->addStretch(1);
}

VantorAuraTextField* ProfileAccountForm::field(const QString& wireName) const {
    return _fields.value(wireName);
}

QString ProfileAccountForm::countryCode() const {
    return _countryCode->text();
}

void ProfileAccountForm::showId(std::optional<qint64> id) {
    // With no id the number is simply left out, giving "ID: # - esse é seu ID na plataforma".
    _idLine->setText(QStringLiteral("ID: #") + (id ? QString::number(*id) : QString()) +
                     QStringLiteral(" - esse é seu ID na plataforma"));
}

bool ProfileAccountForm::eventFilter(QObject* watched, QEvent* event) {
    // In streamer mode a press on a field asks before anything shows.
    if (event->type() == QEvent::MouseButtonPress && _state->isStreamerModeActive()) {
        for (VantorAuraTextField* view : std::as_const(_fields)) {
            if (view->lineEdit() == watched) {
                guarded(QStringLiteral("streamer mode"), [&] { _actions.revealStreamerMode(); });
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The heading and the streamer-mode switch.
QWidget* ProfileAccountForm::buildHeadingRow() {
    auto* headingRow = new QWidget;
    auto* headingLine = new QHBoxLayout(headingRow);
    headingLine->setContentsMargins(0, 0, 0, 0);
    headingLine->addWidget(textLabel(QStringLiteral("Informações da conta"), style::heading()));
    headingLine->addStretch(1);
    headingLine->addWidget(textLabel(QStringLiteral("Modo Streamer"), style::body()));
    auto* streamer = new AppSwitch(style::accent);
    streamer->setObjectName(QStringLiteral("streamerMode"));
    streamer->setChecked(_state->isStreamerModeActive());
    connect(streamer, &AppSwitch::toggled, this, [this](bool on) {
        guarded(QStringLiteral("streamer mode"), [&] {
            // The comparison means setStreamerMode runs only when the switch disagrees with the
            // state's current value.
            if (on != _state->isStreamerModeActive())
                _state->setStreamerMode(on);
        });
    });
    _streamerSwitch = streamer;
    headingLine->addWidget(streamer);
    return headingRow;
}

// The username (its own check and save) and the e-mail.
QWidget* ProfileAccountForm::buildUsernameRow() {
    VantorAuraTextField* username = makeField("username", QStringLiteral("Nome de Usuário"), requiredThenServer("username"));
    // The controller's textChanged also fires when fill sets the text, so usernameTyped sees every
    // value. QLineEdit::textEdited fires only for the user's own edits, and only those reach
    // usernameEdited.
    connect(username->controller(), &TextEditingController::textChanged, this, [this](const QString& text) {
        guarded(QStringLiteral("username"), [&] { _state->usernameTyped(text); });
    });
    connect(username->lineEdit(), &QLineEdit::textEdited, this,
            [this] { guarded(QStringLiteral("username"), [&] { _state->usernameEdited(); }); });
    auto* usernameBox = new QWidget;
    auto* usernameColumn = new QVBoxLayout(usernameBox);
    usernameColumn->setContentsMargins(0, 0, 0, 0);
    usernameColumn->setSpacing(4);
    usernameColumn->addWidget(labelled(QStringLiteral("Nome de Usuário"), username));
    _availability = textLabel(QString(), style::small());
    _availability->setObjectName(QStringLiteral("usernameAvailability"));
    usernameColumn->addWidget(_availability);
    // An account without a name (a new one, straight from the hero choice) is told what comes next.
    _usernameNeeded =
        textLabel(QString::fromUtf8(kUsernameNeeded), style::small().withColor(style::available), {.wordWrap = true});
    _usernameNeeded->setObjectName(QStringLiteral("usernameNeeded"));
    // Stays hidden until refreshAvailability shows it according to needsUsername.
    _usernameNeeded->hide();
    usernameColumn->addWidget(_usernameNeeded);

    // The checks run in order: empty, then the local format check emailIsValid, then the server's
    // message. A malformed address is therefore reported before any server error.
    VantorAuraTextField* email = makeField("email", QStringLiteral("E-mail"), [this](const QString& text) {
        if (auto error = registration::required(text))
            return error;
        if (auto error = emailIsValid(text))
            return error;
        return _state->serverError(QStringLiteral("email"));
    });
    return row({usernameBox, labelled(QStringLiteral("E-mail"), email)}, style::kFieldGap);
}

// Name and surname (added to `layout`), then the birth date and the CPF (returned).
QWidget* ProfileAccountForm::buildNameRows(QVBoxLayout* layout) {
    VantorAuraTextField* firstName = makeField("first_name", QStringLiteral("Nome"), requiredThenServer("first_name"));
    VantorAuraTextField* lastName =
        makeField("last_name", QStringLiteral("Sobrenome"), requiredThenServer("last_name"));
    layout->addWidget(row({labelled(QStringLiteral("Nome"), firstName), labelled(QStringLiteral("Sobrenome"), lastName)},
                          style::kFieldGap));

    // Unlike the other fields, the server's message comes before the local date check. Once the
    // field is non-empty, a server error takes the place of a format or date error.
    VantorAuraTextField* birthDate = makeField(
        "birthdate", QStringLiteral("dd/mm/aaaa"),
        [this](const QString& text) {
            if (auto error = registration::required(text))
                return error;
            if (auto error = _state->serverError(QStringLiteral("birthdate")))
                return error;
            return birthDateError(text);
        },
        std::make_shared<MaskTextInputFormatter>(kBirthDateMask));
    VantorAuraTextField* cpf = makeField(
        "document_number", QStringLiteral("CPF"),
        [this](const QString& text) {
            if (auto error = registration::required(text))
                return error;
            // 14 is the length of a complete CPF mask, so "123.456.789" (11 characters) is
            // reported invalid before any server message is looked at.
            if (text.size() < 14)
                return std::optional<QString>(QStringLiteral("CPF inválido"));
            return _state->serverError(QStringLiteral("document_number"));
        },
        _cpfMask);
    // The identity document the account was made with is never edited here; an account that has
    // none may type it once (else it could never be saved).
    cpf->lineEdit()->setReadOnly(true);
    return row({labelled(QStringLiteral("Data de Nascimento"), birthDate), labelled(QStringLiteral("CPF"), cpf)},
               style::kFieldGap);
}

// The country code's drop-down and the phone number.
QWidget* ProfileAccountForm::buildPhoneRow() {
    _countryCodeBox = new FlagComboBox;
    _countryCodeBox->setObjectName(QStringLiteral("countryCode"));
    _countryCodeBox->setFixedSize(style::kCountryCodeWidth, style::kCountryCodeHeight);
    QPalette boxPalette = _countryCodeBox->palette();
    boxPalette.setColor(QPalette::Button, style::fieldFill);
    boxPalette.setColor(QPalette::Base, style::fieldFill);
    boxPalette.setColor(QPalette::ButtonText, style::text);
    boxPalette.setColor(QPalette::Text, style::text);
    _countryCodeBox->setPalette(boxPalette);
    for (const auto& [shown, value] : countryCodes())
        _countryCodeBox->addItem(shown, value);
    // QComboBox::activated fires only on the user's choice, not on the setCurrentIndex in fill.
    // The row's item data, not its shown text, is what gets stored.
    connect(_countryCodeBox, &QComboBox::activated, this, [this](int index) {
        guarded(QStringLiteral("country code"),
                [&] { _countryCode->setText(_countryCodeBox->itemData(index).toString()); });
    });
    // The check reads the controller rather than the drop-down, so it judges the same code that
    // read() will return.
    _countryCodeField = new CountryCodeField(_countryCodeBox, [this]() -> std::optional<QString> {
        if (auto error = required(_countryCode->text(), QStringLiteral("Campo obrigatório")))
            return error;
        return _state->serverError(QStringLiteral("country_code"));
    });
    VantorAuraTextField* phone = makeField(
        "phone_number", QStringLiteral("(00) 0 0000-0000"),
        [this](const QString& text) {
            if (auto error = required(text, QStringLiteral("Campo obrigatório")))
                return error;
            return _state->serverError(QStringLiteral("phone_number"));
        },
        _phoneMask);
    auto* phoneRow = row({_countryCodeField, phone}, 8);
    // A stretch of 0 on the first slot keeps the fixed-size drop-down from taking any of the spare
    // width, leaving it to the phone field.
    static_cast<QHBoxLayout*>(phoneRow->layout())->setStretch(0, 0);
    return phoneRow;
}

QWidget* ProfileAccountForm::buildDeleteRow() {
    auto* deleteRow = new QWidget;
    auto* deleteLine = new QHBoxLayout(deleteRow);
    deleteLine->setContentsMargins(0, 0, 0, 0);
    deleteLine->setSpacing(12);
    VantorAuraElevatedButton* remove = coloredButton(
        QStringLiteral("EXCLUIR CONTA"), style::danger, style::onDanger, style::kFormButton,
        [this] { guarded(QStringLiteral("delete account"), [&] { _actions.deleteAccount(); }); }, VantorAuraIcons::remove);
    remove->setObjectName(QStringLiteral("deleteAccount"));
    deleteLine->addWidget(remove);
    deleteLine->addWidget(new GlyphView(VantorAuraIcons::info, style::kRowIcon, style::text));
    deleteLine->addWidget(textLabel(QStringLiteral("Essa ação não pode ser desfeita"), style::body()));
    deleteLine->addStretch(1);
    return deleteRow;
}

// --- the form's values ---------------------------------------------------------------------------

void ProfileAccountForm::fill() {
    // Without a loaded account there is nothing to copy, and the fields keep whatever they hold.
    if (!_state->account().hasValue())
        return;
    // The values come from the state's resetForm. Setting them through each field's controller
    // also fires textChanged, which for the username reaches usernameTyped.
    const ProfileForm form = _state->resetForm();
    const auto set = [this](const char* key, const QString& text) {
        _fields.value(QString::fromLatin1(key))->controller()->setText(text);
    };
    set("username", form.username);
    set("first_name", form.firstName);
    set("last_name", form.lastName);
    // An empty birth date leaves the field's current text in place.
    if (!form.birthdate.isEmpty())
        set("birthdate", form.birthdate);
    set("document_number", _cpfMask->maskText(form.documentNumber));
    set("email", form.email);
    _countryCode->setText(form.countryCode);
    // The last row whose value equals the code wins. With no match the index stays -1, which
    // leaves the drop-down with no selected row while the controller still holds the code.
    int index = -1;
    for (int i = 0; i < countryCodes().size(); ++i)
        if (countryCodes()[i].second == _countryCode->text())
            index = i;
    _countryCodeBox->setCurrentIndex(index);
    set("phone_number", _phoneMask->maskText(form.phoneNumber));
    // These run after the texts are set, so the availability line and the masking and read-only
    // flags match the freshly filled values.
    refreshAvailability();
    applyStreamerMode();
}

bool ProfileAccountForm::validate() {
    bool valid = true;
    for (FormField* view : _accountForm)
        valid = view->validate() && valid;
    return valid;
}

std::optional<ProfileForm> ProfileAccountForm::read(DateTime& birthdate) {
    const auto text = [this](const char* key) { return _fields.value(QString::fromLatin1(key))->controller()->text(); };
    // birthdate is an out parameter written only on success. A text that toDateTime rejects makes
    // the whole read return nullopt.
    try {
        birthdate = toDateTime(text("birthdate"));
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
    return ProfileForm{
        .username = text("username"),
        .email = text("email"),
        .firstName = text("first_name"),
        .lastName = text("last_name"),
        .birthdate = text("birthdate"),
        .documentNumber = _cpfMask->unmaskText(text("document_number")),
        .countryCode = _countryCode->text(),
        .phoneNumber = _phoneMask->unmaskText(text("phone_number")),
    };
}

void ProfileAccountForm::checkUsername() {
    VantorAuraTextField* username = _fields.value(QStringLiteral("username"));
    // The username is not in _accountForm, so its own validate runs here. Its result goes with the
    // text to the state's check, which runs detached under the label "username check".
    const bool passes = username->validate();
    runDetached(this, _state->checkUsername(username->controller()->text(), passes), QStringLiteral("username check"));
}

void ProfileAccountForm::refreshAvailability() {
    // The line shows only when the state reports a changed username and the field is not empty.
    const bool shown =
        _state->usernameChanged() && !_fields.value(QStringLiteral("username"))->controller()->text().isEmpty();
    _availability->setVisible(shown);
    _usernameNeeded->setVisible(_state->needsUsername());
    const std::optional<bool> available = _state->isUsernameAvailable();
    // An empty optional means the answer is still pending. This branch clears any style sheet and
    // palette left by a coloured result before applying the plain small style.
    if (!available) {
        _availability->setText(QStringLiteral("verificando nome de usuário"));
        _availability->setStyleSheet(QString());
        _availability->setPalette(QPalette());
        applyTextStyle(_availability, style::small());
    } else if (*available) {
        _availability->setText(QStringLiteral("usuário disponível"));
        applyTextStyle(_availability, style::small().withColor(style::available));
    } else {
        _availability->setText(QStringLiteral("usuário indisponível"));
        applyTextStyle(_availability, style::small().withColor(style::unavailable));
    }
}

void ProfileAccountForm::applyStreamerMode() {
    const bool masked = _state->isStreamerModeActive();
    // While streamer mode is on, every field is obscured and read-only. Outside it, only
    // document_number stays read-only, and only when the state reports a stored CPF. This replaces
    // the read-only flag set in buildNameRows.
    for (auto it = _fields.cbegin(); it != _fields.cend(); ++it) {
        VantorAuraTextField* view = it.value();
        view->setObscureText(masked);
        view->lineEdit()->setReadOnly(masked ||
                                      (it.key() == QLatin1String("document_number") && _state->isCpfStored()));
    }
    // The switch is moved to the state's value under a QSignalBlocker, so its toggled handler does
    // not call back into setStreamerMode.
    if (auto* toggle = qobject_cast<AppSwitch*>(_streamerSwitch); toggle && toggle->isChecked() != masked) {
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(masked);
    }
}

}  // namespace kestrova
