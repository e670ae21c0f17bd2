// The league form's fields: built once, filled from a loaded league, and their errors shown.
#include "ui/leagues/create_league_screen.h"

#include "core/async.h"
#include "ui/leagues/create_league_style.h"
#include "ui/leagues/league_form_parts.h"
#include "widgets/text_label.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace fields_style = create_league_style;
namespace choices = league_form_choices;
using league_rules::LeagueForm;

}  // namespace

// Fills a fixed-choice combo box and binds it to one QString member of the form through the member
// pointer, so one helper serves the duration and both boost fields. options must not be empty,
// since its first entry is read.
QComboBox* CreateLeagueScreen::dropdown(const QStringList& options, QString LeagueForm::*field) {
    using namespace league_form;
    auto* choice = new QComboBox;
    choice->addItems(options);
    choice->setEditable(false);
    choice->setFixedWidth(fields_style::kDropdownWidth);
    choice->setMinimumHeight(fields_style::kFieldHeight);
    styleInput(choice);
    // Shown with its first option, which the form takes.
    _state->setField(field, options.first());
    // With _state as the context, the connection ends when the state is destroyed. Every change of
    // shown text, whether by the user or by setCurrentIndex outside a signal blocker, is written
    // to the form.
    connect(choice, &QComboBox::currentTextChanged, _state,
            [state = _state, field](const QString& text) { state->setField(field, text); });
    return choice;
}

// Builds the form column top to bottom: name, description, the fixed game, the choices, then the
// start. Each text field registers an error label in _errors under the same key that
// showFieldErrors and the state's fieldError use.
QWidget* CreateLeagueScreen::buildForm() {
    using namespace league_form;
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);

    const QString name = QStringLiteral("name");
    _name = new QLineEdit;
    _name->setObjectName(QStringLiteral("nameField"));
    _name->setMinimumHeight(fields_style::kFieldHeight);
    styleInput(_name);
    _errors[name] = errorLabel(name);
    // textEdited fires only for the user's edits, not for setText, so fill() writes no echo back
    // and shows no error.
    connect(_name, &QLineEdit::textEdited, this, [this, name](const QString& text) {
        _state->setField(&LeagueForm::name, text);
        showFieldError(name);
    });
    column->addWidget(row(fieldLabel(QStringLiteral("Nome da Liga"), true), _name, _errors[name]));

    const QString description = QStringLiteral("description");
    _description = new QPlainTextEdit;
    _description->setObjectName(QStringLiteral("descriptionField"));
    // Five lines of the field font plus 16 px: with a line spacing of 20 px the box is 116 px
    // high.
    _description->setFixedHeight(5 * QFontMetrics(fields_style::fieldValue().font()).lineSpacing() + 16);
    styleInput(_description);
    _errors[description] = errorLabel(description);
    // QPlainTextEdit has no signal for typed changes alone, so setPlainText in fill() also lands
    // here; the comparison with the form drops that echo.
    connect(_description, &QPlainTextEdit::textChanged, this, [this, description] {
        const QString text = _description->toPlainText();
        if (text == _state->form().description)
            return;  // filled by the page, not typed
        _state->setField(&LeagueForm::description, text);
        showFieldError(description);
    });
    column->addWidget(row(fieldLabel(QStringLiteral("Descrição"), true), _description, _errors[description]));

    column->addWidget(row(fieldLabel(QStringLiteral("Jogo"), true), fixedValue(QStringLiteral("League of Legends"))));
    buildChoices(column);

    _startsAt = new QLineEdit;
    _startsAt->setObjectName(QStringLiteral("startsAtField"));
    // Read-only, so a start can be set only through the picker, which opens from the trailing
    // action or from a click caught in eventFilter.
    _startsAt->setReadOnly(true);
    _startsAt->setPlaceholderText(QStringLiteral("Selecione ou insira a data"));
    _startsAt->setMinimumHeight(fields_style::kFieldHeight);
    _startsAt->setCursor(Qt::PointingHandCursor);
    styleInput(_startsAt);
    auto* calendar = _startsAt->addAction(QIcon(QStringLiteral(":/assets/images/icons/icon-stage-continue.svg")),
                                          QLineEdit::TrailingPosition);
    connect(calendar, &QAction::triggered, this,
            [this] { guarded(QStringLiteral("league start"), [this] { openStartPicker(); }); });
    _startsAt->installEventFilter(this);
    // The key is in snake case, matching the list in showFieldErrors rather than the widget's
    // object name.
    _errors[QStringLiteral("starts_at")] = errorLabel(QStringLiteral("starts_at"));
    auto* start = row(fieldLabel(QStringLiteral("Início"), false), _startsAt, _errors[QStringLiteral("starts_at")]);
    column->addWidget(row(fieldLabel(QStringLiteral("Data"), true), start));
    column->addStretch(1);
    return form;
}

