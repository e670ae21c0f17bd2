/*
 * The withdrawal page: a stacked layout that switches between a loading label and the form, driven
 * by a WalletState. The state loads the account, the last transfer and the bank list, and holds
 * the server's field errors. The constructor builds the form, wires each controller's edits to
 * clear its field's server error, and starts three detached loads. The state's signals then fill
 * the form from the last transfer, refresh the quote, and rebuild once the banks arrive. submit
 * validates locally, sends a CashOut built from the controllers, shows a sent dialog and replaces
 * the stack with the lobby, checking a Liveness token after each await because the page can be
 * deleted while suspended.
 */
#include "ui/wallet/withdraw_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/loadable.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "router/stack_router.h"
#include "theme/input_decoration.h"
#include "theme/vantor_aura_icons.h"
#include "ui/wallet/wallet_style.h"
#include "widgets/feedback/failure_notice.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/form/app_select_field.h"
#include "widgets/form/decorated_text_field.h"
#include "widgets/form/input_decorator.h"
#include "widgets/form/select_search_dialog.h"
#include "core/text_editing_controller.h"
#include "widgets/form/vantor_aura_text_field.h"
#include "widgets/glyph_view.h"
#include "widgets/scroll_list.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"
#include "widgets/vantor_aura/buttons/shiny_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"
#include "widgets/vantor_aura/page_panel.h"
#include "widgets/vantor_aura/sliced_corner_container.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>


namespace kestrova {

namespace {

namespace style = wallet_style;

// The PIX key's field, with the key-type list inside its box, before the text.
class PixKeyField : public DecoratedTextField {
public:
    // Styles the line edit with the input text style and wraps it in an InputDecorator holding the
    // type list. The mask is the screen's shared PixKeyMask, so its later set() takes effect in
    // place.
    PixKeyField(TextEditingController* controller, Validator validator, QWidget* typeList,
                std::shared_ptr<const TextInputFormatter> mask)
        : DecoratedTextField(controller, std::move(validator), nullptr) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        const TextStyle text = inputTextStyle();
        _lineEdit->setFont(text.font());
        QPalette colours = _lineEdit->palette();
        colours.setColor(QPalette::Text, text.resolvedColor(palette::inputText));
        _lineEdit->setPalette(colours);
        _decorator = new InputDecorator(vantorAuraInputDecoration(std::nullopt, typeList), _lineEdit, this);
        column->addWidget(_decorator);
        followController({std::move(mask)});
    }
};

// A top-aligned info glyph beside a word-wrapped note that takes the spare width.
QWidget* infoLine(const QString& text) {
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(new GlyphView(VantorAuraIcons::info, 18, palette::white), 0, Qt::AlignTop);
    line->addWidget(textLabel(text, style::note(), {.wordWrap = true}), 1);
    return box;
}

}  // namespace

