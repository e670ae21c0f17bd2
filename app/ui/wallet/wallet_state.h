#pragma once

#include "core/api/action.h"
#include "core/api/loadable.h"
#include "core/lifeline.h"
#include "core/money.h"
#include "models/api/account.h"
#include "models/api/bank.h"
#include "models/api/cash_out.h"
#include "models/api/transaction.h"
#include "repo/account_repo.h"
#include "repo/gem_conversion_repo.h"
#include "repo/shopping_cart_repo.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace kestrova {

class ApiClientFactory;
class SessionManagerService;
class Clock;
class ClockTimer;

// What the wallet's pages read and do, without their widgets: the player's balances (through the
// session), the statement, the withdrawal's banks, prefill, quote and request, and the gem
// conversion. Each page makes its own and runs the commands it needs; its parent is the page on
// which the HTTP client tells a failed request.
class WalletState : public QObject {
    Q_OBJECT
public:
    // How a request that moves money ended. `refused`: the back end refused it or no answer came,
    // told through withdrawalRefused or conversionRefused while the state lives.
    enum class End { done, refused, ignored };

    static constexpr std::chrono::milliseconds kQuoteDelay{500};
    static constexpr qint64 kMinimumGems = 100;
    static constexpr qint64 kCoinsPerGem = 4;

    explicit WalletState(ApiClientFactory& api, SessionManagerService& session, Clock* clock = nullptr, QObject* parent = nullptr);
    ~WalletState() override;

    // The account stored at sign-in until the back end's copy arrives; kept through a failed read.
    const Loadable<Account>& account() const { return _account; }
    qint64 gems() const;
    qint64 coins() const;
    // Whether the session's account holds `amount` gems (the account a reply stored last).
    bool holdsGems(qint64 amount) const;
    // Shows the session's account, then reads the back end's. False when there is none with an id
    // to read, the read failed, or a later read overtook it.
    QCoro::Task<bool> loadAccount();

    // The statement's first page.
    const Loadable<std::vector<Transaction>>& statement() const { return _statement; }
    QCoro::Task<> loadStatement();

    const Loadable<std::vector<Bank>>& banks() const { return _banks; }
    QCoro::Task<> loadBanks();
    // The last withdrawal's transfer data, which fills the form in.
    const Loadable<CashOut>& lastTransfer() const { return _lastTransfer; }
    QCoro::Task<> loadLastTransfer();

    // The withdrawal amount's field changed: from the minimum, the back end quotes the last amount
    // once typing rests for kQuoteDelay.
    void amountEdited(const QString& text);
    bool isQuoting() const { return _quoting; }
    // "carregando" while a quote is due, else the last quote in reais.
    QString quoteText() const;

    // The back end's words on the withdrawal's fields, from its last refusal.
    const QHash<QString, QString>& fieldErrors() const { return _fieldErrors; }
    std::optional<QString> fieldError(const QString& key) const;
    // False when there was none.
    bool clearFieldError(const QString& key) { return _fieldErrors.remove(key); }
    void clearFieldErrors() { _fieldErrors.clear(); }
    // Sends the withdrawal; nothing while one runs.
    QCoro::Task<End> withdraw(CashOut cashOut);

    bool isConverting() const { return _conversion->isRunning(); }
    // Gems into coins; the session keeps the account the back end answers with, even when the
    // page has gone meanwhile. Nothing while a conversion runs. Done, the conversion stays running
    // until `endConversion`: the page leaves meanwhile.
    QCoro::Task<End> convert(qint64 gems);
    void endConversion();

Q_SIGNALS:
    void accountChanged();
    // After each account read that was not overtaken, well or not.
    void accountRead();
    void statementRead();
    void banksRead();
    void lastTransferRead();
    void quoteChanged();
    void convertingChanged(bool converting);
    // The back end refused the withdrawal (fieldErrors() holds its words on fields) or it failed.
    void withdrawalRefused(const Failure& failure);
    void conversionRefused(const Failure& failure);

private:
    QObject* context();
    QCoro::Task<> quote(qint64 amount);

    Lifeline _life{this};
    SessionManagerService& _session;
    Clock& _clock;
    AccountRepository _accountRepository;
    ShoppingCartRepository _shoppingCartRepository;
    GemConversionRepository _gemConversionRepository;

    Loadable<Account> _account;
    Loadable<std::vector<Transaction>> _statement;
    Loadable<std::vector<Bank>> _banks;
    Loadable<CashOut> _lastTransfer;
    Loadable<Money> _quote;
    bool _quoting = false;
    std::unique_ptr<ClockTimer> _quoteTimer;
    QHash<QString, QString> _fieldErrors;
    Action* _withdrawal;
    Action* _conversion;
};

}  // namespace kestrova
