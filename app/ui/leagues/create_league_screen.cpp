/*
 * Builds the page that creates or edits a league: a steps column at the left, a scrolled form
 * beside an image box, and the Voltar, Salvar and Publicar actions below. The widgets mirror a
 * LeagueFormState, which holds the form data and runs the load, save and publish. Edits write
 * fields into the state, and its signals drive the refreshes, error labels and snack bars. Given a
 * league with an id, the constructor starts loading it, and fill() copies the loaded form into the
 * widgets. Publishing goes through a confirmation dialog on the root router, then the state's
 * publish, then back to the league list.
 */
#include "ui/leagues/create_league_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "router/stack_router.h"
#include "ui/leagues/create_league_style.h"
#include "ui/leagues/league_form_parts.h"
#include "widgets/feedback/failure_notice.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/scroll_list.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace style = create_league_style;

// An SVG drawn in one colour.
QPixmap tintedSvg(const QString& path, QSize size, const QColor& color) {
    // Renders the SVG onto a transparent image of the given size, then fills it with SourceIn.
    // That mode keeps each pixel's alpha and replaces its colour, so the shape comes out in one
    // flat colour.
    QSvgRenderer renderer(path);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    painter.end();
    return QPixmap::fromImage(image);
}

// Uses the failure's detail text when it carries an error with one, and otherwise "Erro
// inesperado"; the background is the form error colour either way.
FailureTelling formFailure(const Failure& failure) {
    const QString fallback = QStringLiteral("Erro inesperado");
    return {.text = failure.error ? failure.error->detail.value_or(fallback) : fallback,
            .background = feedback_colors::formError};
}

}  // namespace

// --- the frame ---

CreateLeagueScreen::CreateLeagueScreen(AppServices& services, StackRouter& router, std::optional<League> league,
                                       Options options, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      _clock(options.clock != nullptr ? *options.clock : Clock::system()),
      _options(std::move(options)),
      _state(new LeagueFormState(services.api, QPointer<QObject>(this), this)) {
    setObjectName(CreateLeagueRoute::kName);
    setAutoFillBackground(true);
    // Auto-fill paints the palette's window colour behind the whole page.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, style::page);
    setPalette(colours);

    auto* page = new QHBoxLayout(this);
    page->setContentsMargins(40, 40, 40, 24);
    page->setSpacing(32);
    // Stretches of 2 and 8 split the spare width one fifth to the steps and four fifths to the
    // right side.
    page->addLayout(buildSteps(), 2);

    // Right: the form and the picture box, the actions under them.
    auto* right = new QVBoxLayout;
    right->setSpacing(16);
    auto* scroll = transparentScrollArea();
    scroll->setObjectName(QStringLiteral("formScroll"));
    QWidget* form = buildForm();
    // A 12 px right margin keeps the fields clear of the scroll area's right edge.
    form->setContentsMargins(0, 0, 12, 0);
    setTransparentWidget(scroll, form);
    auto* formLine = new QHBoxLayout;
    formLine->setSpacing(32);
    formLine->addWidget(scroll, 1);
    auto* pictureColumn = new QVBoxLayout;
    pictureColumn->addWidget(league_form::fieldLabel(QStringLiteral("Inserir imagem"), true));
    pictureColumn->addWidget(new DragDropImage(_options.pickImage));
    pictureColumn->addStretch(1);
    formLine->addLayout(pictureColumn);
    right->addLayout(formLine, 1);
    right->addLayout(buildActions());
    page->addLayout(right, 8);

    // The state's signals are connected before the first refresh and before the load starts, so no
    // outcome of the load is lost.
    listenToState();
    refreshTypeControls();
    refreshActions();
    // With no session, no current user is set on the state.
    if (const UserSession* user = _services.user())
        _state->setCurrentUser(user->account());
    // Only a league with an id is loaded; without one, the form opens with its defaults. The load
    // runs detached with the state as its context.
    if (league && league->id())
        runDetached(_state, _state->loadLeague(*league->id()), QStringLiteral("league form load"));
}

CreateLeagueScreen::~CreateLeagueScreen() = default;

// Left: back, title and the two steps.
QLayout* CreateLeagueScreen::buildSteps() {
    // The back button closes the page through guarded, as the Voltar action does.
    auto* left = new QVBoxLayout;
    left->setSpacing(16);
    auto* back = new QPushButton;
    back->setObjectName(QStringLiteral("backButton"));
    back->setFlat(true);
    back->setCursor(Qt::PointingHandCursor);
    back->setIcon(QIcon(QStringLiteral(":/assets/images/icons/return-icon.svg")));
    back->setIconSize(QSize(32, 32));
    back->setFixedSize(40, 40);
    connect(back, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("league form back"), [this] { close(); }); });
    left->addWidget(back, 0, Qt::AlignLeft);
    left->addWidget(textLabel(QStringLiteral("Criar nova liga"), style::title()));
    // Creates one step line and writes its icon and label into the member references given. The
    // labels start in the idle style, and refreshActions restyles both.
    const auto stepRow = [left](const QString& text, QLabel*& icon, QLabel*& label, const QString& name) {
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        icon = new QLabel;
        icon->setFixedSize(24, 24);
        line->addWidget(icon);
        label = textLabel(text, style::step(false));
        label->setObjectName(name);
        line->addWidget(label);
        line->addStretch(1);
        left->addLayout(line);
    };
    stepRow(QStringLiteral("Configurações"), _configStepIcon, _configStep, QStringLiteral("configStep"));
    stepRow(QStringLiteral("Revisão"), _reviewStepIcon, _reviewStep, QStringLiteral("reviewStep"));
    left->addStretch(1);
    return left;
}

