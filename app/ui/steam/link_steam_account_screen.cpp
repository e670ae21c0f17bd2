#include "ui/steam/link_steam_account_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/loadable.h"
#include "core/app_config.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "core/mask_text_input_formatter.h"
#include "core/url_launcher.h"
#include "models/api/account.h"
#include "router/stack_router.h"
#include "theme/vantor_aura_icons.h"
#include "ui/steam/link_steam_account_style.h"
#include "widgets/clickable_label.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/form/vantor_aura_text_field.h"
#include "widgets/glyph_view.h"
#include "widgets/sliding_piece.h"
#include "widgets/text_input_formatting.h"
#include "widgets/text_label.h"
#include "widgets/text_link_button.h"
#include "widgets/thin_scroll_bar.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"
#include "widgets/vantor_aura/page_panel.h"
#include "widgets/vantor_aura/sliced_corner_container.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollArea>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace kestrova {

namespace {

namespace style = link_steam_account_style;

const QString kOpenIdNamespace = QStringLiteral("http://specs.openid.net/auth/2.0");
const QString kIdentifierSelect = QStringLiteral("http://specs.openid.net/auth/2.0/identifier_select");
const QString kAuthCodeMask = QStringLiteral("####-#####-####");
const QString kMatchCodeMask = QStringLiteral("####-#####-#####-#####-#####-#####");

// The description box of a step: faint fill, thin light border.
class DescriptionBox : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), style::boxFill);
        painter.setPen(QPen(style::boxSide, 1));
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

QLineEdit* codeField(QVBoxLayout* column, const QString& label, const QString& hint, const QString& mask,
                     const QString& name) {
    column->addWidget(textLabel(label, style::body(14)));
    VantorAuraTextField::Params params;
    params.hintText = hint;
    // Line breaks would never reach the mask: it takes letters and digits only.
    params.inputFormatters = {
        std::make_shared<MaskTextInputFormatter>(mask, MaskTextInputFormatter::Slot::letterOrDigit)};
    auto* field = new VantorAuraTextField(params);
    field->setObjectName(name);
    field->setMaximumWidth(style::kFieldMaxWidth);
    column->addWidget(field);
    return field->lineEdit();
}

}  // namespace

QUrl LinkSteamAccountScreen::openIdAddress(int accountId) {
    const QString publicApi = AppConfig::current().publicApiUrl;
    QUrlQuery query;
    const auto add = [&query](const QString& key, const QString& value) {
        query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    };
    add(QStringLiteral("openid.ns"), kOpenIdNamespace);
    add(QStringLiteral("openid.mode"), QStringLiteral("checkid_setup"));
    add(QStringLiteral("openid.return_to"),
        publicApi + QStringLiteral("/api/v1/accounts/") + QString::number(accountId) + QStringLiteral("/link_steam"));
    add(QStringLiteral("openid.realm"), publicApi);
    add(QStringLiteral("openid.identity"), kIdentifierSelect);
    add(QStringLiteral("openid.claimed_id"), kIdentifierSelect);
    QUrl address(AppConfig::current().steamOpenIdUrl);
    address.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return address;
}

bool LinkSteamAccountScreen::isSteamRegistered(const SteamGamerName& record) {
    const auto& data = record.counterStrikeAdditionalData();
    const auto filled = [](const std::optional<QString>& text) { return text && !text->isEmpty(); };
    return record.gamerName() && data && filled(data->authCode()) && filled(data->matchId());
}

