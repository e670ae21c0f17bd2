/*
 * Holds the registration checks and the request that creates the account, used by both
 * registration pages. Each validator is a closure over references to the page's error map and, for
 * confirmations, the other field's controller. It runs its local rules first and the server's word
 * for its wire field last. accountToCreate turns the typed entries into an Account. createAccount
 * runs it through the page's action and, on a refusal, fills the error map and validates the form
 * again so the new words appear. termsTitle makes the tick box title whose two links open pages of
 * the site.
 */
#include "ui/sign_in/registration_form.h"

#include "core/api/action.h"
#include "core/app_config.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "core/formatters.h"
#include "session/session_manager_service.h"
#include "repo/account_repo.h"
#include "theme/colors.h"
#include "widgets/feedback/open_link.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/form/form_field.h"
#include "core/text_editing_controller.h"
#include "widgets/screen_action.h"
#include "widgets/text_label.h"

#include <QLabel>
#include <QUrl>

#include <stdexcept>

namespace kestrova::registration {

namespace {

// One hash lookup; none when the server said nothing about that key.
std::optional<QString> errorOf(const FieldErrors& errors, const QString& key) {
    const auto found = errors.constFind(key);
    if (found == errors.constEnd())
        return std::nullopt;
    return *found;
}

// Shared by both password fields: required first, then length, so an empty box never gets the
// length message.
std::optional<QString> passwordRules(const QString& text) {
    if (auto error = required(text))
        return error;
    // Length is counted in QString characters: "12345" has 5 and fails, "123456" passes.
    if (text.size() < 6)
        return QStringLiteral("Mínimo de 6 caracteres");
    return std::nullopt;
}

}  // namespace

std::optional<QString> required(const QString& text) {
    if (text.isEmpty())
        return QStringLiteral("Este campo é obrigatório");
    return std::nullopt;
}

Validator email(const FieldErrors& errors) {
    return [&errors](const QString& text) -> std::optional<QString> {
        if (auto error = required(text))
            return error;
        // Lower-cased before the format check, so case never decides whether an address is valid.
        if (auto error = emailIsValid(text.toLower()))
            return error;
        // Last, so a local fault always shows before the server's word. Within this file the map
        // changes only through takeFieldErrors, so the server's word stays until the next refusal.
        return errorOf(errors, QStringLiteral("email"));
    };
}

Validator emailConfirmation(const TextEditingController& email, const FieldErrors& errors) {
    return [&email, &errors](const QString& text) -> std::optional<QString> {
        if (auto error = required(text))
            return error;
        if (text.toLower() != email.text().toLower())
            return QStringLiteral("Os emails não coincidem");
        if (auto error = emailIsValid(text.toLower()))
            return error;
        return errorOf(errors, QStringLiteral("email"));
    };
}

Validator cpf(const FieldErrors& errors) {
    return [&errors](const QString& text) -> std::optional<QString> {
        if (auto error = required(text))
            return error;
        // Only presence is checked here; the server's word under "document_number" is the only
        // other source of a message.
        return errorOf(errors, QStringLiteral("document_number"));
    };
}

Validator birthDate(const FieldErrors& errors) {
    return [&errors](const QString& text) -> std::optional<QString> {
        if (auto error = required(text))
            return error;
        // The server's word comes before the format checks, unlike the other fields.
        if (auto error = errorOf(errors, QStringLiteral("birthdate")))
            return error;
        // The mask gives 10 characters once complete, so "12/05/199" (9) gets the format message
        // before any parse.
        if (text.size() < 10)
            return QStringLiteral("O formato deve ser dd/mm/aaaa");
        // Only an invalid_argument from toDateTime counts as a bad date; the parsed value is
        // dropped.
        try {
            toDateTime(text);
        } catch (const std::invalid_argument&) {
            return QStringLiteral("Data inválida");
        }
        return std::nullopt;
    };
}

Validator password(const FieldErrors& errors) {
    return [&errors](const QString& text) -> std::optional<QString> {
        if (auto error = passwordRules(text))
            return error;
        return errorOf(errors, QStringLiteral("password"));
    };
}

Validator passwordConfirmation(const TextEditingController& password, const FieldErrors& errors) {
    return [&password, &errors](const QString& text) -> std::optional<QString> {
        if (auto error = passwordRules(text))
            return error;
        if (text != password.text())
            return QStringLiteral("As senhas devem ser iguais");
        return errorOf(errors, QStringLiteral("confirm_password"));
    };
}

std::optional<Account> accountToCreate(QWidget* page, const Entries& entries) {
    DateTime birthdate;
    try {
        // The same parse the birth-date validator does, repeated here because the request needs
        // the value.
        birthdate = toDateTime(entries.birthDate);
    } catch (const std::invalid_argument&) {
        throwSnackBar(page, QStringLiteral("Formato de data inválida"), feedback_colors::error, palette::white);
        return std::nullopt;
    }
    // An absent name stays absent rather than becoming an empty string.
    const auto upper = [](const std::optional<QString>& name) -> std::optional<QString> {
        if (!name)
            return std::nullopt;
        return name->toUpper();
    };
    return Account(AccountFields{
        .email = entries.email.toLower(),
        .firstName = upper(entries.firstName),
        .lastName = upper(entries.lastName),
        .documentNumber = entries.cpfDigits,
        .birthdate = birthdate,
        .password = entries.password,
        .confirmPassword = entries.passwordConfirmation,
    });
}

void takeFieldErrors(FieldErrors& errors, const CustomApiError& refusal) {
    // Cleared first so an earlier refusal's words never outlive a later one; a refusal without
    // field errors leaves the map empty.
    errors.clear();
    if (refusal.fieldErrors)
        for (const auto& [key, text] : *refusal.fieldErrors)
            errors.insert(key, text);
}

// `entries` is taken by value so it outlives the caller across the suspension; `page` is used only
// before the first await, `form` only after it through the QPointer.
QCoro::Task<bool> createAccount(QWidget* page, ScreenAction& action, AccountRepository& repository,
                                SessionManagerService& session, Entries entries, FieldErrors& errors,
                                QPointer<QWidget> form) {
    const std::optional<Account> account = accountToCreate(page, entries);
    if (!account)
        co_return false;
    QCoro::Task<std::optional<ActionEnd<Account>>> creating =
        action.run([&repository, account] { return repository.createAccount(*account); });
    const std::optional<ActionEnd<Account>> outcome = co_await std::move(creating);
    // No outcome at all: nothing to show and nothing to store.
    if (!outcome)
        co_return false;
    // A failure that carries a CustomApiError feeds the error map; other failures leave it as it
    // was.
    if (!outcome->value) {
        if (outcome->failure && outcome->failure->error)
            takeFieldErrors(errors, *outcome->failure->error);
        // Checked again after the await because the form may have been destroyed meanwhile;
        // revalidating makes each field read the new map.
        if (form)
            validateForm(form);
        co_return false;
    }
    // Not awaited, so true is returned before the session's store finishes.
    runDetached(nullptr, session.setUser(*outcome->value), QStringLiteral("store account"));
    co_return true;
}

QLabel* termsTitle(const TextStyle& style, QWidget* page) {
    // The same colour goes into the inline styles and the label's link colour.
    const QString link = palette::linkBlue.name();
    auto* title =
        textLabel(QStringLiteral("Eu concordo com os <a href=\"terms\" style=\"color: %1;\">termos de uso</a> e "
                                 "<a href=\"privacy\" style=\"color: %1;\">políticas de privacidade</a>")
                      .arg(link),
                  style, {.wordWrap = true, .format = Qt::RichText, .linkColor = palette::linkBlue});
    title->setObjectName(QStringLiteral("termsTitle"));
    title->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The page is the connection's context, so clicks stop being handled once the page is gone.
    QObject::connect(title, &QLabel::linkActivated, page, [page](const QString& which) {
        guarded(QStringLiteral("terms link"), [&] {
            const QUrl site(AppConfig::current().websiteUrl);
            // The hrefs are only tokens: "terms" opens the terms page, and any other value opens
            // the privacy policy.
            const QString name = which == QLatin1String("terms") ? QStringLiteral("terms-of-use.html")
                                                                 : QStringLiteral("privacy-policy.html");
            // Resolved relative to the configured site address, so that address's last path
            // segment is replaced unless it ends in a slash.
            openLinkOrExplain(page, site.resolved(QUrl(name)).toString());
        });
    });
    return title;
}

}  // namespace kestrova::registration