// Voltar closes the page, Salvar runs submit detached with this page as its context, and Publicar
// opens the confirmation dialog.
QLayout* CreateLeagueScreen::buildActions() {
    auto* actions = new QHBoxLayout;
    actions->setSpacing(16);
    actions->addStretch(1);
    actions->addWidget(league_form::actionButton(
        QStringLiteral("Voltar"), palette::white, palette::background,
        [this] { guarded(QStringLiteral("league form back"), [this] { close(); }); }, QStringLiteral("backAction")));
    _save = league_form::actionButton(
        QStringLiteral("Salvar"), palette::accentGreen, palette::onAccent,
        [this] { runDetached(this, submit(), QStringLiteral("league form save")); }, QStringLiteral("saveButton"));
    actions->addWidget(_save);
    _publish = league_form::actionButton(
        QStringLiteral("Publicar"), style::dialogYes, palette::white,
        [this] { guarded(QStringLiteral("league publish"), [this] { showConfirmDialog(); }); },
        QStringLiteral("publishButton"));
    actions->addWidget(_publish);
    return actions;
}

// Each state signal maps to one reaction. Choices refresh the type controls, saving refreshes the
// actions, and field errors redraw the labels. A load fills the form and is emitted again, and
// each outcome of a save becomes a snack bar or this page's saveFinished.
void CreateLeagueScreen::listenToState() {
    LeagueFormState* state = _state;
    connect(state, &LeagueFormState::choicesChanged, this, &CreateLeagueScreen::refreshTypeControls);
    connect(state, &LeagueFormState::savingChanged, this, &CreateLeagueScreen::refreshActions);
    connect(state, &LeagueFormState::fieldErrorsChanged, this, &CreateLeagueScreen::showFieldErrors);
    connect(state, &LeagueFormState::leagueLoaded, this, [this] {
        fill();
        Q_EMIT leagueLoaded();
    });
    connect(state, &LeagueFormState::leagueFailed, this, &CreateLeagueScreen::tellLoadFailure);
    connect(state, &LeagueFormState::incomplete, this, [this] {
        throwSnackBar(window(), QStringLiteral("Preencha todos os campos obrigatórios"), feedback_colors::formError,
                      feedback_colors::warningText);
    });
    connect(state, &LeagueFormState::startInvalid, this, [this] {
        throwSnackBar(window(), QStringLiteral("Data de início inválida"), feedback_colors::warning,
                      feedback_colors::warningText);
    });
    connect(state, &LeagueFormState::updated, this,
            [this] { throwSnackBar(window(), QStringLiteral("Liga atualizada"), feedback_colors::success); });
    connect(state, &LeagueFormState::saveBroke, this, [this] { throwUnexpectedErrorSnackBar(window()); });
    connect(state, &LeagueFormState::saveFinished, this, &CreateLeagueScreen::saveFinished);
}

