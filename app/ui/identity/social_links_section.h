#pragma once

#include "core/lifeline.h"
#include "models/api/account.h"
#include "ui/identity/identity_state.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro6/qcoro/qcorotask.h>

#include <array>
#include <chrono>
#include <functional>
#include <optional>

namespace kestrova {

class AppServices;
class Clock;

// "Contas vinculadas": the Discord, Twitch and X cards of the profile. "VINCULAR" asks the back
// end for the network's authorisation address, opens it in the browser and asks every 2 s, at
// most 30 times, whether the link is made, while a waiting dialog offers "Cancelar"; one link
// flow at a time for the three networks. "REMOVER" asks for confirmation, then removes the link.
// Either way the account is read again, and the cards follow the account they are given.
class SocialLinksSection : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kCheckInterval = SocialLinksState::kCheckInterval;
    static constexpr int kMaxChecks = SocialLinksState::kMaxChecks;

    struct Params {
        // Reads the account again after a link or a removal; the page then hands the new account
        // to setAccount. Empty: the section reads it itself and hands it to the header too.
        std::function<void()> refreshAccount;
        Clock* clock = nullptr;  // the system clock when none
    };

    SocialLinksSection(AppServices& services, Params params, QWidget* parent = nullptr);
    ~SocialLinksSection() override;

    // The account the cards show; none shows three "VINCULAR".
    void setAccount(std::optional<Account> account);
    const std::optional<Account>& account() const { return _account; }

    const SocialLinksState& state() const { return *_state; }
    // From the press until the checks have ended and the waiting dialog has closed.
    bool isLinking() const { return _state->isLinking() || _dialogOpen; }
    bool isDisconnecting(SocialNetwork network) const { return _state->isDisconnecting(network); }
    QWidget* card(SocialNetwork network) const { return _cards[index(network)]; }
    // The waiting dialog of the running link flow, while it shows.
    QWidget* waitingDialog() const { return _dialog.data(); }

    // What the cards' buttons do.
    void link(SocialNetwork network);
    void askToDisconnect(SocialNetwork network);

Q_SIGNALS:
    void linkFlowEnded();
    void statusChecked();
    void disconnectEnded();
    // A removal started or ended (isDisconnecting changed).
    void disconnectingChanged(SocialNetwork network);
    // After the section's own read of the account (without a refreshAccount).
    void accountRefreshed();

private:
    static int index(SocialNetwork network) { return int(network); }
    void onLinkEnded(SocialNetwork network, SocialLinksState::LinkEnd end, const QString& text);
    QCoro::Task<> showWaitingDialog(QString title);
    void closeWaitingDialog();
    void endFlowIfDone();
    void refreshAccount();
    QCoro::Task<> readAccount();
    void rebuildCards();

    Lifeline _life{this};
    AppServices& _services;
    Params _params;
    SocialLinksState* _state;
    std::optional<Account> _account;
    bool _dialogOpen = false;
    bool _dialogClosing = false;
    QPointer<QWidget> _dialog;
    std::array<QWidget*, 3> _cards{};
};

}  // namespace kestrova
