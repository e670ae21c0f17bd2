#pragma once

#include "core/date_time.h"
#include "core/lifeline.h"
#include "models/api/account.h"
#include "models/api/transaction.h"
#include "ui/wallet/wallet_seams.h"
#include "ui/wallet/wallet_state.h"
#include "widgets/list_model.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace kestrova {

class AnimatedFlipCounter;
class AppServices;
class ListView;
class StackRouter;
class VantorAuraElevatedButton;

// The bank page: the gem and coin balances with "SACAR" and "COMPRAR", and the past
// transactions, where a purchase still waiting for its PIX payment offers "Pagar". Loads once,
// and again after a checkout opened from "Pagar" closes.
class TransactionsScreen : public QWidget {
    Q_OBJECT
public:
    TransactionsScreen(AppServices& services, StackRouter& router, WalletSeams seams, QWidget* parent = nullptr);
    ~TransactionsScreen() override;

    const std::vector<Transaction>& transactions() const { return _rows->records(); }
    const std::optional<Account>& account() const { return _state->account().value(); }
    WalletState& state() const { return *_state; }
    AnimatedFlipCounter* gemCounter() const { return _gems; }
    AnimatedFlipCounter* coinCounter() const { return _coins; }
    VantorAuraElevatedButton* withdrawButton() const { return _withdraw; }
    VantorAuraElevatedButton* buyButton() const { return _buy; }

    // "dd/MM/yyyy HH:mm" in the machine's time zone.
    static QString formatDateTime(const DateTime& time);
    // The bundled picture of a currency the wallet knows; empty for any other, which shows the
    // placeholder.
    static QString currencyPicture(const std::optional<QString>& currency);

    // The withdrawal gate, as "SACAR" runs it.
    QCoro::Task<> goToWithdraw();
    QCoro::Task<> goToCheckout(Transaction transaction);

    static constexpr const char* kVerificationTitle = "VERIFICAÇÃO NECESSÁRIA";
    static constexpr const char* kVerificationText =
        "Aponte a câmera do seu celular para o QRCode para iniciar o processo de verificação de identidade.";

Q_SIGNALS:
    void transactionsLoaded();
    void accountLoaded();

private:
    // False when there is no account to read or the back end refused it.
    QCoro::Task<bool> fetchAccount();
    void reload();
    void showBalances();

    Lifeline _life{this};
    AppServices& _services;
    StackRouter& _router;
    WalletSeams _seams;
    WalletState* _state;
    AnimatedFlipCounter* _gems = nullptr;
    AnimatedFlipCounter* _coins = nullptr;
    VantorAuraElevatedButton* _withdraw = nullptr;
    VantorAuraElevatedButton* _buy = nullptr;
    RecordListModel<Transaction>* _rows = nullptr;
    ListView* _table = nullptr;
    // One gate at a time, and no second withdrawal page over the first.
    bool _gateOpen = false;
    bool _withdrawalShown = false;
};

}  // namespace kestrova
