#include "ui/leagues/create_league_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/loadable.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "core/log.h"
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
using league_rules::LeagueForm;

const QStringList kDailyDurations{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
const QStringList kSeriesDurations{QStringLiteral("5")};
const QStringList kFreeBoostOptions{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                    QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
const QStringList kPaidBoostOptions{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};

// An SVG drawn in one colour.
QPixmap tintedSvg(const QString& path, QSize size, const QColor& color) {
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

FailureTelling formFailure(const Failure& failure) {
    const QString fallback = QStringLiteral("Erro inesperado");
    return {.text = failure.error ? failure.error->detail.value_or(fallback) : fallback,
            .background = feedback_colors::formError};
}

}  // namespace

// --- the form ---

CreateLeagueScreen::CreateLeagueScreen(AppServices& services, StackRouter& router, std::optional<League> league,
                                       Options options, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      _clock(options.clock != nullptr ? *options.clock : Clock::system()),
      _options(std::move(options)),
      _leagueRepository(services.api, QPointer<QObject>(this)) {
    setObjectName(CreateLeagueRoute::kName);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, style::page);
    setPalette(colours);

    auto* page = new QHBoxLayout(this);
    page->setContentsMargins(40, 40, 40, 24);
    page->setSpacing(32);

    // Left: back, title and the two steps.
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
    page->addLayout(left, 2);

    // Right: the form and the picture box, the actions under them.
    auto* right = new QVBoxLayout;
    right->setSpacing(16);
    auto* scroll = transparentScrollArea();
    scroll->setObjectName(QStringLiteral("formScroll"));
    QWidget* form = buildForm();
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
    right->addLayout(actions);
    page->addLayout(right, 8);

    refreshTypeControls();
    refreshActions();
    runDetached(this, fetchAccount(), QStringLiteral("league form account"));
    if (league && league->id())
        runDetached(this, fetchLeague(*league->id()), QStringLiteral("league form load"));
}

CreateLeagueScreen::~CreateLeagueScreen() = default;

QComboBox* CreateLeagueScreen::dropdown(const QStringList& options, QString LeagueForm::*field) {
    using namespace league_form;
    auto* choice = new QComboBox;
    choice->addItems(options);
    choice->setEditable(false);
    choice->setFixedWidth(style::kDropdownWidth);
    choice->setMinimumHeight(style::kFieldHeight);
    styleInput(choice);
    // Shown with its first option, which the form takes.
    _form.*field = options.first();
    connect(choice, &QComboBox::currentTextChanged, this, [this, field](const QString& text) { _form.*field = text; });
    return choice;
}

QWidget* CreateLeagueScreen::buildForm() {
    using namespace league_form;
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);

    _name = new QLineEdit;
    _name->setObjectName(QStringLiteral("nameField"));
    _name->setMinimumHeight(style::kFieldHeight);
    styleInput(_name);
    _errors[QStringLiteral("name")] = errorLabel(QStringLiteral("name"));
    connect(_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        _form.name = text;
        showFieldError(QStringLiteral("name"), league_rules::nameError(text, serverError(QStringLiteral("name"))));
    });
    column->addWidget(row(fieldLabel(QStringLiteral("Nome da Liga"), true), _name, _errors[QStringLiteral("name")]));

    _description = new QPlainTextEdit;
    _description->setObjectName(QStringLiteral("descriptionField"));
    _description->setFixedHeight(5 * QFontMetrics(style::fieldValue().font()).lineSpacing() + 16);
    styleInput(_description);
    _errors[QStringLiteral("description")] = errorLabel(QStringLiteral("description"));
    connect(_description, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = _description->toPlainText();
        if (text == _form.description)
            return;  // filled by the page, not typed
        _form.description = text;
        showFieldError(QStringLiteral("description"),
                       league_rules::requiredError(text, serverError(QStringLiteral("description"))));
    });
    column->addWidget(
        row(fieldLabel(QStringLiteral("Descrição"), true), _description, _errors[QStringLiteral("description")]));

    column->addWidget(row(fieldLabel(QStringLiteral("Jogo"), true), fixedValue(QStringLiteral("League of Legends"))));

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
        choice->setProperty("value", value);
        _accessGroup->addButton(choice);
        accessColumn->addWidget(choice);
        connect(choice, &QRadioButton::clicked, this, [this, chosen = value] { setLeagueAccess(chosen); });
    }
    _accessBlock = row(fieldLabel(QStringLiteral("Visibilidade da Liga"), true), access);
    _accessBlock->setObjectName(QStringLiteral("accessBlock"));
    _accessBlock->hide();
    column->addWidget(_accessBlock);

    _entryCost = new QLineEdit(_form.entryCost);
    _entryCost->setObjectName(QStringLiteral("entryCostField"));
    _entryCost->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), _entryCost));
    _entryCost->setEnabled(false);
    _entryCost->setMinimumHeight(style::kFieldHeight);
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
    _durationChoice = dropdown(kDailyDurations, &LeagueForm::roundDuration);
    _durationChoice->setObjectName(QStringLiteral("durationChoice"));
    _seriesDuration = fixedValue(kSeriesDurations.first());
    _seriesDuration->setObjectName(QStringLiteral("seriesDuration"));
    durationLine->addWidget(_durationChoice);
    durationLine->addWidget(_seriesDuration);
    durationLine->addStretch(1);
    column->addWidget(row(fieldLabel(QStringLiteral("Duração (h)"), false), duration));

    _freeBoosts = dropdown(kFreeBoostOptions, &LeagueForm::freeBoosts);
    _freeBoosts->setObjectName(QStringLiteral("freeBoostsChoice"));
    column->addWidget(row(fieldLabel(QStringLiteral("Boost"), true),
                          row(fieldLabel(QStringLiteral("Quantidade"), false), _freeBoosts)));
    _paidBoosts = dropdown(kPaidBoostOptions, &LeagueForm::paidBoosts);
    _paidBoosts->setObjectName(QStringLiteral("paidBoostsChoice"));
    column->addWidget(row(fieldLabel(QStringLiteral("+ Boost (pago)"), true),
                          row(fieldLabel(QStringLiteral("Quantidade"), false), _paidBoosts)));

    _startsAt = new QLineEdit;
    _startsAt->setObjectName(QStringLiteral("startsAtField"));
    _startsAt->setReadOnly(true);
    _startsAt->setPlaceholderText(QStringLiteral("Selecione ou insira a data"));
    _startsAt->setMinimumHeight(style::kFieldHeight);
    _startsAt->setCursor(Qt::PointingHandCursor);
    styleInput(_startsAt);
    auto* calendar = _startsAt->addAction(QIcon(QStringLiteral(":/assets/images/icons/icon-stage-continue.svg")),
                                          QLineEdit::TrailingPosition);
    connect(calendar, &QAction::triggered, this,
            [this] { guarded(QStringLiteral("league start"), [this] { openStartPicker(); }); });
    _startsAt->installEventFilter(this);
    _errors[QStringLiteral("starts_at")] = errorLabel(QStringLiteral("starts_at"));
    auto* start = row(fieldLabel(QStringLiteral("Início"), false), _startsAt, _errors[QStringLiteral("starts_at")]);
    column->addWidget(row(fieldLabel(QStringLiteral("Data"), true), start));
    column->addStretch(1);
    return form;
}

