/*
 * Shows the Steam link page as three step panels, a warning row and a close button, each wrapped
 * in a SlidingPiece and placed by hand on a stage widget. All flow data lives in the
 * SteamLinkState the page owns: its changed signal drives refresh(), recordRead drives
 * fillCodes(), and stepChanged and loaded drive showPieces(). start() runs one event-loop turn
 * after construction; if the state refuses the account, the page shows an error and pops with an
 * empty name. Each time the app becomes active again, the page reads the Steam record once more
 * without the loading view. The page pops with the gamer name known at that moment.
 */
#include "ui/steam/link_steam_account_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "router/stack_router.h"
#include "theme/vantor_aura_icons.h"
#include "ui/steam/link_steam_account_style.h"
#include "ui/steam/steam_link_parts.h"
#include "ui/steam/steam_link_state.h"
#include "widgets/clickable_label.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/glyph_view.h"
#include "widgets/sliding_piece.h"
#include "widgets/text_label.h"
#include "widgets/text_link_button.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"
#include "widgets/vantor_aura/page_panel.h"
#include "widgets/vantor_aura/sliced_corner_container.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace style = link_steam_account_style;

// Masks handed to codeField for the two fields: the auth code mask has three groups, and the match
// code mask has six.
const QString kAuthCodeMask = QStringLiteral("####-#####-####");
const QString kMatchCodeMask = QStringLiteral("####-#####-#####-#####-#####-#####");

}  // namespace

// Forwards to the state's static builder and needs no page or state instance.
QUrl LinkSteamAccountScreen::openIdAddress(int accountId) {
    return SteamLinkState::openIdAddress(accountId);
}

bool LinkSteamAccountScreen::isSteamRegistered(const SteamGamerName& record) {
    return SteamLinkState::isSteamRegistered(record);
}

// The state is built with this page as parent, so it goes when the page goes. _stage gets its
// children in the loop below.
LinkSteamAccountScreen::LinkSteamAccountScreen(AppServices& services, StackRouter& router, int accountId,
                                               QWidget* parent)
    : QWidget(parent), _router(router), _state(new SteamLinkState(services.api, services.session, accountId, this)), _stage(new QWidget) {
    setObjectName(LinkSteamAccountRoute::kName);

    // Indexed by PieceIndex. Each of the five slots is filled before the loop below reparents and
    // wraps them, so none is null there.
    std::array<QWidget*, kPieces> widgets{};
    widgets[kPanel1] = buildPanel1();
    widgets[kPanel2] = buildPanel2();
    widgets[kPanel3] = buildPanel3();

    auto* warningRow = new QWidget;
    warningRow->setObjectName(QStringLiteral("warning"));
    auto* warningLine = new QHBoxLayout(warningRow);
    warningLine->setContentsMargins(0, 0, 0, 0);
    warningLine->setSpacing(8);
    warningLine->addWidget(new GlyphView(VantorAuraIcons::info, style::kWarningIcon, style::warningIcon));
    warningLine->addWidget(
        textLabel(QStringLiteral("Não feche essa janela até o processo ser concluído"), style::body()));
    widgets[kWarning] = warningRow;

    VantorAuraElevatedButton::Params close;
    // The close button pops with the current gamer name, which is empty while no Steam identity is
    // known.
    close.onPressed = [this] {
        // After the click: popping may delete the page at once.
        QTimer::singleShot(0, this, [this] {
            guarded(QStringLiteral("steam link close"), [this] { _router.pop(QVariant(_state->gamerName())); });
        });
    };
    close.color = style::closeColor;
    close.contrastColor = style::onClose;
    close.icon = ButtonIcon::of(VantorAuraIcons::leave, style::kCloseIcon);
    close.child = QStringLiteral("FECHAR");
    _close = new VantorAuraElevatedButton(close);
    _close->setObjectName(QStringLiteral("close"));
    widgets[kClose] = _close;

    // Every widget becomes a child of the stage, and each piece calls place() through its
    // callback, so positions follow the animation progress.
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        widgets[i]->setParent(_stage);
        _pieces[i] = new SlidingPiece(
            widgets[i], std::chrono::milliseconds(style::kAnimationMs), [this] { place(); }, this);
    }
    // The third panel's slide, in or out, ends with a validation.
    connect(_pieces[kPanel3], &SlidingPiece::settled, this,
            [this] { runDetached(this, validateLastMatch(), QStringLiteral("steam validation")); });

    // The loading label is a stage child but not a piece: place() gives it the whole stage rect,
    // and refresh() toggles it against the pieces.
    _loading = textLabel(QStringLiteral("Carregando..."), style::strong(24), {.alignment = Qt::AlignCenter}, _stage);
    _loading->setObjectName(QStringLiteral("loading"));
    // place() reads the stage's own rect, so it must also rerun when the stage itself changes
    // size, not only the page.
    _stage->installEventFilter(this);
    _stage->setMinimumSize(1, 1);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(
        new SlicedCornerContainer(pagePanelParams(QStringLiteral("Vincular Conta"), _stage, style::kFrame)));

    // refresh() re-emits the page's changed signal, so page observers follow every state change.
    connect(_state, &SteamLinkState::changed, this, [this] { refresh(); });
    connect(_state, &SteamLinkState::recordRead, this, [this] { fillCodes(); });
    // While loading the pieces take their places without a slide, so without its end action.
    connect(_state, &SteamLinkState::stepChanged, this, [this] { showPieces(!_state->isLoading()); });
    // The pieces appear in place after the loading view.
    connect(_state, &SteamLinkState::loaded, this, [this] { showPieces(false); });
    // Steam sign-in happens in the browser, so coming back to the app is the moment to read the
    // record again. The silent read keeps the loading view off.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            runDetached(this, fetchSteamGamerName(true), QStringLiteral("steam read"));
    });
    // Sets labels and visibility before any state signal has arrived.
    refresh();
    // Once the page stands in its window, where its first failure is shown.
    QTimer::singleShot(0, this, [this] { guarded(QStringLiteral("steam link"), [this] { start(); }); });
}

