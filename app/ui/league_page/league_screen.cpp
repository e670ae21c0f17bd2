#include "ui/league_page/league_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/error_sink.h"
#include "router/stack_router.h"
#include "ui/league_page/league_style.h"
#include "widgets/feedback/failure_notice.h"
#include "widgets/list_view.h"
#include "widgets/scroll_list.h"
#include "widgets/text_label.h"
#include "widgets/text_link_button.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/page_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace style = league_style;
namespace rules = league_page_rules;
namespace parts = league_page_parts;
using parts::label;

}  // namespace

LeagueScreen::LeagueScreen(AppServices& services, StackRouter& router, int leagueId, Clock* clock, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      _clock(clock != nullptr ? *clock : Clock::system()),
      _state(new LeaguePageState(services.api, leagueId, _clock, QPointer<QObject>(this), this)) {
    setObjectName(LeagueRoute::kName);

    auto* body = new QWidget;
    auto* frame = new QStackedLayout(body);
    auto* loading =
        label(QStringLiteral("Carregando..."), style::proxima(16, 500), QStringLiteral("pageLoading"), Qt::AlignCenter);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    auto* summary = new QWidget;
    summary->setObjectName(QStringLiteral("summaryCard"));
    _summary = new QVBoxLayout(summary);
    _summary->setContentsMargins(0, 0, 0, 0);
    summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(summary, 1);
    QWidget* tabArea = buildTabArea();
    tabArea->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(tabArea, 3);
    _frame = LoadView(frame, {.loading = loading, .content = content});

    SlicedCornerContainer::Params panel = pagePanelParams(QString(), body, style::kPanel);
    panel.outlinePoints = style::kOutline;
    _panel = new SlicedCornerContainer(panel);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(_panel);

    listenToState();
    refreshFrame();
    refreshTabs();
    parts::showRanking(_ranking, *_state);
    rebuildMatches();

    // Side by side: the stored account and the league (then its rounds and standings).
    runDetached(this, fetchAccount(false), QStringLiteral("league account"));
    runDetached(_state, _state->loadLeague(), QStringLiteral("league"));
}

LeagueScreen::~LeagueScreen() = default;

void LeagueScreen::listenToState() {
    LeaguePageState* state = _state;
    connect(state, &LeaguePageState::frameChanged, this, &LeagueScreen::refreshFrame);
    connect(state, &LeaguePageState::tabChanged, this, &LeagueScreen::refreshTabs);
    connect(state, &LeaguePageState::leagueChanged, this, [this] {
        rebuildSummary();
        parts::showRanking(_ranking, *_state);
    });
    connect(state, &LeaguePageState::roundsChanged, this, &LeagueScreen::rebuildOverview);
    connect(state, &LeaguePageState::rankingChanged, this, [this] { parts::showRanking(_ranking, *_state); });
    connect(state, &LeaguePageState::battlesChanged, this, &LeagueScreen::rebuildMatches);
    connect(state, &LeaguePageState::joiningChanged, this, &LeagueScreen::refreshJoinButton);
    connect(state, &LeaguePageState::clockTicked, this, &LeagueScreen::refreshClockTexts);
    connect(state, &LeaguePageState::leagueFailed, this, &LeagueScreen::tellLeagueFailure);
    connect(_ranking.search, &QLineEdit::textChanged, this, [state](const QString& text) {
        guarded(QStringLiteral("ranking search"), [&] { state->filterRanking(text); });
    });
    connect(_ranking.list, &ListView::zoneClicked, state,
            [state](int row, const QString&) { state->showPlayerMatches(row); });
}

QCoro::Task<> LeagueScreen::fetchAccount(bool fromApi) {
    const Liveness alive = _life.liveness();
    const QPointer<UserSession> user = _services.user();
    if (user != nullptr)
        _state->setCurrentUser(user->account());
    if (fromApi && user != nullptr && user->account().id()) {
        std::optional<Failure> failure;
        try {
            // The session keeps it; for the page, the balance counts for the next attempt to join.
            Account fresh = co_await user->refresh(this);
            if (alive)
                _state->setCurrentUser(std::move(fresh));
        } catch (...) {
            failure = Failure::of(std::current_exception());
            if (!failure || !failure->error)
                throw;
        }
        if (failure && alive)
            tellFailure(this, *failure, {.text = failure->error->message, .background = feedback_colors::formError});
    }
    if (alive)
        Q_EMIT accountRead();
}

void LeagueScreen::tellLeagueFailure(const Failure& failure) {
    // The client's red bar has the back end's word; the page's own says what the client made of it.
    tellFailure(this, failure,
                {.text = failure.error ? std::optional<QString>(failure.error->message) : std::nullopt,
                 .background = feedback_colors::formError});
}

// --- views ---------------------------------------------------------------------------------

void LeagueScreen::refreshFrame() {
    _frame.show(_state->isReady() ? LoadView::Look::content : LoadView::Look::loading);
    if (auto* title = _panel->titleHeader()->findChild<QLabel*>()) {
        const std::optional<League>& league = _state->league().value();
        title->setText(league ? league->name().value_or(QString()) : QString());
    }
}

QWidget* LeagueScreen::buildTabArea() {
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, style::kTitleClearance, 0, 0);
    column->setSpacing(24);

    auto* header = new QHBoxLayout;
    header->setSpacing(style::kTabGap);
    const std::vector<std::pair<QString, LeagueTab>> tabs{{QStringLiteral("OVERVIEW"), LeagueTab::overview},
                                                          {QStringLiteral("RANKING"), LeagueTab::ranking},
                                                          {QStringLiteral("MINHAS PARTIDAS"), LeagueTab::matches}};
    for (const auto& [text, tab] : tabs) {
        QLabel* view = parts::clickableLabel(text, style::teko(21, 600), QStringLiteral("tab_") + text,
                                             [this, tab = tab] { _state->selectTab(tab); });
        _tabLabels.append(view);
        header->addWidget(view);
    }
    header->addStretch(1);
    TextLinkButton::Params faq;
    faq.text = QStringLiteral("Dúvidas sobre a liga");
    faq.style = style::proxima(14, 600);
    faq.onPressed = [this] {
        runDetached(
            this, _router.push(LeagueFaqRoute()), [](const std::optional<QVariant>&) {}, QStringLiteral("league FAQ"));
    };
    auto* faqButton = new TextLinkButton(faq);
    faqButton->setObjectName(QStringLiteral("leagueFaq"));
    header->addWidget(faqButton);
    column->addLayout(header);

    auto* stack = new QWidget;
    _tabs = new QStackedLayout(stack);
    auto* overview = new QWidget;
    overview->setObjectName(QStringLiteral("overviewTab"));
    _overview = new QVBoxLayout(overview);
    _overview->setContentsMargins(0, 0, 0, 0);
    _tabs->addWidget(overview);
    _ranking = parts::buildRankingTab(this);
    _tabs->addWidget(_ranking.tab);
    auto* matches = new QWidget;
    matches->setObjectName(QStringLiteral("matchesTab"));
    _matches = new QVBoxLayout(matches);
    _matches->setContentsMargins(0, 0, 0, 0);
    _tabs->addWidget(matches);
    column->addWidget(stack, 1);
    return area;
}

