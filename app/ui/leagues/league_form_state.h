#pragma once

#include "core/api/action.h"
#include "core/api/loadable.h"
#include "core/lifeline.h"
#include "models/api/account.h"
#include "models/api/league.h"
#include "repo/league_repo.h"
#include "ui/leagues/league_rules.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kestrova {

class ApiClientFactory;

// The options of the form's drop-downs; each starts on its first.
namespace league_form_choices {
inline const QStringList kDailyDurations{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
inline const QStringList kSeriesDurations{QStringLiteral("5")};
inline const QStringList kFreeBoosts{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                     QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
inline const QStringList kPaidBoosts{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                     QStringLiteral("3")};
}  // namespace league_form_choices

// What the league form holds and does, apart from its widgets: the values typed and chosen, the
// league it edits (read from the back end for a draft), the checks with the back end's word on
// each field after a refused save, and the save and publish requests. The view listens to its
// signals.
class LeagueFormState : public QObject {
    Q_OBJECT
public:
    // `context` is the view on which the HTTP client tells a failed request (none: logged only).
    LeagueFormState(ApiClientFactory& api, QPointer<QObject> context, QObject* parent = nullptr);
    ~LeagueFormState() override;

    const League& currentLeague() const { return _currentLeague; }
    const std::optional<Account>& currentUser() const { return _currentUser; }
    bool isSaving() const { return _saving->isRunning(); }
    const league_rules::LeagueForm& form() const { return _form; }
    // The back end's word on each field after the last refused save.
    const QHash<QString, QString>& fieldErrors() const { return _fieldErrors; }
    // What shows under `field` ("name", "description", "entry_cost", "starts_at"): its own rule's
    // text, else the back end's word on it; none when it passes.
    std::optional<QString> fieldError(const QString& field) const;
    // No field shows an error.
    bool isComplete() const;
    bool isAccessChoiceShown() const;
    bool isPublishShown() const;
    bool isReviewStep() const;

    void setCurrentUser(std::optional<Account> user);
    // A field as the player typed or chose it.
    void setField(QString league_rules::LeagueForm::*field, const QString& value);
    // DAILY or SERIES, anything else is ignored; back to DAILY starts on its first duration.
    void setLeagueType(const QString& value);
    void setLeagueAccess(const QString& value);
    // The start as the pickers leave it.
    void setStart(const QDateTime& localStart);

    // Reads the league to edit and fills the form from it.
    QCoro::Task<> loadLeague(qint64 id);
    // Checks the form, then creates the league or saves the one it edits.
    QCoro::Task<> submit();
    // Publishes the saved draft, once however often pressed; `published` runs when it is, even when
    // the form has gone meanwhile. None when nothing was sent (a publish runs) or the form went;
    // else a value when published, or why not. A fault of ours passes on.
    QCoro::Task<std::optional<ActionEnd<std::monostate>>> publish(std::function<void()> published);
    Action& publishing() const { return *_publishing; }

Q_SIGNALS:
    void leagueLoaded();
    // The league to edit could not be read: the form cannot be filled.
    void leagueFailed(const Failure& failure);
    // The type, the access or the player changed: what the choices show.
    void choicesChanged();
    // A save started or ended: the actions and the steps.
    void savingChanged();
    // Every field's error is to be shown again.
    void fieldErrorsChanged();
    // A submit stopped before sending: a field fails its check, or the start is no date.
    void incomplete();
    void startInvalid();
    // The league the form edits was saved.
    void updated();
    // A save ended on a reply that is no league or a fault of ours.
    void saveBroke();
    void saveFinished();

private:
    QCoro::Task<> save(bool create);
    std::optional<QString> serverError(const QString& field) const;
    void endSave();

    Lifeline _life{this};
    LeagueRepository _repository;
    Loadable<League> _stored;  // the league to edit as the back end has it
    League _currentLeague;
    std::optional<Account> _currentUser;
    Action* _saving;      // its running is the form's saving
    Action* _publishing;
    league_rules::LeagueForm _form;
    QHash<QString, QString> _fieldErrors;
};

}  // namespace kestrova