LinkSteamAccountScreen::~LinkSteamAccountScreen() = default;

// These accessors only forward to the state and add no logic of their own.
int LinkSteamAccountScreen::step() const {
    return _state->step();
}
QString LinkSteamAccountScreen::gamerName() const {
    return _state->gamerName();
}
bool LinkSteamAccountScreen::isLoading() const {
    return _state->isLoading();
}
bool LinkSteamAccountScreen::isSaving() const {
    return _state->isSaving();
}
bool LinkSteamAccountScreen::isValidating() const {
    return _state->isValidating();
}
bool LinkSteamAccountScreen::isLinked() const {
    return _state->isLinked();
}
bool LinkSteamAccountScreen::hasLinkError() const {
    return _state->hasLinkError();
}
int LinkSteamAccountScreen::validationsStarted() const {
    return _state->validationsStarted();
}

// SteamLinkState::start() refuses when no one is signed in or the account differs. The page then
// shows the error and pops with an empty name, one turn later, so it is not deleted inside this
// call.
void LinkSteamAccountScreen::start() {
    if (_state->start())
        return;
    throwSnackBar(this, QStringLiteral("Erro ao vincular"), feedback_colors::error);
    QTimer::singleShot(
        0, this, [this] { guarded(QStringLiteral("steam link close"), [this] { _router.pop(QVariant(QString())); }); });
}

// Builds panel 1. The Steam picture starts the browser sign-in, and refresh() swaps it for the
// "connected as" line once a name is known. If the image resource fails to load, the label stays
// without a picture. Example scaling: a 200×100 image times 1.2 becomes 240×120, keeping aspect.
QWidget* LinkSteamAccountScreen::buildPanel1() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    auto* steamPicture =
        new ClickableLabel({.what = QStringLiteral("steam sign-in"), .onClick = [this] { connectSteam(); }});
    const QPixmap picture(QStringLiteral(":/assets/images/login_steam.png"));
    if (!picture.isNull())
        steamPicture->setPixmap(picture.scaled((QSizeF(picture.size()) * style::kSteamPictureScale).toSize(),
                                               Qt::KeepAspectRatio, Qt::SmoothTransformation));
    _steamPicture = steamPicture;
    _steamPicture->setObjectName(QStringLiteral("steamSignIn"));
    column->addWidget(_steamPicture, 0, Qt::AlignHCenter);
    _connectedLine = new QWidget;
    auto* line = new QHBoxLayout(_connectedLine);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addStretch(1);
    line->addWidget(textLabel(QStringLiteral("Você está conectado como "), style::body(14)));
    // Plain text, so any markup in a gamer name is shown literally.
    _connectedName = textLabel(QString(), style::gamerName(), {.format = Qt::PlainText});
    _connectedName->setObjectName(QStringLiteral("connectedName"));
    line->addWidget(_connectedName);
    line->addStretch(1);
    column->addWidget(_connectedLine);
    column->addStretch(1);
    return steam_link_parts::stepContainer(
        content,
        textLabel(QStringLiteral("Faça login na sua conta da Steam clicando no botão acima"), style::strong(14),
                  {.wordWrap = true}),
        textLabel(QStringLiteral("Você será redirecionado para o site da Steam para fazer login com segurança."),
                  style::body(12), {.wordWrap = true}),
        QStringLiteral("PASSO 1"), style::kPanel1Width);
}

