/*
 * Builds the sign-in page's register step on the page's shared AccountFormState: every controller,
 * obscure flag and server error map comes from that state, so typed text and refusals carry over
 * when the page switches steps. Fields are made through a local helper that records them in
 * creation order, and that list then drives where Enter moves focus. Two required tick boxes
 * follow the fields. The button starts the page's registerAccount without waiting on it, with the
 * page as its context.
 */
#include "ui/sign_in/register_step.h"

#include "core/async.h"
#include "theme/standard_icons.h"
#include "theme/vantor_aura_icons.h"
#include "ui/sign_in/login_screen.h"
#include "ui/sign_in/login_style.h"
#include "ui/sign_in/registration_form.h"
#include "widgets/form/checkbox_form_field.h"
#include "widgets/form/vantor_aura_text_field.h"
#include "widgets/screen_action.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kestrova {

namespace {

// Two fields side by side with the gap between them.
QWidget* pair(QWidget* left, QWidget* right) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(login_style::kFieldGap);
    // Equal stretch gives each field half the row; AlignTop keeps both at the top when their
    // heights differ.
    layout->addWidget(left, 1, Qt::AlignTop);
    layout->addWidget(right, 1, Qt::AlignTop);
    return row;
}

// Stacks widgets with no margins or spacing, so the two tick boxes sit flush against each other.
QWidget* column(std::initializer_list<QWidget*> children) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget* child : children)
        layout->addWidget(child);
    return box;
}

}  // namespace

