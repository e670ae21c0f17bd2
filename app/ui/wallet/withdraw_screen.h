#pragma once

#include "core/lifeline.h"
#include "core/mask_text_input_formatter.h"
#include "models/api/bank.h"
#include "ui/wallet/withdraw_keys.h"
#include "ui/wallet/wallet_state.h"

#include <QHash>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace kestrova {

class AppSelectField;
class AppServices;
class Clock;
class DecoratedTextField;
class StackRouter;
class TextEditingController;
class VantorAuraElevatedButton;

// The PIX withdrawal of gems: the amount with the back end's quote, the receiving account's
// holder, bank and PIX key (prefilled from the last withdrawal), the checks, the request and its
// confirmation; then the account is read again into the header and the lobby replaces the stack.
// One request per press: "CONFIRMAR" is disabled from the first check to the end of the request.
class WithdrawScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kQuoteDelay = WalletState::kQuoteDelay;
    static constexpr qint64 kMinimumGems = WalletState::kMinimumGems;
    // Every amount of this many digits is exact as a JSON number on any peer.
    static constexpr int kAmountDigits = 15;

    WithdrawScreen(AppServices& services, StackRouter& router, Clock* clock = nullptr, QWidget* parent = nullptr);
    ~WithdrawScreen() override;

    // The mask of a key type (none for "EMAIL").
    static std::shared_ptr<const MaskTextInputFormatter> maskFor(const QString& type) { return pixKeyMaskFor(type); }
    // "260 - Nu Pagamentos".
    static QString bankText(std::optional<qint64> code, const std::optional<QString>& name) {
        return kestrova::bankText(code, name);
    }
    // The code before the first "-"; none when it is not a whole number.
    static std::optional<qint64> bankCodeOf(const QString& text) { return kestrova::bankCodeOf(text); }
    // The bank text without its leading code and " - ".
    static QString bankNameOf(const QString& text) { return kestrova::bankNameOf(text); }

    bool isLoading() const { return _state->account().isLoading() || _state->banks().isLoading(); }
    QString quoteText() const { return _state->quoteText(); }
    const std::vector<Bank>& banks() const;
    const QHash<QString, QString>& serverErrors() const { return _state->fieldErrors(); }
    WalletState& state() const { return *_state; }

    TextEditingController* amount() const { return _amount; }
    TextEditingController* fullName() const { return _fullName; }
    TextEditingController* bank() const { return _bank; }
    TextEditingController* pixKey() const { return _pixKey; }
    TextEditingController* pixKeyType() const { return _pixKeyType; }
    const PixKeyMask& pixMask() const { return *_pixMask; }

    // The form's views, once the loads are in.
    DecoratedTextField* amountField() const { return _amountField; }
    DecoratedTextField* fullNameField() const { return _fullNameField; }
    AppSelectField* bankField() const { return _bankField; }
    DecoratedTextField* pixKeyField() const { return _pixKeyField; }
    QComboBox* keyTypeList() const { return _keyTypeList; }
    VantorAuraElevatedButton* confirmButton() const { return _confirm; }

    // Chooses a key type, as the type list does.
    void chooseKeyType(const QString& type);
    QCoro::Task<> submit();

    static constexpr const char* kRequired = "Campo obrigatório";
    static constexpr const char* kMinimum = "O valor mínimo de saque é de 100 gemas";

Q_SIGNALS:
    void loaded();
    void lastTransferRead();
    void quoteChanged();
    void submitFinished();

private:
    QCoro::Task<> fetchAccount();
    void fillFromLastTransfer();
    void endLoad();
    void setPixMask(const QString& type, const QString& initialText = QString());
    QCoro::Task<bool> validateWithdrawData();
    // Touches nothing of the page: it may have gone.
    static QCoro::Task<> showSentDialog(StackRouter& root);
    void clearServerError(const QString& key);
    // Puts the back end's refusal under its fields and tells it.
    void refuseWithdrawal(const Failure& failure);
    void showQuote();
    void rebuild();
    QWidget* buildForm();
    QWidget* buildAmountColumn();
    QWidget* buildTransferColumn();
    QComboBox* buildKeyTypeList();

    Lifeline _life{this};
    AppServices& _services;
    StackRouter& _router;
    Clock& _clock;
    WalletState* _state;
    TextEditingController* _amount;
    TextEditingController* _fullName;
    TextEditingController* _bank;
    TextEditingController* _pixKey;
    TextEditingController* _pixKeyType;
    std::shared_ptr<PixKeyMask> _pixMask;
    bool _submitting = false;
    QString _selectedBankText;

    QStackedLayout* _pages = nullptr;
    QWidget* _formPage = nullptr;
    QLabel* _quoteLabel = nullptr;
    DecoratedTextField* _amountField = nullptr;
    DecoratedTextField* _fullNameField = nullptr;
    AppSelectField* _bankField = nullptr;
    DecoratedTextField* _pixKeyField = nullptr;
    QComboBox* _keyTypeList = nullptr;
    VantorAuraElevatedButton* _confirm = nullptr;
};

}  // namespace kestrova