// Builds panel 2. refresh() keeps both code fields disabled until a gamer name is known, and the
// save button disabled while saving or with no name.
QWidget* LinkSteamAccountScreen::buildPanel2() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // codeField returns the inner line edit, and refresh() enables or disables its parent widget.
    _matchCode = steam_link_parts::codeField(column, QStringLiteral("Código da sua partida mais recente"),
                                             QStringLiteral("CSGO-XXXXX-XXXXX-XXXXX-XXXXX-XXXXX"), kMatchCodeMask,
                                             QStringLiteral("matchCode"));
    _authCode =
        steam_link_parts::codeField(column, QStringLiteral("Código de autenticação"),
                                    QStringLiteral("7BXX-ZRXXX-DHXXX"), kAuthCodeMask, QStringLiteral("authCode"));
    VantorAuraElevatedButton::Params save;
    save.color = style::closeColor;
    save.contrastColor = style::onClose;
    save.fontSize = 18;
    save.child = QStringLiteral("Salvar");
    // Detached: the save outlives this click and reports through the state's signals.
    save.onPressed = [this] { runDetached(this, submitCounterStrikeAdditionalData(), QStringLiteral("steam save")); };
    _save = new VantorAuraElevatedButton(save);
    _save->setObjectName(QStringLiteral("save"));
    column->addSpacing(6);
    column->addWidget(_save, 0, Qt::AlignHCenter);
    column->addStretch(1);

    // A row under the step title whose link opens the help dialog.
    auto* extra = new QWidget;
    auto* extraLine = new QHBoxLayout(extra);
    extraLine->setContentsMargins(0, 0, 0, 0);
    extraLine->setSpacing(0);
    auto* help = new TextLinkButton({.text = QStringLiteral("Clicando Aqui"),
                                     .style = style::body(12),
                                     .color = style::accent,
                                     .underline = true,
                                     .onPressed = [this] { showSteamHelpDialog(); }});
    help->setObjectName(QStringLiteral("helpLink"));
    extraLine->addWidget(help);
    extraLine->addWidget(textLabel(QStringLiteral(" para saber como obter os códigos"), style::body(12)));
    extraLine->addStretch(1);
    return steam_link_parts::stepContainer(
        content, textLabel(QStringLiteral("Informe os códigos da Steam"), style::strong(14), {.wordWrap = true}), extra,
        QStringLiteral("PASSO 2"), style::kPanel2Width);
}

