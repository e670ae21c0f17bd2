/*
 * Builds and drives the account page. The page has a fixed-width scrolling column of
 * linked-account tiles, a 1-pixel divider and a scrolling ProfileAccountForm, all inside a titled
 * sliced-corner panel. The page owns a ProfileState that holds the account, the KYC status, the
 * username check and the save action. connectState wires the state's signals to view rebuilds, to
 * the form and to failure notices. Presses start coroutines through runDetached; each coroutine
 * checks the page's Lifeline after an await before it touches widgets or state. The state and save
 * action are built before the form that uses them, and the signals are connected before
 * initialize() loads the account and fills the form.
 */
#include "ui/profile/profile_screen.h"

#include "ui/profile/profile_account_form.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "core/mask_text_input_formatter.h"
#include "router/stack_router.h"
#include "ui/profile/account_dialogs.h"
#include "ui/profile/profile_identity_row.h"
#include "ui/profile/profile_linked_accounts.h"
#include "ui/profile/profile_streamer_dialog.h"
#include "ui/profile/profile_style.h"
#include "widgets/feedback/failure_notice.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/feedback/toast.h"
#include "core/text_editing_controller.h"
#include "widgets/form/vantor_aura_text_field.h"
#include "widgets/screen_action.h"
#include "widgets/scroll_list.h"
#include "widgets/text_label.h"
#include "widgets/thin_scroll_bar.h"
#include "widgets/vantor_aura/page_panel.h"
#include "widgets/vantor_aura/sliced_corner_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace style = profile_style;


// Shows a titled notification over view. A nullopt background keeps the default colour. wrap lets
// a long text, such as the Steam restart hint, break over lines.
void tellNotification(QWidget* view, const QString& title, const QString& text, std::optional<QColor> background,
                      bool wrap = false) {
    NotificationOptions options;
    if (background)
        options.backgroundColor = *background;
    options.description = textLabel(text, style::small(), {.wordWrap = wrap});
    throwNotification(view, title, options);
}

}  // namespace

