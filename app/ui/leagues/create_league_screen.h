#pragma once

#include "core/clock.h"
#include "core/lifeline.h"
#include "ui/leagues/league_form_parts.h"
#include "ui/leagues/league_form_state.h"

#include <QDateTime>
#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLayout;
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
// A view over its `LeagueFormState`: the frame, the fields and the actions.
class CreateLeagueScreen : public QWidget {
    Q_OBJECT
public:
    using Options = CreateLeagueOptions;
    CreateLeagueScreen(AppServices& services, StackRouter& router, std::optional<League> league, Options options = {},
                       QWidget* parent = nullptr);
    ~CreateLeagueScreen() override;

    // For the tests, which read what the form holds and press and type as the player does.
    const LeagueFormState& state() const { return *_state; }
    const League& currentLeague() const { return _state->currentLeague(); }
    const std::optional<Account>& currentUser() const { return _state->currentUser(); }
    bool isSaving() const { return _state->isSaving(); }
    const league_rules::LeagueForm& form() const { return _state->form(); }
    const QHash<QString, QString>& fieldErrors() const { return _state->fieldErrors(); }
    // The text under a field ("name", "description", "entry_cost", "starts_at"); empty when none.
    QString shownError(const QString& field) const;
    bool isAccessChoiceShown() const { return _state->isAccessChoiceShown(); }
    bool isPublishShown() const { return _state->isPublishShown(); }
    bool isReviewStep() const { return _state->isReviewStep(); }

    void setLeagueType(const QString& value) { _state->setLeagueType(value); }
    void setLeagueAccess(const QString& value) { _state->setLeagueAccess(value); }
    // The start as the pickers leave it.
    void setStart(const QDateTime& localStart);
    void openStartPicker();
    QCoro::Task<> submit() { return _state->submit(); }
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
    // The frame: the steps at the left, the actions under the fields.
    QLayout* buildSteps();
    QLayout* buildActions();
    void listenToState();
    QCoro::Task<> publish(QPointer<QWidget> dialog);
    void tellLoadFailure(const Failure& failure);
    void refreshActions();
    void close();

    // The fields.
    QWidget* buildForm();
    void buildChoices(QVBoxLayout* column);
    QComboBox* dropdown(const QStringList& options, QString league_rules::LeagueForm::*field);
    void fill();
    void showFieldErrors();
    void showFieldError(const QString& field);
    void refreshTypeControls();

    AppServices& _services;
    StackRouter& _router;
    Clock& _clock;
    Options _options;
    Lifeline _life{this};
    LeagueFormState* _state;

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
