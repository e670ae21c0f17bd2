#include "ui/leagues/league_form_state.h"

namespace kestrova {

namespace {

const QString kNameField = QStringLiteral("name");
const QString kDescriptionField = QStringLiteral("description");
const QString kEntryCostField = QStringLiteral("entry_cost");
const QString kStartsAtField = QStringLiteral("starts_at");

}  // namespace

LeagueFormState::LeagueFormState(ApiClientFactory& api, QPointer<QObject> context, QObject* parent)
    : QObject(parent), _repository(api, std::move(context)) {}

LeagueFormState::~LeagueFormState() = default;

std::optional<QString> LeagueFormState::serverError(const QString& field) const {
    const auto found = _fieldErrors.find(field);
    return found == _fieldErrors.end() ? std::nullopt : std::optional<QString>(*found);
}

std::optional<QString> LeagueFormState::fieldError(const QString& field) const {
    if (field == kNameField)
        return league_rules::nameError(_form.name, serverError(field));
    if (field == kDescriptionField)
        return league_rules::requiredError(_form.description, serverError(field));
    if (field == kStartsAtField)
        return league_rules::requiredError(_form.startsAt, serverError(field));
    return serverError(field);
}

bool LeagueFormState::isComplete() const {
    for (const QString& field : {kNameField, kDescriptionField, kEntryCostField, kStartsAtField})
        if (fieldError(field))
            return false;
    return true;
}

bool LeagueFormState::isAccessChoiceShown() const {
    return _currentUser && _currentUser->role() == league_rules::kStaff;
}

bool LeagueFormState::isReviewStep() const {
    return league_rules::isEditableDraft(_currentLeague);
}

bool LeagueFormState::isPublishShown() const {
    return !_isSaving && league_rules::isEditableDraft(_currentLeague);
}

// --- edits ---------------------------------------------------------------------------------

void LeagueFormState::setCurrentUser(std::optional<Account> user) {
    _currentUser = std::move(user);
    Q_EMIT choicesChanged();
}

void LeagueFormState::setField(QString league_rules::LeagueForm::*field, const QString& value) {
    _form.*field = value;
}

void LeagueFormState::setLeagueType(const QString& value) {
    if (value != league_rules::kDaily && value != league_rules::kSeries)
        return;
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
    _form.startsAt = localStart.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// --- requests ------------------------------------------------------------------------------

QCoro::Task<> LeagueFormState::loadLeague(qint64 id) {
    const bool taken = co_await _stored.load(_repository.get(id));
    if (!taken)
        co_return;
    if (const std::optional<Failure>& failure = _stored.failure()) {
        Q_EMIT leagueFailed(*failure);
        co_return;
    }
    _currentLeague = *_stored.value();
    _form = league_rules::formOf(_currentLeague, _form);
    Q_EMIT leagueLoaded();
}

QCoro::Task<> LeagueFormState::submit() {
    if (_isSaving)
        co_return;
    _fieldErrors.clear();
    const bool complete = isComplete();
    Q_EMIT fieldErrorsChanged();
    if (!complete) {
        Q_EMIT incomplete();
        co_return;
    }
    if (!_currentUser || !_currentUser->id())
        co_return;
    const std::optional<DateTime> start = league_rules::parseStartsAt(_form.startsAt);
    if (!start) {
        Q_EMIT startInvalid();
        co_return;
    }
    _currentLeague = league_rules::leagueToSend(_currentLeague, _form, *start, *_currentUser->id());
    co_await save(!_currentLeague.id().has_value());
}

QCoro::Task<> LeagueFormState::save(bool create) {
    const Liveness alive = _life.liveness();
    _isSaving = true;
    Q_EMIT savingChanged();
    std::optional<League> stored;
    try {
        // One await per request: a task chosen by a conditional would be moved while it runs.
        if (create)
            stored = co_await _repository.create(_currentLeague);
        else
            stored = co_await _repository.update(_currentLeague);
    } catch (...) {
        const std::optional<Failure> failure = Failure::of(std::current_exception());
        if (!failure || !failure->error) {
            // A reply that is no league is told as a fault of ours, and both pass on to be
            // reported: the form cannot tell what the back end made of the league.
            if (alive) {
                Q_EMIT saveBroke();
                endSave();
            }
            throw;
        }
        // The back end's word on the fields shows under them; the client's snack bar has told
        // the refusal.
        if (alive && failure->error->fieldErrors)
            for (const auto& [field, text] : *failure->error->fieldErrors)
                _fieldErrors.insert(field, text);
    }
    if (!alive)
        co_return;
    if (stored) {
        _currentLeague = std::move(*stored);
        if (!create)
            Q_EMIT updated();
    }
    endSave();
}

void LeagueFormState::endSave() {
    _isSaving = false;
    Q_EMIT savingChanged();
    // The server's word on each field shows at once, the date's included.
    if (!_fieldErrors.isEmpty())
        Q_EMIT fieldErrorsChanged();
    Q_EMIT saveFinished();
}

QCoro::Task<std::optional<Failure>> LeagueFormState::publish() {
    const qint64 id = _currentLeague.id().value_or(0);
    try {
        co_await _repository.publish(id);
    } catch (...) {
        std::optional<Failure> failure = Failure::of(std::current_exception());
        if (!failure)
            throw;
        co_return failure;
    }
    co_return std::nullopt;
}

}  // namespace kestrova
