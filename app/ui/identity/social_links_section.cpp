/*
 * Shows the Discord, Twitch and X cards over a SocialLinksState that the section owns. Each card
 * is rebuilt from the account's username for its network and from the state: a link button, or the
 * username with a remove button that turns into a spinner while the removal runs. Linking goes
 * from the state's waiting signal to a waiting dialog, then to linkEnded, which closes that dialog
 * and shows a snack bar; the flow counts as ended only after the state's linkFlowDone and the
 * dialog's pop. Removal asks in a confirmation dialog, calls the state's disconnect and then
 * rereads the account; the dialog's content, when destroyed, ends the removal in the state.
 */
#include "ui/identity/social_links_section.h"

#include "app_services.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/log.h"
#include "router/stack_router.h"
#include "ui/identity/identity_style.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/painted_box.h"
#include "widgets/scroll_list.h"
#include "widgets/screen_action.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"
#include "widgets/vantor_aura/divider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace style = identity_style;

// One entry per network, in the order of SocialNetwork; key names the card widget.
struct NetworkTexts {
    const char* key;  // object names: "discord"
    QString name;
    QString picture;
    QString dialogTitle;
    QString linkedLabel;
    QString disconnected;
    QString disconnectFailed;
};

const NetworkTexts& textsOf(SocialNetwork network) {
    static const std::array<NetworkTexts, 3> texts{{
        {"discord", QStringLiteral("Discord"), QStringLiteral(":/assets/images/discord_60.png"),
         QStringLiteral("VINCULE O DISCORD"), QStringLiteral("Discord vinculado"),
         QStringLiteral("Sucesso! Conta do Discord desconectada."), QStringLiteral("Erro ao desconectar Discord: ")},
        {"twitch", QStringLiteral("Twitch"), QStringLiteral(":/assets/images/twitch_60.png"),
         QStringLiteral("VINCULE A TWITCH"), QStringLiteral("Twitch vinculada"),
         QStringLiteral("Sucesso! Conta do Twitch desconectada."), QStringLiteral("Erro ao desconectar Twitch: ")},
        {"x", QStringLiteral("X"), QStringLiteral(":/assets/images/x_60.png"), QStringLiteral("VINCULE O X"),
         QStringLiteral("X vinculado"), QStringLiteral("Sucesso! Conta do X desconectada."),
         QStringLiteral("Erro ao desconectar X: ")},
    }};
    // The enum's values 0, 1 and 2 index the array, so its order must follow discord, twitch, x.
    return texts[size_t(network)];
}

std::optional<QString> usernameOf(const Account& account, SocialNetwork network) {
    switch (network) {
        case SocialNetwork::discord:
            return account.discordUsername();
        case SocialNetwork::twitch:
            return account.twitchUsername();
        case SocialNetwork::x:
            return account.xUsername();
    }
    // Reached only by a value outside the three enumerators.
    return std::nullopt;
}

// A title between two dividers, as the small dialogs of this section show it; `top` keeps it
// clear of the frame's close icon.
QWidget* dividedTitle(const QString& text) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new VantorAuraDivider(style::accent));
    column->addWidget(textLabel(text, style::dialogTitle(), {.alignment = Qt::AlignCenter}));
    column->addWidget(new VantorAuraDivider(style::accent));
    return box;
}

// Defaults to the card button's 130 × 36; the confirmation dialog passes 120 × 40.
VantorAuraElevatedButton* smallButton(const QString& label, const QString& name, std::function<void()> onPressed,
                                      QSize size = style::kCardButton) {
    VantorAuraElevatedButton* made = mainButton(label, size, std::move(onPressed));
    made->setObjectName(name);
    return made;
}

// A card's box: the dark fill inside a thin outline.
PaintedBox* linkCard() {
    return new PaintedBox([](QPainter& painter, const QRectF& box) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(style::cardOutline, 1));
        painter.setBrush(style::cardFill);
        // The half-pixel inset puts the 1-pixel outline wholly inside the box instead of half
        // clipped at its edge.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    });
}

}  // namespace

