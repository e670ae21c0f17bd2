/*
 * Shows one tournament as two views in a stacked layout: a waiting view with a back button and a
 * retry, and the page with a shrinking header, the join button and the standings table. A
 * TournamentState owned by the screen does the reads; its tournamentChanged signal drives
 * refreshView, which picks the view, and playersChanged refills the row model. Joining goes
 * through a yes/no dialog pushed on the app's root router, then runs the join through a
 * ScreenAction and always reloads afterwards. Leaving pops this page from the router it was given,
 * deferred until the click has finished.
 */
#include "ui/ranking/tournament_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "core/formatters.h"
#include "core/log.h"
#include "router/stack_router.h"
#include "theme/standard_icons.h"
#include "ui/ranking/ranking_state.h"
#include "ui/ranking/ranking_style.h"
#include "widgets/feedback/failure_notice.h"
#include "widgets/list_model.h"
#include "widgets/list_view.h"
#include "widgets/painted_box.h"
#include "widgets/screen_action.h"
#include "widgets/scroll_list.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace kestrova {

namespace {

namespace style = ranking_style;

// The round back button: an arrow in a white ring.
class RoundBackButton : public QAbstractButton {
public:
    // The object name lets the button be found by name; both views build one.
    RoundBackButton() {
        setObjectName(QStringLiteral("tournamentBack"));
        setFixedSize(style::kBackButton, style::kBackButton);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The pen is centred on the ellipse's path, so insetting by half its width keeps the
        // 2-wide ring inside the 44 by 44 widget.
        const qreal inset = style::kBackRing / 2.0;
        painter.setPen(QPen(palette::white, style::kBackRing));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
        // The arrow takes half the width, centred: on a 44-wide button a 22 by 22 square starting
        // at 11, 11.
        const qreal icon = width() / 2.0;
        paintStandardIcon(painter, QRectF((width() - icon) / 2, (height() - icon) / 2, icon, icon),
                          StandardIcon::arrowBack, palette::white);
    }
};

// The standings' frame: a white outline around the heads and the rows.
PaintedBox* outlinedBox() {
    // The outline is stroked only; nothing is filled, so the page colour shows through the table.
    return new PaintedBox([](QPainter& painter, const QRectF& box) {
        const qreal inset = style::kTableOutline / 2.0;
        painter.setPen(QPen(style::tournamentOutline, style::kTableOutline));
        painter.drawRect(box.adjusted(inset, inset, -inset, -inset));
    });
}

// The header's box: a flat fill in the header colour behind the back button, the name and the join
// button.
PaintedBox* headerBox() {
    return new PaintedBox([](QPainter& painter, const QRectF& box) {
        painter.fillRect(box, style::headerFill);
    });
}

// A ranked player reads as "3."; a player without a rank reads as "-.".
QString rankText(const TournamentPlayer& player) {
    return (player.rank() ? QString::number(*player.rank()) : QStringLiteral("-")) + QLatin1Char('.');
}

class StandingRows : public RecordListModel<TournamentPlayer> {
public:
    // Custom roles start at Qt::UserRole so they cannot collide with Qt's own; the delegate reads
    // the row's three texts through them.
    enum Role { standingRank = Qt::UserRole, standingName, standingScore };

    explicit StandingRows(QObject* parent) : RecordListModel({"rank", "username", "score"}, parent) {}

protected:
    // The column argument is ignored: every cell of a player answers from the role alone, and
    // DisplayRole gives the name. Missing names and scores read as "-".
    QVariant cell(const TournamentPlayer& player, int, int role) const override {
        switch (role) {
            case standingRank:
                return rankText(player);
            case Qt::DisplayRole:
            case standingName:
                return player.username().value_or(QStringLiteral("-"));
            case standingScore:
                return player.score() ? scoreText(*player.score()) : QStringLiteral("-");
            default:
                return {};
        }
    }
};

// One player a row: the rank as wide as it reads, then the name and the points sharing the rest
// three to one.
class StandingRowDelegate : public ListDelegate {
public:
    using ListDelegate::ListDelegate;

