/*
 * Shows one league's page: a panel with a summary card beside a three-tab area, and a loading
 * label until the state knows the league, its rounds and the player. LeaguePageState reads and
 * keeps the data; the screen connects to its signals and rebuilds or repaints only the part each
 * signal names. The summary's join button leads through openDialogToJoinLeague, which checks the
 * game name and the balance. It then opens either the insufficient-balance dialog, whose recharge
 * visits the store and reads the account again, or the confirmation dialog, whose yes runs
 * joinLeague. Dialog handlers hold the screen through QPointer and act on a later turn of the
 * event loop.
 */
#include "ui/league_page/league_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/loadable.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/error_sink.h"
#include "ui/payment.h"
#include "router/stack_router.h"
#include "ui/league_page/league_page_parts.h"
#include "ui/league_page/league_page_state.h"
#include "ui/league_page/league_style.h"
#include "widgets/feedback/failure_notice.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/list_view.h"
#include "widgets/scroll_list.h"
#include "widgets/text_label.h"
#include "widgets/text_link_button.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"
#include "widgets/vantor_aura/page_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace style = league_style;
namespace rules = league_page_rules;
namespace parts = league_page_parts;
using parts::label;

}  // namespace

// Without a clock passed in, the system clock is used; the state gets the same clock and this
// screen as the view on which the HTTP client tells failed requests.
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

    // Signals are connected before anything is read, so no change from the reads below is missed;
    // the refreshes that follow draw the empty page with its loading look.
    listenToState();
    refreshFrame();
    refreshTabs();
    parts::showRanking(_ranking, *_state);
    rebuildMatches();

    // Side by side: the stored account and the league (then its rounds and standings).
    runDetached(this, fetchAccount(false), QStringLiteral("league account"));
    // The league load is tied to the state's lifetime, the account read to this screen's.
    runDetached(_state, _state->loadLeague(), QStringLiteral("league"));
}

LeagueScreen::~LeagueScreen() = default;

void LeagueScreen::listenToState() {
    LeaguePageState* state = _state;
    connect(state, &LeaguePageState::frameChanged, this, &LeagueScreen::refreshFrame);
    connect(state, &LeaguePageState::tabChanged, this, &LeagueScreen::refreshTabs);
    // The standings' badges and prizes depend on the league, so the ranking is shown again along
    // with the rebuilt summary.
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
    // The clicked row indexes the filtered standings the model holds, which is the row
    // showPlayerMatches expects; the zone name is not needed.
    connect(_ranking.list, &ListView::zoneClicked, state,
            [state](int row, const QString&) { state->showPlayerMatches(row); });
}

