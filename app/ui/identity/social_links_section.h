#pragma once

#include "core/lifeline.h"
#include "models/api/account.h"
#include "repo/social_repo.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro6/qcoro/qcorotask.h>

#include <array>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace kestrova {

class AppServices;
class Clock;
class ClockTimer;

enum class SocialNetwork { discord, twitch, x };

// "Contas vinculadas": the Discord, Twitch and X cards of the profile. "VINCULAR" asks the back
// end for the network's authorisation address, opens it in the browser and asks every 2 s, at
// most 30 times, whether the link is made, while a waiting dialog offers "Cancelar"; one link
// flow at a time for the three networks. "REMOVER" asks for confirmation, then removes the link.
// Either way the account is read again, and the cards follow the account they are given.
class SocialLinksSection : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kCheckInterval{2000};
    static constexpr int kMaxChecks = 30;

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

    bool isLinking() const { return _flow != nullptr; }
    bool isDisconnecting(SocialNetwork network) const { return _disconnecting[index(network)]; }
    QWidget* card(SocialNetwork network) const { return _cards[index(network)]; }
    // The waiting dialog of the running link flow, while it shows.
    QWidget* waitingDialog() const;

    // What the cards' buttons do.
    void link(SocialNetwork network);
    void askToDisconnect(SocialNetwork network);

    // The text a failure shows after a flow's own words: the server's detail or the error's message.
    static QString failureText(const std::exception_ptr& error);

Q_SIGNALS:
    void linkFlowEnded();
    void statusChecked();
    void disconnectEnded();
    // A removal started or ended (isDisconnecting changed).
    void disconnectingChanged(SocialNetwork network);
    // After the section's own read of the account (without a refreshAccount).
    void accountRefreshed();

private:
    struct LinkFlow;

    static int index(SocialNetwork network) { return int(network); }
    SocialLinkRepository& repository(SocialNetwork network);
    QCoro::Task<> startLink();
    void scheduleCheck();
    void check();
    QCoro::Task<> readStatus();
    QCoro::Task<> showWaitingDialog(QString title);
    void closeWaitingDialog();
    void cancelLink();
    void failLink(const QString& text);
    void endLoop();
    void endFlowIfDone();
    QCoro::Task<> disconnect(SocialNetwork network);
    void refreshAccount();
    QCoro::Task<> readAccount();
    void rebuildCards();

    Lifeline _life{this};
    AppServices& _services;
    Params _params;
    Clock& _clock;
    DiscordRepository _discordRepository;
    TwitchRepository _twitchRepository;
    XRepository _xRepository;
    std::optional<Account> _account;
    std::unique_ptr<LinkFlow> _flow;
    std::array<bool, 3> _disconnecting{};
    std::array<QWidget*, 3> _cards{};
};

}  // namespace kestrova
