// Joining: the checks before it, its two dialogs, the visit to the store and the request.
#include "ui/league_page/league_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "providers/balance_change.h"
#include "router/stack_router.h"
#include "ui/league_page/league_page_parts.h"
#include "ui/league_page/league_page_state.h"
#include "ui/league_page/league_style.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

namespace kestrova {

namespace {

namespace style = league_style;
namespace rules = league_page_rules;
using league_page_parts::label;

// Read back with QString::fromUtf8 when the join request is made, so the accented text reaches the
// snack bar intact.
constexpr char kJoined[] = "Inscrição na liga realizada com sucesso!";

// The frame both join dialogs share: the title under the close mark, the text centred under it,
// the actions; a click beside the frame closes it, as its close mark does.
DefaultAlertDialog* joinDialog(QSizeF size, const QString& title, const QString& text, QWidget* actions,
                               const std::function<void()>& close) {
    // The close mark's handler defers `close` by a zero-delay timer, so the dialog is popped only
    // after the click that asked for it has been handled; a click beside the frame calls `close`
    // directly.
    DefaultAlertDialog::Params params;
    params.size = size;
    params.showCloseButton = true;
    params.onClose = [close] { QTimer::singleShot(0, close); };
    params.padding = QMargins(24, 32, 24, 24);
    // The title and the word-wrapped body are both centred, and the caller's `actions` widget
    // becomes the dialog's only action entry.
    params.title = label(title, style::dialogTitle(), QStringLiteral("dialogTitle"), Qt::AlignCenter);
    params.title->setContentsMargins(0, 0, 0, 8);
    auto* body = label(text, style::dialogText(), QStringLiteral("dialogText"), Qt::AlignCenter);
    body->setWordWrap(true);
    params.content = body;
    params.actions = {actions};
    params.onOutside = close;
    return new DefaultAlertDialog(params);
}

}  // namespace

// Returns true only when there is a current user whose gamer name is present and non-empty; an
// absent name and an empty one are treated alike. Otherwise it pushes the profile route without
// waiting for it, shows the red snack bar, and returns false.
bool LeagueScreen::userCanJoinLeagueOrMessageError() {
    const std::optional<Account>& user = _state->currentUser();
    if (user && user->gamerName() && !user->gamerName()->isEmpty())
        return true;
    runDetached(
        this, _router.push(ProfileRoute()), [](const std::optional<QVariant>&) {},
        QStringLiteral("profile from league"));
    throwSnackBar(this, QStringLiteral("Você precisa vincular sua conta do League of Legends para entrar na liga"),
                  feedback_colors::error);
    return false;
}

void LeagueScreen::openDialogToJoinLeague() {
    // Does nothing while the league has not loaded or a join is already under way, so a second tap
    // cannot open a second dialog.
    if (!_state->league().hasValue() || _state->isJoining())
        return;
    if (!userCanJoinLeagueOrMessageError())
        return;
    // currentUser() holds a value here, because the check above returns true only for a present
    // user. A missing balance or missing cost counts as 0: 50 coins against a cost of 100 opens
    // the balance dialog, while 100 against 100 goes on to confirmation.
    const std::int64_t coins = _state->currentUser()->coinAmount().value_or(0);
    const std::int64_t cost = _state->league().value()->entryCost().value_or(0);
    if (coins < cost)
        openInsufficientBalanceDialog();
    else
        openConfirmationDialog();
}

// The QPointer is null once the dialog has been destroyed, and then nothing is popped.
void LeagueScreen::closeDialog(const QPointer<QWidget>& dialog) {
    if (dialog)
        _services.router.popPage(dialog);
}

void LeagueScreen::openInsufficientBalanceDialog() {
    // The holder is shared by the callbacks built before the dialog exists and is filled once the
    // dialog is made; `self` lets a callback that fires after the screen is gone do nothing.
    auto holder = std::make_shared<QPointer<QWidget>>();
    const QPointer<LeagueScreen> self(this);
    const auto close = [self, holder] {
        if (self)
            self->closeDialog(*holder);
    };
    auto* actions = new QWidget;
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    VantorAuraElevatedButton::Params closeParams;
    // Deferred one turn, like the close mark, so the pop does not happen inside the button's own
    // press handling.
    closeParams.onPressed = [close] { QTimer::singleShot(0, close); };
    closeParams.color = feedback_colors::formError;
    closeParams.contrastColor = palette::white;
    closeParams.child = QStringLiteral("Fechar");
    closeParams.size = style::kBalanceButton;
    auto* closeButton = new VantorAuraElevatedButton(closeParams);
    closeButton->setObjectName(QStringLiteral("closeBalance"));
    VantorAuraElevatedButton::Params rechargeParams;
    // After a one-turn delay, runs recharge with the dialog then held; the coroutine runs
    // detached, so the press returns at once.
    rechargeParams.onPressed = [self, holder] {
        QTimer::singleShot(0, [self, holder] {
            if (self)
                runDetached(self, self->recharge(*holder), QStringLiteral("league recharge"));
        });
    };
    rechargeParams.color = style::accent;
    rechargeParams.contrastColor = style::onAccent;
    rechargeParams.child = QStringLiteral("Recarregar");
    rechargeParams.size = style::kBalanceButton;
    auto* rechargeButton = new VantorAuraElevatedButton(rechargeParams);
    rechargeButton->setObjectName(QStringLiteral("recharge"));
    row->addWidget(closeButton, 1);
    row->addWidget(rechargeButton, 1);

    // The same `close` goes to both the frame and the close button, so a click beside the frame,
    // the close mark and "Fechar" all end in closeDialog.
    auto* dialog = joinDialog(QSizeF(style::kInsufficientDialog), QStringLiteral("Saldo insuficiente"),
                              QStringLiteral("Recarregue sua conta para participar da liga"), actions, close);
    dialog->setObjectName(QStringLiteral("insufficientBalanceDialog"));
    *holder = dialog;
    // The push is detached and its result is dropped; the dialog leaves only through closeDialog.
    runDetached(
        this, _services.router.pushDialog(dialog), [](const std::optional<QVariant>&) {},
        QStringLiteral("insufficient balance"));
}

void LeagueScreen::openConfirmationDialog() {
    // Dereferenced without a check, relying on openDialogToJoinLeague having confirmed the league
    // is loaded.
    const League& league = *_state->league().value();
    auto holder = std::make_shared<QPointer<QWidget>>();
    const QPointer<LeagueScreen> self(this);
    const auto close = [self, holder] {
        if (self)
            self->closeDialog(*holder);
    };
    // Builds one of the two equal-width answer buttons, each with white text on its given fill.
    const auto button = [](const QString& text, QColor fill, const QString& name, std::function<void()> onPressed) {
        VantorAuraElevatedButton::Params params;
        params.onPressed = std::move(onPressed);
        params.color = fill;
        params.contrastColor = palette::white;
        params.child = text;
        // Half the row each.
        params.size = style::kConfirmButton;
        auto* view = new VantorAuraElevatedButton(params);
        view->setObjectName(name);
        return view;
    };
    auto* actions = new QWidget;
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(21);
    row->addWidget(button(QStringLiteral("Não"), league_page_colors::declineFill, QStringLiteral("decline"),
                          [close] { QTimer::singleShot(0, close); }),
                   1);
    row->addWidget(button(QStringLiteral("Sim"), league_page_colors::confirmFill, QStringLiteral("confirm"),
                          [self, holder] {
                              QTimer::singleShot(0, [self, holder] {
                                  if (self)
                                      runDetached(self, self->joinLeague(*holder), QStringLiteral("league join"));
                              });
                          }),
                   1);

    auto* dialog = joinDialog(QSizeF(style::kConfirmDialog), QStringLiteral("Deseja participar dessa liga?"),
                              rules::confirmationText(league.entryCost(), league.cashback()), actions, close);
    dialog->setObjectName(QStringLiteral("joinConfirmationDialog"));
    *holder = dialog;
    runDetached(
        this, _services.router.pushDialog(dialog), [](const std::optional<QVariant>&) {},
        QStringLiteral("join confirmation"));
}

QCoro::Task<> LeagueScreen::recharge(QPointer<QWidget> dialog) {
    // Liveness is taken before any await, so the page's end can still be detected after the store
    // returns.
    const Liveness alive = _life.liveness();
    // The dialog is popped before the store opens, so it is not left beneath it.
    closeDialog(dialog);
    // Until the player leaves the store; then the new balance counts for the next attempt.
    QCoro::Task<std::optional<QVariant>> toStore = _router.push(StoreRoute());
    co_await std::move(toStore);
    // If the page went away while the store was open, the account is not refetched.
    if (!alive)
        co_return;
    co_await fetchAccount(true);
}

QCoro::Task<> LeagueScreen::joinLeague(QPointer<QWidget> dialog) {
    // Once: the second click of a double click on "Sim" finds the join running.
    if (!_state->league().hasValue() || _state->joinAction().isRunning())
        co_return;
    // Taken before the first await, so the code after the join can tell whether the page still
    // exists.
    const Liveness alive = _life.liveness();
    // The fee is taken: the word of it and the new balance outlive this page.
    AppServices& services = _services;
    // The window and state are kept as QPointers, and the services as a reference, so the join
    // lambda does not use `this`.
    const QPointer<QWidget> window = this->window();
    const QPointer<LeaguePageState> state = _state;
    closeDialog(dialog);
    // Set before the run starts, so openDialogToJoinLeague ignores further attempts until it is
    // cleared below.
    state->setJoining(true);
    // A refusal has its own path: the client's red snack bar carries the back end's word and the
    // league is read again below. Anything else is a fault of ours and passes on, after that.
    QCoro::Task<std::optional<ActionEnd<std::monostate>>> joining = state->joinAction().run([state, &services, window] {
        return paidThenTold(state->joinRequest(), services, window, QString::fromUtf8(kJoined));
    });
    std::optional<ActionEnd<std::monostate>> end;
    // A fault is captured rather than left to escape, so the state cleanup below runs first; it is
    // rethrown at the end.
    std::exception_ptr fault;
    try {
        end = co_await std::move(joining);
    } catch (...) {
        fault = std::current_exception();
    }
    // When the page is gone, the state is left untouched, but a captured fault still propagates.
    if (!alive) {
        if (fault)
            std::rethrow_exception(fault);
        co_return;
    }
    // Marks the join only when an end arrived and it carries a value; the account comes from the
    // current session, or is absent when there is none.
    if (end && end->value) {
        const UserSession* user = services.user();
        state->markJoined(user != nullptr ? std::optional<Account>(user->account()) : std::nullopt);
    }
    // The joining flag is cleared and the league reloaded on success and on a refusal alike.
    state->setJoining(false);
    co_await state->loadLeague();
    // Liveness is checked again because the page may have gone during the reload.
    if (alive)
        Q_EMIT joinFinished();
    if (fault)
        std::rethrow_exception(fault);
}

}  // namespace kestrova