// The notice goes to the window, not to the page, because close() pops the page right after.
void CreateLeagueScreen::tellLoadFailure(const Failure& failure) {
    // No league (or a reply that is none): the form cannot be filled.
    tellFailure(window(), failure, formFailure(failure));
    close();
}

// A mouse release on the read-only start field opens the picker and is consumed. Every other
// event, and every event of another watched object, goes on to QWidget.
bool CreateLeagueScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _startsAt && event->type() == QEvent::MouseButtonRelease) {
        guarded(QStringLiteral("league start"), [this] { openStartPicker(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The range runs from today's local date, read from the clock, to the same day one year later, so
// the clock given in the options decides the range.
std::pair<QDate, QDate> CreateLeagueScreen::pickerRange() const {
    const DateParts today = _clock.now().toLocal().parts();
    const QDate first(today.year, today.month, today.day);
    return {first, first.addYears(1)};
}

// A pickStart option replaces the league_form::askStart dialog. No date, as from a cancelled pick,
// leaves the start as it was.
void CreateLeagueScreen::openStartPicker() {
    const auto [first, last] = pickerRange();
    const std::optional<QDateTime> picked =
        _options.pickStart ? _options.pickStart(first, last) : league_form::askStart(this, first, last);
    if (picked)
        setStart(*picked);
}

// The field shows the form's startsAt as the state formats it, not the picked value itself.
void CreateLeagueScreen::setStart(const QDateTime& localStart) {
    _state->setStart(localStart);
    _startsAt->setText(_state->form().startsAt);
}

// While saving, Salvar reads "Salvando" and is disabled, so a second click cannot start another
// save. The step icons and labels swap their colours between the configuration step and the review
// step.
void CreateLeagueScreen::refreshActions() {
    const bool saving = _state->isSaving();
    auto params = _save->params();
    params.child = saving ? QStringLiteral("Salvando") : QStringLiteral("Salvar");
    _save->setParams(params);
    _save->setEnabled(!saving);
    _publish->setVisible(isPublishShown());
    const bool review = isReviewStep();
    // The icons are rendered again on each refresh.
    _configStepIcon->setPixmap(tintedSvg(QStringLiteral(":/assets/images/icons/icon-stage-continue.svg"), QSize(24, 24),
                                         review ? style::stepIdle : style::stepActive));
    _reviewStepIcon->setPixmap(tintedSvg(QStringLiteral(":/assets/images/icons/icon-stage-end.svg"), QSize(24, 24),
                                         review ? style::stepActive : style::stepIdle));
    applyTextStyle(_configStep, style::step(!review));
    applyTextStyle(_reviewStep, style::step(review));
}

// --- publishing ---

void CreateLeagueScreen::showConfirmDialog() {
    // A league without an id has nothing to publish, so no dialog opens.
    if (!currentLeague().id())
        return;
    StackRouter* root = &_router.root();
    // A shared slot holds the dialog for both callbacks, which are built before the dialog exists
    // and filled in below. As a QPointer it reads null once the dialog is destroyed, so the
    // no-answer callback pops only a live dialog.
    auto dialogRef = std::make_shared<QPointer<QWidget>>();
    auto* dialog = new PublishLeagueListDialog(
        QStringLiteral("Confirmar criação da liga?"),
        [root, dialogRef] {
            if (*dialogRef)
                root->popPage(*dialogRef);
        },
        [self = QPointer<CreateLeagueScreen>(this), dialogRef] {
            if (self)
                runDetached(self, self->publish(*dialogRef), QStringLiteral("league publish"));
        });
    *dialogRef = dialog;
    // The dialog's own result is ignored; its two callbacks do the work.
    runDetached(
        this, root->pushDialog(dialog), [](const std::optional<QVariant>&) {}, QStringLiteral("publish dialog"));
}

QCoro::Task<> CreateLeagueScreen::publish(QPointer<QWidget> dialog) {
    // The liveness and the weak pointers are taken before the await, since the page may be
    // destroyed while the publish runs.
    const Liveness alive = _life.liveness();
    const QPointer<StackRouter> root = &_router.root();
    const QPointer<QWidget> window = this->window();
    // Said in the window even when the form has gone meanwhile.
    auto published = [root, window, dialog] {
        throwSnackBar(window, QStringLiteral("Liga publicada com sucesso"), feedback_colors::success);
        if (root && dialog)
            root->popPage(dialog);
    };
    QCoro::Task<std::optional<ActionEnd<std::monostate>>> publishing = _state->publish(std::move(published));
    const std::optional<ActionEnd<std::monostate>> end = co_await std::move(publishing);
    // None: a publish runs already, or the form has gone (what it left is said above).
    if (!end || !alive)
        co_return;
    // A failure is told in the window with the server's detail, or with the fallback text.
    if (end->failure)
        tellFailure(window, *end->failure, formFailure(*end->failure));
    // Emitted after success and failure alike; then the stack goes back to the league list route.
    Q_EMIT publishFinished();
    // Back on the list either way, which loads again.
    _router.root().popUntilRouteWithName(QString(LeagueListRoute::kName));
}

// Pops this page from the root router; both back buttons and a failed load use it.
void CreateLeagueScreen::close() {
    _router.root().popPage(this);
}

// --- the fields: built once, filled from a loaded league, and their errors shown ---

namespace {

namespace fields_style = create_league_style;
namespace choices = league_form_choices;
using league_rules::LeagueForm;

}  // namespace

// Makes a combo box whose form field is named by a member pointer. It writes the first option to
// the form before returning, so the form and the shown value agree from the start. An empty
// options list has no first entry to read.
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
    // Every text change, from the user or from an unblocked setCurrentIndex, writes the new text
    // to the field; the connection lives as long as _state.
    connect(choice, &QComboBox::currentTextChanged, _state,
            [state = _state, field](const QString& text) { state->setField(field, text); });
    return choice;
}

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
    // Only user edits reach this lambda; a setText from code does not emit textEdited.
    connect(_name, &QLineEdit::textEdited, this, [this, name](const QString& text) {
        _state->setField(&LeagueForm::name, text);
        showFieldError(name);
    });
    column->addWidget(row(fieldLabel(QStringLiteral("Nome da Liga"), true), _name, _errors[name]));

    const QString description = QStringLiteral("description");
    _description = new QPlainTextEdit;
    _description->setObjectName(QStringLiteral("descriptionField"));
    // Sized for five lines of the field font plus 16 px of padding.
    _description->setFixedHeight(5 * QFontMetrics(fields_style::fieldValue().font()).lineSpacing() + 16);
    styleInput(_description);
    _errors[description] = errorLabel(description);
    // textChanged also fires for setPlainText from fill(); comparing with the form skips those.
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
    // Read-only, so the value comes only from the picker.
    _startsAt->setReadOnly(true);
    _startsAt->setPlaceholderText(QStringLiteral("Selecione ou insira a data"));
    _startsAt->setMinimumHeight(fields_style::kFieldHeight);
    _startsAt->setCursor(Qt::PointingHandCursor);
    styleInput(_startsAt);
    auto* calendar = _startsAt->addAction(QIcon(QStringLiteral(":/assets/images/icons/icon-stage-continue.svg")),
                                          QLineEdit::TrailingPosition);
    connect(calendar, &QAction::triggered, this,
            [this] { guarded(QStringLiteral("league start"), [this] { openStartPicker(); }); });
    // The page itself filters the field's events; see eventFilter.
    _startsAt->installEventFilter(this);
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
        // The API value rides on the button for refreshTypeControls to compare.
        choice->setProperty("value", value);
        _accessGroup->addButton(choice);
        accessColumn->addWidget(choice);
        connect(choice, &QRadioButton::clicked, this, [this, chosen = value] { setLeagueAccess(chosen); });
    }
    _accessBlock = row(fieldLabel(QStringLiteral("Visibilidade da Liga"), true), access);
    _accessBlock->setObjectName(QStringLiteral("accessBlock"));
    _accessBlock->hide();
    column->addWidget(_accessBlock);

    // Disabled and limited to digits; it shows the form's entry cost from the start.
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
    for (const auto& [place, share] : prizeRows)
        prizeColumn->addWidget(row(fieldLabel(place, true), fixedValue(share)));
    column->addWidget(row(fieldLabel(QStringLiteral("Premiações"), true), prizes));

    _roundsValue = fixedValue(QStringLiteral("1"));
    _roundsValue->setObjectName(QStringLiteral("roundsValue"));
    column->addWidget(row(fieldLabel(QStringLiteral("Rounds"), true),
                          row(fieldLabel(QStringLiteral("Quantidade"), false), _roundsValue)));

    auto* duration = new QWidget;
    auto* durationLine = new QHBoxLayout(duration);
    durationLine->setContentsMargins(0, 0, 0, 0);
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

// Writes the loaded form into the widgets without letting any of them write their own values back
// into the form.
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
        const QSignalBlocker quiet(choice);
        if (index >= 0)
            choice->setCurrentIndex(index);
    }
    refreshTypeControls();
    refreshActions();
}

