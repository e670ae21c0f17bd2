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
#include "widgets/form/text_editing_controller.h"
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
      _accountRepository(services.api, this, true),
      _shoppingCartRepository(services.api, this),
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
        guarded(QStringLiteral("withdrawal amount"), [&] { onAmountEdited(text); });
    });

    runDetached(this, fetchAccount(), QStringLiteral("withdrawal account"));
    runDetached(this, fetchLastPixData(), QStringLiteral("last transfer"));
    runDetached(this, fetchBanks(), QStringLiteral("banks"));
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

QString WithdrawScreen::quoteText() const {
    return _quoteLoading ? QStringLiteral("carregando") : _quote.brl();
}

void WithdrawScreen::showQuote() {
    if (_quoteLabel != nullptr)
        _quoteLabel->setText(quoteText());
    Q_EMIT quoteChanged();
}

std::optional<QString> WithdrawScreen::serverError(const QString& key) const {
    const auto found = _serverErrors.find(key);
    if (found == _serverErrors.end())
        return std::nullopt;
    return *found;
}

void WithdrawScreen::clearServerError(const QString& key) {
    if (!_serverErrors.remove(key))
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
    UserSession* user = _services.user();
    if (user == nullptr || !user->account().id())
        co_return;
    _accountLoading = true;
    rebuild();
    co_await valueOrNone(user->refresh(this), QStringLiteral("error on get account"));
    if (!alive)
        co_return;
    _accountLoading = false;
    rebuild();
    if (!isLoading())
        Q_EMIT loaded();
}

QCoro::Task<> WithdrawScreen::fetchLastPixData() {
    const Liveness alive = _life.liveness();
    const UserSession* user = _services.user();
    if (user == nullptr || !user->account().id())
        co_return;
    const std::optional<CashOut> last = co_await valueOrNone(
        _accountRepository.getLastTransferData(*user->account().id()), QStringLiteral("last transfer"));
    if (!alive)
        co_return;
    if (last && (last->pixKeyType() || last->bankCode())) {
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

QCoro::Task<> WithdrawScreen::fetchBanks() {
    const Liveness alive = _life.liveness();
    _banksLoading = true;
    std::optional<std::vector<Bank>> banks =
        co_await valueOrNone(_shoppingCartRepository.listBanks(), QStringLiteral("banks"));
    if (!alive)
        co_return;
    if (banks)
        _banks = std::move(*banks);
    _banksLoading = false;
    rebuild();
    if (!isLoading())
        Q_EMIT loaded();
}

void WithdrawScreen::onAmountEdited(const QString& text) {
    // Each change starts the wait afresh and overtakes a quote on its way: only the last amount
    // typed is quoted.
    _quoteTimer.reset();
    _quoteRead.reset();
    if (text.isEmpty()) {
        // Nothing to quote: the last quote stays.
        _quoteLoading = false;
        showQuote();
        return;
    }
    const qint64 amount = text.toLongLong();
    if (amount < kMinimumGems) {
        _quoteLoading = false;
        _quote = Money();
        showQuote();
        return;
    }
    _quoteLoading = true;
    showQuote();
    _quoteTimer = _clock.singleShot(kQuoteDelay, [this, amount] {
        runDetached(this, convertGems(amount), QStringLiteral("gem quote"));
    });
}

QCoro::Task<> WithdrawScreen::convertGems(qint64 amount) {
    // Not taken: a later amount, or the page's end, overtook it.
    if (!co_await _quoteRead.load(_shoppingCartRepository.calculateGems(amount)))
        co_return;
    if (_quoteRead.state() == Loadable<Money>::State::value)
        _quote = *_quoteRead.value();
    else
        logLine(QStringLiteral("gem quote: ") + _quoteRead.failure()->text);
    _quoteLoading = false;
    showQuote();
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
    _serverErrors.clear();
    const UserSession* user = _services.user();
    const qint64 balance = user != nullptr ? user->account().gemAmount().value_or(0) : 0;
    if (balance < _amount->text().toLongLong()) {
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
    _serverErrors.clear();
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
    std::exception_ptr fault;
    try {
        co_await _shoppingCartRepository.withdraw(cashOut);
    } catch (...) {
        fault = std::current_exception();
    }
    if (fault) {
        const std::optional<Failure> failure = Failure::of(fault);
        if (!failure) {
            done();
            std::rethrow_exception(fault);
        }
        if (alive)
            refuseWithdrawal(*failure);
        done();
        co_return;
    }
    if (!alive) {
        if (!servicesAlive)
            co_return;
        co_await showSentDialog(services.router);
        if (!servicesAlive)
            co_return;
        if (UserSession* user = services.user())
            co_await valueOrNone(user->refresh(), QStringLiteral("A conta não pôde ser relida"));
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
    // The back end's word on a field stands under that field until it is edited.
    if (failure.error && failure.error->fieldErrors)
        for (const auto& [key, text] : *failure.error->fieldErrors)
            _serverErrors.insert(key, text);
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