LinkSteamAccountScreen::LinkSteamAccountScreen(AppServices& services, StackRouter& router, int accountId,
                                               QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      _accountId(accountId),
      _accountRepository(services.api, QPointer<QObject>(this), true),
      _stage(new QWidget) {
    setObjectName(LinkSteamAccountRoute::kName);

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
    close.onPressed = [this] {
        // After the click: popping may delete the page at once.
        QTimer::singleShot(0, this, [this] {
            guarded(QStringLiteral("steam link close"), [this] { _router.pop(QVariant(_gamerName)); });
        });
    };
    close.color = style::closeColor;
    close.contrastColor = style::onClose;
    close.icon = ButtonIcon::of(VantorAuraIcons::leave, style::kCloseIcon);
    close.child = QStringLiteral("FECHAR");
    _close = new VantorAuraElevatedButton(close);
    _close->setObjectName(QStringLiteral("close"));
    widgets[kClose] = _close;

    for (std::size_t i = 0; i < widgets.size(); ++i) {
        widgets[i]->setParent(_stage);
        _pieces[i] = new SlidingPiece(
            widgets[i], std::chrono::milliseconds(style::kAnimationMs), [this] { place(); }, this);
    }
    // The third panel's slide, in or out, ends with a validation.
    connect(_pieces[kPanel3], &SlidingPiece::settled, this,
            [this] { runDetached(this, validateLastMatch(), QStringLiteral("steam validation")); });

    _loading = textLabel(QStringLiteral("Carregando..."), style::strong(24), {.alignment = Qt::AlignCenter}, _stage);
    _loading->setObjectName(QStringLiteral("loading"));
    _stage->installEventFilter(this);
    _stage->setMinimumSize(1, 1);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(
        new SlicedCornerContainer(pagePanelParams(QStringLiteral("Vincular Conta"), _stage, style::kFrame)));

    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && !_refused)
            runDetached(this, fetchSteamGamerName(true), QStringLiteral("steam read"));
    });
    refresh();
    // Once the page stands in its window, where its first failure is shown.
    QTimer::singleShot(0, this, [this] { runDetached(this, start(), QStringLiteral("steam link")); });
}

LinkSteamAccountScreen::~LinkSteamAccountScreen() = default;

QCoro::Task<> LinkSteamAccountScreen::start() {
    // A path may name any account: only the signed-in player's own is linked here.
    const UserSession* user = _services.user();
    if (user == nullptr || user->account().id() != std::optional<std::int64_t>(_accountId)) {
        _refused = true;
        logLine(QStringLiteral("Vínculo da Steam recusado: a conta do caminho não é a do jogador"));
        throwSnackBar(this, QStringLiteral("Erro ao vincular"), feedback_colors::error);
        QTimer::singleShot(0, this, [this] {
            guarded(QStringLiteral("steam link close"), [this] { _router.pop(QVariant(QString())); });
        });
        co_return;
    }
    runDetached(this, fetchSteamGamerName(false), QStringLiteral("steam read"));
    setStep(1);
}

QWidget* LinkSteamAccountScreen::buildStepContainer(QWidget* content, QWidget* description, QWidget* extraDescription,
                                                    const QString& title, int width) {
    auto* panel = new QWidget;
    panel->setObjectName(title);
    panel->setFixedSize(width, style::kPanelHeight);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(textLabel(title, style::panelTitle()), 0, Qt::AlignHCenter);
    column->addWidget(content, 1);
    auto* box = new DescriptionBox;
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(style::kBoxPadding);
    boxColumn->setSpacing(6);
    boxColumn->addWidget(description);
    if (extraDescription != nullptr)
        boxColumn->addWidget(extraDescription);
    column->addWidget(box);
    return panel;
}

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
    _connectedName = textLabel(QString(), style::gamerName(), {.format = Qt::PlainText});
    _connectedName->setObjectName(QStringLiteral("connectedName"));
    line->addWidget(_connectedName);
    line->addStretch(1);
    column->addWidget(_connectedLine);
    column->addStretch(1);
    return buildStepContainer(
        content,
        textLabel(QStringLiteral("Faça login na sua conta da Steam clicando no botão acima"), style::strong(14),
                  {.wordWrap = true}),
        textLabel(QStringLiteral("Você será redirecionado para o site da Steam para fazer login com segurança."),
                  style::body(12), {.wordWrap = true}),
        QStringLiteral("PASSO 1"), style::kPanel1Width);
}

