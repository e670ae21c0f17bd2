#pragma once

#include "core/api/action.h"
#include "core/api/loadable.h"
#include "models/api/steam_gamer_name.h"
#include "repo/account_repo.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <qcoro6/qcoro/qcorotask.h>

#include <optional>

namespace kestrova {

class ApiClientFactory;
class SessionManagerService;

// What the Steam link page reads and does, without its widgets: the Steam identity the back end
// stored for the player's account, the step it leads to, the two Counter-Strike 2 codes' save and
// the last match's validation. Its parent is the page, on which the HTTP client tells a failed
// request. Nothing is read for an account other than the session's.
class SteamLinkState : public QObject {
    Q_OBJECT
public:
    SteamLinkState(ApiClientFactory& api, SessionManagerService& session, int accountId, QObject* parent = nullptr);
    ~SteamLinkState() override;

    // Steam's OpenID 2.0 sign-in for `accountId`, answering to the back end.
    static QUrl openIdAddress(int accountId);
    static bool isSteamRegistered(const SteamGamerName& record);

    int accountId() const { return _accountId; }
    // -1 before start, then 1 (sign in to Steam), 2 (the codes) or 3 (the validation).
    int step() const { return _step; }
    // The Steam identity as last read; kept through a failed read.
    const Loadable<SteamGamerName>& record() const { return _record; }
    // The Steam name last read; empty when none is known.
    QString gamerName() const;
    // Until the first read has ended, well or not.
    bool isLoading() const { return _loading; }
    bool isSaving() const { return _save->isRunning(); }
    bool isValidating() const { return _validation.isLoading(); }
    bool isLinked() const { return _validation.state() == Loadable<std::optional<int>>::State::value; }
    bool hasLinkError() const;
    int validationsStarted() const { return _validationsStarted; }

    // Reads the Steam identity once the account is the session's own; false (and nothing read,
    // now or later) when it is not.
    bool start();
    // The first read, which the page shows as loading; `readAgain` reads without that look (the
    // app back in the foreground). Neither reads before start accepted the account.
    QCoro::Task<> load();
    QCoro::Task<> readAgain();
    // Opens Steam's sign-in in the browser.
    void openSteam();
    // Sends the codes; on to step 3 once the back end took them. Nothing while a save runs or
    // before a Steam name is known.
    QCoro::Task<> save(QString authCode, QString matchCode);
    QCoro::Task<> validateLastMatch();

Q_SIGNALS:
    // Something the page shows changed: the loading, a name, a busy flag, the validation.
    void changed();
    void stepChanged(int step);
    // A read of the Steam identity brought a record (record() holds it).
    void recordRead();
    // The first read ended: the page leaves its loading look.
    void loaded();

private:
    QCoro::Task<> read(bool shown);
    void setStep(int step);

    AccountRepository _repository;
    SessionManagerService& _session;
    int _accountId;
    bool _accepted = false;
    int _step = -1;
    bool _loading = false;
    int _validationsStarted = 0;
    Loadable<SteamGamerName> _record;
    Action* _save = new Action(this);
    Loadable<std::optional<int>> _validation;
};

}  // namespace kestrova