bool CreateLeagueScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _startsAt && event->type() == QEvent::MouseButtonRelease) {
        guarded(QStringLiteral("league start"), [this] { openStartPicker(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

std::pair<QDate, QDate> CreateLeagueScreen::pickerRange() const {
    const DateParts today = _clock.now().toLocal().parts();
    const QDate first(today.year, today.month, today.day);
    return {first, first.addYears(1)};
}

void CreateLeagueScreen::openStartPicker() {
    const auto [first, last] = pickerRange();
    const std::optional<QDateTime> picked =
        _options.pickStart ? _options.pickStart(first, last) : league_form::askStart(this, first, last);
    if (picked)
        setStart(*picked);
}

void CreateLeagueScreen::setStart(const QDateTime& localStart) {
    _form.startsAt = localStart.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    _startsAt->setText(_form.startsAt);
}

QCoro::Task<> CreateLeagueScreen::fetchAccount() {
    const UserSession* user = _services.user();
    if (user == nullptr)
        co_return;
    _currentUser = user->account();
    _accessBlock->setVisible(isAccessChoiceShown());
}

QCoro::Task<> CreateLeagueScreen::fetchLeague(qint64 id) {
    const Liveness alive = _life.liveness();
    std::optional<Failure> failure;
    try {
        League league = co_await _leagueRepository.get(id);
        if (!alive)
            co_return;
        _currentLeague = std::move(league);
        _form = league_rules::formOf(_currentLeague, _form);
        fill();
        Q_EMIT leagueLoaded();
        co_return;
    } catch (...) {
        // No league (or a reply that is none): the form cannot be filled.
        failure = Failure::of(std::current_exception());
        if (!failure)
            throw;
    }
    if (!alive)
        co_return;
    tellFailure(window(), *failure, formFailure(*failure));
    close();
}

void CreateLeagueScreen::fill() {
    _name->setText(_form.name);
    _description->setPlainText(_form.description);
    _entryCost->setText(_form.entryCost);
    _startsAt->setText(_form.startsAt);
    const QString duration = _form.roundDuration;
    const QString free = _form.freeBoosts;
    const QString paid = _form.paidBoosts;
    for (auto [choice, value] :
         {std::pair{_durationChoice, duration}, std::pair{_freeBoosts, free}, std::pair{_paidBoosts, paid}}) {
        const int index = choice->findText(value);
        if (index >= 0)
            choice->setCurrentIndex(index);
    }
    // The choices may have written their own option: the loaded values stand.
    _form.roundDuration = duration;
    _form.freeBoosts = free;
    _form.paidBoosts = paid;
    refreshTypeControls();
    refreshActions();
}

void CreateLeagueScreen::setLeagueType(const QString& value) {
    if (value != league_rules::kDaily && value != league_rules::kSeries)
        return;
    const bool backToDaily = value == league_rules::kDaily && _form.leagueType != league_rules::kDaily;
    _form.leagueType = value;
    if (backToDaily) {
        // A new duration choice starts on its first option.
        _durationChoice->setCurrentIndex(0);
        _form.roundDuration = kDailyDurations.first();
    }
    refreshTypeControls();
}

void CreateLeagueScreen::setLeagueAccess(const QString& value) {
    _form.leagueAccess = value;
    refreshTypeControls();
}

void CreateLeagueScreen::refreshTypeControls() {
    const bool daily = _form.leagueType == league_rules::kDaily;
    for (QAbstractButton* button : _typeGroup->buttons())
        button->setChecked(button->objectName() ==
                           (daily ? QStringLiteral("typeDaily") : QStringLiteral("typeSeries")));
    for (QAbstractButton* button : _accessGroup->buttons())
        button->setChecked(button->property("value").toString() == _form.leagueAccess);
    _roundsValue->setText(daily ? QStringLiteral("1") : QStringLiteral("2"));
    _durationChoice->setVisible(daily);
    _seriesDuration->setVisible(!daily);
    _accessBlock->setVisible(isAccessChoiceShown());
}

bool CreateLeagueScreen::isAccessChoiceShown() const {
    return _currentUser && _currentUser->role() == league_rules::kStaff;
}

bool CreateLeagueScreen::isReviewStep() const {
    return league_rules::isEditableDraft(_currentLeague);
}

bool CreateLeagueScreen::isPublishShown() const {
    return !_isSaving && league_rules::isEditableDraft(_currentLeague);
}

void CreateLeagueScreen::refreshActions() {
    auto params = _save->params();
    params.child = _isSaving ? QStringLiteral("Salvando") : QStringLiteral("Salvar");
    _save->setParams(params);
    _save->setEnabled(!_isSaving);
    _publish->setVisible(isPublishShown());
    const bool review = isReviewStep();
    _configStepIcon->setPixmap(tintedSvg(QStringLiteral(":/assets/images/icons/icon-stage-continue.svg"), QSize(24, 24),
                                         review ? style::stepIdle : style::stepActive));
    _reviewStepIcon->setPixmap(tintedSvg(QStringLiteral(":/assets/images/icons/icon-stage-end.svg"), QSize(24, 24),
                                         review ? style::stepActive : style::stepIdle));
    applyTextStyle(_configStep, style::step(!review));
    applyTextStyle(_reviewStep, style::step(review));
}

std::optional<QString> CreateLeagueScreen::serverError(const QString& field) const {
    const auto found = _fieldErrors.find(field);
    return found == _fieldErrors.end() ? std::nullopt : std::optional<QString>(*found);
}

void CreateLeagueScreen::showFieldError(const QString& field, const std::optional<QString>& error) {
    QLabel* label = _errors.value(field);
    if (label == nullptr)
        return;
    label->setText(error.value_or(QString()));
    label->setVisible(error.has_value());
}

QString CreateLeagueScreen::shownError(const QString& field) const {
    QLabel* label = _errors.value(field);
    return label != nullptr && !label->isHidden() ? label->text() : QString();
}

bool CreateLeagueScreen::validate() {
    const std::optional<QString> name = league_rules::nameError(_form.name, serverError(QStringLiteral("name")));
    const std::optional<QString> description =
        league_rules::requiredError(_form.description, serverError(QStringLiteral("description")));
    const std::optional<QString> entryCost = serverError(QStringLiteral("entry_cost"));
    const std::optional<QString> start =
        league_rules::requiredError(_form.startsAt, serverError(QStringLiteral("starts_at")));
    showFieldError(QStringLiteral("name"), name);
    showFieldError(QStringLiteral("description"), description);
    showFieldError(QStringLiteral("entry_cost"), entryCost);
    showFieldError(QStringLiteral("starts_at"), start);
    return !name && !description && !entryCost && !start;
}

QCoro::Task<> CreateLeagueScreen::submit() {
    if (_isSaving)
        co_return;
    _fieldErrors.clear();
    if (!validate()) {
        throwSnackBar(window(), QStringLiteral("Preencha todos os campos obrigatórios"), feedback_colors::formError,
                      feedback_colors::warningText);
        co_return;
    }
    if (!_currentUser || !_currentUser->id())
        co_return;
    const std::optional<DateTime> start = league_rules::parseStartsAt(_form.startsAt);
    if (!start) {
        throwSnackBar(window(), QStringLiteral("Data de início inválida"), feedback_colors::warning,
                      feedback_colors::warningText);
        co_return;
    }
    _currentLeague = league_rules::leagueToSend(_currentLeague, _form, *start, *_currentUser->id());
    co_await save(!_currentLeague.id().has_value());
}

QCoro::Task<> CreateLeagueScreen::save(bool create) {
    const Liveness alive = _life.liveness();
    _isSaving = true;
    refreshActions();
    std::exception_ptr fault;
    try {
        // One await per request: a task chosen by a conditional would be moved while it runs.
        std::optional<League> stored;
        if (create)
            stored = co_await _leagueRepository.create(_currentLeague);
        else
            stored = co_await _leagueRepository.update(_currentLeague);
        if (alive) {
            _currentLeague = std::move(*stored);
            if (!create)
                throwSnackBar(window(), QStringLiteral("Liga atualizada"), feedback_colors::success);
        }
    } catch (...) {
        // The back end's word on the fields shows under them; the client's snack bar has told a
        // refusal. A reply that is no league ends the save all the same, and the player is told.
        const std::optional<Failure> failure = Failure::of(std::current_exception());
        const bool refusal = failure && failure->error;
        if (alive && refusal && failure->error->fieldErrors) {
            for (const auto& [field, text] : *failure->error->fieldErrors)
                _fieldErrors.insert(field, text);
        }
        if (alive && !refusal)
            throwUnexpectedErrorSnackBar(window());
        if (!refusal)
            fault = std::current_exception();
    }
    if (alive) {
        _isSaving = false;
        refreshActions();
        // The server's word on each field shows at once, the date's included.
        if (!_fieldErrors.isEmpty())
            validate();
        Q_EMIT saveFinished();
    }
    if (fault)
        std::rethrow_exception(fault);
}

void CreateLeagueScreen::showConfirmDialog() {
    if (!_currentLeague.id())
        return;
    StackRouter* root = &_router.root();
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
    runDetached(
        this, root->pushDialog(dialog), [](const std::optional<QVariant>&) {}, QStringLiteral("publish dialog"));
}

QCoro::Task<> CreateLeagueScreen::publish(QPointer<QWidget> dialog) {
    const Liveness alive = _life.liveness();
    StackRouter& root = _router.root();
    const qint64 id = _currentLeague.id().value_or(0);
    QPointer<QWidget> window = this->window();
    try {
        co_await _leagueRepository.publish(id);
        throwSnackBar(window, QStringLiteral("Liga publicada com sucesso"), feedback_colors::success);
        if (dialog)
            root.popPage(dialog);
    } catch (...) {
        const std::optional<Failure> failure = Failure::of(std::current_exception());
        if (!failure)
            throw;
        tellFailure(window, *failure, formFailure(*failure));
    }
    if (!alive)
        co_return;
    Q_EMIT publishFinished();
    // Back on the list either way, which loads again.
    root.popUntilRouteWithName(QString(LeagueListRoute::kName));
}

void CreateLeagueScreen::close() {
    _router.root().popPage(this);
}

}  // namespace kestrova