QWidget* LinkSteamAccountScreen::buildPanel2() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    _matchCode =
        codeField(column, QStringLiteral("Código da sua partida mais recente"),
                  QStringLiteral("CSGO-XXXXX-XXXXX-XXXXX-XXXXX-XXXXX"), kMatchCodeMask, QStringLiteral("matchCode"));
    _authCode = codeField(column, QStringLiteral("Código de autenticação"), QStringLiteral("7BXX-ZRXXX-DHXXX"),
                          kAuthCodeMask, QStringLiteral("authCode"));
    VantorAuraElevatedButton::Params save;
    save.color = style::closeColor;
    save.contrastColor = style::onClose;
    save.fontSize = 18;
    save.child = QStringLiteral("Salvar");
    save.onPressed = [this] { runDetached(this, submitCounterStrikeAdditionalData(), QStringLiteral("steam save")); };
    _save = new VantorAuraElevatedButton(save);
    _save->setObjectName(QStringLiteral("save"));
    column->addSpacing(6);
    column->addWidget(_save, 0, Qt::AlignHCenter);
    column->addStretch(1);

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
    return buildStepContainer(
        content, textLabel(QStringLiteral("Informe os códigos da Steam"), style::strong(14), {.wordWrap = true}), extra,
        QStringLiteral("PASSO 2"), style::kPanel2Width);
}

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
    retry.onPressed = [this] { runDetached(this, validateLastMatch(), QStringLiteral("steam validation")); };
    auto* retryButton = new VantorAuraElevatedButton(retry);
    retryButton->setObjectName(QStringLiteral("retry"));
    _retry = retryButton;
    for (QWidget* piece : {static_cast<QWidget*>(_linkedTitle), static_cast<QWidget*>(_linkedText),
                           static_cast<QWidget*>(_errorText), static_cast<QWidget*>(_validating)})
        column->addWidget(piece);
    column->addWidget(_retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return buildStepContainer(
        content,
        textLabel(QStringLiteral("Validação das suas últimas partidas"), style::strong(14), {.wordWrap = true}),
        nullptr, QStringLiteral("PASSO 3"), style::kPanel3Width);
}

QCoro::Task<> LinkSteamAccountScreen::fetchSteamGamerName(bool silent) {
    const Liveness alive = _life.liveness();
    if (!silent) {
        _isLoading = true;
        refresh();
    }
    // Whatever the read gives, the page leaves its loading view; a failed read shows nothing and
    // the page keeps what it had.
    const auto finish = qScopeGuard([this, alive, silent] {
        if (!alive)
            return;
        if (!silent) {
            _isLoading = false;
            // The pieces appear in place after the loading view, without a slide or its end action.
            showPieces(false);
        }
        refresh();
    });
    const std::optional<SteamGamerName> record =
        co_await valueOrNone(_accountRepository.getSteamGamerName(_accountId), QStringLiteral("Conta Steam não lida"));
    if (!alive || !record)
        co_return;
    _gamerName = record->gamerName().value_or(QString());
    const auto& data = record->counterStrikeAdditionalData();
    // A field the player has typed into keeps its text.
    for (auto [field, stored] : {std::pair{_authCode, data ? data->authCode() : std::nullopt},
                                 std::pair{_matchCode, data ? data->matchId() : std::nullopt}}) {
        if (!field->text().isEmpty())
            continue;
        field->setText(stored.value_or(QString()));
        field->setCursorPosition(0);  // a long code shows from its start
    }
    // While loading the pieces take their places without a slide; once shown they slide,
    // and the third panel's slide starts one more validation when it ends.
    if (_gamerName.isEmpty()) {
        setStep(1);
    } else if (isSteamRegistered(*record)) {
        setStep(3);
        runDetached(this, validateLastMatch(), QStringLiteral("steam validation"));
    } else {
        setStep(2);
    }
}

void LinkSteamAccountScreen::connectSteam() {
    const QUrl address = openIdAddress(_accountId);
    if (!url_launcher::launch(address))
        reportException(std::make_exception_ptr(std::runtime_error("Não foi possível abrir a Steam.")),
                        QStringLiteral("steam sign-in"));
}

