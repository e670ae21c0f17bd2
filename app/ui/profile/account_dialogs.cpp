/*
 * Dialogs to change the password and to delete the account, built on the shared AccountDialog
 * frame. A subclass adds its fields in display order with addField, then calls build once with a
 * title, a line and a button. The frame copies the session's account when it opens, validates
 * every field, and keeps the server's per-field errors in _fieldErrors for the validators to show.
 * It closes by popping itself from the router on a later event-loop turn. Each submit clears old
 * errors, validates, and sends a copy of the account carrying the typed passwords through the
 * ScreenAction. On a refusal it stores the server's words and validates again so they appear. A
 * completed deletion also signs out.
 */
#include "ui/profile/account_dialogs.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/loadable.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "theme/vantor_aura_icons.h"
#include "ui/profile/profile_style.h"
#include "ui/sign_in/registration_form.h"
#include "ui/sign_in/sign_out.h"
#include "widgets/feedback/snack_bar.h"
#include "core/text_editing_controller.h"
#include "widgets/form/vantor_aura_text_field.h"
#include "widgets/screen_action.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace style = profile_style;

// Each validator runs this local check before it looks at any server error.
std::optional<QString> required(const QString& text) {
    return registration::required(text);
}

}  // namespace

// --- the frame -----------------------------------------------------------------------------------

AccountDialog::AccountDialog(AppServices& services)
    : _services(services), _repository(services.api, this, true), _action(new ScreenAction(this)) {
    runDetached(this, readAccount(), QStringLiteral("account dialog"));
}

QCoro::Task<> AccountDialog::readAccount() {
    // With no session the account stays unset, and each submit then reports the load error under
    // the password.
    if (const UserSession* user = _services.user())
        _account = user->account();
    _accountRead = true;
    Q_EMIT accountRead();
    co_return;
}

bool AccountDialog::isLoading() const {
    return _action->isBusy();
}

VantorAuraTextField* AccountDialog::addField(const QString& key, const QString& hint,
                                             std::function<std::optional<QString>(const QString&)> validator) {
    // Every field is an obscured password field. Its controller is parented to the dialog, so it
    // lives as long as the dialog does.
    VantorAuraTextField::Params params;
    params.hintText = hint;
    params.prefixIcon = VantorAuraIcons::password;
    params.obscureText = true;
    params.controller = new TextEditingController(QString(), this);
    params.validator = std::move(validator);
    auto* view = new VantorAuraTextField(std::move(params));
    view->setObjectName(key);
    // The key serves text() and the server's error lookup, while _order fixes both the layout and
    // the validation order. A repeated key replaces the _fields entry but stays twice in _order.
    _fields.insert(key, view);
    _order.append(view);
    return view;
}

// This must follow every addField, because it lays out _order as it stands then; a field added
// later is never shown.
void AccountDialog::build(const QString& title, const QString& line, VantorAuraElevatedButton* button, bool showClose) {
    _button = button;
    _button->setObjectName(QStringLiteral("submit"));
    _action->bindButton(_button, QStringLiteral("carregando"));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(style::kRowGap);
    column->addWidget(textLabel(line, style::body(), {.wordWrap = true, .alignment = Qt::AlignHCenter}));
    for (VantorAuraTextField* view : std::as_const(_order))
        column->addWidget(view);

    auto* actions = new QWidget;
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->addWidget(_button, 0, Qt::AlignHCenter);

    DefaultAlertDialog::Params params;
    params.size = QSizeF(style::kDialogWidth, 0);
    params.padding = style::kDialogPadding;
    params.showCloseButton = showClose;
    params.title = textLabel(title, style::dialogTitle(), {.alignment = Qt::AlignHCenter});
    params.content = content;
    params.actions = {actions};
    // A tap outside the frame, or Escape, closes the whole layer.
    params.onOutside = [router = QPointer<StackRouter>(&_services.router), layer = QPointer<QWidget>(this)] {
        if (router && layer)
            router->popPage(layer);
    };
    _frame = new DefaultAlertDialog(params, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);
}

// Validators consult this map, so a stored error shows only on the next validateForm.
std::optional<QString> AccountDialog::serverError(const QString& key) const {
    const auto found = _fieldErrors.constFind(key);
    if (found == _fieldErrors.constEnd())
        return std::nullopt;
    return *found;
}

bool AccountDialog::validateForm() {
    bool valid = true;
    for (VantorAuraTextField* view : std::as_const(_order))
        valid = view->validate() && valid;
    return valid;
}

