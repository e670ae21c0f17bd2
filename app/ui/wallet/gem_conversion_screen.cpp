/*
 * Runs the two-step gem-to-coin page. A stacked body shows "Carregando..." while the account
 * loads, then a row with the step marks and balance card on the left and a panel whose own stack
 * holds the amount step and the review step. Every visible value comes from refresh(), which reads
 * _review, _preview, the field's text and WalletState, so each change to these is followed by a
 * call to it, and WalletState's accountChanged and convertingChanged call it too. The main
 * button's handler is rebuilt in refresh: on the first step it calls goToRevision, on the review
 * it starts submitConversion.
 */
#include "ui/wallet/gem_conversion_screen.h"

#include "app_services.h"
#include "core/api/loadable.h"
#include "core/async.h"
#include "core/log.h"
#include "router/stack_router.h"
#include "ui/wallet/converter_parts.h"
#include "ui/wallet/wallet_style.h"
#include "widgets/custom_app_bar.h"
#include "widgets/feedback/failure_notice.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/form/app_text_field.h"
#include "core/text_editing_controller.h"
#include "widgets/svg_view.h"
#include "widgets/text_label.h"
#include "widgets/text_link_button.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace style = wallet_style;

// A label and its value side by side at the left of the line; the stretch takes the remaining
// width.
QHBoxLayout* pair(const QString& label, QLabel* value) {
    auto* line = new QHBoxLayout;
    line->setSpacing(12);
    line->addWidget(textLabel(label, style::reviewLabel()));
    line->addWidget(value);
    line->addStretch(1);
    return line;
}

}  // namespace

