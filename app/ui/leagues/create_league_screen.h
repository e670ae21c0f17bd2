#pragma once

#include "core/clock.h"
#include "core/lifeline.h"
#include "models/api/account.h"
#include "models/api/league.h"
#include "repo/league_repo.h"
#include "ui/leagues/league_form_parts.h"
#include "ui/leagues/league_rules.h"

#include <QDateTime>
#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace kestrova {

class AppServices;
class StackRouter;
class VantorAuraElevatedButton;

// What the league form takes from outside; tests replace the dialogs and the clock.
struct CreateLeagueOptions {
    Clock* clock = nullptr;                                                      // today for the date picker
    std::function<std::optional<QDateTime>(QDate first, QDate last)> pickStart;  // none: the dialogs
    DragDropImage::Picker pickImage;                                             // none: the file dialog
};

// "Criar nova liga": the form that creates a League of Legends league, or loads the owner's draft
// and saves it; a saved draft can be published after a confirmation, which returns to the list.
class CreateLeagueScreen : public QWidget {
    Q_OBJECT
public:
    using Options = CreateLeagueOptions;
    CreateLeagueScreen(AppServices& services, StackRouter& router, std::optional<League> league, Options options = {},
                       QWidget* parent = nullptr);
    ~CreateLeagueScreen() override;

    const League& currentLeague() const { return _currentLeague; }
    const std::optional<Account>& currentUser() const { return _currentUser; }
    bool isSaving() const { return _isSaving; }
    const league_rules::LeagueForm& form() const { return _form; }
    const QHash<QString, QString>& fieldErrors() const { return _fieldErrors; }
    // The text under a field ("name", "description", "entry_cost", "starts_at"); empty when none.
    QString shownError(const QString& field) const;
    bool isAccessChoiceShown() const;
    bool isPublishShown() const;
    bool isReviewStep() const;

    void setLeagueType(const QString& value);
    void setLeagueAccess(const QString& value);
    // The start as the pickers leave it.
    void setStart(const QDateTime& localStart);
    void openStartPicker();
    QCoro::Task<> submit();
    void showConfirmDialog();

    // The first and last day the date picker offers: today, and a year from today.
    std::pair<QDate, QDate> pickerRange() const;

Q_SIGNALS:
    void leagueLoaded();
    void saveFinished();
    void publishFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<> fetchAccount();
    QCoro::Task<> fetchLeague(qint64 id);
    QCoro::Task<> save(bool create);
    QCoro::Task<> publish(QPointer<QWidget> dialog);
    void fill();
    bool validate();
    void showFieldError(const QString& field, const std::optional<QString>& error);
    std::optional<QString> serverError(const QString& field) const;
    void refreshTypeControls();
    void refreshActions();
    void close();
    QWidget* buildForm();
    QComboBox* dropdown(const QStringList& options, QString league_rules::LeagueForm::*field);

    AppServices& _services;
    StackRouter& _router;
    Clock& _clock;
    Options _options;
    Lifeline _life{this};
    LeagueRepository _leagueRepository;
    std::optional<Account> _currentUser;
    League _currentLeague;
    bool _isSaving = false;
    league_rules::LeagueForm _form;
    QHash<QString, QString> _fieldErrors;

    QLineEdit* _name;
    QPlainTextEdit* _description;
    QLineEdit* _entryCost;
    QLineEdit* _startsAt;
    QHash<QString, QLabel*> _errors;
    QButtonGroup* _typeGroup;
    QButtonGroup* _accessGroup;
    QWidget* _accessBlock;
    QLabel* _roundsValue;
    QComboBox* _durationChoice;
    QLabel* _seriesDuration;
    QComboBox* _freeBoosts;
    QComboBox* _paidBoosts;
    QLabel* _configStepIcon;
    QLabel* _reviewStepIcon;
    QLabel* _configStep;
    QLabel* _reviewStep;
    VantorAuraElevatedButton* _save;
    VantorAuraElevatedButton* _publish;
};

}  // namespace kestrova