// Builds panel 3. Its four labels and retry button are all present, and refresh() shows them from
// the state's linked, error and validating flags.
QWidget* LinkSteamAccountScreen::buildPanel3() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addStretch(1);
    _linkedTitle = textLabel(QStringLiteral("SUA CONTA ESTÁ VINCULADA"), style::strong(20),
                             {.wordWrap = true, .alignment = Qt::AlignCenter});
    _linkedTitle->setObjectName(QStringLiteral("linked"));
    _linkedText = textLabel(QStringLiteral("Vamos validar suas últimas partidas e enviaremos uma notificação quando "
                                           "estiver tudo pronto. Isso pode levar alguns minutos."),
                            style::body(14), {.wordWrap = true, .alignment = Qt::AlignCenter});
    _errorText = textLabel(QStringLiteral("TIVEMOS PROBLEMAS PARA VINCULAR, POR FAVOR TENTE NOVAMENTE"),
                           style::strong(20), {.wordWrap = true, .alignment = Qt::AlignCenter});
    _errorText->setObjectName(QStringLiteral("linkError"));
    _validating = textLabel(QStringLiteral("Carregando..."), style::body(14), {.alignment = Qt::AlignCenter});
    _validating->setObjectName(QStringLiteral("validating"));
    VantorAuraElevatedButton::Params retry;
    retry.color = style::closeColor;
    retry.contrastColor = style::onClose;
    retry.fontSize = 16;
    retry.child = QStringLiteral("TENTAR NOVAMENTE");
    // Retry starts a fresh validation. A newer one overtakes any still pending.
    retry.onPressed = [this] { runDetached(this, validateLastMatch(), QStringLiteral("steam validation")); };
    auto* retryButton = new VantorAuraElevatedButton(retry);
    retryButton->setObjectName(QStringLiteral("retry"));
    _retry = retryButton;
    for (QWidget* piece : {static_cast<QWidget*>(_linkedTitle), static_cast<QWidget*>(_linkedText),
                           static_cast<QWidget*>(_errorText), static_cast<QWidget*>(_validating)})
        column->addWidget(piece);
    column->addWidget(_retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return steam_link_parts::stepContainer(
        content,
        textLabel(QStringLiteral("Validação das suas últimas partidas"), style::strong(14), {.wordWrap = true}),
        nullptr, QStringLiteral("PASSO 3"), style::kPanel3Width);
}

// silent true uses readAgain(), which leaves the loading view off. false uses load(), which shows
// the loading view until the read ends.
QCoro::Task<> LinkSteamAccountScreen::fetchSteamGamerName(bool silent) {
    return silent ? _state->readAgain() : _state->load();
}

// Runs only on recordRead, which the state emits only when the record holds a value, so value() is
// set here. Example: the auth field is empty and a code is stored, so the field gets that code.
// With no stored code the field is set to empty. The match field is filled the same way.
void LinkSteamAccountScreen::fillCodes() {
    const auto& data = _state->record().value()->counterStrikeAdditionalData();
    // A field the player has typed into keeps its text.
    for (auto [field, stored] : {std::pair{_authCode, data ? data->authCode() : std::nullopt},
                                 std::pair{_matchCode, data ? data->matchId() : std::nullopt}}) {
        if (!field->text().isEmpty())
            continue;
        field->setText(stored.value_or(QString()));
        field->setCursorPosition(0);  // a long code shows from its start
    }
}

void LinkSteamAccountScreen::connectSteam() {
    _state->openSteam();
}

// Sends the fields' current text. The state ignores the call while no gamer name is known.
QCoro::Task<> LinkSteamAccountScreen::submitCounterStrikeAdditionalData() {
    return _state->save(_authCode->text(), _matchCode->text());
}

QCoro::Task<> LinkSteamAccountScreen::validateLastMatch() {
    return _state->validateLastMatch();
}

// The close callback must exist before the dialog does, so it captures a shared holder filled just
// after. The QPointer check skips popping if the dialog is already gone. Popping waits one turn of
// the root router, which the lambdas hold by reference. The dialog's result is ignored.
void LinkSteamAccountScreen::showSteamHelpDialog() {
    auto holder = std::make_shared<QPointer<QWidget>>();
    StackRouter& root = _router.root();
    DefaultAlertDialog* dialog = steam_link_parts::helpDialog([&root, holder] {
        QTimer::singleShot(0, &root, [&root, holder] {
            if (*holder)
                root.popPage(*holder);
        });
    });
    *holder = dialog;
    runDetached(
        this, root.pushDialog(dialog), [](std::optional<QVariant>) {}, QStringLiteral("steam help"));
}

void LinkSteamAccountScreen::showPieces(bool animate) {
    const int step = _state->step();
    // Indexed like PieceIndex. Step 0 shows only the warning and close button. Step 2 gives {true,
    // true, false, true, true}. Step 3 shows all five. A negative step shows none.
    const bool shown[kPieces] = {step > 0, step > 1, step > 2, step >= 0, step >= 0};
    // In place while loading: no slide, so no end action either.
    for (std::size_t i = 0; i < _pieces.size(); ++i)
        _pieces[i]->setShown(shown[i], animate && !_state->isLoading());
    // Positions follow the new shown state even when nothing slides.
    place();
}