// The type, the access, the entry cost, the prizes, the rounds, their duration and the boosts.
void CreateLeagueScreen::buildChoices(QVBoxLayout* column) {
    using namespace league_form;
    auto* types = new QWidget;
    auto* typeColumn = new QVBoxLayout(types);
    typeColumn->setContentsMargins(0, 0, 0, 0);
    // The radio buttons hold no state of their own here: a click calls setLeagueType, and
    // refreshTypeControls checks the button that matches the form's type.
    _typeGroup = new QButtonGroup(this);
    auto* daily = radio(QStringLiteral("Daily League"));
    daily->setObjectName(QStringLiteral("typeDaily"));
    auto* series = radio(QStringLiteral("Series League"));
    series->setObjectName(QStringLiteral("typeSeries"));
    _typeGroup->addButton(daily);
    _typeGroup->addButton(series);
    typeColumn->addWidget(daily);
    typeColumn->addWidget(series);
    connect(daily, &QRadioButton::clicked, this, [this] { setLeagueType(league_rules::kDaily); });
    connect(series, &QRadioButton::clicked, this, [this] { setLeagueType(league_rules::kSeries); });
    column->addWidget(row(fieldLabel(QStringLiteral("Tipo de Liga"), true), types));

    auto* access = new QWidget;
    auto* accessColumn = new QVBoxLayout(access);
    accessColumn->setContentsMargins(0, 0, 0, 0);
    _accessGroup = new QButtonGroup(this);
    const std::pair<QString, QString> accessChoices[] = {
        {QStringLiteral("Todos"), QStringLiteral("ALL")},
        {QStringLiteral("Somente para Criadores"), QStringLiteral("CREATORS")},
        {QStringLiteral("Somente para Staff"), QStringLiteral("STAFF")}};
    for (const auto& [text, value] : accessChoices) {
        auto* choice = radio(text);
        choice->setObjectName(QStringLiteral("access") + value);
        // The access value travels on the button as the property "value", which
        // refreshTypeControls compares with the form's leagueAccess. The object name carries it
        // too, e.g. "accessSTAFF".
        choice->setProperty("value", value);
        _accessGroup->addButton(choice);
        accessColumn->addWidget(choice);
        connect(choice, &QRadioButton::clicked, this, [this, chosen = value] { setLeagueAccess(chosen); });
    }
    _accessBlock = row(fieldLabel(QStringLiteral("Visibilidade da Liga"), true), access);
    _accessBlock->setObjectName(QStringLiteral("accessBlock"));
    // Hidden at first; refreshTypeControls shows it when isAccessChoiceShown holds.
    _accessBlock->hide();
    column->addWidget(_accessBlock);

    // Starts with the form's entry cost and is disabled, so the user cannot edit it here. The
    // validator still admits only digits, the empty text included.
    _entryCost = new QLineEdit(_state->form().entryCost);
    _entryCost->setObjectName(QStringLiteral("entryCostField"));
    _entryCost->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), _entryCost));
    _entryCost->setEnabled(false);
    _entryCost->setMinimumHeight(fields_style::kFieldHeight);
    styleInput(_entryCost);
    _errors[QStringLiteral("entry_cost")] = errorLabel(QStringLiteral("entry_cost"));
    column->addWidget(
        row(fieldLabel(QStringLiteral("Custo de entrada"), true), _entryCost, _errors[QStringLiteral("entry_cost")]));

    auto* prizes = new QWidget;
    auto* prizeColumn = new QVBoxLayout(prizes);
    prizeColumn->setContentsMargins(0, 0, 0, 0);
    const std::pair<QString, QString> prizeRows[] = {{QStringLiteral("1° Lugar (%)"), QStringLiteral("40")},
                                                     {QStringLiteral("2° Lugar (%)"), QStringLiteral("20")},
                                                     {QStringLiteral("3° Lugar (%)"), QStringLiteral("10")}};
    // The prize shares are shown as fixed text and are not form fields.
    for (const auto& [place, share] : prizeRows)
        prizeColumn->addWidget(row(fieldLabel(place, true), fixedValue(share)));
    column->addWidget(row(fieldLabel(QStringLiteral("Premiações"), true), prizes));

    // Shows one round; refreshTypeControls switches it to two for a series league.
    _roundsValue = fixedValue(QStringLiteral("1"));
    _roundsValue->setObjectName(QStringLiteral("roundsValue"));
    column->addWidget(row(fieldLabel(QStringLiteral("Rounds"), true),
                          row(fieldLabel(QStringLiteral("Quantidade"), false), _roundsValue)));

    auto* duration = new QWidget;
    auto* durationLine = new QHBoxLayout(duration);
    durationLine->setContentsMargins(0, 0, 0, 0);
    // Both duration widgets sit in the line; refreshTypeControls shows only the one that fits the
    // type.
    _durationChoice = dropdown(choices::kDailyDurations, &LeagueForm::roundDuration);
    _durationChoice->setObjectName(QStringLiteral("durationChoice"));
    _seriesDuration = fixedValue(choices::kSeriesDurations.first());
    _seriesDuration->setObjectName(QStringLiteral("seriesDuration"));
    durationLine->addWidget(_durationChoice);
    durationLine->addWidget(_seriesDuration);
    durationLine->addStretch(1);
    column->addWidget(row(fieldLabel(QStringLiteral("Duração (h)"), false), duration));

    _freeBoosts = dropdown(choices::kFreeBoosts, &LeagueForm::freeBoosts);
    _freeBoosts->setObjectName(QStringLiteral("freeBoostsChoice"));
    column->addWidget(row(fieldLabel(QStringLiteral("Boost"), true),
                          row(fieldLabel(QStringLiteral("Quantidade"), false), _freeBoosts)));
    _paidBoosts = dropdown(choices::kPaidBoosts, &LeagueForm::paidBoosts);
    _paidBoosts->setObjectName(QStringLiteral("paidBoostsChoice"));
    column->addWidget(row(fieldLabel(QStringLiteral("+ Boost (pago)"), true),
                          row(fieldLabel(QStringLiteral("Quantidade"), false), _paidBoosts)));
}