// Runs again on every choicesChanged. Anything but DAILY is handled as series, with two rounds and
// the fixed duration.
void CreateLeagueScreen::refreshTypeControls() {
    const LeagueForm& form = _state->form();
    const bool daily = form.leagueType == league_rules::kDaily;
    for (QAbstractButton* button : _typeGroup->buttons())
        button->setChecked(button->objectName() ==
                           (daily ? QStringLiteral("typeDaily") : QStringLiteral("typeSeries")));
    for (QAbstractButton* button : _accessGroup->buttons())
        button->setChecked(button->property("value").toString() == form.leagueAccess);
    // The round count follows the type alone: 1 for daily, 2 otherwise.
    _roundsValue->setText(daily ? QStringLiteral("1") : QStringLiteral("2"));
    // Back on DAILY, its duration shows the form's (the first, after a switch).
    if (daily) {
        const int index = _durationChoice->findText(form.roundDuration);
        const QSignalBlocker quiet(_durationChoice);
        if (index >= 0)
            _durationChoice->setCurrentIndex(index);
    }
    _durationChoice->setVisible(daily);
    _seriesDuration->setVisible(!daily);
    _accessBlock->setVisible(isAccessChoiceShown());
}

// A key with no label does nothing; otherwise the label's text and visibility both follow the
// state's error.
void CreateLeagueScreen::showFieldError(const QString& field) {
    QLabel* label = _errors.value(field);
    if (label == nullptr)
        return;
    const std::optional<QString> error = _state->fieldError(field);
    label->setText(error.value_or(QString()));
    label->setVisible(error.has_value());
}

void CreateLeagueScreen::showFieldErrors() {
    for (const QString& field : {QStringLiteral("name"), QStringLiteral("description"), QStringLiteral("entry_cost"),
                                 QStringLiteral("starts_at")})
        showFieldError(field);
}

// Empty unless the label has not been hidden. The check uses isHidden, so it does not depend on
// the window being shown.
QString CreateLeagueScreen::shownError(const QString& field) const {
    QLabel* label = _errors.value(field);
    return label != nullptr && !label->isHidden() ? label->text() : QString();
}

}  // namespace kestrova
