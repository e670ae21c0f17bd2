/*
 * Holds the league form's data and drives its requests: edits go into _form, fieldError joins the
 * local rules with the back end's last word per field, and isComplete checks four fields. submit
 * clears old server errors, validates, parses the start and builds the league to send before save
 * creates or updates it through the saving action. save records server field errors and announces
 * the end through endSave. loadLeague fills the form from a stored league, and publish runs the
 * publish request through its own action.
 */
#include "ui/leagues/league_form_state.h"

namespace kestrova {

namespace {

// Keys for both the local checks and the back end's field errors.
const QString kNameField = QStringLiteral("name");
const QString kDescriptionField = QStringLiteral("description");
const QString kEntryCostField = QStringLiteral("entry_cost");
const QString kStartsAtField = QStringLiteral("starts_at");

// Calls the callback only after the request finishes; if the request throws, the callback is
// skipped.
QCoro::Task<> thenSay(QCoro::Task<> request, std::function<void()> word) {
    co_await std::move(request);
    if (word)
        word();
}

}  // namespace

LeagueFormState::LeagueFormState(ApiClientFactory& api, QPointer<QObject> context, QObject* parent)
    : QObject(parent),
      _repository(api, std::move(context)),
      _saving(new Action(this)),
      _publishing(new Action(this)) {
    // Only the saving action is forwarded as savingChanged; publishing has no such signal.
    connect(_saving, &Action::runningChanged, this, &LeagueFormState::savingChanged);
}

LeagueFormState::~LeagueFormState() = default;

std::optional<QString> LeagueFormState::serverError(const QString& field) const {
    const auto found = _fieldErrors.find(field);
    return found == _fieldErrors.end() ? std::nullopt : std::optional<QString>(*found);
}

// Name, description and start get a local rule plus the server's text; any other field, the entry
// cost included, only shows what the server said.
std::optional<QString> LeagueFormState::fieldError(const QString& field) const {
    if (field == kNameField)
        return league_rules::nameError(_form.name, serverError(field));
    if (field == kDescriptionField)
        return league_rules::requiredError(_form.description, serverError(field));
    if (field == kStartsAtField)
        return league_rules::requiredError(_form.startsAt, serverError(field));
    return serverError(field);
}

// After submit has cleared the server errors, only the local rules decide this.
bool LeagueFormState::isComplete() const {
    for (const QString& field : {kNameField, kDescriptionField, kEntryCostField, kStartsAtField})
        if (fieldError(field))
            return false;
    return true;
}

bool LeagueFormState::isAccessChoiceShown() const {
    // The access choice is offered only to a signed-in account whose role equals kStaff.
    return _currentUser && _currentUser->role() == league_rules::kStaff;
}

bool LeagueFormState::isReviewStep() const {
    return league_rules::isEditableDraft(_currentLeague);
}

bool LeagueFormState::isPublishShown() const {
    // Hidden while a save runs, so publishing cannot start before the stored league is the form's.
    return !isSaving() && league_rules::isEditableDraft(_currentLeague);
}

// --- edits ---------------------------------------------------------------------------------

void LeagueFormState::setCurrentUser(std::optional<Account> user) {
    _currentUser = std::move(user);
    Q_EMIT choicesChanged();
}

// Takes a pointer to a member of the form, so one setter serves every text field.
void LeagueFormState::setField(QString league_rules::LeagueForm::*field, const QString& value) {
    _form.*field = value;
}

void LeagueFormState::setLeagueType(const QString& value) {
    // Values other than the two known types are ignored without a signal.
    if (value != league_rules::kDaily && value != league_rules::kSeries)
        return;
    // Only a change from another type to daily resets the round duration, to the first daily
    // choice; picking daily while already daily keeps it.
    const bool backToDaily = value == league_rules::kDaily && _form.leagueType != league_rules::kDaily;
    _form.leagueType = value;
    if (backToDaily)
        _form.roundDuration = league_form_choices::kDailyDurations.first();
    Q_EMIT choicesChanged();
}

void LeagueFormState::setLeagueAccess(const QString& value) {
    _form.leagueAccess = value;
    Q_EMIT choicesChanged();
}

void LeagueFormState::setStart(const QDateTime& localStart) {
    // Stored as day/month/four-digit year and a 24-hour time, the text parseStartsAt reads back in
    // submit.
    _form.startsAt = localStart.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// --- requests ------------------------------------------------------------------------------

QCoro::Task<> LeagueFormState::loadLeague(qint64 id) {
    // When the result is not taken, the coroutine returns without touching the form or emitting
    // anything.
    const bool taken = co_await _stored.load(_repository.get(id));
    if (!taken)
        co_return;
    if (const std::optional<Failure>& failure = _stored.failure()) {
        Q_EMIT leagueFailed(*failure);
        co_return;
    }
    _currentLeague = *_stored.value();
    // The current form is passed in along with the loaded league.
    _form = league_rules::formOf(_currentLeague, _form);
    Q_EMIT leagueLoaded();
}

QCoro::Task<> LeagueFormState::submit() {
    if (isSaving())
        co_return;
    // Old server errors are dropped first, so they cannot block a corrected form; the signal is
    // sent even when complete so stale messages disappear.
    _fieldErrors.clear();
    const bool complete = isComplete();
    Q_EMIT fieldErrorsChanged();
    if (!complete) {
        Q_EMIT incomplete();
        co_return;
    }
    // Without a signed-in account that has an id, the submit stops silently.
    if (!_currentUser || !_currentUser->id())
        co_return;
    const std::optional<DateTime> start = league_rules::parseStartsAt(_form.startsAt);
    if (!start) {
        Q_EMIT startInvalid();
        co_return;
    }
    _currentLeague = league_rules::leagueToSend(_currentLeague, _form, *start, *_currentUser->id());
    // A league without an id is created; one that has an id is updated.
    co_await save(!_currentLeague.id().has_value());
}

QCoro::Task<> LeagueFormState::save(bool create) {
    // The repository reference and a copy of the league are taken before the await, and the
    // liveness check guards the catch.
    const Liveness alive = _life.liveness();
    LeagueRepository& repository = _repository;
    const League league = _currentLeague;
    std::optional<ActionEnd<League>> end;
    try {
        // Running until the league it stored is the form's, so that the actions show it at once.
        QCoro::Task<std::optional<ActionEnd<League>>> saving = _saving->run(
            [&repository, league, create] { return create ? repository.create(league) : repository.update(league); },
            Action::AfterValue::stayRunning);
        end = co_await std::move(saving);
    } catch (...) {
        // A fault of ours is told as such and passes on to be reported: the form cannot tell what
        // the back end made of the league.
        if (alive) {
            Q_EMIT saveBroke();
            endSave();
        }
        // The exception is rethrown once the signals are sent.
        throw;
    }
    if (!end)
        co_return;
    if (end->value) {
        // The stored league replaces the form's, so a new league gets its id here and the next
        // submit updates it.
        _currentLeague = std::move(*end->value);
        if (!create)
            Q_EMIT updated();
        // Only this branch finishes the action it left running with stayRunning.
        _saving->finish();
    } else if (end->failure->error) {
        // The back end's word on the fields shows under them; the client's snack bar has told
        // the refusal.
        if (end->failure->error->fieldErrors)
            for (const auto& [field, text] : *end->failure->error->fieldErrors)
                _fieldErrors.insert(field, text);
    } else {
        // A reply that is no league: logged by the action, told as a fault.
        Q_EMIT saveBroke();
    }
    // Every path past the empty result ends here, success, refusal and fault alike.
    endSave();
}

// The field-errors signal is sent only when the server named a field.
void LeagueFormState::endSave() {
    // The server's word on each field shows at once, the date's included.
    if (!_fieldErrors.isEmpty())
        Q_EMIT fieldErrorsChanged();
    Q_EMIT saveFinished();
}

QCoro::Task<std::optional<ActionEnd<std::monostate>>> LeagueFormState::publish(std::function<void()> published) {
    LeagueRepository& repository = _repository;
    // A league with no id is published with 0.
    const qint64 id = _currentLeague.id().value_or(0);
    QCoro::Task<std::optional<ActionEnd<std::monostate>>> publishing =
        _publishing->run([&repository, id, published] { return thenSay(repository.publish(id), published); });
    const std::optional<ActionEnd<std::monostate>> end = co_await std::move(publishing);
    co_return end;
}

}  // namespace kestrova
