#pragma once

#include "core/api/loadable.h"
#include "game/calculator.h"
#include "models/api/account.h"
#include "models/lol_game_data.h"
#include "repo/account_repo.h"
#include "repo/league_client_api_repo.h"

#include <QObject>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

class QTimer;

namespace kestrova {

class ApiClientFactory;
class SessionManagerService;

// The game client's live document, read at each tick of a timer, one read at a time: a tick that
// comes while a read is still under way is skipped, so an older reply never overwrites a newer
// one. Shared by the League of Legends pages; its parent is the page.
class LiveGameReads : public QObject {
    Q_OBJECT
public:
    LiveGameReads(ApiClientFactory& api, std::chrono::milliseconds interval, QObject* parent = nullptr);

    const Loadable<LOLGameData>& document() const { return _document; }
    bool isReading() const { return _document.isLoading(); }
    // The timer whose ticks read; stopped until `start`.
    QTimer* timer() const { return _timer; }
    void start();
    void stop();
    // One read, as a tick runs it; false when one is still under way.
    bool check();
    // Whether reading is still wanted (the page still stands): a tick that finds it false stops
    // the timer, and a reply that finds it false is not told.
    void setWanted(std::function<bool()> wanted) { _wanted = std::move(wanted); }
    bool isWanted() const { return !_wanted || _wanted(); }

Q_SIGNALS:
    // After each reply taken in, a document or a failure, while reading is wanted.
    void read();

private:
    QCoro::Task<> readOnce();

    LeagueClientApiRepository _repository;
    QTimer* _timer;
    Loadable<LOLGameData> _document;
    std::function<bool()> _wanted;
};

// The League of Legends link: reads the game client until a document names the active player,
// then saves that name as the session account's gamer name.
class LolLinkState : public QObject {
    Q_OBJECT
public:
    LolLinkState(ApiClientFactory& api, SessionManagerService& session, std::chrono::milliseconds readInterval, QObject* parent = nullptr);

    LiveGameReads& reads() const { return *_reads; }
    // The name the last document gave; none before one, or when it named nobody.
    const std::optional<QString>& gamerName() const { return _gamerName; }
    bool isReading() const;
    bool isSaving() const { return _save.isLoading(); }
    // Starts (or goes on) reading once a second; a name found stops it.
    void startReading();

    // What a failed save tells: the back end's detail, else its word on the gamer name, else
    // our own sentence with `name`.
    static QString saveFailureText(const Failure& failure, const QString& name);

Q_SIGNALS:
    void gamerNameChanged();
    // A document named the player: reading stopped and the save starts.
    void nameFound(const QString& name);
    // The name is saved (or there was no signed-in account to save it on).
    void saved();
    void saveFailed(const Failure& failure, const QString& name);

private:
    void documentRead();
    QCoro::Task<> save(QString name);

    SessionManagerService& _session;
    LiveGameReads* _reads;
    AccountRepository _repository;
    std::optional<QString> _gamerName;
    Loadable<Account> _save;
};

// The live-match page of developer mode: whether a match runs and its score's terms.
class InGameState : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kReadInterval{1000};

    explicit InGameState(ApiClientFactory& api, QObject* parent = nullptr);

    LiveGameReads& reads() const { return *_reads; }
    bool inGame() const { return _inGame; }
    // The score over the last readable document while a match runs.
    const std::optional<Calculator>& calculator() const { return _calculator; }

Q_SIGNALS:
    // Whether a match runs, or its score, changed.
    void changed();

private:
    void documentRead();

    LiveGameReads* _reads;
    bool _inGame = false;
    std::optional<Calculator> _calculator;
};

}  // namespace kestrova
