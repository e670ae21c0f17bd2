#pragma once

#include "core/lifeline.h"
#include "models/api/account.h"
#include "ui/wallet/wallet_state.h"

#include <QWidget>

#include <optional>

class QLabel;
class QStackedLayout;

namespace kestrova {

class AppServices;
class AppTextField;
class StackRouter;
class StageIcon;
class TextEditingController;
class TextLinkButton;
class VantorAuraElevatedButton;

// Gems into coins at four coins a gem, in two steps: the amount with the coins it gives, then the
// review and "Confirmar". An amount above the balance is cut to the balance while typing. The
// account the back end answers with is stored and shown in the header.
class GemConversionScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kCoinsPerGem = WalletState::kCoinsPerGem;
    // Four times any amount of this many digits still fits a 64-bit integer.
    static constexpr int kAmountDigits = 15;

    GemConversionScreen(AppServices& services, StackRouter& router, QWidget* parent = nullptr);
    ~GemConversionScreen() override;

    bool isLoading() const { return _state->account().isLoading(); }
    bool isReviewing() const { return _review; }
    bool isSubmitting() const { return _state->isConverting(); }
    qint64 coinPreview() const { return _preview; }
    const std::optional<Account>& account() const { return _state->account().value(); }
    WalletState& state() const { return *_state; }
    TextEditingController* gems() const { return _gems; }
    AppTextField* gemField() const { return _field; }
    VantorAuraElevatedButton* mainAction() const { return _action; }
    TextLinkButton* cancelButton() const { return _cancel; }
    QLabel* balanceLabel() const { return _balance; }
    QLabel* reviewGems() const { return _reviewGems; }

    // The field's change handler: clamps the amount to the balance and updates the preview.
    void convertGemsFeedback(const QString& text);
    void goToRevision();
    QCoro::Task<> submitConversion();

    static constexpr const char* kConverted = "Gemas convertidas com sucesso";

Q_SIGNALS:
    void accountLoaded();
    void submitFinished();

private:
    QCoro::Task<> fetchAccount();
    bool actionEnabled() const;
    void refresh();
    void close();

    Lifeline _life{this};
    AppServices& _services;
    StackRouter& _router;
    WalletState* _state;
    TextEditingController* _gems;
    qint64 _preview = 0;
    bool _review = false;

    QStackedLayout* _body = nullptr;
    QStackedLayout* _steps = nullptr;
    AppTextField* _field = nullptr;
    QLabel* _balance = nullptr;
    QLabel* _preview1 = nullptr;
    QLabel* _reviewGems = nullptr;
    QLabel* _reviewCoins = nullptr;
    QList<StageIcon*> _stageMarks;
    VantorAuraElevatedButton* _action = nullptr;
    TextLinkButton* _cancel = nullptr;
};

}  // namespace kestrova