    // Every row has the same height, matching the head line and the view's uniform item sizes.
    int rowHeight(const QModelIndex&) const override { return style::kTableRow; }

protected:
    // Worked through for an inner width of 400 with a rank 20 wide: rest is 400 - 20 - 24 = 356,
    // the name takes 267 starting 32 in, and the score, right-aligned, takes the remaining 89 from
    // 311, ending at 400.
    void paintRow(QPainter& painter, const ListRow& row, const QModelIndex& index) const override {
        const QRect inner = row.rect.marginsRemoved(kStandingMargins);
        const QString rank = index.data(StandingRows::standingRank).toString();
        const int rankWidth = list_paint::textWidth(rank, style::rank());
        list_paint::text(painter, QRect(inner.left(), inner.top(), rankWidth, inner.height()), rank, style::rank());
        // Clamped at zero, so a row narrower than the rank and both gaps paints the name and score
        // with no width instead of a negative one.
        const int rest = std::max(0, inner.width() - rankWidth - 2 * kStandingSpacing);
        const int nameWidth = rest * 3 / 4;
        const QRect name(inner.left() + rankWidth + kStandingSpacing, inner.top(), nameWidth, inner.height());
        list_paint::text(painter, name, index.data(StandingRows::standingName).toString(), style::standing());
        list_paint::text(
            painter, QRect(name.right() + 1 + kStandingSpacing, inner.top(), rest - nameWidth, inner.height()),
            index.data(StandingRows::standingScore).toString(), style::standing(), Qt::AlignRight | Qt::AlignVCenter);
    }

private:
    static constexpr QMargins kStandingMargins{24, 0, 24, 0};
    static constexpr int kStandingSpacing = 12;
};

// The head line uses the same 24 side margins and 12 spacing as the delegate, so the head texts
// line up over the painted rows.
QHBoxLayout* tableLine(QWidget* owner) {
    auto* line = new QHBoxLayout(owner);
    line->setContentsMargins(24, 0, 24, 0);
    line->setSpacing(12);
    return line;
}

}  // namespace