// Jumps every piece to its end and places them at once.
void LinkSteamAccountScreen::finishAnimations() {
    for (SlidingPiece* piece : _pieces)
        piece->finish();
    place();
}

// Rebuilds all visibility and labels from the state. While loading, every piece's widget is hidden
// and only the loading label shows.
void LinkSteamAccountScreen::refresh() {
    const QString name = _state->gamerName();
    const bool known = !name.isEmpty();
    const bool loading = _state->isLoading();
    _loading->setVisible(loading);
    for (SlidingPiece* piece : _pieces)
        piece->widget()->setVisible(!loading);
    _steamPicture->setVisible(!known);
    _connectedLine->setVisible(known);
    _connectedName->setText(name);
    _matchCode->parentWidget()->setEnabled(known);
    _authCode->parentWidget()->setEnabled(known);
    // The button takes its params whole, so they are copied, changed and set back.
    VantorAuraElevatedButton::Params save = _save->params();
    save.child = _state->isSaving() ? QStringLiteral("Salvando") : QStringLiteral("Salvar");
    _save->setParams(save);
    _save->setEnabled(!_state->isSaving() && known);
    _linkedTitle->setVisible(_state->isLinked());
    _linkedText->setVisible(_state->isLinked());
    _errorText->setVisible(_state->hasLinkError());
    _validating->setVisible(_state->isValidating());
    // Retry shows only for a failed or refused validation that is not being rerun.
    _retry->setVisible(!_state->isValidating() && _state->hasLinkError());
    VantorAuraElevatedButton::Params close = _close->params();
    const QString label = known ? QStringLiteral("SAIR") : QStringLiteral("FECHAR");
    // setParams runs only when the label actually changes between "FECHAR" and "SAIR".
    if (close.child != label) {
        close.child = label;
        _close->setParams(close);
    }
    place();
    Q_EMIT changed();
}

// Lays out the stage by hand. Each panel's bottom moves linearly from the stage bottom (progress
// 0) to kPanelLift above it (progress 1). Example, stage height 700: progress 0 puts the bottom at
// 700 and the top at 340. Progress 0.5 gives a bottom of 610. Progress 1 gives a bottom of 520 and
// a top of 160. int() drops the fraction.
void LinkSteamAccountScreen::place() {
    const QRect stage = _stage->rect();
    _loading->setGeometry(stage);
    const auto slide = [](qreal hidden, qreal shown, qreal progress) {
        return int(hidden + (shown - hidden) * progress);
    };
    const int widths[] = {style::kPanel1Width, style::kPanel2Width, style::kPanel3Width};
    // Panel 1 sits 40 px from the left, panel 2 is centred, and panel 3 sits 40 px from the right.
    // Example, stage width 1200: lefts of 40, 420 and 860.
    const int lefts[] = {style::kPanelSideInset, (stage.width() - style::kPanel2Width) / 2,
                         stage.width() - style::kPanelSideInset - style::kPanel3Width};
    for (int i = kPanel1; i <= kPanel3; ++i) {
        const int bottom =
            slide(stage.height(), stage.height() - style::kPanelLift, _pieces[std::size_t(i)]->progress());
        _pieces[std::size_t(i)]->widget()->setGeometry(lefts[i], bottom - style::kPanelHeight, widths[i],
                                                       style::kPanelHeight);
    }
    // The warning row sits at its size hint, 24 px in from the bottom and right edges.
    QWidget* warning = _pieces[kWarning]->widget();
    const QSize warningSize = warning->sizeHint();
    warning->setGeometry(stage.width() - style::kWarningInset - warningSize.width(),
                         stage.height() - style::kWarningInset - warningSize.height(), warningSize.width(),
                         warningSize.height());
    // The close button is centred, 24 px above the stage bottom.
    const QSize closeSize = _close->sizeHint();
    _close->setGeometry((stage.width() - closeSize.width()) / 2,
                        stage.height() - style::kCloseBottom - closeSize.height(), closeSize.width(),
                        closeSize.height());
}

void LinkSteamAccountScreen::resizeEvent(QResizeEvent*) {
    place();
}

// The base call still runs, so the filter never eats the event.
bool LinkSteamAccountScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _stage && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

}  // namespace kestrova