void AccountDialog::close() {
    QPointer<QWidget> self(this);
    StackRouter* router = &_services.router;
    // Popping waits a turn on the router, so it happens after the submit that calls close() has
    // unwound. The QPointer skips the pop if the dialog is already gone.
    QTimer::singleShot(0, router, [self, router] {
        if (self)
            router->popPage(self);
    });
}

QString AccountDialog::text(const QString& key) const {
    // The key must be one given to addField: for an unknown key, value() returns a null view.
    return _fields.value(key)->controller()->text();
}

// --- new password --------------------------------------------------------------------------------

NewPasswordDialog::NewPasswordDialog(AppServices& services) : AccountDialog(services) {
    setObjectName(QStringLiteral("newPasswordDialog"));
    addField(QStringLiteral("password"), QStringLiteral("Sua senha"), [this](const QString& text) {
        if (auto error = required(text))
            return error;
        return serverError(QStringLiteral("password"));
    });
    addField(QStringLiteral("new_password"), QStringLiteral("Nova senha"), [this](const QString& text) {
        if (auto error = required(text))
            return error;
        return serverError(QStringLiteral("new_password"));
    });
    addField(QStringLiteral("confirm_password"), QStringLiteral("Confirme a nova senha"), [this](const QString& text) {
        if (auto error = required(text))
            return error;
        // The match is checked against whatever new_password holds now, before any server error.
        if (text != this->text(QStringLiteral("new_password")))
            return std::optional<QString>(QStringLiteral("As senhas devem ser iguais"));
        // The request names the confirmation "confirm_new_password"; a refusal may use either name.
        if (auto error = serverError(QStringLiteral("confirm_password")))
            return error;
        return serverError(QStringLiteral("confirm_new_password"));
    });
    VantorAuraElevatedButton::Params params;
    params.child = QStringLiteral("ALTERAR SENHA");
    params.color = style::accent;
    params.contrastColor = style::onAccent;
    params.size = style::kDialogButton;
    params.fontSize = 16;
    params.icon = ButtonIcon::of(VantorAuraIcons::password, style::kButtonIcon);
    params.onPressed = [this] { runDetached(this, submit(), QStringLiteral("password change")); };
    auto* button = new VantorAuraElevatedButton(params);
    build(QStringLiteral("ALTERAR SENHA"), QStringLiteral("Digite sua senha atual e sua nova senha"), button, true);
}

QCoro::Task<> NewPasswordDialog::submit() {
    // Presses while a request runs are ignored.
    if (_action->isBusy())
        co_return;
    // Old server errors are cleared first, or the last refusal's messages would fail this
    // validation again.
    _fieldErrors.clear();
    if (!validateForm()) {
        Q_EMIT submitFinished();
        co_return;
    }
    if (!_account) {
        // Nothing to send for: say so where the password goes.
        _fieldErrors.insert(QStringLiteral("password"), QStringLiteral("Erro ao carregar dados da conta"));
        // Validating again is what shows the inserted message under the field.
        validateForm();
        Q_EMIT submitFinished();
        co_return;
    }
    // The request carries the stored account with the three typed passwords.
    const Account change = _account->copyWith({
        .password = text(QStringLiteral("password")),
        .newPassword = text(QStringLiteral("new_password")),
        .confirmNewPassword = text(QStringLiteral("confirm_password")),
    });
    QCoro::Task<std::optional<ActionEnd<std::monostate>>> changing =
        _action->run([this, change] { return _repository.setNewPassword(change); });
    const std::optional<ActionEnd<std::monostate>> outcome = co_await std::move(changing);
    // An empty outcome ends here without submitFinished.
    if (!outcome)
        co_return;
    if (!outcome->value) {
        if (outcome->failure && outcome->failure->error && outcome->failure->error->fieldErrors)
            for (const auto& [key, message] : *outcome->failure->error->fieldErrors)
                _fieldErrors.insert(key, message);
        // The server's errors only appear through this second pass of the validators.
        validateForm();
        Q_EMIT submitFinished();
        co_return;
    }
    // The snack bar goes to the window before close(), so it outlasts the dialog.
    throwSnackBar(window(), QStringLiteral("Sua senha foi alterada com sucesso"), feedback_colors::success,
                  palette::white);
    Q_EMIT submitFinished();
    close();
}

// --- account deletion ----------------------------------------------------------------------------

