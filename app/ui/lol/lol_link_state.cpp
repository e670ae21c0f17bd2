/*
 * Reads the game client's live document on a timer through LiveGameReads and hands each reply to
 * one of two consumers. LolLinkState takes the active player's trimmed summoner name from the
 * first document that has one, stops the reads and saves that name as the session account's gamer
 * name, reporting the outcome through its signals. InGameState keeps whether a match runs and a
 * Calculator built from the last document that yields one. Both connect to the read signal in
 * their constructors, so they see a reply only after readOnce has stored it in the shared
 * Loadable.
 */
#include "ui/lol/lol_link_state.h"

#include "repo/api_client_factory.h"
#include "session/session_manager_service.h"
#include "session/user_session.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "session/user_session.h"

#include <QTimer>

namespace kestrova {

namespace {

// The QObject the repositories are built with: the given parent, or the object under construction
// when there is none.
QObject* contextOf(QObject* parent, QObject* self) {
    return parent != nullptr ? parent : self;
}

}  // namespace

// --- the live document ---------------------------------------------------------------------------

LiveGameReads::LiveGameReads(ApiClientFactory& api, std::chrono::milliseconds interval, QObject* parent)
    : QObject(parent), _repository(api, contextOf(parent, this)), _timer(new QTimer(this)) {
    // The timer is created stopped, so ticks begin only with start().
    _timer->setInterval(interval);
    connect(_timer, &QTimer::timeout, this, [this] {
        guarded(QStringLiteral("live game read"), [this] {
            // Checked on every tick, so an unwanted reader turns its own timer off at its next
            // tick instead of issuing another read.
            if (!isWanted()) {
                _timer->stop();
                return;
            }
            check();
        });
    });
}

void LiveGameReads::start() {
    _timer->start();
}

void LiveGameReads::stop() {
    _timer->stop();
}

bool LiveGameReads::check() {
    // The shared Loadable's loading flag is the only guard against overlapping reads.
    if (_document.isLoading())
        return false;
    // The read is not awaited, so the timer callback returns at once; its result arrives through
    // the read signal.
    runDetached(this, readOnce(), QStringLiteral("live game read"));
    return true;
}

QCoro::Task<> LiveGameReads::readOnce() {
    // When load reports the reply was not taken in, nothing is signalled.
    const bool taken = co_await _document.load(_repository.getAccount());
    if (!taken || !isWanted())
        co_return;
    Q_EMIT read();
}

// --- the account link ----------------------------------------------------------------------------

LolLinkState::LolLinkState(ApiClientFactory& api, SessionManagerService& session, std::chrono::milliseconds readInterval, QObject* parent)
    : QObject(parent),
      _session(session),
      _reads(new LiveGameReads(api, readInterval, this)),
      // No snack bar here: a failed save shows its own dialog.
      _repository(api, contextOf(parent, this), false) {
    // documentRead runs for every reply signalled, whether it carried a document or a failure.
    connect(_reads, &LiveGameReads::read, this, [this] { documentRead(); });
}

bool LolLinkState::isReading() const {
    // Reading counts as active while the timer runs, not only while a request is in flight.
    return _reads->timer()->isActive();
}

void LolLinkState::startReading() {
    _reads->start();
}

void LolLinkState::documentRead() {
    const Loadable<LOLGameData>& document = _reads->document();
    std::optional<QString> name;
    // On a failure the name stays empty, so any earlier name is cleared and listeners are told,
    // but the timer keeps running and the next tick reads again.
    if (const std::optional<Failure>& failure = document.failure()) {
        if (failure->kind == Failure::Kind::unreadable)
            logLine(QStringLiteral("Documento do jogo ilegível: ") + failure->text);
        else
            logLine(QStringLiteral("Cliente do jogo indisponível: ") + QString::fromUtf8(failure->error->what()));
    } else {
        // Trimmed so that a name made only of spaces counts as none: "  " becomes empty and is
        // reset.
        name = document.value()->activePlayer().summonerName().trimmed();
        if (name->isEmpty())
            name.reset();
    }
    // Set and signalled on every reply, even when the name did not change.
    _gamerName = name;
    Q_EMIT gamerNameChanged();
    if (!name)
        return;
    // Stopped before the save starts, so no later tick begins another read that could lead to a
    // second save.
    _reads->stop();
    Q_EMIT nameFound(*name);
    runDetached(this, save(*name), QStringLiteral("lol link save"));
}

QCoro::Task<> LolLinkState::save(QString name) {
    const UserSession* user = _session.user();
    // With no signed-in user there is nothing to save on, and saved is still emitted so the link
    // counts as done.
    if (user == nullptr) {
        Q_EMIT saved();
        co_return;
    }
    // Only the gamer name changes; every other field comes from the session's current account.
    const Account changed = user->account().copyWith({.gamerName = name});
    const bool taken = co_await _save.load(_repository.updateGamerName(changed));
    if (!taken)
        co_return;
    if (const std::optional<Failure>& failure = _save.failure()) {
        logLine(QStringLiteral("Nome de jogador não salvo: ") + failure->text);
        // The name travels with the failure so that saveFailureText can word the message.
        Q_EMIT saveFailed(*failure, name);
        co_return;
    }
    Q_EMIT saved();
}

QString LolLinkState::saveFailureText(const Failure& failure, const QString& name) {
    if (const std::optional<CustomApiError>& error = failure.error) {
        if (error->detail)
            return *error->detail;
        if (const std::optional<QString> field = error->fieldError(QStringLiteral("gamer_name")))
            return *field;
    }
    return QStringLiteral("Tivemos um problema ao salvar o nome ") + name + QStringLiteral(". Tente novamente.");
}

// --- the live-match page -------------------------------------------------------------------------

InGameState::InGameState(ApiClientFactory& api, QObject* parent)
    : QObject(parent), _reads(new LiveGameReads(api, kReadInterval, this)) {
    connect(_reads, &LiveGameReads::read, this, [this] { documentRead(); });
}

void InGameState::documentRead() {
    const Loadable<LOLGameData>& document = _reads->document();
    if (const std::optional<Failure>& failure = document.failure()) {
        if (failure->kind == Failure::Kind::unreadable) {
            // The page stays as it was; the next tick reads again.
            logLine(QStringLiteral("Documento do jogo ilegível: ") + failure->text);
            return;
        }
        // Any failure other than an unreadable document counts as no match running; _calculator
        // keeps its previous value.
        _inGame = false;
        logLine(QString::fromUtf8(failure->error->what()));
        Q_EMIT changed();
        return;
    }
    // A document that names no such player is as unreadable as one that does not decode: the
    // score's own reading says so, apart from the back end's.
    std::optional<Calculator> calculator;
    // Built into a local first, so a throwing constructor leaves _inGame and the previous
    // calculator as they were.
    try {
        calculator.emplace(*document.value());
    } catch (const DecodeError& error) {
        logLine(QStringLiteral("Documento do jogo ilegível: ") + error.message());
        return;
    }
    // Only a document that yields a calculator marks the match as running.
    _inGame = true;
    _calculator = std::move(calculator);
    logLine(document.value()->toString());
    Q_EMIT changed();
}

}  // namespace kestrova
