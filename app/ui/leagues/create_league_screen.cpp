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

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace style = create_league_style;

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
    QPalette colours = palette();
    colours.setColor(QPalette::Window, style::page);
    setPalette(colours);

    auto* page = new QHBoxLayout(this);
    page->setContentsMargins(40, 40, 40, 24);
    page->setSpacing(32);
    page->addLayout(buildSteps(), 2);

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
    right->addLayout(buildActions());
    page->addLayout(right, 8);

    listenToState();
    refreshTypeControls();
    refreshActions();
    if (const UserSession* user = _services.user())
        _state->setCurrentUser(user->account());
    if (league && league->id())
        runDetached(_state, _state->loadLeague(*league->id()), QStringLiteral("league form load"));
}

CreateLeagueScreen::~CreateLeagueScreen() = default;

// Left: back, title and the two steps.
QLayout* CreateLeagueScreen::buildSteps() {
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
    return left;
}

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

void CreateLeagueScreen::tellLoadFailure(const Failure& failure) {
    // No league (or a reply that is none): the form cannot be filled.
    tellFailure(window(), failure, formFailure(failure));
    close();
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
    _state->setStart(localStart);
    _startsAt->setText(_state->form().startsAt);
}

void CreateLeagueScreen::refreshActions() {
    const bool saving = _state->isSaving();
    auto params = _save->params();
    params.child = saving ? QStringLiteral("Salvando") : QStringLiteral("Salvar");
    _save->setParams(params);
    _save->setEnabled(!saving);
    _publish->setVisible(isPublishShown());
    const bool review = isReviewStep();
    _configStepIcon->setPixmap(tintedSvg(QStringLiteral(":/assets/images/icons/icon-stage-continue.svg"), QSize(24, 24),
                                         review ? style::stepIdle : style::stepActive));
    _reviewStepIcon->setPixmap(tintedSvg(QStringLiteral(":/assets/images/icons/icon-stage-end.svg"), QSize(24, 24),
                                         review ? style::stepActive : style::stepIdle));
    applyTextStyle(_configStep, style::step(!review));
    applyTextStyle(_reviewStep, style::step(review));
}

// --- publishing ---

void CreateLeagueScreen::showConfirmDialog() {
    if (!currentLeague().id())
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
    QPointer<QWidget> window = this->window();
    // Told in the window even when the form has gone meanwhile.
    const std::optional<Failure> failure = co_await _state->publish();
    if (failure) {
        tellFailure(window, *failure, formFailure(*failure));
    } else {
        throwSnackBar(window, QStringLiteral("Liga publicada com sucesso"), feedback_colors::success);
        if (dialog)
            root.popPage(dialog);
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
