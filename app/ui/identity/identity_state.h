#pragma once

#include "core/api/action.h"
#include "core/api/loadable.h"
#include "core/json.h"
#include "core/lifeline.h"
#include "core/money.h"
#include "models/api/account.h"
#include "models/api/trusted_user_data.h"
#include "repo/account_repo.h"
#include "repo/social_repo.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <array>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace kestrova {

class ApiClientFactory;
class Clock;
class ClockTimer;

// The identity area's three flows share no value: each has its own state, apart from its widgets.
// `context` is the view the HTTP client tells a failure on.

// The trusted-user programme: the player's progress as the back end gives it and the request to join.
class TrustedUserState : public QObject {
    Q_OBJECT
public:
    static constexpr int kBattleTarget = 20;
    static constexpr int kCashOutTarget = 3;

    TrustedUserState(ApiClientFactory& api, QPointer<QObject> context, QObject* parent = nullptr);

    const Loadable<TrustedUserData>& data() const { return _data; }
    bool isEnrolling() const { return _enroll->isRunning(); }
    // Whether the request to join may be sent now.
    bool isEligible() const;
    Money purchaseValue() const;
    Money purchaseTarget() const;

    QCoro::Task<> fetch();
    // Sends the request to join when eligible, then reads the progress again.
    QCoro::Task<> enroll();

Q_SIGNALS:
    // A read started or ended, or the enrolment's busy flag moved.
    void changed();
    void dataRead();
    void failed(const Failure& failure);
    void enrolled();
    void enrolmentEnded();

private:
    AccountRepository _repository;
    Loadable<TrustedUserData> _data;
    Action* _enroll = new Action(this);
    Lifeline _life{this};
};

// The identity verification of one account: its start, then a status read every 5 s on the clock,
// one at a time, until it is approved or ended otherwise.
class KycState : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPollInterval{5000};
    static inline const QString kLackInfo = QStringLiteral("LACK_INFO");

    KycState(ApiClientFactory& api, Account account, Clock& clock, QPointer<QObject> context,
             QObject* parent = nullptr);
    ~KycState() override;

    bool isLoading() const { return _start.isLoading(); }
    // "CREATED", "DECLINED", kLackInfo...; empty when the start's reply could not be read.
    const QString& status() const { return _status; }
    const std::optional<QString>& verificationUrl() const { return _verificationUrl; }
    bool isPolling() const;

    // A new verification; the poll starts once the back end gave its address.
    QCoro::Task<> start();
    // No more reads: the dialog closes.
    void stop();

Q_SIGNALS:
    // What the dialog shows changed.
    void changed();
    // After each status reply taken in or failed.
    void polled();
    void approved();

private:
    void poll();
    QCoro::Task<> readStatus();

    Account _account;
    Clock& _clock;
    AccountRepository _repository;
    Loadable<Json> _start;
    Loadable<Json> _poll;
    bool _stopped = false;
    std::optional<QString> _verificationUrl;
    QString _status;
    std::unique_ptr<ClockTimer> _pollTimer;
};

enum class SocialNetwork { discord, twitch, x };

// The Discord, Twitch and X links: one link flow at a time for the three networks (the
// authorisation address opened in the browser, then a status check every 2 s, at most 30), and a
// removal per network.
class SocialLinksState : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kCheckInterval{2000};
    static constexpr int kMaxChecks = 30;

    // How a link flow's checks ended.
    enum class LinkEnd { linked, timedOut, failed, cancelled };

    SocialLinksState(ApiClientFactory& api, Clock& clock, QObject* parent = nullptr);
    ~SocialLinksState() override;

    // From `link` until its checks have ended and no reply is awaited.
    bool isLinking() const { return _flow != nullptr; }
    std::optional<SocialNetwork> linkingNetwork() const;
    bool isDisconnecting(SocialNetwork network) const { return disconnecting(network).isRunning(); }
    // The network's removal, one at a time.
    Action& disconnecting(SocialNetwork network) const { return *_disconnecting[size_t(network)]; }

    void link(SocialNetwork network);
    // No further check; a reply already under way is still taken in.
    void cancelLink();
    // Removes the link: its end (a failure's text is the server's detail or the error's message),
    // or none when nothing was sent (a removal of that network runs) or the state went meanwhile.
    // Done, the removal stays running until `endDisconnect`: its dialog leaves meanwhile.
    QCoro::Task<std::optional<ActionEnd<QString>>> disconnect(SocialNetwork network);
    void endDisconnect(SocialNetwork network);

Q_SIGNALS:
    // The browser shows the network's authorisation page: the waiting starts.
    void waiting(SocialNetwork network);
    void statusChecked();
    // The checks ended; `text` is the linked username (with its "@" for X) or the failure's words.
    void linkEnded(SocialNetwork network, LinkEnd end, const QString& text);
    // No request of the link flow is under way any more (isLinking() is false).
    void linkFlowDone();
    void disconnectingChanged(SocialNetwork network);

private:
    struct LinkFlow;

    SocialLinkRepository& repository(SocialNetwork network);
    QCoro::Task<> startLink();
    void scheduleCheck();
    void check();
    QCoro::Task<> readStatus();
    void endLink(LinkEnd end, const QString& text = QString());
    // Ends the flow as failed on a fault of ours, which passes on to be reported.
    void endLinkOnFault();
    void endFlowIfDone();

    Clock& _clock;
    DiscordRepository _discordRepository;
    TwitchRepository _twitchRepository;
    XRepository _xRepository;
    std::unique_ptr<LinkFlow> _flow;
    // The flow's requests, one after the other: the address, then each status check. It runs while
    // a reply is awaited.
    Action* _linking = new Action(this);
    std::array<Action*, 3> _disconnecting{new Action(this), new Action(this), new Action(this)};
    Lifeline _life{this};
};

}  // namespace kestrova