QCoro::Task<> LinkSteamAccountScreen::submitCounterStrikeAdditionalData() {
    if (_isSaving || _gamerName.isEmpty())
        co_return;
    const Liveness alive = _life.liveness();
    _isSaving = true;
    refresh();
    const QString authCode = _authCode->text();
    const QString matchCode = _matchCode->text();
    const bool saved =
        (co_await valueOrNone(_accountRepository.updateCounterStrikeAdditionalData(_accountId, authCode, matchCode),
                              QStringLiteral("Códigos da Steam não salvos")))
            .has_value();
    if (!alive)
        co_return;
    _isSaving = false;
    if (saved)
        setStep(3);
    refresh();
}

QCoro::Task<> LinkSteamAccountScreen::validateLastMatch() {
    const Liveness alive = _life.liveness();
    ++_validationsStarted;
    _isValidating = true;
    _isLinked = false;
    _hasLinkError = false;
    refresh();
    const bool linked = (co_await valueOrNone(_accountRepository.getLastCounterStrikeMatchId(_accountId),
                                              QStringLiteral("Última partida não validada")))
                            .has_value();
    if (!alive)
        co_return;
    _isLinked = linked;
    _hasLinkError = !linked;
    _isValidating = false;
    refresh();
}

void LinkSteamAccountScreen::showSteamHelpDialog() {
    auto holder = std::make_shared<QPointer<QWidget>>();
    StackRouter& root = _router.root();
    const auto closeDialog = [&root, holder] {
        QTimer::singleShot(0, &root, [&root, holder] {
            if (*holder)
                root.popPage(*holder);
        });
    };
    auto* column = new QWidget;
    auto* rows = new QVBoxLayout(column);
    rows->setSpacing(16);
    const auto paragraph = [&rows](const QString& number, QWidget* text, const QString& picture) {
        auto* line = new QHBoxLayout;
        line->setSpacing(0);
        line->addWidget(textLabel(number, style::helpNumber()), 0, Qt::AlignTop);
        line->addWidget(text, 1);
        rows->addLayout(line);
        if (!picture.isEmpty()) {
            auto* image = new QLabel;
            image->setPixmap(QPixmap(picture).scaledToWidth(style::kHelpPicture, Qt::SmoothTransformation));
            rows->addWidget(image, 0, Qt::AlignHCenter);
        }
    };
    // One run of text with the link inside, so that it wraps as a paragraph.
    QLabel* first = textLabel(QStringLiteral(". Para conseguir os Códigos de Autenticação da Steam, "
                                             "<a href=\"help\" style=\"color: %1\">Clique Aqui.</a>")
                                  .arg(style::accent.name()),
                              style::body(18), {.wordWrap = true, .format = Qt::RichText});
    first->setObjectName(QStringLiteral("steamHelpLink"));
    first->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    QObject::connect(first, &QLabel::linkActivated, first, [](const QString&) {
        // Opens only an http or https address; nothing else happens.
        url_launcher::launch(QUrl(AppConfig::current().steamHelpUrl));
    });
    paragraph(QStringLiteral("01"), first, QString());
    paragraph(QStringLiteral("02"),
              textLabel(QStringLiteral(". Em \"Acesso ao seu histórico de partidas\" você encontrará ambos os códigos. "
                                       "Se eles não estiverem visíveis, é só clicar em \"Criar código de "
                                       "autenticação\"."),
                        style::body(18), {.wordWrap = true}),
              QStringLiteral(":/assets/images/link_cs/step_02.png"));
    paragraph(QStringLiteral("03"),
              textLabel(QStringLiteral(". Cole os dois códigos no nosso app."), style::body(18), {.wordWrap = true}),
              QStringLiteral(":/assets/images/link_cs/step_03.png"));
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(column);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    useThinScrollBar(scroll);
    scroll->setMinimumHeight(420);
    scroll->viewport()->setAutoFillBackground(false);
    column->setAutoFillBackground(false);

    VantorAuraElevatedButton::Params done;
    done.color = style::closeColor;
    done.contrastColor = style::onClose;
    done.child = QStringLiteral("Fechar");
    done.onPressed = closeDialog;
    auto* doneButton = new VantorAuraElevatedButton(done);
    doneButton->setObjectName(QStringLiteral("helpClose"));

    DefaultAlertDialog::Params params;
    params.size = style::kHelpDialog;
    params.showCloseButton = true;
    params.onClose = closeDialog;
    params.title = textLabel(QStringLiteral("Encontre seus códigos de maneira fácil!"), style::strong(24),
                             {.wordWrap = true, .alignment = Qt::AlignCenter});
    params.content = scroll;
    params.actions = {doneButton};
    auto* dialog = new DefaultAlertDialog(params);
    dialog->setObjectName(QStringLiteral("steamHelp"));
    *holder = dialog;
    runDetached(
        this, root.pushDialog(dialog), [](std::optional<QVariant>) {}, QStringLiteral("steam help"));
}