RegisterStep::RegisterStep(LoginScreen& page, QWidget* parent) : QWidget(parent) {
    namespace style = login_style;
    setObjectName(QStringLiteral("registerForm"));
    AccountFormState& state = page.state();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    // Filled by the field helper below, one entry per field in creation order; the Enter wiring
    // reads it after all eight fields exist.
    std::vector<VantorAuraTextField*> order;
    const auto field = [&order](const char* name, VantorAuraTextField::Params params) {
        auto* view = new VantorAuraTextField(std::move(params));
        view->setObjectName(QString::fromLatin1(name));
        order.push_back(view);
        return view;
    };

    VantorAuraTextField::Params email;
    email.hintText = QStringLiteral("Seu e-mail");
    email.prefixIcon = VantorAuraIcons::email;
    email.controller = state.email;
    // The validator keeps a reference to the state's error map, so a refusal the server stores
    // there later shows under this field at the next check.
    email.validator = registration::email(state.fieldErrors);
    VantorAuraTextField::Params confirmation;
    confirmation.hintText = QStringLiteral("Confirme seu e-mail");
    confirmation.prefixIcon = VantorAuraIcons::email;
    confirmation.controller = state.emailConfirmation;
    // Reads the e-mail controller each time it runs, so editing the e-mail after the confirmation
    // makes the confirmation fail again at its next check.
    confirmation.validator = registration::emailConfirmation(*state.email, state.fieldErrors);
    // One statement per field: the Enter order is the order in which they are made.
    VantorAuraTextField* emailView = field("email", email);
    VantorAuraTextField* confirmationView = field("emailConfirmation", confirmation);
    layout->addWidget(pair(emailView, confirmationView));

    VantorAuraTextField::Params firstName;
    firstName.hintText = QStringLiteral("Nome");
    firstName.prefixIcon = StandardIcon::personOutline;
    firstName.controller = state.firstName;
    firstName.validator = registration::required;
    // A copy keeps the icon and the required check of the first name; only the hint and the
    // controller change.
    VantorAuraTextField::Params lastName = firstName;
    lastName.hintText = QStringLiteral("Sobrenome");
    lastName.controller = state.lastName;
    VantorAuraTextField* firstNameView = field("firstName", firstName);
    VantorAuraTextField* lastNameView = field("lastName", lastName);
    layout->addWidget(pair(firstNameView, lastNameView));

    VantorAuraTextField::Params cpf;
    cpf.hintText = QStringLiteral("CPF");
    cpf.prefixIcon = VantorAuraIcons::cpf;
    cpf.controller = state.cpf;
    // The CPF mask object is the one held by the state, while the birth-date mask is built again
    // for each step.
    cpf.inputFormatters = {state.cpfMask};
    cpf.validator = registration::cpf(state.fieldErrors);
    VantorAuraTextField::Params birthDate;
    birthDate.hintText = QStringLiteral("Data de nascimento");
    birthDate.prefixIcon = VantorAuraIcons::birthDate;
    birthDate.controller = state.birthDate;
    birthDate.inputFormatters = {
        std::make_shared<MaskTextInputFormatter>(QString::fromLatin1(registration::kBirthDateMask))};
    birthDate.validator = registration::birthDate(state.fieldErrors);
    VantorAuraTextField* cpfView = field("cpf", cpf);
    VantorAuraTextField* birthDateView = field("birthDate", birthDate);
    layout->addWidget(pair(cpfView, birthDateView));

    VantorAuraTextField::Params password;
    password.hintText = QStringLiteral("Sua senha");
    password.prefixIcon = VantorAuraIcons::password;
    password.controller = state.password;
    // Starts from the state's flag, so a password shown in another step is still shown here.
    password.obscureText = state.obscurePassword;
    password.validator = registration::password(state.fieldErrors);
    VantorAuraTextField::Params passwordConfirmation;
    passwordConfirmation.hintText = QStringLiteral("Confirme sua senha");
    passwordConfirmation.prefixIcon = VantorAuraIcons::password;
    passwordConfirmation.controller = state.passwordConfirmation;
    passwordConfirmation.obscureText = state.obscureConfirmation;
    passwordConfirmation.validator = registration::passwordConfirmation(*state.password, state.fieldErrors);
    // Each eye asks the page's state, which keeps its flag across steps.
    password.onToggleObscure = [this, &state] {
        state.obscurePassword = !state.obscurePassword;
        // _password is only assigned after this lambda is made, and it is a QPointer, so the check
        // skips a field that is not there yet or has been destroyed.
        if (_password)
            _password->setObscureText(state.obscurePassword);
    };
    passwordConfirmation.onToggleObscure = [this, &state] {
        state.obscureConfirmation = !state.obscureConfirmation;
        if (_passwordConfirmation)
            _passwordConfirmation->setObscureText(state.obscureConfirmation);
    };
    _password = field("password", password);
    _passwordConfirmation = field("passwordConfirmation", passwordConfirmation);
    layout->addWidget(pair(_password, _passwordConfirmation));

    // Enter moves on to the next field; the last one just lets go.
    for (std::size_t i = 0; i < order.size(); ++i) {
        QLineEdit* edit = order[i]->lineEdit();
        QLineEdit* next = i + 1 < order.size() ? order[i + 1]->lineEdit() : nullptr;
        // The line edit is the connection's context, so the connection ends with that field; the
        // last field has no next and just drops focus.
        QObject::connect(edit, &QLineEdit::returnPressed, edit, [edit, next] {
            if (next)
                next->setFocus(Qt::TabFocusReason);
            else
                edit->clearFocus();
        });
    }

    CheckboxFormField::Params termsBox;
    // The page is passed so its links open against it and their failures are explained on it.
    termsBox.title = registration::termsTitle(style::checkboxTitle(), &page);
    termsBox.validator = [](bool value) -> std::optional<QString> {
        if (!value)
            return QStringLiteral("Aceite de termos obrigatório");
        return std::nullopt;
    };
    termsBox.checkColor = style::checkMark;
    termsBox.checkboxRadius = style::kCheckboxRadius;
    // The fill follows only the selected state of the box.
    termsBox.fillColor = [](const CheckboxFormField::States& states) { return style::checkboxFill(states.selected); };
    auto* termsField = new CheckboxFormField(termsBox);
    termsField->setObjectName(QStringLiteral("terms"));

    // Copying keeps the check colour, radius and fill; the title and the message are replaced.
    CheckboxFormField::Params ageBox = termsBox;
    ageBox.title = textLabel(QStringLiteral("Eu declaro que tenho 18 anos ou mais"), style::checkboxTitle());
    ageBox.validator = [](bool value) -> std::optional<QString> {
        if (!value)
            return QStringLiteral("Você deve ter mais que 18 anos para jogar");
        return std::nullopt;
    };
    auto* ageField = new CheckboxFormField(ageBox);
    ageField->setObjectName(QStringLiteral("age"));
    layout->addWidget(column({termsField, ageField}));
    layout->addSpacing(8);

    // The page is the context of the detached task, and the label names it wherever it reports.
    const auto create = [&page] { runDetached(&page, page.registerAccount(), QStringLiteral("registration")); };
    VantorAuraElevatedButton* button = mainButton(QStringLiteral("CRIAR CONTA"), style::kIconButton, create,
                                                  ButtonIcon::of(VantorAuraIcons::proceed, style::kButtonIconSize));
    button->setObjectName(QStringLiteral("mainButton"));
    // The same binding the sign-in step makes for its own button, with the same text.
    page.action().bindButton(button, QStringLiteral("CARREGANDO"));
    layout->addWidget(button, 0, Qt::AlignLeft);
}

}  // namespace kestrova