void LeagueScreen::refreshTabs() {
    for (int i = 0; i < _tabLabels.size(); ++i) {
        const bool selected = int(_state->currentTab()) == i;
        applyTextStyle(_tabLabels[i], style::teko(21, 600, selected ? palette::white : style::dimmedTab),
                       {.format = Qt::PlainText});
    }
    _tabs->setCurrentIndex(int(_state->currentTab()));
}

void LeagueScreen::refreshJoinButton() {
    if (_summaryCard.joinButton == nullptr)
        return;
    VantorAuraElevatedButton::Params params = _summaryCard.joinButton->params();
    params.child = _state->isJoining() ? QStringLiteral("CARREGANDO") : QStringLiteral("PARTICIPAR");
    if (_state->canJoin())
        params.onPressed = [this] { openDialogToJoinLeague(); };
    else
        params.onPressed = nullptr;
    _summaryCard.joinButton->setParams(params);
}

void LeagueScreen::refreshClockTexts() {
    parts::paintRoundChips(_roundChips, _state->rounds().value().value_or(std::vector<LeagueRound>()), _clock.now());
    QLabel* countdown = _summaryCard.countdown;
    if (countdown == nullptr)
        return;
    const std::optional<League>& league = _state->league().value();
    const bool shown = _state->isCountingDown() && _state->secondsRemaining() > 0 && league;
    countdown->setVisible(shown);
    if (!shown)
        return;
    const QString lead = league->status() == QLatin1String("PUBLISHED") ? QStringLiteral("Começa em ")
                                                                        : QStringLiteral("Próximo round em ");
    countdown->setText(lead + rules::formattedTime(_state->secondsRemaining()));
}

void LeagueScreen::rebuildSummary() {
    clearLayout(_summary);
    _summaryCard = {};
    if (!_state->league().hasValue())
        return;
    _summaryCard = parts::fillSummary(_summary, *_state->league().value());
    refreshJoinButton();
    refreshClockTexts();
}

void LeagueScreen::rebuildOverview() {
    clearLayout(_overview);
    _roundChips.clear();
    if (!_state->league().hasValue())
        return;
    _roundChips = parts::fillOverview(_overview, *_state->league().value(),
                                      _state->rounds().value().value_or(std::vector<LeagueRound>()),
                                      [this] { _state->selectTab(LeagueTab::matches); });
    refreshClockTexts();
}

void LeagueScreen::rebuildMatches() {
    clearLayout(_matches);
    parts::fillMatches(_matches, *_state);
}

}  // namespace kestrova
