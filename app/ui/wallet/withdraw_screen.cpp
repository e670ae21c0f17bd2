#include "ui/wallet/withdraw_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/loadable.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "theme/vantor_aura_icons.h"
#include "ui/wallet/wallet_style.h"
#include "widgets/feedback/failure_notice.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/form/app_select_field.h"
#include "widgets/form/decorated_text_field.h"
#include "widgets/form/select_search_dialog.h"
#include "core/text_editing_controller.h"
#include "widgets/form/vantor_aura_text_field.h"
#include "widgets/scroll_list.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>


namespace kestrova {

namespace {

namespace style = wallet_style;

}  // namespace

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
    _pixMask->set(maskFor(QString()));

    auto* loading = textLabel(QStringLiteral("Carregando..."), style::loading(), {.alignment = Qt::AlignCenter});
    loading->setObjectName(QStringLiteral("loading"));
    _formPage = buildForm();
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
    connect(_amount, &TextEditingController::textChanged, this, [this](const QString& text) {
        clearServerError(QStringLiteral("gem_amount"));
        guarded(QStringLiteral("withdrawal amount"), [&] { _state->amountEdited(text); });
    });
    connect(_state, &WalletState::quoteChanged, this, &WithdrawScreen::showQuote);
    connect(_state, &WalletState::lastTransferRead, this, &WithdrawScreen::fillFromLastTransfer);
    connect(_state, &WalletState::banksRead, this, &WithdrawScreen::endLoad);
    connect(_state, &WalletState::withdrawalRefused, this, &WithdrawScreen::refuseWithdrawal);

    runDetached(this, fetchAccount(), QStringLiteral("withdrawal account"));
    runDetached(this, _state->loadLastTransfer(), QStringLiteral("last transfer"));
    runDetached(this, _state->loadBanks(), QStringLiteral("banks"));
    rebuild();
}

WithdrawScreen::~WithdrawScreen() = default;

QString WithdrawScreen::bankText(std::optional<qint64> code, const std::optional<QString>& name) {
    return (code ? QString::number(*code) : QString()) + QStringLiteral(" - ") + name.value_or(QString());
}

std::optional<qint64> WithdrawScreen::bankCodeOf(const QString& bankText) {
    const qsizetype dash = bankText.indexOf(QLatin1Char('-'));
    const QString head = (dash < 0 ? bankText : bankText.left(dash)).trimmed();
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    if (!digits.match(head).hasMatch())
        return std::nullopt;
    return head.toLongLong();
}

QString WithdrawScreen::bankNameOf(const QString& bankText) {
    static const QRegularExpression code(QStringLiteral("^\\d+ - "));
    QString name = bankText;
    name.remove(code);
    return name;
}

const std::vector<Bank>& WithdrawScreen::banks() const {
    static const std::vector<Bank> none;
    return _state->banks().value() ? *_state->banks().value() : none;
}

void WithdrawScreen::showQuote() {
    if (_quoteLabel != nullptr)
        _quoteLabel->setText(quoteText());
    Q_EMIT quoteChanged();
}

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

QCoro::Task<> WithdrawScreen::fetchAccount() {
    const Liveness alive = _life.liveness();
    QCoro::Task<bool> read = _state->loadAccount();
    // Nothing to read without a stored account with an id: the page does not wait for it.
    const bool reading = _state->account().isLoading();
    if (reading)
        rebuild();
    co_await std::move(read);
    if (reading && alive)
        endLoad();
}

void WithdrawScreen::endLoad() {
    rebuild();
    if (!isLoading())
        Q_EMIT loaded();
}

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

void WithdrawScreen::setPixMask(const QString& type, const QString& initialText) {
    _pixMask->set(maskFor(type));
    if (!initialText.isEmpty())
        _pixKey->setText(_pixMask->maskText(initialText));
}

void WithdrawScreen::chooseKeyType(const QString& type) {
    if (type.isEmpty())
        return;
    _pixKeyType->setText(type);
    _pixKey->clear();
    setPixMask(type);
    const int index = _keyTypeList->findData(type);
    if (_keyTypeList->currentIndex() != index)
        _keyTypeList->setCurrentIndex(index);
}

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
    if (!validateForm(_formPage)) {
        done();
        co_return;
    }
    bool valid = false;
    try {
        valid = co_await validateWithdrawData();
    } catch (...) {
        done();
        throw;
    }
    if (!alive)
        co_return;
    if (!valid) {
        done();
        co_return;
    }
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
    const Liveness servicesAlive = services.liveness();
    WalletState::End end = WalletState::End::ignored;
    try {
        // A refusal is told through the state's withdrawalRefused while the page lives.
        end = co_await _state->withdraw(cashOut);
    } catch (...) {
        done();
        throw;
    }
    if (end != WalletState::End::done) {
        done();
        co_return;
    }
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
    co_await showSentDialog(_router.root());
    if (!alive)
        co_return;
    co_await fetchAccount();
    if (!alive)
        co_return;
    done();
    StackRouter& router = _router;
    std::vector<PageRouteInfo> lobby{LobbyRoute()};
    co_await router.replaceAll(std::move(lobby));
}

void WithdrawScreen::refuseWithdrawal(const Failure& failure) {
    // The state holds the back end's words on fields: they show under them until edited.
    validateForm(_formPage);
    const bool worded = failure.error && failure.error->detail;
    tellFailure(this, failure,
                {.text = worded ? std::nullopt : std::optional(QStringLiteral("Erro ao solicitar saque. Tente novamente")),
                 .background = style::failure});
}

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