// Copies the loaded form into the widgets. The line edits and the description write nothing back
// (see their connections), and the combos are set under a signal blocker. A value that is not
// among a combo's options leaves that combo on its current entry, while the form keeps the loaded
// value.
void CreateLeagueScreen::fill() {
    const LeagueForm& form = _state->form();
    _name->setText(form.name);
    _description->setPlainText(form.description);
    _entryCost->setText(form.entryCost);
    _startsAt->setText(form.startsAt);
    // The choices show the loaded values without writing their own: the loaded values stand.
    for (auto [choice, value] : {std::pair{_durationChoice, form.roundDuration},
                                 std::pair{_freeBoosts, form.freeBoosts}, std::pair{_paidBoosts, form.paidBoosts}}) {
        const int index = choice->findText(value);
        // The blocker lasts for one pass of the loop, so it covers only that combo's
        // setCurrentIndex.
        const QSignalBlocker quiet(choice);
        if (index >= 0)
            choice->setCurrentIndex(index);
    }
    refreshTypeControls();
    refreshActions();
}

// Derives every control that depends on the type from the form; any type other than DAILY counts
// as series. For a series form, typeSeries is checked, two rounds are shown, the fixed series
// duration appears and the dropdown is hidden.
void CreateLeagueScreen::refreshTypeControls() {
    const LeagueForm& form = _state->form();
    const bool daily = form.leagueType == league_rules::kDaily;
    for (QAbstractButton* button : _typeGroup->buttons())
        button->setChecked(button->objectName() ==
                           (daily ? QStringLiteral("typeDaily") : QStringLiteral("typeSeries")));
    for (QAbstractButton* button : _accessGroup->buttons())
        button->setChecked(button->property("value").toString() == form.leagueAccess);
    _roundsValue->setText(daily ? QStringLiteral("1") : QStringLiteral("2"));
    // Back on DAILY, its duration shows the form's (the first, after a switch).
    if (daily) {
        // Set under the blocker, so showing the form's duration does not write it back.
        const int index = _durationChoice->findText(form.roundDuration);
        const QSignalBlocker quiet(_durationChoice);
        if (index >= 0)
            _durationChoice->setCurrentIndex(index);
    }
    _durationChoice->setVisible(daily);
    _seriesDuration->setVisible(!daily);
    _accessBlock->setVisible(isAccessChoiceShown());
}

// Shows the state's current error for one key, or clears and hides the label when there is none.
// An unknown key does nothing.
void CreateLeagueScreen::showFieldError(const QString& field) {
    QLabel* label = _errors.value(field);
    if (label == nullptr)
        return;
    const std::optional<QString> error = _state->fieldError(field);
    label->setText(error.value_or(QString()));
    label->setVisible(error.has_value());
}

// The four keys that have error labels; this runs when the state reports new field errors.
void CreateLeagueScreen::showFieldErrors() {
    for (const QString& field : {QStringLiteral("name"), QStringLiteral("description"), QStringLiteral("entry_cost"),
                                 QStringLiteral("starts_at")})
        showFieldError(field);
}

// Uses isHidden rather than isVisible, so a label set to show reads as shown even while the window
// itself is not on screen.
QString CreateLeagueScreen::shownError(const QString& field) const {
    QLabel* label = _errors.value(field);
    return label != nullptr && !label->isHidden() ? label->text() : QString();
}

}  // namespace kestrova
