#include "ui/wallet/wallet_state.h"

#include "repo/api_client_factory.h"
#include "session/session_manager_service.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/log.h"
#include "session/user_session.h"

#include <QPointer>

#include <memory>

namespace kestrova {

namespace {

QCoro::Task<> thenMarked(QCoro::Task<> request, std::shared_ptr<bool> done) {
    co_await std::move(request);
    *done = true;
}

// The conversion's answer, kept for the session it was made in (when it still runs) by the request
// itself: the header shows the new balances even when the page has gone.
QCoro::Task<Account> convertedFor(QCoro::Task<Account> request, QPointer<UserSession> user,
                                  std::shared_ptr<bool> done) {
    Account account = co_await std::move(request);
    *done = true;
    if (user)
        user->setAccount(account);
    co_return account;
}

// Whether a withdrawal of `amount` went through: the balance the back end now gives has lost it
// (the header follows the read).
QCoro::Task<bool> gemsWithdrawn(QPointer<UserSession> user, qint64 before, qint64 amount) {
    if (!user)
        throw CustomApiError(QStringLiteral("A sessão terminou"));
    const Account account = co_await user->refresh();
    co_return account.gemAmount().value_or(0) <= before - amount;
}

// The account after a conversion of `gems` that got no answer, when it went through: the balance
// the back end now gives has lost them.
QCoro::Task<std::optional<Account>> accountAfterConversion(QPointer<UserSession> user, qint64 before, qint64 gems) {
    if (!user)
        throw CustomApiError(QStringLiteral("A sessão terminou"));
    const Account account = co_await user->refresh();
    if (account.gemAmount().value_or(0) > before - gems)
        co_return std::nullopt;
    co_return account;
}

}  // namespace

WalletState::WalletState(ApiClientFactory& api, SessionManagerService& session, Clock* clock, QObject* parent)
    : QObject(parent),
      _session(session),
      _clock(clock != nullptr ? *clock : Clock::system()),
      _accountRepository(api, context(), true),
      _shoppingCartRepository(api, context()),
      // Says nothing itself: a conversion's failure is told once its outcome is known.
      _gemConversionRepository(api, nullptr),
      _withdrawal(new Action(this)),
      _conversion(new Action(this)) {
    connect(_conversion, &Action::runningChanged, this, &WalletState::convertingChanged);
}

WalletState::~WalletState() = default;

QObject* WalletState::context() {
    return parent() != nullptr ? parent() : this;
}

// --- the balances --------------------------------------------------------------------------------

qint64 WalletState::gems() const {
    return _account.value() ? _account.value()->gemAmount().value_or(0) : 0;
}

qint64 WalletState::coins() const {
    return _account.value() ? _account.value()->coinAmount().value_or(0) : 0;
}

bool WalletState::holdsGems(qint64 amount) const {
    const UserSession* user = _session.user();
    return (user != nullptr ? user->account().gemAmount().value_or(0) : 0) >= amount;
}

QCoro::Task<bool> WalletState::loadAccount() {
    UserSession* user = _session.user();
    if (user == nullptr)
        co_return false;
    _account.set(user->account());
    Q_EMIT accountChanged();
    if (!_account.value()->id())
        co_return false;
    const bool taken = co_await _account.load(user->refresh(context()));
    if (!taken)
        co_return false;
    const bool read = _account.state() == Loadable<Account>::State::value;
    if (read)
        Q_EMIT accountChanged();
    else
        logFailure(QStringLiteral("error on get account"), _account);
    Q_EMIT accountRead();
    co_return read;
}

// --- the statement -------------------------------------------------------------------------------

QCoro::Task<> WalletState::loadStatement() {
    const bool taken = co_await _statement.load(_shoppingCartRepository.listTransactions());
    if (!taken)
        co_return;
    logFailure(QStringLiteral("transactions"), _statement);
    Q_EMIT statementRead();
}

// --- the withdrawal ------------------------------------------------------------------------------

QCoro::Task<> WalletState::loadBanks() {
    const bool taken = co_await _banks.load(_shoppingCartRepository.listBanks());
    if (!taken)
        co_return;
    logFailure(QStringLiteral("banks"), _banks);
    Q_EMIT banksRead();
}

QCoro::Task<> WalletState::loadLastTransfer() {
    const UserSession* user = _session.user();
    if (user == nullptr || !user->account().id())
        co_return;
    const bool taken = co_await _lastTransfer.load(_accountRepository.getLastTransferData(*user->account().id()));
    if (!taken)
        co_return;
    logFailure(QStringLiteral("last transfer"), _lastTransfer);
    Q_EMIT lastTransferRead();
}

void WalletState::amountEdited(const QString& text) {
    // Each change starts the wait afresh and overtakes a quote on its way: only the last amount
    // typed is quoted.
    _quoteTimer.reset();
    _quoting = false;
    if (text.isEmpty()) {
        // Nothing to quote: the last quote stays.
        if (_quote.hasValue())
            _quote.set(*_quote.value());
        else
            _quote.reset();
        Q_EMIT quoteChanged();
        return;
    }
    const qint64 amount = text.toLongLong();
    if (amount < kMinimumGems) {
        _quote.set(Money());
        Q_EMIT quoteChanged();
        return;
    }
    if (_quote.isLoading())
        _quote.set(_quote.value().value_or(Money()));
    _quoting = true;
    Q_EMIT quoteChanged();
    _quoteTimer = _clock.singleShot(kQuoteDelay,
                                    [this, amount] { runDetached(this, quote(amount), QStringLiteral("gem quote")); });
}

QCoro::Task<> WalletState::quote(qint64 amount) {
    // Not taken: a later amount, or the state's end, overtook it.
    const bool taken = co_await _quote.load(_shoppingCartRepository.calculateGems(amount));
    if (!taken)
        co_return;
    logFailure(QStringLiteral("gem quote"), _quote);
    _quoting = false;
    Q_EMIT quoteChanged();
}

QString WalletState::quoteText() const {
    return _quoting ? QStringLiteral("carregando") : _quote.value().value_or(Money()).brl();
}

std::optional<QString> WalletState::fieldError(const QString& key) const {
    const auto found = _fieldErrors.constFind(key);
    if (found == _fieldErrors.constEnd())
        return std::nullopt;
    return *found;
}

QCoro::Task<WalletState::End> WalletState::withdraw(CashOut cashOut) {
    if (_withdrawal->isRunning())
        co_return End::ignored;
    // Set by the request itself, not by the state: the answer counts even when the page has gone.
    const auto done = std::make_shared<bool>(false);
    ShoppingCartRepository& repository = _shoppingCartRepository;
    const QPointer<UserSession> user = _session.user();
    const qint64 before = user != nullptr ? user->account().gemAmount().value_or(0) : 0;
    const qint64 amount = cashOut.gemAmount().value_or(0);
    QCoro::Task<std::optional<ActionEnd<std::monostate>>> withdrawing =
        _withdrawal->run([&repository, cashOut = std::move(cashOut), done, user, before, amount]() mutable {
            return thenMarked(settledBy(repository.withdraw(std::move(cashOut)),
                                        [user, before, amount] { return gemsWithdrawn(user, before, amount); }),
                              done);
        });
    const std::optional<ActionEnd<std::monostate>> end = co_await std::move(withdrawing);
    // None: the state went meanwhile (none runs, so it was sent).
    if (!end)
        co_return *done ? End::done : End::refused;
    if (end->value)
        co_return End::done;
    const Failure& failure = *end->failure;
    // The back end's word on a field stands under that field until it is edited.
    if (failure.error && failure.error->fieldErrors)
        for (const auto& [key, text] : *failure.error->fieldErrors)
            _fieldErrors.insert(key, text);
    Q_EMIT withdrawalRefused(failure);
    co_return End::refused;
}

// --- the gem conversion --------------------------------------------------------------------------

void WalletState::endConversion() {
    _conversion->finish();
}

QCoro::Task<WalletState::End> WalletState::convert(qint64 gems) {
    if (_conversion->isRunning())
        co_return End::ignored;
    // The balances the conversion leaves belong to the session it was made in, if it still runs.
    const QPointer<UserSession> user = _session.user();
    const auto done = std::make_shared<bool>(false);
    const qint64 before = user ? user->account().gemAmount().value_or(0) : 0;
    const QPointer<QObject> tellOn = context();
    GemConversionRepository& repository = _gemConversionRepository;
    // Done, it stays running: the converter leaves, and takes no second press on its way out.
    QCoro::Task<std::optional<ActionEnd<Account>>> converting = _conversion->run(
        [&repository, gems, user, done, before, tellOn] {
            return convertedFor(
                settledBy(
                    repository.convert(gems),
                    [user, before, gems] { return accountAfterConversion(user, before, gems); }, tellOn),
                user, done);
        },
        Action::AfterValue::stayRunning);
    const std::optional<ActionEnd<Account>> end = co_await std::move(converting);
    // None: the state went meanwhile (none runs, so it was sent).
    if (!end)
        co_return *done ? End::done : End::refused;
    if (end->value) {
        _account.set(*end->value);
        Q_EMIT accountChanged();
        co_return End::done;
    }
    Q_EMIT conversionRefused(*end->failure);
    co_return End::refused;
}

}  // namespace kestrova