TournamentScreen::TournamentScreen(AppServices& services, StackRouter& router, qint64 tournamentId, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      _state(new TournamentState(services.api, tournamentId, this)),
      _action(new ScreenAction(this)) {
    // The route's name doubles as the object name, so the page can be found by its route.
    setObjectName(TournamentRoute::kName);
    _views = new QStackedLayout(this);

    // Nothing read yet: a way back, the waiting text, and a retry once a read has failed.
    _loadingView = new QWidget;
    _loadingView->setObjectName(QStringLiteral("tournamentLoading"));
    auto* waiting = new QVBoxLayout(_loadingView);
    waiting->setContentsMargins(32, 32, 32, 32);
    auto* loadingBack = new RoundBackButton;
    connect(loadingBack, &QAbstractButton::clicked, this, [this] { leave(); });
    waiting->addWidget(loadingBack, 0, Qt::AlignLeft | Qt::AlignTop);
    waiting->addStretch(1);
    waiting->addWidget(textLabel(QStringLiteral("Carregando..."), style::status(), {.alignment = Qt::AlignCenter}));
    // The button callbacks hold a QPointer and do nothing once the screen has been destroyed.
    QPointer<TournamentScreen> self(this);
    auto* retry = mainButton(QStringLiteral("Tentar novamente"), QSize(220, 44), [self] {
        if (self)
            self->_state->reload();
    });
    retry->setObjectName(QStringLiteral("retry"));
    // Kept so refreshView can show it only after a refused or failed read.
    _retry = retry;
    waiting->addSpacing(16);
    waiting->addWidget(retry, 0, Qt::AlignHCenter);
    waiting->addStretch(1);
    _views->addWidget(_loadingView);

    _page = new QWidget;
    _page->setObjectName(QStringLiteral("tournamentPage"));
    auto* pageColumn = new QVBoxLayout(_page);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->setSpacing(0);

    _header = headerBox();
    _header->setObjectName(QStringLiteral("tournamentHeader"));
    // Starts tall; the scroll bar handler below shrinks it.
    _header->setFixedHeight(kHeaderTall);
    auto* headerGrid = new QVBoxLayout(_header);
    headerGrid->setContentsMargins(32, 24, 32, 16);
    auto* top = new QHBoxLayout;
    auto* back = new RoundBackButton;
    connect(back, &QAbstractButton::clicked, this, [this] { leave(); });
    top->addWidget(back, 0, Qt::AlignTop);
    top->addStretch(1);
    // Plain text, so a tournament name from the back end is never read as markup.
    _name = textLabel(QString(), style::tournamentName(), {.alignment = Qt::AlignRight, .format = Qt::PlainText});
    _name->setObjectName(QStringLiteral("tournamentName"));
    top->addWidget(_name, 0, Qt::AlignTop);
    headerGrid->addLayout(top);
    headerGrid->addStretch(1);
    _joinButton = mainButton(QStringLiteral("Participar"), style::kJoinButton, [self] {
        if (self)
            runDetached(self, self->askToJoin(), QStringLiteral("tournament join"));
    });
    _joinButton->setObjectName(QStringLiteral("join"));
    // While the action is busy, the join button is bound to show "Carregando".
    _action->bindButton(_joinButton, QStringLiteral("Carregando"));
    headerGrid->addWidget(_joinButton, 0, Qt::AlignRight);
    pageColumn->addWidget(_header);

    _scroll = transparentScrollArea();
    _scroll->setObjectName(QStringLiteral("standings"));
    auto* scrolled = new QWidget;
    auto* scrolledColumn = new QVBoxLayout(scrolled);
    scrolledColumn->setContentsMargins(32, 24, 32, 24);
    auto* table = outlinedBox();
    table->setObjectName(QStringLiteral("standingsTable"));
    auto* tableColumn = new QVBoxLayout(table);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(0);
    auto* heads = new QWidget;
    heads->setFixedHeight(style::kTableRow);
    QHBoxLayout* headLine = tableLine(heads);
    // Stretch 3 to 1, the same split the delegate gives the name and the points.
    headLine->addWidget(textLabel(QStringLiteral("CLASSIFICAÇÃO"), style::head()), 3);
    headLine->addWidget(
        textLabel(QStringLiteral("PONTOS"), style::head(), {.alignment = Qt::AlignRight | Qt::AlignVCenter}), 1);
    tableColumn->addWidget(heads);
    _rows = new StandingRows(this);
    auto* rowsView = new ListView;
    rowsView->setObjectName(QStringLiteral("standingRows"));
    // The list is sized to its rows and the outer scroll area does the scrolling, so the header
    // handler sees every scroll.
    rowsView->setFitsRows(true);
    rowsView->setUniformItemSizes(true);
    rowsView->setModel(_rows);
    rowsView->setListDelegate(new StandingRowDelegate(rowsView));
    tableColumn->addWidget(rowsView);
    scrolledColumn->addWidget(table);
    scrolledColumn->addStretch(1);
    setTransparentWidget(_scroll, scrolled);
    pageColumn->addWidget(_scroll, 1);
    // The header gives up height as the standings scroll, down to its short form.
    connect(_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { _header->setFixedHeight(std::max(kHeaderShort, kHeaderTall - value)); });
    _views->addWidget(_page);

    connect(_state, &TournamentState::tournamentChanged, this, &TournamentScreen::refreshView);
    // Only a failure carrying an error is shown; any other failure leaves the waiting view and its
    // retry to speak.
    connect(_state, &TournamentState::tournamentUnread, this, [this](const Failure& failure) {
        // The client's own words, not the back end's detail.
        if (failure.error)
            tellFailure(this, failure, {{}, failure.error->message, style::tournamentError});
    });
    // Dereferences the standings, relying on the state emitting playersChanged only once it holds
    // them.
    connect(_state, &TournamentState::playersChanged, this, [this] { _rows->setRecords(*_state->players().value()); });
    // Shows the waiting view before the first read starts; reload then starts both reads.
    refreshView();
    _state->reload();
}

TournamentScreen::~TournamentScreen() = default;

qint64 TournamentScreen::tournamentId() const {
    return _state->tournamentId();
}

bool TournamentScreen::isLoading() const {
    return _state->tournament().isLoading();
}

bool TournamentScreen::isJoining() const {
    return _action->isBusy();
}

const std::optional<Tournament>& TournamentScreen::tournament() const {
    // A reference into the state's Loadable: it stays valid only while the state lives, and is
    // empty until the tournament has been read.
    return _state->tournament().value();
}

QCoro::Task<> TournamentScreen::fetchTournament() {
    return _state->fetchTournament();
}

QCoro::Task<> TournamentScreen::fetchTournamentRanking() {
    return _state->fetchPlayers();
}

// Returns at once while a join is still running, so a second press cannot open a second dialog.
QCoro::Task<> TournamentScreen::askToJoin() {
    if (isJoining())
        co_return;
    const Liveness alive = _life.liveness();
    StackRouter& root = _services.router;
    // Shared so the answer callbacks, built before the dialog exists, can reach it; the QPointer
    // clears if the dialog is destroyed, and a late answer then pops nothing.
    auto holder = std::make_shared<QPointer<QWidget>>();
    // Each answer acts after its click: the router takes the dialog away at once.
    const auto answer = [&root, holder](bool yes) {
        // Deferred to the next event loop turn so the pop never deletes the dialog while its own
        // button's click is still being handled.
        QTimer::singleShot(0, &root, [&root, holder, yes] {
            if (*holder)
                root.popPage(*holder, QVariant(yes));
        });
    };

    auto* actions = new QWidget;
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    VantorAuraElevatedButton::Params no;
    no.onPressed = [answer] { answer(false); };
    no.color = palette::errorRed;
    no.contrastColor = palette::white;
    no.child = QStringLiteral("Não");
    no.size = style::kDialogButton;
    auto* noButton = new VantorAuraElevatedButton(no);
    noButton->setObjectName(QStringLiteral("no"));
    VantorAuraElevatedButton* yesButton =
        mainButton(QStringLiteral("Sim"), style::kDialogButton, [answer] { answer(true); });
    yesButton->setObjectName(QStringLiteral("yes"));
    row->addWidget(noButton);
    row->addWidget(yesButton);

    DefaultAlertDialog::Params params;
    // A height of zero is passed with the fixed width of 450.
    params.size = QSizeF(style::kDialogWidth, 0);
    params.showCloseButton = true;
    // Closing with the close mark, like "Não" and a click outside, answers no.
    params.onClose = [answer] { answer(false); };
    params.padding = QMargins(32, 40, 32, 32);
    QLabel* title = textLabel(QStringLiteral("Deseja participar dessa torneio?"), style::dialogTitle(),
                              {.wordWrap = true, .alignment = Qt::AlignCenter});
    params.title = title;
    params.content = textLabel(QStringLiteral("Taxa de participação: gratuita."), style::dialogText(),
                               {.wordWrap = true, .alignment = Qt::AlignCenter});
    params.actions = {actions};
    // Besides its buttons and its close mark, a click beside it closes it.
    params.onOutside = [answer] { answer(false); };
    auto* dialog = new DefaultAlertDialog(params);
    dialog->setObjectName(QStringLiteral("joinDialog"));
    *holder = dialog;

    // Awaits the value the dialog was popped with; liveness is checked after the wait because the
    // screen may have gone while the dialog was open.
    const std::optional<QVariant> result = co_await root.pushDialog(dialog);
    // Only an explicit yes joins; a missing result or any other value ends here.
    if (!alive || !result || !result->toBool())
        co_return;
    co_await joinTournament();
}

QCoro::Task<> TournamentScreen::joinTournament() {
    // Taken before the await so the callbacks can tell whether the screen still exists once the
    // join ends.
    const Liveness alive = _life.liveness();
    // Whatever the answer, the back end says whether the player is in now.
    const auto readAgain = [this, alive] {
        if (!alive)
            return;
        _action->setBusy(false);
        _state->reload();
    };
    try {
        // A refusal has been shown by the client's snack bar and needs nothing more here.
        QCoro::Task<std::optional<ActionEnd<std::monostate>>> joining =
            _action->run([this] { return _state->join(); });
        // The join's result is not inspected: success, refusal or bad reply all end in the same
        // reload.
        co_await std::move(joining);
    } catch (...) {
        // A fault of ours, reported by whoever started the join once the page has read again.
        readAgain();
        // Cleanup runs before the fault is rethrown, so the button is released and the page reads
        // again even when the join throws.
        throw;
    }
    readAgain();
}

void TournamentScreen::refreshView() {
    const Loadable<Tournament>& tournament = _state->tournament();
    // A reload hides the page even when an earlier tournament is kept, so the page never shows
    // stale data while a read is under way.
    if (tournament.isLoading() || !tournament.hasValue()) {
        const Loadable<Tournament>::State state = tournament.state();
        // Retry appears only after a refused or failed read; during the first load it stays
        // hidden.
        _retry->setVisible(state == Loadable<Tournament>::State::refused ||
                           state == Loadable<Tournament>::State::failed);
        _views->setCurrentWidget(_loadingView);
        return;
    }
    // A tournament without a name is titled "Torneio".
    _name->setText(tournament.value()->name().value_or(QStringLiteral("Torneio")));
    // Only a tournament that says the player is out offers the entry.
    _joinButton->setVisible(tournament.value()->hasJoined() == std::optional<bool>(false));
    _views->setCurrentWidget(_page);
}

void TournamentScreen::paintEvent(QPaintEvent*) {
    // A page of its own over the whole window: nothing beneath shows through.
    QPainter painter(this);
    painter.fillRect(rect(), style::page);
}

void TournamentScreen::leave() {
    // After the click: the router may delete the page at once.
    QPointer<TournamentScreen> self(this);
    // Deferred because the router may delete the page at once, and the click that called leave is
    // still on the stack; guarded keeps any error of the pop from escaping the event loop.
    QTimer::singleShot(0, this, [self] {
        guarded(QStringLiteral("tournament back"), [&] {
            if (self)
                self->_router.popPage(self);
        });
    });
}

}  // namespace kestrova