ProfileScreen::ProfileScreen(AppServices& services, StackRouter& router, ProfileSeams seams, Options options,
                             QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      _seams(std::move(seams)),
      _options(options),
      _state(new ProfileState(services.api, services.session, services.settings, options.clock != nullptr ? *options.clock : Clock::system(), this)) {
    setObjectName(ProfileRoute::kName);
    // The state reports unexpected save failures to this ScreenAction (see connectState).
    _saveAction = new ScreenAction(this, &_state->saveAction());

    auto* columns = new QWidget;
    auto* split = new QHBoxLayout(columns);
    split->setSpacing(0);
    // Each column gets its own transparent scroll area, so the two columns scroll independently.
    const auto scrolled = [](QWidget* content) {
        QScrollArea* area = transparentScrollArea();
        setTransparentWidget(area, content);
        return area;
    };
    auto* leftColumn = new QWidget;
    _leftLayout = new QVBoxLayout(leftColumn);
    _leftLayout->setContentsMargins(style::kColumnPadding);
    _leftLayout->setSpacing(style::kRowGap);
    QScrollArea* left = scrolled(leftColumn);
    left->setFixedWidth(style::kLeftColumnWidth);
    split->addWidget(left);
    auto* line = new QFrame;
    line->setFixedWidth(1);
    // autoFillBackground is what makes the frame paint its Window palette colour, the style's
    // divider colour.
    line->setAutoFillBackground(true);
    QPalette linePalette = line->palette();
    linePalette.setColor(QPalette::Window, style::divider());
    line->setPalette(linePalette);
    split->addWidget(line);
    // The form only reports presses; the page runs the flows. Save starts submit() detached, so
    // the click handler returns at once.
    _form = new ProfileAccountForm(
        *_state, *_saveAction,
        {.changePassword = [this] { goToChangePassword(); },
         .deleteAccount = [this] { goToDeleteAccount(); },
         .save = [this] { runDetached(this, submit(), QStringLiteral("profile save")); },
         .revealStreamerMode = [this] { showDialogToTurnOffStreamerMode(); }});
    // Stretch 1 gives the form all the width left after the fixed left column and the divider.
    split->addWidget(scrolled(_form), 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new SlicedCornerContainer(pagePanelParams(QStringLiteral("Gerenciar conta"), columns, style::kPanel));
    // The columns scroll in boxes that start below the title's band, never under it.
    split->setContentsMargins(0, frame->titleReach() + style::kBelowTitle, 0, 0);
    layout->addWidget(frame);

    // Signals are connected before the first refresh and before initialize(), so the account
    // loaded at start reaches the view.
    connectState();
    // Applies the stored streamer-mode setting to the form before the account is filled in.
    _form->applyStreamerMode();
    refreshView();
    runDetached(this, initialize(), QStringLiteral("profile"));
}

ProfileScreen::~ProfileScreen() = default;

void ProfileScreen::connectState() {
    connect(_state, &ProfileState::accountChanged, this, &ProfileScreen::refreshView);
    // The state also emits this with an empty Failure when there is no account id or no signed-in
    // session, so that case shows the same load error.
    connect(_state, &ProfileState::accountUnread, this, [this](const Failure& failure) {
        tellFailure(this, failure, {.text = QStringLiteral("Erro ao carregar dados")});
    });
    // A KYC change rebuilds only the identity row, not the whole view.
    connect(_state, &ProfileState::kycChanged, this, &ProfileScreen::rebuildKycRow);
    connect(_state, &ProfileState::kycUnread, this, [this](const Failure& failure) {
        tellFailure(this, failure,
                    {.text = QStringLiteral("Erro ao verificar"), .background = feedback_colors::deepError});
    });
    connect(_state, &ProfileState::usernameStateChanged, _form, &ProfileAccountForm::refreshAvailability);
    connect(_state, &ProfileState::usernameCheckDue, _form, &ProfileAccountForm::checkUsername);
    connect(_state, &ProfileState::unexpectedFailure, _saveAction, &ScreenAction::showUnexpectedFailure);
    // A spinner change rebuilds the whole left column, because the tiles are built from the state
    // rather than updated in place.
    connect(_state, &ProfileState::socialRemovingChanged, this, &ProfileScreen::rebuildLeftColumn);
    connect(_state, &ProfileState::streamerModeChanged, _form, &ProfileAccountForm::applyStreamerMode);
}

// These accessors and the ones below pass straight through to the form's widgets.
VantorAuraTextField* ProfileScreen::field(const QString& wireName) const {
    return _form->field(wireName);
}

QComboBox* ProfileScreen::countryCodeBox() const {
    return _form->countryCodeBox();
}

QString ProfileScreen::countryCode() const {
    return _form->countryCode();
}

VantorAuraElevatedButton* ProfileScreen::saveButton() const {
    return _form->saveButton();
}

QLabel* ProfileScreen::availabilityLine() const {
    return _form->availabilityLine();
}

void ProfileScreen::setSocialRemoving(const QString& network, bool removing) {
    _state->setSocialRemoving(network, removing);
}

// Runs after each account change: the shown id, the tiles, the identity row and the availability
// line all read the account.
void ProfileScreen::refreshView() {
    const std::optional<Account>& account = _state->account().value();
    _form->showId(account ? account->id() : std::nullopt);
    rebuildLeftColumn();
    rebuildKycRow();
    _form->refreshAvailability();
}

void ProfileScreen::rebuildLeftColumn() {
    // The tiles are deleted and rebuilt on every call, so nothing may keep pointers into the left
    // column.
    clearLayout(_leftLayout);
    // Turns a member coroutine into a press handler. The handler starts the coroutine detached,
    // with where as the label given to runDetached.
    const auto later = [this](QCoro::Task<> (ProfileScreen::*step)(), const QString& where) {
        return [this, step, where] { runDetached(this, (this->*step)(), where); };
    };
    // The flows reload the account themselves once they have changed it.
    const auto social = [this](const std::function<QCoro::Task<>(QWidget*, QString)>& seam) {
        return [this, seam](const QString& network) {
            // An empty seam leaves the tile's press doing nothing, as ProfileSeams allows.
            if (seam)
                runDetached(this, seam(this, network), QStringLiteral("social link"));
        };
    };
    fillLinkedAccounts(_leftLayout, *_state,
                       {.linkLol = later(&ProfileScreen::goToAccountConnection, QStringLiteral("lol link")),
                        .openSteam = later(&ProfileScreen::openSteamConnectionModal, QStringLiteral("steam link")),
                        .linkSocial = social(_seams.linkSocial),
                        .unlinkSocial = social(_seams.unlinkSocial)});
}

void ProfileScreen::rebuildKycRow() {
    const std::optional<Account>& account = _state->account().value();
    // approved is false when there is no account or the flag is unknown. refreshing is true while
    // refreshKyc's load is pending.
    fillIdentityRow(
        _form->kycLine(),
        {.approved = account && account->isKycApproved().value_or(false),
         .status = _state->kycStatus().value().value_or(QString()),
         .refreshing = _state->kycStatus().isLoading()},
        [this] { runDetached(this, verifyIdentity(), QStringLiteral("identity verification")); },
        [this] { runDetached(this, _state->refreshKyc(), QStringLiteral("identity status")); });
}

// --- streamer mode -------------------------------------------------------------------------------

void ProfileScreen::showDialogToTurnOffStreamerMode() {
    // The dialog opens only when streamer mode is on; otherwise the data is already shown.
    if (!_state->isStreamerModeActive())
        return;
    // The holder is shared with close before the dialog exists, because close is passed to the
    // call that creates the dialog. The QPointer inside turns null if the dialog is destroyed.
    auto dialogHolder = std::make_shared<QPointer<QWidget>>();
    const auto close = [this, dialogHolder] {
        // After the click: the router may delete the dialog at once.
        QTimer::singleShot(0, &_services.router, [this, dialogHolder] {
            if (*dialogHolder)
                _services.router.popPage(*dialogHolder);
        });
    };
    // The QPointer makes a reveal pressed after the state is destroyed do nothing.
    QPointer<ProfileState> state(_state);
    // Held for this run only; the switch is what stores the setting.
    *dialogHolder = streamerModeDialog(
        [state] {
            if (state)
                state->revealForThisRun();
        },
        close);
    openDialog(*dialogHolder);
}

void ProfileScreen::openDialog(QWidget* dialog) {
    // The empty handler drops whatever result the dialog returns.
    runDetached(
        this, _services.router.pushDialog(dialog), [](const std::optional<QVariant>&) {},
        QStringLiteral("profile dialog"));
}

// --- loading and the flows -----------------------------------------------------------------------

QCoro::Task<> ProfileScreen::initialize() {
    // The liveness token is taken before the first await. If the page is destroyed meanwhile, the
    // method returns without touching _form or _state.
    const Liveness alive = _lifeline.liveness();
    co_await _state->start();
    if (!alive)
        co_return;
    // The KYC status and the Steam modal run detached, so filling the form does not wait on them.
    runDetached(this, _state->refreshKyc(), QStringLiteral("identity status"));
    if (_options.redirectToSteam)
        runDetached(this, openSteamConnectionModal(), QStringLiteral("steam link"));
    // Fill comes before markLoaded. usernameTyped ignores text until the state is loaded, so the
    // username set by fill is not counted as an edit.
    _form->fill();
    _state->markLoaded();
}

QCoro::Task<> ProfileScreen::fetchAccount() {
    co_await _state->fetchAccount();
}

QCoro::Task<> ProfileScreen::verifyIdentity() {
    const Liveness alive = _lifeline.liveness();
    // The account is reloaded first, so an approval made since the last read skips the dialog.
    co_await _state->fetchAccount();
    if (!alive)
        co_return;
    const std::optional<Account>& account = _state->account().value();
    if (!account || account->isKycApproved().value_or(false) || !_seams.verifyIdentity)
        co_return;
    QCoro::Task<bool> verifying = _seams.verifyIdentity(
        this, *account, QStringLiteral("VERIFICAÇÃO DE IDENTIDADE"),
        QStringLiteral("Aponte a câmera do seu celular para o QRCode para iniciar o processo de verificação de "
                       "identidade."));
    // Only a true result, with the page still alive, reloads the account and shows the success
    // snack bar.
    const bool approved = co_await std::move(verifying);
    if (!alive || !approved)
        co_return;
    // The reload runs detached, so the snack bar shows without waiting for it.
    runDetached(this, fetchAccount(), QStringLiteral("profile reload"));
    throwSnackBar(this, QStringLiteral("Identidade verificada com sucesso!"), feedback_colors::success, palette::white);
}

QCoro::Task<> ProfileScreen::goToAccountConnection() {
    const Liveness alive = _lifeline.liveness();
    // The route's result is ignored. The account is reloaded whatever the outcome, as long as the
    // page is still alive.
    QCoro::Task<std::optional<QVariant>> linking = _router.push(LinkLolAccountRoute());
    co_await std::move(linking);
    if (alive)
        co_await _state->fetchAccount();
}

QCoro::Task<> ProfileScreen::openSteamConnectionModal() {
    const Liveness alive = _lifeline.liveness();
    const std::optional<Account>& account = _state->account().value();
    // The Steam route needs the account id. Without it the player is told to restart the app
    // instead.
    if (!account || !account->id()) {
        tellNotification(this, QStringLiteral("Erro ao vincular"),
                         QStringLiteral("Reicinie a Kestrova para vincular sua conta do Counter Strike 2"),
                         std::nullopt, true);
        co_return;
    }
    QCoro::Task<std::optional<QVariant>> linking = _router.push(LinkSteamAccountRoute(int(*account->id())));
    const std::optional<QVariant> result = co_await std::move(linking);
    if (!alive)
        co_return;
    // The gamertag is logged only when the page was not opened through redirectTo. An empty result
    // logs an empty name.
    if (!_options.redirectToSteam)
        logLine(QStringLiteral("Gamertag: ") + (result ? result->toString() : QString()));
    // Entered through the lobby's redirect as well, the page must show the link just made.
    co_await _state->fetchAccount();
}

void ProfileScreen::goToChangePassword() {
    openDialog(new NewPasswordDialog(_services));
}

void ProfileScreen::goToDeleteAccount() {
    openDialog(new DeleteAccountDialog(_services));
}

QCoro::Task<> ProfileScreen::submit() {
    // Ignored while a save runs or before the account is known, so a second press during a save
    // sends nothing.
    if (_state->isSaving() || !_state->account().hasValue())
        co_return;
    const Liveness alive = _lifeline.liveness();
    // Field errors left by an earlier refusal are dropped before this attempt is validated.
    _state->clearFieldErrors();
    if (!_form->validate()) {
        tellNotification(this, QStringLiteral("Erro"), QStringLiteral("Preencha os campos corretamente"),
                         feedback_colors::deepError);
        co_return;
    }
    // Read before anything is sent, so that a date that is no date leaves the whole form unsaved.
    DateTime birthdate;
    // read fills birthdate and returns nullopt when the date cannot be parsed. The nullopt stops
    // the save before any request.
    const std::optional<ProfileForm> form = _form->read(birthdate);
    if (!form) {
        throwSnackBar(this, QStringLiteral("Formato de data inválida"), feedback_colors::error, palette::white);
        co_return;
    }
    const ProfileState::SaveEnd end = co_await _state->save(*form, birthdate);
    if (!alive)
        co_return;
    // usernameNotChecked means the availability is not confirmed true. refused means the state
    // stored the server's field errors. usernameRefused and ignored show nothing here.
    switch (end) {
        case ProfileState::SaveEnd::usernameNotChecked:
            throwSnackBar(this, QStringLiteral("Erro: valide o usuário antes de salvar."), feedback_colors::error,
                          palette::white);
            break;
        case ProfileState::SaveEnd::refused:
            // Validating again shows the server's field errors, as the saveFinished signal
            // promises.
            _form->validate();
            Q_EMIT saveFinished();
            break;
        case ProfileState::SaveEnd::saved:
            tellNotification(this, QStringLiteral("Sucesso!"), QStringLiteral("Seus dados foram alterados"),
                             feedback_colors::toastSuccess);
            // The streamer-mode state is applied again to the refilled view after the save.
            _form->applyStreamerMode();
            Q_EMIT saveFinished();
            break;
        case ProfileState::SaveEnd::usernameRefused:
        case ProfileState::SaveEnd::ignored:
            break;
    }
}

}  // namespace kestrova