DeleteAccountDialog::DeleteAccountDialog(AppServices& services) : AccountDialog(services) {
    setObjectName(QStringLiteral("deleteAccountDialog"));
    addField(QStringLiteral("password"), QStringLiteral("Sua senha"), [this](const QString& text) {
        if (auto error = required(text))
            return error;
        return serverError(QStringLiteral("password"));
    });
    VantorAuraElevatedButton::Params params;
    params.child = QStringLiteral("EXCLUIR CONTA");
    params.color = style::danger;
    params.contrastColor = style::onDanger;
    params.size = style::kDialogButton;
    params.fontSize = 16;
    params.icon = ButtonIcon::of(VantorAuraIcons::remove, style::kButtonIcon);
    params.onPressed = [this] { runDetached(this, submit(), QStringLiteral("account deletion")); };
    build(QStringLiteral("EXCLUIR CONTA"), QStringLiteral("Essa ação não poderá ser desfeita."),
          new VantorAuraElevatedButton(params), false);
}

namespace {

// The back end's words on a refused deletion, under their fields or else under the password.
void takeRefusal(QHash<QString, QString>& fieldErrors, const CustomApiError& refused) {
    // Field errors win only when there is at least one. Otherwise detail, then message, then the
    // fixed text goes under the password. Example: empty field errors with a detail put that
    // detail under the password.
    if (refused.fieldErrors && !refused.fieldErrors->empty()) {
        for (const auto& [key, message] : *refused.fieldErrors)
            fieldErrors.insert(key, message);
    } else if (refused.detail) {
        fieldErrors.insert(QStringLiteral("password"), *refused.detail);
    } else {
        fieldErrors.insert(QStringLiteral("password"), refused.message.isEmpty()
                                                           ? QStringLiteral("Erro ao excluir conta. Verifique sua senha.")
                                                           : refused.message);
    }
}

}  // namespace

QCoro::Task<> DeleteAccountDialog::submit() {
    if (_action->isBusy())
        co_return;
    // `alive` is taken before the await and tested after it, so the rest runs only while it still
    // holds.
    const Liveness alive = _lifeline.liveness();
    _fieldErrors.clear();
    if (!validateForm()) {
        Q_EMIT submitFinished();
        co_return;
    }
    if (!_account) {
        _fieldErrors.insert(QStringLiteral("password"), QStringLiteral("Erro ao carregar dados da conta"));
        validateForm();
        Q_EMIT submitFinished();
        co_return;
    }
    const Account confirmation = _account->copyWith({.password = text(QStringLiteral("password"))});
    // A refusal and any other fault are both worded under the password field, in the dialog
    // itself, so it catches them here rather than through a snack bar.
    QCoro::Task<std::optional<ActionEnd<std::monostate>>> deleting =
        _action->action().run([this, confirmation] { return _repository.deactivateAccount(confirmation); },
                              Action::AfterValue::stayRunning);
    std::optional<ActionEnd<std::monostate>> end;
    QString fault;
    // Unlike the password change, an exception here is caught and turned into text shown under the
    // password field.
    try {
        end = co_await std::move(deleting);
    } catch (...) {
        fault = describeException(std::current_exception());
    }
    // It also returns quietly when there is neither an end nor a fault.
    if (!alive || (!end && fault.isEmpty()))
        co_return;
    // A refusal carrying an error is worded by takeRefusal. A failure without one shows "Erro
    // inesperado: " with the failure's text, and a thrown fault shows the same prefix with the
    // fault's description.
    if (!end || !end->value) {
        if (end && end->failure && end->failure->error)
            takeRefusal(_fieldErrors, *end->failure->error);
        else
            _fieldErrors.insert(QStringLiteral("password"),
                                QStringLiteral("Erro inesperado: ") + (end && end->failure ? end->failure->text : fault));
        validateForm();
        Q_EMIT submitFinished();
        co_return;
    }
    // The dialog goes first; what follows belongs to the window and the session.
    QPointer<QWidget> shell = window();
    // The window, session and router are copied into locals, so the await after close() touches no
    // member of the dialog.
    SessionManagerService& session = _services.session;
    QPointer<StackRouter> router = &_services.router;
    throwSnackBar(shell, QStringLiteral("Sua conta foi excluída com sucesso"), feedback_colors::success,
                  palette::white);
    Q_EMIT submitFinished();
    close();
    // Sign-out is awaited only after the dialog has been asked to close.
    co_await signOut(session, shell, router);
}

}  // namespace kestrova