void LinkSteamAccountScreen::setStep(int step) {
    _step = step;
    showPieces(!_isLoading);
}

void LinkSteamAccountScreen::showPieces(bool animate) {
    const bool shown[kPieces] = {_step > 0, _step > 1, _step > 2, _step >= 0, _step >= 0};
    // In place while loading: no slide, so no end action either.
    for (std::size_t i = 0; i < _pieces.size(); ++i)
        _pieces[i]->setShown(shown[i], animate && !_isLoading);
    place();
}

void LinkSteamAccountScreen::finishAnimations() {
    for (SlidingPiece* piece : _pieces)
        piece->finish();
    place();
}

void LinkSteamAccountScreen::refresh() {
    const bool known = !_gamerName.isEmpty();
    _loading->setVisible(_isLoading);
    for (SlidingPiece* piece : _pieces)
        piece->widget()->setVisible(!_isLoading);
    _steamPicture->setVisible(!known);
    _connectedLine->setVisible(known);
    _connectedName->setText(_gamerName);
    _matchCode->parentWidget()->setEnabled(known);
    _authCode->parentWidget()->setEnabled(known);
    VantorAuraElevatedButton::Params save = _save->params();
    save.child = _isSaving ? QStringLiteral("Salvando") : QStringLiteral("Salvar");
    _save->setParams(save);
    _save->setEnabled(!_isSaving && known);
    _linkedTitle->setVisible(_isLinked);
    _linkedText->setVisible(_isLinked);
    _errorText->setVisible(_hasLinkError);
    _validating->setVisible(_isValidating);
    _retry->setVisible(!_isValidating && _hasLinkError);
    VantorAuraElevatedButton::Params close = _close->params();
    const QString label = known ? QStringLiteral("SAIR") : QStringLiteral("FECHAR");
    if (close.child != label) {
        close.child = label;
        _close->setParams(close);
    }
    place();
    Q_EMIT changed();
}

void LinkSteamAccountScreen::place() {
    const QRect stage = _stage->rect();
    _loading->setGeometry(stage);
    const auto slide = [](qreal hidden, qreal shown, qreal progress) {
        return int(hidden + (shown - hidden) * progress);
    };
    const int widths[] = {style::kPanel1Width, style::kPanel2Width, style::kPanel3Width};
    const int lefts[] = {style::kPanelSideInset, (stage.width() - style::kPanel2Width) / 2,
                         stage.width() - style::kPanelSideInset - style::kPanel3Width};
    for (int i = kPanel1; i <= kPanel3; ++i) {
        const int bottom =
            slide(stage.height(), stage.height() - style::kPanelLift, _pieces[std::size_t(i)]->progress());
        _pieces[std::size_t(i)]->widget()->setGeometry(lefts[i], bottom - style::kPanelHeight, widths[i],
                                                       style::kPanelHeight);
    }
    QWidget* warning = _pieces[kWarning]->widget();
    const QSize warningSize = warning->sizeHint();
    warning->setGeometry(stage.width() - style::kWarningInset - warningSize.width(),
                         stage.height() - style::kWarningInset - warningSize.height(), warningSize.width(),
                         warningSize.height());
    const QSize closeSize = _close->sizeHint();
    _close->setGeometry((stage.width() - closeSize.width()) / 2,
                        stage.height() - style::kCloseBottom - closeSize.height(), closeSize.width(),
                        closeSize.height());
}

void LinkSteamAccountScreen::resizeEvent(QResizeEvent*) {
    place();
}

bool LinkSteamAccountScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _stage && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

}  // namespace kestrova