// Hands the session's stored account to the state at once. With fromApi and an account that has an
// id, it also asks the session to refresh it and, if the page still lives, passes on the new
// account or tells the failure. accountRead is emitted whenever the page lives at the end, even
// when nothing was fetched.
QCoro::Task<> LeagueScreen::fetchAccount(bool fromApi) {
    const Liveness alive = _life.liveness();
    const QPointer<UserSession> user = _services.user();
    if (user != nullptr)
        _state->setCurrentUser(user->account());
    if (fromApi && user != nullptr && user->account().id()) {
        // The session keeps it; for the page, the balance counts for the next attempt to join. A
        // fault of ours passes on.
        Loadable<Account> read;
        QCoro::Task<bool> reading = read.load(user->refresh(this));
        co_await std::move(reading);
        // Liveness is checked after the wait because the page may be gone by then.
        if (alive && read.hasValue())
            _state->setCurrentUser(*read.value());
        // Only a failure carrying the back end's error is told here, with that error's message.
        if (alive && read.failure() && read.failure()->error)
            tellFailure(this, *read.failure(),
                        {.text = read.failure()->error->message, .background = feedback_colors::formError});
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
    // The frame stays on the loading label until isReady; the panel's title, the first QLabel
    // under its title header, shows the league's name, or nothing while the league is unknown or
    // nameless.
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
    // This order must follow LeagueTab's values: refreshTabs compares each label's index with
    // int(currentTab()) and sets the stacked layout to that same number, and the three pages below
    // are added in this order too.
    const std::vector<std::pair<QString, LeagueTab>> tabs{{QStringLiteral("OVERVIEW"), LeagueTab::overview},
                                                          {QStringLiteral("RANKING"), LeagueTab::ranking},
                                                          {QStringLiteral("MINHAS PARTIDAS"), LeagueTab::matches}};
    for (const auto& [text, tab] : tabs) {
        // The object name joins tab_ and the text, as in tab_RANKING.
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
        // The FAQ page's result is ignored.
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

// Before the summary is built there is no button to refresh. The label reads CARREGANDO while a
// join runs; when canJoin is false the press handler is cleared, otherwise a press starts the join
// checks.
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
    // Runs on each tick of the state's clock and after the summary or overview is rebuilt: the
    // round chips are repainted against the current time, then the countdown.
    parts::paintRoundChips(_roundChips, _state->rounds().value().value_or(std::vector<LeagueRound>()), _clock.now());
    QLabel* countdown = _summaryCard.countdown;
    if (countdown == nullptr)
        return;
    const std::optional<League>& league = _state->league().value();
    // The countdown shows only while the state counts down, with seconds left and the league
    // known. A league whose status is PUBLISHED gets Começa em, any other status Próximo round em,
    // followed by the formatted seconds.
    const bool shown = _state->isCountingDown() && _state->secondsRemaining() > 0 && league;
    countdown->setVisible(shown);
    if (!shown)
        return;
    const QString lead = league->status() == QLatin1String("PUBLISHED") ? QStringLiteral("Começa em ")
                                                                        : QStringLiteral("Próximo round em ");
    countdown->setText(lead + rules::formattedTime(_state->secondsRemaining()));
}

void LeagueScreen::rebuildSummary() {
    // The old card's widgets are removed and its handles reset before refilling, so
    // refreshJoinButton and refreshClockTexts never reach a removed widget; without a league the
    // handles stay null, which both of them check.
    clearLayout(_summary);
    _summaryCard = {};
    if (!_state->league().hasValue())
        return;
    _summaryCard = parts::fillSummary(_summary, *_state->league().value());
    refreshJoinButton();
    refreshClockTexts();
}

void LeagueScreen::rebuildOverview() {
    // The chip list is emptied along with the layout, so later ticks don't paint removed chips.
    // The overview's callback opens the matches tab.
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
    // The matches tab is rebuilt whole from the state each time.
    parts::fillMatches(_matches, *_state);
}

// --- joining: the checks before it, its two dialogs, the visit to the store and the request ---

namespace {

using league_page_parts::label;

// The success text handed to paidThenReread with the join request.
constexpr char kJoined[] = "Inscrição na liga realizada com sucesso!";

// The frame both join dialogs share: the title under the close mark, the text centred under it,
// the actions; a click beside the frame closes it, as its close mark does.
DefaultAlertDialog* joinDialog(QSizeF size, const QString& title, const QString& text, QWidget* actions,
                               const std::function<void()>& close) {
    DefaultAlertDialog::Params params;
    params.size = size;
    params.showCloseButton = true;
    // The close mark's handler runs close on a later turn of the event loop, so the dialog is
    // popped only after its own handler has returned; a click outside calls close directly.
    params.onClose = [close] { QTimer::singleShot(0, close); };
    params.padding = QMargins(24, 32, 24, 24);
    params.title = label(title, style::dialogTitle(), QStringLiteral("dialogTitle"), Qt::AlignCenter);
    params.title->setContentsMargins(0, 0, 0, 8);
    auto* body = label(text, style::dialogText(), QStringLiteral("dialogText"), Qt::AlignCenter);
    body->setWordWrap(true);
    params.content = body;
    params.actions = {actions};
    params.onOutside = close;
    return new DefaultAlertDialog(params);
}

}  // namespace

// A player with no game name, or an empty one, can't join: the profile page is opened for linking
// the account, a snack bar says why, and the caller stops.
bool LeagueScreen::userCanJoinLeagueOrMessageError() {
    const std::optional<Account>& user = _state->currentUser();
    if (user && user->gamerName() && !user->gamerName()->isEmpty())
        return true;
    runDetached(
        this, _router.push(ProfileRoute()), [](const std::optional<QVariant>&) {},
        QStringLiteral("profile from league"));
    throwSnackBar(this, QStringLiteral("Você precisa vincular sua conta do League of Legends para entrar na liga"),
                  feedback_colors::error);
    return false;
}

void LeagueScreen::openDialogToJoinLeague() {
    if (!_state->league().hasValue() || _state->isJoining())
        return;
    if (!userCanJoinLeagueOrMessageError())
        return;
    // currentUser is set here, since the check above returns true only with an account. A missing
    // balance or cost counts as 0: with 50 coins and a cost of 100 the insufficient-balance dialog
    // opens; with no cost given, the confirmation dialog does.
    const std::int64_t coins = _state->currentUser()->coinAmount().value_or(0);
    const std::int64_t cost = _state->league().value()->entryCost().value_or(0);
    if (coins < cost)
        openInsufficientBalanceDialog();
    else
        openConfirmationDialog();
}

void LeagueScreen::closeDialog(const QPointer<QWidget>& dialog) {
    // A dialog already gone, its QPointer null, is not popped again.
    if (dialog)
        _services.router.popPage(dialog);
}

void LeagueScreen::openInsufficientBalanceDialog() {
    // The dialog doesn't exist yet when close and recharge are built, so they share this holder,
    // filled once the dialog is made; self lets the handlers do nothing after the screen has gone.
    auto holder = std::make_shared<QPointer<QWidget>>();
    const QPointer<LeagueScreen> self(this);
    const auto close = [self, holder] {
        if (self)
            self->closeDialog(*holder);
    };
    auto* actions = new QWidget;
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    VantorAuraElevatedButton::Params closeParams;
    // Button presses act on a later turn of the event loop, after the press handler has returned.
    closeParams.onPressed = [close] { QTimer::singleShot(0, close); };
    closeParams.color = feedback_colors::formError;
    closeParams.contrastColor = palette::white;
    closeParams.child = QStringLiteral("Fechar");
    closeParams.size = style::kBalanceButton;
    auto* closeButton = new VantorAuraElevatedButton(closeParams);
    closeButton->setObjectName(QStringLiteral("closeBalance"));
    VantorAuraElevatedButton::Params rechargeParams;
    // Recharge gets the dialog so it can close it before the store opens.
    rechargeParams.onPressed = [self, holder] {
        QTimer::singleShot(0, [self, holder] {
            if (self)
                runDetached(self, self->recharge(*holder), QStringLiteral("league recharge"));
        });
    };
    rechargeParams.color = style::accent;
    rechargeParams.contrastColor = style::onAccent;
    rechargeParams.child = QStringLiteral("Recarregar");
    rechargeParams.size = style::kBalanceButton;
    auto* rechargeButton = new VantorAuraElevatedButton(rechargeParams);
    rechargeButton->setObjectName(QStringLiteral("recharge"));
    row->addWidget(closeButton, 1);
    row->addWidget(rechargeButton, 1);

    // Built after its buttons; the holder is filled with it right after, which gives close and
    // recharge the dialog they act on.
    auto* dialog = joinDialog(QSizeF(style::kInsufficientDialog), QStringLiteral("Saldo insuficiente"),
                              QStringLiteral("Recarregue sua conta para participar da liga"), actions, close);
    dialog->setObjectName(QStringLiteral("insufficientBalanceDialog"));
    *holder = dialog;
    runDetached(
        this, _services.router.pushDialog(dialog), [](const std::optional<QVariant>&) {},
        QStringLiteral("insufficient balance"));
}

void LeagueScreen::openConfirmationDialog() {
    const League& league = *_state->league().value();
    auto holder = std::make_shared<QPointer<QWidget>>();
    const QPointer<LeagueScreen> self(this);
    const auto close = [self, holder] {
        if (self)
            self->closeDialog(*holder);
    };
    // Builds one action button: white text on the given fill, named for lookup, at the fixed
    // confirm size.
    const auto button = [](const QString& text, QColor fill, const QString& name, std::function<void()> onPressed) {
        VantorAuraElevatedButton::Params params;
        params.onPressed = std::move(onPressed);
        params.color = fill;
        params.contrastColor = palette::white;
        params.child = text;
        // Half the row each.
        params.size = style::kConfirmButton;
        auto* view = new VantorAuraElevatedButton(params);
        view->setObjectName(name);
        return view;
    };
    auto* actions = new QWidget;
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(21);
    row->addWidget(button(QStringLiteral("Não"), league_page_colors::declineFill, QStringLiteral("decline"),
                          [close] { QTimer::singleShot(0, close); }),
                   1);
    // Yes runs joinLeague, which closes this dialog itself before sending the request.
    row->addWidget(button(QStringLiteral("Sim"), league_page_colors::confirmFill, QStringLiteral("confirm"),
                          [self, holder] {
                              QTimer::singleShot(0, [self, holder] {
                                  if (self)
                                      runDetached(self, self->joinLeague(*holder), QStringLiteral("league join"));
                              });
                          }),
                   1);

    // The text comes from the league's entry cost and cashback; as in the other dialog, the holder
    // is filled just after.
    auto* dialog = joinDialog(QSizeF(style::kConfirmDialog), QStringLiteral("Deseja participar dessa liga?"),
                              rules::confirmationText(league.entryCost(), league.cashback()), actions, close);
    dialog->setObjectName(QStringLiteral("joinConfirmationDialog"));
    *holder = dialog;
    runDetached(
        this, _services.router.pushDialog(dialog), [](const std::optional<QVariant>&) {},
        QStringLiteral("join confirmation"));
}

QCoro::Task<> LeagueScreen::recharge(QPointer<QWidget> dialog) {
    const Liveness alive = _life.liveness();
    closeDialog(dialog);
    // Until the player leaves the store; then the new balance counts for the next attempt.
    QCoro::Task<std::optional<QVariant>> toStore = _router.push(StoreRoute());
    co_await std::move(toStore);
    if (!alive)
        co_return;
    // Only if the page still lives is the account read from the back end; its new balance is what
    // the next check in openDialogToJoinLeague compares.
    co_await fetchAccount(true);
}

QCoro::Task<> LeagueScreen::joinLeague(QPointer<QWidget> dialog) {
    // Once: the second click of a double click on "Sim" finds the join running.
    if (!_state->league().hasValue() || _state->joinAction().isRunning())
        co_return;
    const Liveness alive = _life.liveness();
    // The fee is taken: the word of it and the new balance outlive this page.
    const QPointer<UserSession> user = _services.user();
    // The session, the payment word and the state are taken before anything waits, so the join's
    // work holds its own handles rather than reaching through the screen.
    const PaymentWord word = paymentWord(window());
    const QPointer<LeaguePageState> state = _state;
    closeDialog(dialog);
    // A refusal has its own path: the client's red snack bar carries the back end's word and the
    // league is read again below. Anything else is a fault of ours and passes on, after that.
    QCoro::Task<std::optional<ActionEnd<std::monostate>>> joining = state->joinAction().run([state, user, word] {
        return paidThenReread(state->joinRequest(), user, word, QString::fromUtf8(kJoined));
    });
    std::optional<ActionEnd<std::monostate>> end;
    std::exception_ptr fault;
    // An exception from the join is held so that, while the page lives, the join is still marked
    // and the league read again before it is thrown on.
    try {
        end = co_await std::move(joining);
    } catch (...) {
        fault = std::current_exception();
    }
    // With the page gone nothing else is done, and a held exception is thrown at once.
    if (!alive) {
        if (fault)
            std::rethrow_exception(fault);
        co_return;
    }
    // A value in the end means the request succeeded; the session's account as it is now goes to
    // markJoined, or none without a session.
    if (end && end->value) {
        const UserSession* account = _services.user();
        state->markJoined(account != nullptr ? std::optional<Account>(account->account()) : std::nullopt);
    }
    // The league is read again whether the join succeeded, was refused or failed, so the page
    // shows whether the player is in.
    co_await state->loadLeague();
    // joinFinished comes only if the page still lives after the read.
    if (alive)
        Q_EMIT joinFinished();
    if (fault)
        std::rethrow_exception(fault);
}

}  // namespace kestrova