// With no clock in the params the system clock paces the status checks.
SocialLinksSection::SocialLinksSection(AppServices& services, Params params, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _params(std::move(params)),
      _state(new SocialLinksState(services.api, _params.clock != nullptr ? *_params.clock : Clock::system(), this)) {
    setObjectName(QStringLiteral("socialLinks"));
    connect(_state, &SocialLinksState::statusChecked, this, &SocialLinksSection::statusChecked);
    connect(_state, &SocialLinksState::waiting, this, [this](SocialNetwork network) {
        // Marked open and not closing before the push, so a linkEnded that follows can close this
        // dialog.
        _dialogOpen = true;
        _dialogClosing = false;
        runDetached(this, showWaitingDialog(textsOf(network).dialogTitle), QStringLiteral("social link dialog"));
    });
    connect(_state, &SocialLinksState::linkEnded, this, &SocialLinksSection::onLinkEnded);
    connect(_state, &SocialLinksState::linkFlowDone, this, &SocialLinksSection::endFlowIfDone);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(textLabel(QStringLiteral("Contas vinculadas"), style::sectionTitle()));
    auto* row = new QHBoxLayout;
    row->setSpacing(style::kCardGap);
    for (int i = 0; i < 3; ++i) {
        auto* card = linkCard();
        card->setObjectName(QString::fromLatin1(textsOf(SocialNetwork(i)).key));
        // Fixed size 165 × int(165 / 0.9) = 165 × 183.
        card->setFixedSize(style::kCardWidth, int(style::kCardWidth / style::kCardAspect));
        auto* cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(12, 12, 12, 12);
        _cards[size_t(i)] = card;
        row->addWidget(card);
    }
    row->addStretch();
    column->addLayout(row);
    // Connected after the cards exist, since rebuildCards reaches into each of them.
    connect(_state, &SocialLinksState::disconnectingChanged, this, [this](SocialNetwork network) {
        rebuildCards();
        Q_EMIT disconnectingChanged(network);
    });
    rebuildCards();
}

// A dialog still open keeps its own buttons: they find the section gone and only close it.
SocialLinksSection::~SocialLinksSection() = default;

void SocialLinksSection::setAccount(std::optional<Account> account) {
    _account = std::move(account);
    rebuildCards();
}

// Each card's layout is emptied and refilled: picture and name, then a link button when the
// account has no username for the network, or the username with a remove button or spinner.
void SocialLinksSection::rebuildCards() {
    for (int i = 0; i < 3; ++i) {
        const SocialNetwork network = SocialNetwork(i);
        const NetworkTexts& texts = textsOf(network);
        QWidget* card = _cards[size_t(i)];
        auto* column = static_cast<QVBoxLayout*>(card->layout());
        clearLayout(column);
        auto* picture = new QLabel;
        picture->setPixmap(
            QPixmap(texts.picture)
                .scaled(style::kCardPicture, style::kCardPicture, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        picture->setAlignment(Qt::AlignCenter);
        column->addWidget(picture, 0, Qt::AlignHCenter);
        column->addWidget(textLabel(texts.name, style::cardName(), {.alignment = Qt::AlignCenter}));
        column->addStretch();
        // Without an account every card shows a link button.
        const std::optional<QString> username = _account ? usernameOf(*_account, network) : std::nullopt;
        if (!username) {
            VantorAuraElevatedButton* linkButton =
                smallButton(QStringLiteral("VINCULAR"), QStringLiteral("link"), [this, network] { link(network); });
            // During a flow the link buttons lose their action, so no second flow starts from
            // another card.
            if (isLinking())
                linkButton->setParams([&] {
                    VantorAuraElevatedButton::Params params = linkButton->params();
                    params.onPressed = nullptr;
                    return params;
                }());
            column->addWidget(linkButton, 0, Qt::AlignHCenter);
            continue;
        }
        QLabel* name =
            textLabel(*username, style::linkedName(), {.alignment = Qt::AlignCenter, .format = Qt::PlainText});
        name->setObjectName(QStringLiteral("username"));
        column->addWidget(name);
        column->addSpacing(8);
        if (isDisconnecting(network)) {
            // The label gives way to a spinner while the removal runs; the button does nothing.
            VantorAuraElevatedButton* busy = smallButton(QString(), QStringLiteral("remove"), nullptr);
            // The spinner is a child of the empty button, placed by hand in its middle: (130 - 16)
            // / 2 = 57 and (36 - 16) / 2 = 10.
            auto* spinner = new CircularProgressIndicator(16, 2, palette::white, busy);
            spinner->setObjectName(QStringLiteral("removing"));
            spinner->move((style::kCardButton.width() - 16) / 2, (style::kCardButton.height() - 16) / 2);
            column->addWidget(busy, 0, Qt::AlignHCenter);
        } else {
            column->addWidget(smallButton(QStringLiteral("REMOVER"), QStringLiteral("remove"),
                                          [this, network] { askToDisconnect(network); }),
                              0, Qt::AlignHCenter);
        }
    }
}

// --- linking ------------------------------------------------------------------------------------

void SocialLinksSection::link(SocialNetwork network) {
    // A second press while a flow runs does nothing; after starting, the cards are rebuilt so the
    // other link buttons go inert.
    if (isLinking())
        return;
    _state->link(network);
    rebuildCards();
}

// The waiting dialog closes whatever the end; only a link adds the reward text and rereads the
// account, and a cancel, which the player chose, shows nothing.
void SocialLinksSection::onLinkEnded(SocialNetwork network, SocialLinksState::LinkEnd end, const QString& text) {
    using End = SocialLinksState::LinkEnd;
    closeWaitingDialog();
    switch (end) {
        case End::linked:
            throwSnackBar(this,
                          QStringLiteral("Sucesso! ") + textsOf(network).linkedLabel + QStringLiteral(": ") + text,
                          style::success);
            refreshAccount();
            break;
        case End::timedOut:
            throwSnackBar(this, QStringLiteral("O tempo limite excedeu ou a vinculação foi cancelada."), style::timeout,
                          style::onTimeout);
            break;
        case End::failed:
            throwSnackBar(this, QStringLiteral("Erro ao vincular: ") + text, style::failure);
            break;
        case End::cancelled:
            break;
    }
}

// Built fresh for each flow; dialogHandle is shared with the cancel button so it can still pop the
// dialog after the section has gone.
QCoro::Task<> SocialLinksSection::showWaitingDialog(QString title) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(textLabel(QStringLiteral("Conclua o vínculo com a plataforma e ganhe 100 moedas."), style::body(),
                                {.wordWrap = true, .alignment = Qt::AlignCenter}));
    column->addWidget(new CircularProgressIndicator(20, 2, palette::white), 0, Qt::AlignHCenter);
    QPointer<SocialLinksSection> section(this);
    StackRouter* root = &_services.router;
    auto dialogHandle = std::make_shared<QPointer<QWidget>>();
    column->addWidget(smallButton(QStringLiteral("Cancelar"), QStringLiteral("cancel"),
                                  [section, root, dialogHandle] {
                                      // With the section alive, cancelling stops further checks
                                      // and closes the dialog through the usual guarded path.
                                      if (section) {
                                          section->_state->cancelLink();
                                          section->closeWaitingDialog();
                                          return;
                                      }
                                      QTimer::singleShot(0, root, [root, dialogHandle] {
                                          if (*dialogHandle)
                                              root->popPage(*dialogHandle);
                                      });
                                  }),
                      0, Qt::AlignHCenter);
    DefaultAlertDialog::Params params;
    params.size = QSizeF(style::kLinkDialogWidth, 240);
    params.padding = QMargins(24, 24, 24, 24);
    params.title = dividedTitle(title);
    params.content = content;
    auto* dialog = new DefaultAlertDialog(params);
    dialog->setObjectName(QStringLiteral("socialLinkDialog"));
    *dialogHandle = dialog;
    _dialog = dialog;
    // The section may go while the dialog is open; liveness is checked after the await before
    // touching any member.
    const Liveness alive = _life.liveness();
    StackRouter& router = _services.router;
    std::optional<QVariant> ignored = co_await router.pushDialog(dialog);
    Q_UNUSED(ignored);
    if (!alive)
        co_return;
    // The dialog has gone, so the flow may end now if the state's checks are done as well.
    _dialogOpen = false;
    endFlowIfDone();
}

// Does nothing when no dialog is open, a close is already queued or the dialog was deleted, so
// several ends close it once.
void SocialLinksSection::closeWaitingDialog() {
    if (!_dialogOpen || _dialogClosing || !_dialog)
        return;
    _dialogClosing = true;
    QPointer<QWidget> dialog = _dialog;
    StackRouter* router = &_services.router;
    // After whatever click or reply led here: the router may delete the view at once.
    QTimer::singleShot(0, router, [router, dialog] {
        if (dialog)
            router->popPage(dialog);
    });
}

// The flow ends once its checks are done and its waiting dialog has gone.
void SocialLinksSection::endFlowIfDone() {
    // Reached from the state's linkFlowDone and after the waiting dialog's pop; the rebuild gives
    // the link buttons their action again.
    if (isLinking())
        return;
    rebuildCards();
    Q_EMIT linkFlowEnded();
}

// --- removal ------------------------------------------------------------------------------------

void SocialLinksSection::askToDisconnect(SocialNetwork network) {
    auto holder = std::make_shared<QPointer<QWidget>>();
    StackRouter* router = &_services.router;
    const auto closeDialog = [router, holder] {
        QTimer::singleShot(0, router, [router, holder] {
            if (*holder)
                router->popPage(*holder);
        });
    };
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(textLabel(QStringLiteral("Desconectar sua conta removerá as 100 moedas de sua carteira.\n"
                                               "Caso você tenha menos de 100 moedas, seu saldo ficará negativo."),
                                style::body().withSize(14), {.wordWrap = true, .alignment = Qt::AlignCenter}));
    auto* actions = new QWidget;
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const QSize size(120, 40);
    VantorAuraElevatedButton* cancel =
        smallButton(QStringLiteral("Cancelar"), QStringLiteral("cancel"), closeDialog, size);
    VantorAuraElevatedButton* confirm = smallButton(QStringLiteral("Confirmar"), QStringLiteral("confirm"), {}, size);
    confirm->setParams([&] {
        VantorAuraElevatedButton::Params params = confirm->params();
        QPointer<SocialLinksSection> section(this);
        // Pressed after the section went, confirm only closes the dialog.
        params.onPressed = [section, network, closeDialog] {
            if (!section) {
                closeDialog();
                return;
            }
            runDetached(
                section,
                [](SocialLinksSection* section, SocialNetwork which, std::function<void()> done) -> QCoro::Task<> {
                    // The section may go during the removal; the liveness taken here guards the
                    // snack bar, signal and reread after the await.
                    const Liveness alive = section->_life.liveness();
                    QCoro::Task<std::optional<ActionEnd<QString>>> removing = section->_state->disconnect(which);
                    const std::optional<ActionEnd<QString>> end = co_await std::move(removing);
                    // None: a removal of that network runs already, or the section went.
                    if (end && alive) {
                        const NetworkTexts& texts = textsOf(which);
                        if (end->failure)
                            throwSnackBar(section, texts.disconnectFailed + end->failure->text, style::failure);
                        else
                            throwSnackBar(section, texts.disconnected, style::success);
                        Q_EMIT section->disconnectEnded();
                        section->refreshAccount();
                    }
                    // The dialog closes in every case, whether the removal ended or nothing was
                    // sent.
                    done();
                }(section, network, closeDialog),
                QStringLiteral("social disconnect"));
        };
        return params;
    }());
    // The button does nothing while the network's removal runs: one removal however often pressed.
    // A removal done keeps it so until the dialog has gone.
    (new ScreenAction(content, &_state->disconnecting(network)))->bindButton(confirm, QStringLiteral("Confirmar"));
    // The dialog's content is destroyed once it is popped; only then does the state end the
    // removal, which rebuilds the cards without the spinner. With the section gone, this
    // connection is dropped.
    connect(content, &QObject::destroyed, this, [this, network] { _state->endDisconnect(network); });
    row->addWidget(cancel);
    row->addWidget(confirm);
    DefaultAlertDialog::Params params;
    params.size = QSizeF(style::kLinkDialogWidth, 240);
    params.showCloseButton = true;
    params.onClose = closeDialog;
    params.padding = QMargins(16, 16, 16, 24);
    params.title = dividedTitle(QStringLiteral("DESEJA CONFIRMAR"));
    params.content = content;
    params.actions = {actions};
    auto* dialog = new DefaultAlertDialog(params);
    dialog->setObjectName(QStringLiteral("disconnectDialog"));
    *holder = dialog;
    // The push runs detached on the router, not on the section, so the dialog and its await
    // outlive the section; the popped value is not used.
    runDetached(
        router,
        [](StackRouter& on, QWidget* shown) -> QCoro::Task<> {
            std::optional<QVariant> ignored = co_await on.pushDialog(shown);
            Q_UNUSED(ignored);
        }(*router, dialog),
        QStringLiteral("social disconnect dialog"));
}

// A refresh given in the params replaces the section's own read of the account.
void SocialLinksSection::refreshAccount() {
    if (_params.refreshAccount) {
        _params.refreshAccount();
        return;
    }
    runDetached(this, readAccount(), QStringLiteral("account"));
}

// Rereads through the user session only when an account with an id is shown and a session exists.
QCoro::Task<> SocialLinksSection::readAccount() {
    UserSession* user = _services.user();
    if (!_account || !_account->id() || user == nullptr)
        co_return;
    const Liveness alive = _life.liveness();
    // The interceptor has told a failure; the cards keep what they show.
    QCoro::Task<std::optional<Account>> rereading =
        valueOrNone(user->refresh(this), QStringLiteral("Conta não relida"));
    std::optional<Account> account = co_await std::move(rereading);
    // A failed read or a section gone meanwhile leaves the cards as they are; otherwise setAccount
    // rebuilds them before accountRefreshed is emitted.
    if (!alive || !account)
        co_return;
    setAccount(std::move(account));
    Q_EMIT accountRefreshed();
}

}  // namespace kestrova