// The WalletState and the field's controller are children of this page, so they are deleted with
// it.
GemConversionScreen::GemConversionScreen(AppServices& services, StackRouter& router, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      _state(new WalletState(services.api, services.session, nullptr, this)),
      _gems(new TextEditingController(QString(), this)) {
    setObjectName(QStringLiteral("GemConversionRoute"));
    // A page of its own over the dashboard: nothing of it shows through.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, style::converterPage);
    setPalette(colours);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(new CustomAppBar(QStringLiteral("Conversor de Gemas"), popOf(&router)));

    auto* bodyBox = new QWidget;
    // Index 0 of this stack is the loading label and index 1 the row added at the end of the
    // constructor; refresh picks between them with isLoading.
    _body = new QStackedLayout(bodyBox);
    auto* loading = textLabel(QStringLiteral("Carregando..."), style::loading(), {.alignment = Qt::AlignCenter});
    loading->setObjectName(QStringLiteral("loading"));
    _body->addWidget(loading);
    page->addWidget(bodyBox, 1);

    auto* rowBox = new QWidget;
    auto* row = new QHBoxLayout(rowBox);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // The steps and the balance.
    auto* left = new QVBoxLayout;
    left->setContentsMargins(style::kConverterSideMargin, 0, style::kConverterSideMargin, 0);
    left->setSpacing(16);
    // The marks come back in step order; refresh makes the first active on the amount step and the
    // second on the review.
    _stageMarks = addStageMarks(left);
    left->addSpacing(style::kStageGap);
    auto* card = new ConverterCard;
    card->setObjectName(QStringLiteral("balanceCard"));
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(style::kCardPadding, style::kCardPadding, style::kCardPadding, style::kCardPadding);
    auto* gem = new QLabel;
    gem->setPixmap(QPixmap(QStringLiteral(":/assets/images/gem.png")).scaledToHeight(48, Qt::SmoothTransformation));
    cardColumn->addWidget(gem);
    _balance = textLabel(QStringLiteral("0"), style::balanceValue());
    _balance->setObjectName(QStringLiteral("balance"));
    cardColumn->addWidget(_balance);
    cardColumn->addWidget(textLabel(QStringLiteral("Saldo atual"), style::reviewLabel()));
    left->addWidget(card);
    left->addStretch(1);
    row->addLayout(left, 1);

    // The step's panel.
    auto* panel = new ConverterPanel;
    panel->setFixedWidth(style::kConverterPanelWidth);
    auto* panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(style::kConverterPanelMargin, style::kConverterPanelMargin,
                                    style::kConverterPanelMargin, style::kConverterPanelMargin);
    auto* stepsBox = new QWidget;
    // Index 0 is the amount step and index 1 the review; refresh selects one from _review.
    _steps = new QStackedLayout(stepsBox);

    auto* first = new QWidget;
    auto* firstColumn = new QVBoxLayout(first);
    firstColumn->setContentsMargins(0, 0, 0, 0);
    auto* firstRow = new QHBoxLayout;
    firstRow->setSpacing(24);
    firstColumn->addLayout(firstRow);
    firstColumn->addStretch(1);
    AppTextField::Params field;
    field.label = QStringLiteral("Gemas");
    field.controller = _gems;
    // The formatter gets kAmountDigits as its limit; convertGemsFeedback then caps the number at
    // the balance.
    field.inputFormatters = {std::make_shared<DigitsOnlyTextFormatter>(kAmountDigits)};
    // Every edit goes through convertGemsFeedback, which may rewrite the field before recomputing
    // the preview.
    field.onChanged = [this](const QString& text) { convertGemsFeedback(text); };
    field.fillColor = style::card;
    _field = new AppTextField(field);
    _field->setObjectName(QStringLiteral("gems"));
    firstRow->addWidget(_field, 1, Qt::AlignTop);
    auto* coins = new QHBoxLayout;
    coins->setSpacing(12);
    auto* twoCoins = new SvgView(QStringLiteral(":/assets/images/icons/two-coins.svg"), Qt::AlignCenter);
    twoCoins->setFixedSize(48, 48);
    coins->addWidget(twoCoins);
    _preview1 = textLabel(QStringLiteral("0"), style::preview());
    _preview1->setObjectName(QStringLiteral("preview"));
    coins->addWidget(_preview1);
    coins->addStretch(1);
    auto* coinsBox = new QWidget;
    coinsBox->setLayout(coins);
    coins->setContentsMargins(0, 16, 0, 0);
    firstRow->addWidget(coinsBox, 2, Qt::AlignTop);
    _steps->addWidget(first);

    auto* second = new QWidget;
    auto* secondColumn = new QVBoxLayout(second);
    secondColumn->setContentsMargins(0, 0, 0, 0);
    secondColumn->setSpacing(16);
    secondColumn->addWidget(textLabel(QStringLiteral("Detalhes da conversão"), style::reviewTitle()));
    // Plain text, since it shows the typed amount behind a minus sign.
    _reviewGems = textLabel(QString(), style::reviewValue(), {.format = Qt::PlainText});
    _reviewGems->setObjectName(QStringLiteral("reviewGems"));
    _reviewCoins = textLabel(QString(), style::reviewValue());
    _reviewCoins->setObjectName(QStringLiteral("reviewCoins"));
    secondColumn->addLayout(pair(QStringLiteral("Gemas:"), _reviewGems));
    secondColumn->addLayout(pair(QStringLiteral("Moedas:"), _reviewCoins));
    secondColumn->addStretch(1);
    _steps->addWidget(second);
    panelColumn->addWidget(stepsBox, 1);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(24);
    actions->addStretch(1);
    TextLinkButton::Params cancel;
    cancel.text = QStringLiteral("Cancelar");
    cancel.style = style::reviewValue();
    cancel.onPressed = [this] { close(); };
    _cancel = new TextLinkButton(cancel);
    _cancel->setObjectName(QStringLiteral("cancel"));
    actions->addWidget(_cancel);
    VantorAuraElevatedButton::Params action;
    action.child = QStringLiteral("Continuar");
    action.color = style::actionEnabled;
    action.contrastColor = style::onActionEnabled;
    action.fontSize = 18;
    action.size = style::kConverterButton;
    // These params only seed the button: refresh replaces its label, colours and handler on every
    // call.
    _action = new VantorAuraElevatedButton(action);
    _action->setObjectName(QStringLiteral("action"));
    actions->addWidget(_action);
    panelColumn->addLayout(actions);
    row->addWidget(panel);
    _body->addWidget(rowBox);

    connect(_state, &WalletState::accountChanged, this, &GemConversionScreen::refresh);
    // A change in whether a conversion is running reaches refresh, which disables "Confirmar"
    // while one is.
    connect(_state, &WalletState::convertingChanged, this, &GemConversionScreen::refresh);
    connect(_state, &WalletState::conversionRefused, this, [this](const Failure& failure) {
        // The back end's own word, else a general one.
        tellFailure(this, failure,
                    {.text = failure.error && failure.error->detail ? std::nullopt
                                                                    : std::optional(QStringLiteral("Erro inesperado")),
                     .background = style::conversionFailure});
    });
    runDetached(this, fetchAccount(), QStringLiteral("conversion account"));
    // The amount starts at "0", which actionEnabled treats as nothing to convert, so the button
    // starts disabled.
    _gems->setText(QStringLiteral("0"));
    refresh();
}

GemConversionScreen::~GemConversionScreen() = default;

// False for an empty field or a zero amount such as "0", and text that does not parse reads as 0
// too. Also false on the review step while a conversion is running, so a second "Confirmar" cannot
// start another.
bool GemConversionScreen::actionEnabled() const {
    const QString& text = _gems->text();
    if (text.isEmpty() || text.toLongLong() == 0)
        return false;
    return !(_review && isSubmitting());
}

void GemConversionScreen::refresh() {
    _body->setCurrentIndex(isLoading() ? 0 : 1);
    _steps->setCurrentIndex(_review ? 1 : 0);
    // (i == 1) == _review picks one mark: with _review false, mark 0 gives true and is active;
    // with _review true, only mark 1 is.
    for (int i = 0; i < _stageMarks.size(); ++i)
        _stageMarks[i]->setColor((i == 1) == _review ? style::stageActive : style::stageIdle);
    _balance->setText(QString::number(_state->gems()));
    _preview1->setText(QString::number(_preview));
    // Shown as a debit: "12" becomes "-12".
    _reviewGems->setText(QLatin1Char('-') + _gems->text());
    _reviewCoins->setText(QString::number(_preview));
    const bool enabled = actionEnabled();
    // Starting from the button's current params keeps its size and font size; only the label,
    // colours and handler change.
    VantorAuraElevatedButton::Params action = _action->params();
    action.child = _review ? QStringLiteral("Confirmar") : QStringLiteral("Continuar");
    action.color = enabled ? style::actionEnabled : style::actionDisabled;
    action.contrastColor = enabled ? style::onActionEnabled : style::onActionDisabled;
    // Checked again on press, since the amount or the converting flag may have changed since this
    // handler was set.
    action.onPressed = [this] {
        if (!actionEnabled())
            return;
        if (_review)
            runDetached(this, submitConversion(), QStringLiteral("gem conversion"));
        else
            goToRevision();
    };
    _action->setParams(action);
    _action->setEnabled(enabled);
}

void GemConversionScreen::close() {
    // After the click: popping deletes this page.
    QTimer::singleShot(0, this, [this] { _router.popPage(this); });
}

// Starts the account read, then refreshes so the loading label shows. signedIn and stored describe
// the account held before the read completes. After the read nothing more happens if there was no
// account then or the page is gone; otherwise the page is refreshed and accountLoaded emitted, and
// only after that does a missing id throw.
QCoro::Task<> GemConversionScreen::fetchAccount() {
    const Liveness alive = _life.liveness();
    QCoro::Task<bool> read = _state->loadAccount();
    const bool signedIn = account().has_value();
    const bool stored = signedIn && account()->id().has_value();
    refresh();
    co_await std::move(read);
    if (!signedIn)
        co_return;
    // The page may have been deleted during the await, and the members used below would then be
    // gone.
    if (!alive)
        co_return;
    refresh();
    Q_EMIT accountLoaded();
    if (!stored)
        throw std::invalid_argument("The stored account has no id");
}

// With a balance of 30, typing "45" rewrites the field to "30", moves the cursor after its last
// digit and sets the preview to 30 × kCoinsPerGem; clearing the field puts back "0" and a preview
// of 0.
void GemConversionScreen::convertGemsFeedback(const QString& text) {
    if (text.isEmpty())
        _gems->setText(QStringLiteral("0"));
    qint64 amount = text.isEmpty() ? 0 : text.toLongLong();
    const qint64 balance = _state->gems();
    if (amount > balance) {
        amount = balance;
        _gems->setText(QString::number(balance));
        _field->lineEdit()->setCursorPosition(int(_field->lineEdit()->text().size()));
    }
    // amount is at most the balance here, which bounds the product.
    _preview = amount * kCoinsPerGem;
    refresh();
}

void GemConversionScreen::goToRevision() {
    // Only switches step; nothing in this page sets _review back to false.
    _review = true;
    refresh();
}

// Sends the field's amount to WalletState::convert. The Finished guard emits submitFinished on
// every exit of the coroutine, a throw included, as long as the page still exists. A result other
// than done stops with nothing shown; done shows the success snack bar before any navigation.
QCoro::Task<> GemConversionScreen::submitConversion() {
    const Liveness alive = _life.liveness();
    // Told in the window even if this page has gone by the time the conversion is done.
    const QPointer<QWidget> window = this->window();
    // Also after a fault of ours, which passes on to be reported.
    struct Finished {
        GemConversionScreen* screen;
        Liveness alive;
        ~Finished() {
            if (alive)
                Q_EMIT screen->submitFinished();
        }
    } finished{this, alive};
    const WalletState::End end = co_await _state->convert(_gems->text().toLongLong());
    if (end != WalletState::End::done)
        co_return;
    throwSnackBar(alive ? QPointer<QWidget>(this) : window, QString::fromUtf8(kConverted), style::success);
    if (!alive)
        co_return;
    // With more than one page on the root router, the one at index 1 is popped; otherwise
    // WalletState ends the conversion itself.
    StackRouter& root = _router.root();
    if (root.stack().size() > 1)
        root.popPage(root.stack()[1]->page);
    else
        _state->endConversion();
}

}  // namespace kestrova