// _clock is the given clock, or the system clock when none is given; the state receives its
// address.
WithdrawScreen::WithdrawScreen(AppServices& services, StackRouter& router, Clock* clock, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      _clock(clock != nullptr ? *clock : Clock::system()),
      _state(new WalletState(services.api, services.session, &_clock, this)),
      _amount(new TextEditingController(QString(), this)),
      _fullName(new TextEditingController(QString(), this)),
      _bank(new TextEditingController(QString(), this)),
      _pixKey(new TextEditingController(QString(), this)),
      _pixKeyType(new TextEditingController(QString(), this)),
      _pixMask(std::make_shared<PixKeyMask>()) {
    setObjectName(QStringLiteral("WithdrawRoute"));
    // Until a type is chosen, the empty type's mask applies: 32 letter-or-digit slots.
    _pixMask->set(maskFor(QString()));

    auto* loading = textLabel(QStringLiteral("Carregando..."), style::loading(), {.alignment = Qt::AlignCenter});
    loading->setObjectName(QStringLiteral("loading"));
    // The form is built before the stacked layout, and the rebuild at the end needs both.
    _formPage = buildForm();
    // Index 0 is the loading label and 1 is the form; rebuild switches between them by these
    // indexes.
    _pages = new QStackedLayout(this);
    _pages->addWidget(loading);
    _pages->addWidget(_formPage);

    // A server's field error stands until its field is edited.
    connect(_fullName, &TextEditingController::textChanged, this,
            [this] { clearServerError(QStringLiteral("full_name")); });
    connect(_pixKey, &TextEditingController::textChanged, this,
            [this] { clearServerError(QStringLiteral("pix_key")); });
    connect(_pixKeyType, &TextEditingController::textChanged, this,
            [this] { clearServerError(QStringLiteral("pix_key_type")); });
    connect(_bank, &TextEditingController::textChanged, this, [this] {
        clearServerError(QStringLiteral("bank_code"));
        clearServerError(QStringLiteral("bank_name"));
    });
    // Besides clearing the gem_amount error, each amount edit is handed to the state inside
    // guarded, under its label.
    connect(_amount, &TextEditingController::textChanged, this, [this](const QString& text) {
        clearServerError(QStringLiteral("gem_amount"));
        guarded(QStringLiteral("withdrawal amount"), [&] { _state->amountEdited(text); });
    });
    connect(_state, &WalletState::quoteChanged, this, &WithdrawScreen::showQuote);
    connect(_state, &WalletState::lastTransferRead, this, &WithdrawScreen::fillFromLastTransfer);
    // The bank list arriving ends the load through endLoad, which rebuilds the bank field with the
    // new list.
    connect(_state, &WalletState::banksRead, this, &WithdrawScreen::endLoad);
    connect(_state, &WalletState::withdrawalRefused, this, &WithdrawScreen::refuseWithdrawal);

    // The three loads run detached and may finish in any order. The account read and the bank list
    // each end in endLoad, and a filled last transfer rebuilds on its own.
    runDetached(this, fetchAccount(), QStringLiteral("withdrawal account"));
    runDetached(this, _state->loadLastTransfer(), QStringLiteral("last transfer"));
    runDetached(this, _state->loadBanks(), QStringLiteral("banks"));
    // The first rebuild makes the bank field (with no items until the banks are read) and chooses
    // the page.
    rebuild();
}

WithdrawScreen::~WithdrawScreen() = default;

// A function-local empty vector stands in while the banks have no value, so callers can iterate
// without checking and the reference stays valid.
const std::vector<Bank>& WithdrawScreen::banks() const {
    static const std::vector<Bank> none;
    return _state->banks().value() ? *_state->banks().value() : none;
}

// The label is written only when it exists; quoteChanged is emitted either way.
void WithdrawScreen::showQuote() {
    if (_quoteLabel != nullptr)
        _quoteLabel->setText(quoteText());
    Q_EMIT quoteChanged();
}

// Returns at once when the state held no such error, so plain typing does not revalidate.
// Otherwise the field that showed the error is reset, if an error still shows. gem_amount maps to
// no field, so it only clears the state.
void WithdrawScreen::clearServerError(const QString& key) {
    if (!_state->clearFieldError(key))
        return;
    // Its field shows the server's text no longer.
    FormField* field = nullptr;
    if (key == QLatin1String("full_name"))
        field = _fullNameField;
    else if (key == QLatin1String("pix_key") || key == QLatin1String("pix_key_type"))
        field = _pixKeyField;
    else if (key.startsWith(QLatin1String("bank_")))
        field = _bankField;
    if (field != nullptr && field->errorText())
        field->resetValidation();
}

// QCoro tasks start at once, so by the next line the state already shows whether a read began.
QCoro::Task<> WithdrawScreen::fetchAccount() {
    const Liveness alive = _life.liveness();
    QCoro::Task<bool> read = _state->loadAccount();
    // Nothing to read without a stored account with an id: the page does not wait for it.
    const bool reading = _state->account().isLoading();
    // Shows the loading page while the account is read.
    if (reading)
        rebuild();
    co_await std::move(read);
    // endLoad runs only for a read this call began, and only if the page still exists after the
    // await.
    if (reading && alive)
        endLoad();
}

// loaded is emitted only once nothing is loading; until then, rebuild keeps the loading page
// shown.
void WithdrawScreen::endLoad() {
    rebuild();
    if (!isLoading())
        Q_EMIT loaded();
}

// Fills only from a transfer that was read and has a key type or a bank code. Each setText fires
// textChanged, clearing the server errors for those fields. The type is set before setPixMask so
// the key is masked for it, and _selectedBankText makes rebuild show the bank. lastTransferRead is
// emitted either way.
void WithdrawScreen::fillFromLastTransfer() {
    const std::optional<CashOut>& last = _state->lastTransfer().value();
    if (_state->lastTransfer().state() == Loadable<CashOut>::State::value && (last->pixKeyType() || last->bankCode())) {
        const QString bank = bankText(last->bankCode(), last->bankName());
        _fullName->setText(last->fullName().value_or(QString()));
        _bank->setText(bank);
        _pixKeyType->setText(last->pixKeyType().value_or(QString()));
        setPixMask(_pixKeyType->text(), last->pixKey().value_or(QString()));
        _pixKey->setText(_pixMask->maskText(last->pixKey().value_or(QString())));
        _selectedBankText = bank;
        rebuild();
    }
    Q_EMIT lastTransferRead();
}

// The mask object is shared with the key field, so set() changes its formatting in place. A
// non-empty initialText is rewritten through the new mask; an empty one leaves the key untouched.
void WithdrawScreen::setPixMask(const QString& type, const QString& initialText) {
    _pixMask->set(maskFor(type));
    if (!initialText.isEmpty())
        _pixKey->setText(_pixMask->maskText(initialText));
}

// An empty type is ignored. The key is cleared before the mask changes, so text shaped for the old
// type is not reformatted by the new mask; switching from "CPF" to "EMAIL" empties the key and
// drops the mask.
void WithdrawScreen::chooseKeyType(const QString& type) {
    if (type.isEmpty())
        return;
    _pixKeyType->setText(type);
    _pixKey->clear();
    setPixMask(type);
    const int index = _keyTypeList->findData(type);
    // The list's index is set only when it differs, which also covers a choice the user just made
    // there.
    if (_keyTypeList->currentIndex() != index)
        _keyTypeList->setCurrentIndex(index);
}

// Checks the balance first: holdsGems gets the amount as a number, 0 for empty text. Then every
// field's validator runs. Each failure shows its own snack bar and gives false.
QCoro::Task<bool> WithdrawScreen::validateWithdrawData() {
    _state->clearFieldErrors();
    if (!_state->holdsGems(_amount->text().toLongLong())) {
        throwSnackBar(this, QStringLiteral("Saldo insuficiente"), style::failure);
        co_return false;
    }
    if (!validateForm(_formPage)) {
        throwSnackBar(this, QStringLiteral("Verifique todos os campos."), style::failure);
        co_return false;
    }
    co_return true;
}

// Returns at once while a submit is running. done re-enables the button and emits submitFinished,
// but only while the page exists.
QCoro::Task<> WithdrawScreen::submit() {
    if (_submitting)
        co_return;
    const Liveness alive = _life.liveness();
    _submitting = true;
    _confirm->setEnabled(false);
    const auto done = [this, alive] {
        if (!alive)
            return;
        _submitting = false;
        _confirm->setEnabled(true);
        Q_EMIT submitFinished();
    };
    // Last time's refusals go first, so that the corrected form can pass.
    _state->clearFieldErrors();
    // A first pass shows the field errors before the balance is checked.
    if (!validateForm(_formPage)) {
        done();
        co_return;
    }
    bool valid = false;
    // On a throw, the button comes back before the exception goes on to runDetached.
    try {
        valid = co_await validateWithdrawData();
    } catch (...) {
        done();
        throw;
    }
    // The page may have gone while this was suspended; if so, nothing more is done.
    if (!alive)
        co_return;
    if (!valid) {
        done();
        co_return;
    }
    // The bank text is split back: "12 - Alpha" gives code 12 and name "Alpha". The key is sent
    // through the current mask's unmask, so a masked type sends the unmasked text.
    const QString bank = _bank->text().trimmed();
    const CashOut cashOut({.gemAmount = _amount->text().toLongLong(),
                           .fullName = _fullName->text(),
                           .bankName = bankNameOf(bank),
                           .bankCode = bankCodeOf(bank),
                           .pixKey = _pixMask->unmask(_pixKey->text()),
                           .pixKeyType = _pixKeyType->text()});
    // A request sent is told, and the header follows, even if this page has gone meanwhile; not
    // once the window's services have gone.
    AppServices& services = _services;
    // Taken before the await, so the end of the services can be told apart from the end of the
    // page.
    const Liveness servicesAlive = services.liveness();
    WalletState::End end = WalletState::End::ignored;
    try {
        // A refusal is told through the state's withdrawalRefused while the page lives.
        end = co_await _state->withdraw(cashOut);
    } catch (...) {
        done();
        throw;
    }
    // A refusal or an ignored request re-enables the button; a refusal is reported through
    // refuseWithdrawal while the page lives.
    if (end != WalletState::End::done) {
        done();
        co_return;
    }
    // With the page gone, the dialog goes on the services' router and the signed-in user's account
    // is read again; each step stops if the services have gone.
    if (!alive) {
        if (!servicesAlive)
            co_return;
        co_await showSentDialog(services.router);
        if (!servicesAlive)
            co_return;
        if (UserSession* user = services.user()) {
            QCoro::Task<std::optional<Account>> rereading =
                valueOrNone(user->refresh(), QStringLiteral("A conta não pôde ser relida"));
            co_await std::move(rereading);
        }
        co_return;
    }
    // With the page alive: the dialog goes on the root router, then the account is read afresh.
    co_await showSentDialog(_router.root());
    if (!alive)
        co_return;
    co_await fetchAccount();
    if (!alive)
        co_return;
    // Sent: the button stays off until the page has gone, so nothing is sent twice meanwhile.
    Q_EMIT submitFinished();
    // A local reference, so nothing reads this page's members once replaceAll, which swaps the
    // stack for the lobby, is under way.
    StackRouter& router = _router;
    std::vector<PageRouteInfo> lobby{LobbyRoute()};
    co_await router.replaceAll(std::move(lobby));
}

// Rerunning the validators puts the state's field errors under their fields. A failure carrying
// detail text is told in its own words; otherwise the generic message is passed.
void WithdrawScreen::refuseWithdrawal(const Failure& failure) {
    // The state holds the back end's words on fields: they show under them until edited.
    validateForm(_formPage);
    const bool worded = failure.error && failure.error->detail;
    tellFailure(this, failure,
                {.text = worded ? std::nullopt : std::optional(QStringLiteral("Erro ao solicitar saque. Tente novamente")),
                 .background = style::failure});
}

// The column builders store the widgets used later, so this runs before the first rebuild.
QWidget* WithdrawScreen::buildForm() {
    // Two columns, so that the whole form shows at once: the amount, then the transfer data.
    auto* content = new QWidget;
    auto* columns = new QHBoxLayout(content);
    columns->setContentsMargins(0, style::kContentTop, 0, 0);
    columns->setSpacing(style::kFormGap);
    // Top-aligned, so both columns start level; the trailing stretch keeps them packed to the
    // left.
    columns->addWidget(buildAmountColumn(), 0, Qt::AlignTop);
    columns->addWidget(buildTransferColumn(), 0, Qt::AlignTop);
    columns->addStretch(1);

    auto* scroll = transparentScrollArea();
    setTransparentWidget(scroll, content);

    return new SlicedCornerContainer(pagePanelParams(QStringLiteral("Banco"), scroll, style::kPanel));
}

QWidget* WithdrawScreen::buildAmountColumn() {
    auto* amountBox = new QWidget;
    amountBox->setFixedWidth(style::kFormColumn);
    auto* column = new QVBoxLayout(amountBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(16);
    VantorAuraShiningIconButton::Params back;
    back.icon = ButtonIcon::of(VantorAuraIcons::back);
    back.glowColor = palette::shiningGlow;
    back.onPressed = [this] {
        // After the click: popping deletes this page.
        QTimer::singleShot(0, this, [this] {
            // The last page on the stack is never popped.
            if (_router.stack().size() > 1)
                _router.popPage(this);
        });
    };
    auto* backButton = new VantorAuraShiningIconButton(back);
    backButton->setObjectName(QStringLiteral("back"));
    titleRow->addWidget(backButton);
    titleRow->addWidget(textLabel(QStringLiteral("Saque"), style::pageTitle()));
    titleRow->addStretch(1);
    column->addLayout(titleRow);

    column->addWidget(textLabel(QStringLiteral("Gemas"), style::fieldLabel()));
    auto* amountRow = new QHBoxLayout;
    amountRow->setSpacing(24);
    VantorAuraTextField::Params amount;
    amount.controller = _amount;
    amount.inputFormatters = {std::make_shared<DigitsOnlyTextFormatter>(kAmountDigits)};
    // Runs on every validation, so a low amount raises the snack bar each time. The comparison is
    // numeric: "0150" counts as 150.
    amount.validator = [this](const QString& text) -> std::optional<QString> {
        if (text.isEmpty())
            return QString::fromUtf8(kRequired);
        if (text.toLongLong() < kMinimumGems) {
            throwSnackBar(this, QString::fromUtf8(kMinimum), style::minimumFailure);
            // Marked without words (the snack bar says it): an empty text would count as none.
            return QStringLiteral(" ");
        }
        return std::nullopt;
    };
    auto* amountField = new VantorAuraTextField(amount);
    amountField->setObjectName(QStringLiteral("amount"));
    amountField->setFixedWidth(style::kAmountField);
    amountField->lineEdit()->setAlignment(Qt::AlignCenter);
    amountField->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    // Kept for rebuild, which focuses it once loading ends.
    _amountField = amountField;
    amountRow->addWidget(amountField, 0, Qt::AlignTop);
    _quoteLabel = textLabel(QString(), style::quote());
    _quoteLabel->setObjectName(QStringLiteral("quote"));
    amountRow->addWidget(_quoteLabel, 0, Qt::AlignVCenter);
    amountRow->addStretch(1);
    column->addLayout(amountRow);
    // The label already exists here, so the quote shows before any edit.
    showQuote();
    column->addWidget(infoLine(QStringLiteral("O número mínimo de gemas para saque é 100.")));

    column->addStretch(1);
    return amountBox;
}

QWidget* WithdrawScreen::buildTransferColumn() {
    auto* transferBox = new QWidget;
    transferBox->setFixedWidth(style::kFormColumn);
    auto* column = new QVBoxLayout(transferBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(textLabel(QStringLiteral("Dados da transferência"), style::pageTitle()));

    column->addWidget(textLabel(QStringLiteral("Nome completo"), style::fieldLabel()));
    VantorAuraTextField::Params name;
    name.controller = _fullName;
    name.validator = [this](const QString& text) -> std::optional<QString> {
        if (text.isEmpty())
            return QString::fromUtf8(kRequired);
        return _state->fieldError(QStringLiteral("full_name"));
    };
    _fullNameField = new VantorAuraTextField(name);
    _fullNameField->setObjectName(QStringLiteral("fullName"));
    column->addWidget(_fullNameField);

    column->addWidget(textLabel(QStringLiteral("Banco"), style::fieldLabel()));
    // rebuild finds this placeholder by its object name and puts the bank field into its layout.
    auto* bankSlot = new QWidget;
    bankSlot->setObjectName(QStringLiteral("bankSlot"));
    auto* bankLine = new QVBoxLayout(bankSlot);
    bankLine->setContentsMargins(0, 0, 0, 0);
    column->addWidget(bankSlot);

    column->addWidget(textLabel(QStringLiteral("Chave Pix"), style::fieldLabel()));
    _keyTypeList = buildKeyTypeList();
    // The first failing check is shown: empty key, server's pix_key error, unlisted type, then
    // server's pix_key_type error.
    const DecoratedTextField::Validator keyValidator = [this](const QString& text) -> std::optional<QString> {
        if (text.isEmpty())
            return QString::fromUtf8(kRequired);
        if (auto error = _state->fieldError(QStringLiteral("pix_key")))
            return error;
        if (!isListedPixKeyType(_pixKeyType->text()))
            return QString::fromUtf8(kRequired);
        return _state->fieldError(QStringLiteral("pix_key_type"));
    };
    _pixKeyField = new PixKeyField(_pixKey, keyValidator, _keyTypeList, _pixMask);
    _pixKeyField->setObjectName(QStringLiteral("pixKey"));
    column->addWidget(_pixKeyField);

    column->addWidget(
        infoLine(QStringLiteral("O titular da conta de recebimento deve ser o mesmo do CPF da conta na KS.")));
    column->addSpacing(8);
    // Each press starts submit detached; submit ignores presses while one is running.
    _confirm = mainButton(
        QStringLiteral("CONFIRMAR"), style::kConfirmButton,
        [this] { runDetached(this, submit(), QStringLiteral("withdrawal")); },
        ButtonIcon::of(VantorAuraIcons::proceed));
    _confirm->setObjectName(QStringLiteral("confirm"));
    column->addWidget(_confirm, 0, Qt::AlignRight);
    column->addStretch(1);

    return transferBox;
}

QComboBox* WithdrawScreen::buildKeyTypeList() {
    auto* list = new QComboBox;
    list->setObjectName(QStringLiteral("keyType"));
    list->setFixedWidth(style::kKeyTypeWidth);
    for (const PixKeyType& type : pixKeyTypes())
        list->addItem(type.label, type.wire);
    // Blank until a type is chosen or rebuild selects the controller's type.
    list->setCurrentIndex(-1);
    // Coloured through its palette, as the profile's country codes: a style sheet with a clear
    // background left its list a black box with nothing in it.
    QPalette keyTypes = list->palette();
    for (const QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
        keyTypes.setColor(role, palette::fieldFill);
    for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText})
        keyTypes.setColor(role, palette::white);
    keyTypes.setColor(QPalette::Highlight, palette::payLink);
    keyTypes.setColor(QPalette::HighlightedText, palette::white);
    list->setPalette(keyTypes);
    list->view()->setPalette(keyTypes);
    list->setFont(style::keyType().font());
    // activated fires only on a user's choice, so setCurrentIndex in rebuild and chooseKeyType
    // never re-enters here.
    connect(list, &QComboBox::activated, this, [this, list](int index) {
        guarded(QStringLiteral("key type"), [&] { chooseKeyType(list->itemData(index).toString()); });
    });
    return list;
}

// Each call replaces the bank field with one built from the current banks and remembered choice,
// then reselects the key type and picks the page.
void WithdrawScreen::rebuild() {
    // The bank list: its items and shown choice are set when it is made.
    QWidget* slot = _formPage->findChild<QWidget*>(QStringLiteral("bankSlot"));
    if (_bankField != nullptr)
        delete _bankField;
    AppSelectField::Params bank;
    for (const Bank& entry : banks()) {
        const QString text = bankText(entry.bankCode(), entry.bankName());
        // The same "code - name" text serves as value and label, e.g. "12 - Alpha", so submit can
        // split it back.
        bank.items.append({text, text});
    }
    bank.controller = _bank;
    bank.selectedItem = _selectedBankText.isEmpty() ? std::nullopt : std::optional<QString>(_selectedBankText);
    bank.clock = &_clock;
    // The argument is unused; the bank controller's trimmed text is checked. A text without a
    // leading code, such as " - Alpha", fails the bankCodeOf check.
    bank.validator = [this](const std::optional<QString>&) -> std::optional<QString> {
        const QString text = _bank->text().trimmed();
        if (text.isEmpty())
            return QString::fromUtf8(kRequired);
        // Nothing is sent for a bank the back end gave no code.
        if (!bankCodeOf(text))
            return QStringLiteral("Banco sem código: escolha outro banco");
        if (auto error = _state->fieldError(QStringLiteral("bank_code")))
            return error;
        return _state->fieldError(QStringLiteral("bank_name"));
    };
    _bankField = new AppSelectField(bank);
    _bankField->setObjectName(QStringLiteral("bank"));
    slot->layout()->addWidget(_bankField);

    // -1 for an empty or unlisted type clears the shown choice.
    const int typeIndex = _keyTypeList->findData(_pixKeyType->text());
    _keyTypeList->setCurrentIndex(typeIndex);
    // 0 is the loading label and 1 the form.
    _pages->setCurrentIndex(isLoading() ? 0 : 1);
    if (!isLoading() && !_amountField->lineEdit()->hasFocus())
        _amountField->lineEdit()->setFocus(Qt::OtherFocusReason);
}

// The close button is made before the dialog, so it reaches the dialog through a shared QPointer
// filled in afterwards. The pop is deferred one turn and skipped if the dialog has already gone.
// The task then awaits root's pushDialog.
QCoro::Task<> WithdrawScreen::showSentDialog(StackRouter& root) {
    auto holder = std::make_shared<QPointer<QWidget>>();
    DefaultAlertDialog::Params params;
    params.size = QSizeF(style::kDialogSize);
    params.padding = QMargins(24, 32, 24, 32);
    params.title = textLabel(QStringLiteral("Solicitação enviada"), style::dialogTitle(),
                             {.wordWrap = true, .alignment = Qt::AlignCenter});
    params.content = textLabel(QStringLiteral("A análise da sua solicitação poderá levar até 2 dias úteis para ser "
                                              "concluída.\nAcompanhe o status dela no seu histórico de transações."),
                               style::dialogText(), {.wordWrap = true, .alignment = Qt::AlignCenter});
    auto* close = mainButton(
        QStringLiteral("FECHAR"), style::kDialogButton,
        [&root, holder] {
            // After the click: popping deletes the dialog.
            QTimer::singleShot(0, &root, [&root, holder] {
                if (*holder)
                    root.popPage(*holder);
            });
        },
        ButtonIcon::of(VantorAuraIcons::proceed));
    close->setObjectName(QStringLiteral("close"));
    params.actions = {close};
    auto* dialog = new DefaultAlertDialog(params);
    dialog->setObjectName(QStringLiteral("withdrawalSentDialog"));
    *holder = dialog;
    co_await root.pushDialog(dialog);
}

}  // namespace kestrova
