#pragma once

#include "core/money.h"
#include "ui/identity/identity_state.h"

#include <QWidget>

#include <qcoro6/qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace kestrova {

class AppServices;
class StackRouter;
class VantorAuraElevatedButton;

// The trusted-user programme: the player's progress on its four requirements (identity verified,
// coins bought, battles played, withdrawals made), the benefits in a small dialog, and the
// request to join once every requirement is met. Whether the player is trusted or has a request
// under review is the back end's word.
class TrustedUserScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBattleTarget = TrustedUserState::kBattleTarget;
    static constexpr int kCashOutTarget = TrustedUserState::kCashOutTarget;

    TrustedUserScreen(AppServices& services, StackRouter& router, QWidget* parent = nullptr);

    const TrustedUserState& state() const { return *_state; }
    const std::optional<TrustedUserData>& data() const { return _state->data().value(); }
    bool isLoading() const { return _state->data().isLoading(); }
    bool isEnrolling() const { return _state->isEnrolling(); }
    // Whether the request to join may be sent now.
    bool isEligible() const { return _state->isEligible(); }
    VantorAuraElevatedButton* requestButton() const { return _requestButton; }

    // "R$ 35,50".
    static QString formatCurrency(Money value);
    // The bar's share: 0 without a positive target, else the value over the target within 0..1.
    static qreal progressShare(qreal value, qreal target);

    QCoro::Task<> fetchTrustedUserData();
    QCoro::Task<> enrollTrustedUser();
    void showBenefits();

Q_SIGNALS:
    void dataRead();
    void enrolmentEnded();

private:
    void rebuild();
    QWidget* requirement(const QString& title, const QString& description, qreal value, qreal target,
                         QWidget* progress);
    QWidget* progress(const QString& value, const QString& target, bool reached);

    StackRouter& _router;
    TrustedUserState* _state;
    VantorAuraElevatedButton* _requestButton = nullptr;
    QWidget* _requirements = nullptr;
};

}  // namespace kestrova
