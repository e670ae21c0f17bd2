#include "ui/league_page/league_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/error_sink.h"
#include "core/formatters.h"
#include "core/log.h"
#include "router/stack_router.h"
#include "theme/gradients.h"
#include "ui/league_page/league_style.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/custom_paints/gradient_border_painter.h"
#include "widgets/elided_label.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/form/vantor_aura_text_field.h"
#include "widgets/list_view.h"
#include "widgets/scroll_list.h"
#include "widgets/text_label.h"
#include "widgets/text_link_button.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"
#include "widgets/vantor_aura/sliced_corner_container.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrova {

namespace {

namespace style = league_style;
namespace rules = league_page_rules;

QLabel* label(const QString& text, const TextStyle& textStyle, const QString& name = QString(),
              Qt::Alignment alignment = {}) {
    // Texts from the back end are never read as markup.
    QLabel* view = textLabel(text, textStyle, {.alignment = alignment, .format = Qt::PlainText});
    if (!name.isEmpty())
        view->setObjectName(name);
    return view;
}

QLabel* picture(const QString& path, QSize size) {
    auto* view = new QLabel;
    view->setFixedSize(size);
    const QPixmap image(path);
    if (!image.isNull())
        view->setPixmap(image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return view;
}

// An elided text in a page style, as narrow as its column lets it be.
class StyledElidedLabel : public ElidedLabel {
public:
    StyledElidedLabel(const QString& text, const TextStyle& textStyle, Qt::Alignment alignment) : ElidedLabel(text) {
        applyTextStyle(this, textStyle, {.alignment = alignment, .format = Qt::PlainText});
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
};

// A view that runs `onClick` when clicked, with a pointing hand.
class Clickable : public QWidget {
public:
    explicit Clickable(std::function<void()> onClick) : _onClick(std::move(onClick)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            guarded(QStringLiteral("league page click"), _onClick);
    }

private:
    std::function<void()> _onClick;
};

QLabel* clickableLabel(const QString& text, const TextStyle& textStyle, const QString& name,
                       std::function<void()> onClick, bool elide = false) {
    class Link : public StyledElidedLabel {
    public:
        Link(const QString& text, const TextStyle& textStyle, std::function<void()> onClick, bool elide)
            : StyledElidedLabel(text, textStyle, Qt::AlignLeft | Qt::AlignVCenter),
              _onClick(std::move(onClick)),
              _elide(elide) {
            setCursor(Qt::PointingHandCursor);
            if (!elide)
                setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        }

    protected:
        void mouseReleaseEvent(QMouseEvent* event) override {
            if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
                guarded(QStringLiteral("league page link"), _onClick);
        }
        void paintEvent(QPaintEvent* event) override {
            if (_elide)
                StyledElidedLabel::paintEvent(event);
            else
                QLabel::paintEvent(event);
        }

    private:
        std::function<void()> _onClick;
        bool _elide;
    };
    auto* view = new Link(text, textStyle, std::move(onClick), elide);
    view->setObjectName(name);
    return view;
}

// A thin bar for the views that scroll sideways.
void useThinSidewaysBar(QScrollArea* area) {
    area->horizontalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:horizontal { background: transparent; height: 6px; margin: 0; }"
                       "QScrollBar::handle:horizontal { background: %1; border-radius: 3px; min-width: 32px; }"
                       "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }"
                       "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: transparent; }")
            .arg(styleSheetColor(withAlpha(palette::inputText, 70))));
}

QWidget* spinner() {
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->addStretch(1);
    line->addWidget(new CircularProgressIndicator(36, 4, style::accent));
    line->addStretch(1);
    box->setObjectName(QStringLiteral("loading"));
    return box;
}

QWidget* hLine(QColor color) {
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette colors = line->palette();
    colors.setColor(QPalette::Window, color);
    line->setPalette(colors);
    return line;
}

// The badge a place earns, with the place: the podium's gradient rings around a pill, or the
// place alone.
void paintPositionBadge(QPainter& painter, const QRect& box, rules::Badge badge, const QString& text,
                        const TextStyle& textStyle) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(textStyle.font());
    painter.setPen(textStyle.resolvedColor(palette::white));
    if (badge == rules::Badge::none) {
        painter.drawText(box, Qt::AlignCenter, text);
        painter.restore();
        return;
    }
    const QRectF pill(QPointF(box.left() + (box.width() - style::kBadgePill.width()) / 2.0,
                              box.top() + (box.height() - style::kBadgePill.height()) / 2.0),
                      QSizeF(style::kBadgePill));
    QLinearGradient fill(pill.topLeft(), pill.bottomLeft());
    fill.setColorAt(0, palette::positionPill);
    fill.setColorAt(1, league_page_colors::pillEnd);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    const LinearGradient& outline = badge == rules::Badge::gold     ? goldGradient()
                                    : badge == rules::Badge::silver ? silverGradient()
                                                                    : copperGradient();
    painter.save();
    painter.translate(box.topLeft());
    GradientBorderPainter(outline, 2, BorderShape::roundedSquare, 100).paint(painter, QSizeF(box.size()));
    painter.restore();
    const QFontMetrics metrics(textStyle.font());
    const int textWidth = metrics.horizontalAdvance(text);
    const int total = style::kBadgeImage + 4 + textWidth;
    const int left = box.left() + (box.width() - total) / 2;
    list_paint::drawPicture(painter, QRect(left, box.top(), style::kBadgeImage, box.height()), rules::badgeImage(badge),
                            QSize(style::kBadgeImage, style::kBadgeImage));
    painter.setPen(textStyle.resolvedColor(palette::white));
    painter.drawText(QRect(left + style::kBadgeImage + 4, box.top(), textWidth + 2, box.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text);
    painter.restore();
}

// The rank of a prize, with the badge its place earns.
class PositionBadge : public QWidget {
public:
    PositionBadge(std::optional<std::int64_t> rank, const std::optional<std::vector<LeagueReward>>& rewards,
                  TextStyle textStyle)
        : _badge(rules::badgeFor(rank, rewards)), _text(rules::positionText(rank)), _style(std::move(textStyle)) {
        setFixedSize(style::kBadge);
        setObjectName(QStringLiteral("positionBadge"));
        setProperty("badge", int(_badge));
    }
    const QString& text() const { return _text; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintPositionBadge(painter, rect(), _badge, _text, _style);
    }

private:
    rules::Badge _badge;
    QString _text;
    TextStyle _style;
};

const ListColumns& standingsColumns() {
    static const ListColumns columns(
        {{style::kPositionColumn, 0}, {0, 1}, {style::kPointsColumn, 0}, {style::kPrizeColumn, 0}}, 8);
    return columns;
}

// The standings as the ranking tab shows them: the league decides badges and prizes, the
// signed-in player's name picks out the own row.
class StandingsRows : public RecordListModel<LeaguePlayer> {
public:
    enum Role { standingPosition = Qt::UserRole, standingBadge, playerName, standingPoints, standingPrize, ownRow };

    explicit StandingsRows(QObject* parent)
        : RecordListModel({"position", "badge", "playerName", "points", "prize", "ownRow"}, parent) {}

    void setState(std::optional<League> league, QString own) {
        _league = std::move(league);
        _own = std::move(own);
        allRowsChanged();
    }

protected:
    QVariant cell(const LeaguePlayer& player, int, int role) const override {
        switch (role) {
            case Qt::DisplayRole:
            case playerName:
                return player.username().value_or(QStringLiteral("N/A"));
            case standingPosition:
                return rules::positionText(player.rank());
            case standingBadge:
                return int(rules::badgeFor(player.rank(), _league ? _league->rewards() : std::nullopt));
            case standingPoints:
                return rules::standingsScore(player.score());
            case standingPrize: {
                const std::optional<std::int64_t> gems =
                    _league ? rules::rankingPrize(*_league, player.rank()) : std::nullopt;
                return gems ? rules::prizeText(*gems) : QString();
            }
            case ownRow:
                return !_own.isEmpty() && player.username() == _own;
            default:
                return {};
        }
    }

private:
    std::optional<League> _league;
    QString _own;
};

// A standings row; the player's name opens that player's matches.
class StandingsRowDelegate : public ListDelegate {
public:
    using ListDelegate::ListDelegate;

    int rowHeight(const QModelIndex&) const override { return style::kStandingsRow; }
    int gapAfter(const QModelIndex& index) const override { return isLast(index) ? 0 : style::kStandingsGap; }
    std::vector<ListZone> zones(const QRect& row, const QModelIndex&) const override {
        return {{QStringLiteral("player"), standingsColumns().cell(row, 1)}};
    }

protected:
    void paintRow(QPainter& painter, const ListRow& row, const QModelIndex& index) const override {
        const bool mine = index.data(StandingsRows::ownRow).toBool();
        if (mine)
            list_paint::roundedFill(painter, row.rect, 8, style::ownRow);
        const std::vector<QRect> cells = standingsColumns().cells(row.rect);
        paintPositionBadge(painter, list_paint::placed(cells[0], style::kBadge, Qt::AlignCenter),
                           rules::Badge(index.data(StandingsRows::standingBadge).toInt()),
                           index.data(StandingsRows::standingPosition).toString(), style::teko(18, 700));
        const TextStyle text = mine ? style::proxima(18, 700) : style::proxima(16, 300, style::grey);
        list_paint::text(painter, cells[1], index.data(StandingsRows::playerName).toString(), text);
        list_paint::text(painter, cells[2], index.data(StandingsRows::standingPoints).toString(), text,
                         Qt::AlignRight | Qt::AlignVCenter);
        const QString prize = index.data(StandingsRows::standingPrize).toString();
        if (prize.isEmpty())
            return;
        QRect prizeCell = cells[3].adjusted(style::kPrizeIndent, 0, 0, 0);
        list_paint::drawPicture(painter, QRect(prizeCell.left(), prizeCell.top(), style::kGemImage, prizeCell.height()),
                                QStringLiteral(":/assets/images/rebranding/Gem_KS_Icon.png"),
                                QSize(style::kGemImage, style::kGemImage));
        prizeCell.setLeft(prizeCell.left() + style::kGemImage + style::kPrizeSpacing);
        list_paint::text(painter, prizeCell, prize, text);
    }
};

// Round cards side by side: they share the width, or scroll sideways at their own width when
// they do not fit.
class RoundStrip : public QScrollArea {
public:
    explicit RoundStrip(const QList<QWidget*>& cards) {
        setObjectName(QStringLiteral("roundStrip"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        useThinSidewaysBar(this);
        setAttribute(Qt::WA_TranslucentBackground);
        viewport()->setAutoFillBackground(false);
        auto* inner = new QWidget;
        auto* line = new QHBoxLayout(inner);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(style::kRoundGap);
        for (QWidget* card : cards) {
            card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            line->addWidget(card, 1);
        }
        const int count = int(cards.size());
        inner->setMinimumWidth(count * style::kRoundCard + std::max(0, count - 1) * style::kRoundGap);
        setWidget(inner);
        inner->setAutoFillBackground(false);
        setFixedHeight(inner->sizeHint().height() + 12);
    }
};

// Cells five to a row, each four times as wide as high.
class PrizeGrid : public QWidget {
public:
    explicit PrizeGrid(QList<QWidget*> cells) : _cells(std::move(cells)) {
        setObjectName(QStringLiteral("prizeGrid"));
        for (QWidget* cell : _cells)
            cell->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const int rows = (int(_cells.size()) + style::kPrizeColumns - 1) / style::kPrizeColumns;
        return rows == 0 ? 0 : rows * cellHeight(width) + (rows - 1) * style::kPrizeGap;
    }
    QSize sizeHint() const override { return QSize(600, heightForWidth(600)); }

protected:
    void resizeEvent(QResizeEvent*) override {
        const int w = cellWidth(width());
        const int h = cellHeight(width());
        for (int i = 0; i < int(_cells.size()); ++i) {
            const int row = i / style::kPrizeColumns;
            const int column = i % style::kPrizeColumns;
            _cells[i]->setGeometry(column * (w + style::kPrizeGap), row * (h + style::kPrizeGap), w, h);
        }
    }

private:
    static int cellWidth(int width) {
        return std::max(0, (width - (style::kPrizeColumns - 1) * style::kPrizeGap) / style::kPrizeColumns);
    }
    static int cellHeight(int width) { return cellWidth(width) / 4; }
    QList<QWidget*> _cells;
};

// A filled, rounded box.
class Block : public QWidget {
public:
    Block(QColor fill, qreal radius) : _fill(fill), _radius(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(_fill);
        painter.drawRoundedRect(QRectF(rect()), _radius, _radius);
    }

private:
    QColor _fill;
    qreal _radius;
};

// The summary pill of the matches tab.
class Pill : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(style::pillOutline, 1));
        painter.setBrush(palette::background);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }
};

// The banner of the summary card: the picture darkened towards its bottom.
class Banner : public QWidget {
public:
    Banner() : _image(QStringLiteral(":/assets/images/rebranding/League-placeholder-bg.jpg")) {
        setFixedHeight(style::kBannerHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!_image.isNull()) {
            const QPixmap scaled = _image.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            painter.drawPixmap(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
        }
        QLinearGradient shade(0, 0, 0, height());
        shade.setColorAt(0, withAlpha(palette::black, 0));
        shade.setColorAt(0.5, withAlpha(palette::black, 26));
        shade.setColorAt(1, palette::black);
        painter.fillRect(rect(), shade);
    }

private:
    QPixmap _image;
};

// The dialogs of joining: a click beside the frame closes them, as their close mark does.
class JoinDialog : public DefaultAlertDialog {
public:
    JoinDialog(Params params, std::function<void()> close) : DefaultAlertDialog(std::move(params)) {
        _close = std::move(close);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        DefaultAlertDialog::mousePressEvent(event);
        if (!surface()->geometry().contains(event->position().toPoint()) && _close)
            QTimer::singleShot(0, this, _close);
    }

private:
    std::function<void()> _close;
};

QWidget* infoValue(const QString& image, int imageSize, const QString& value, const QString& caption,
                   const QString& name, const TextStyle& valueStyle = style::teko(20, 600)) {
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(picture(image, QSize(imageSize, imageSize)));
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(label(value, valueStyle, name));
    column->addWidget(label(caption, style::proxima(12, 400, style::grey)));
    line->addLayout(column, 1);
    return box;
}

QString leagueTypeText(const League& league) {
    return league.leagueType().value_or(QString());
}

}  // namespace

LeagueScreen::LeagueScreen(AppServices& services, StackRouter& router, int leagueId, Clock* clock, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      _leagueId(leagueId),
      _clock(clock != nullptr ? *clock : Clock::system()),
      _leagueRepository(services.api, QPointer<QObject>(this)),
      _accountRepository(services.api, QPointer<QObject>(this), true) {
    setObjectName(LeagueRoute::kName);

    auto* body = new QWidget;
    _frame = new QStackedLayout(body);
    auto* loading =
        label(QStringLiteral("Carregando..."), style::proxima(16, 500), QStringLiteral("pageLoading"), Qt::AlignCenter);
    _frame->addWidget(loading);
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
    _frame->addWidget(content);

    SlicedCornerContainer::Params panel;
    panel.title = QString();
    panel.child = body;
    panel.outlinePoints = style::kOutline;
    panel.width = SlicedCornerContainer::infinity;
    panel.margin = style::kPanelMargin;
    panel.padding = style::kPanelPadding;
    panel.backgroundColor = style::panel;
    _panel = new SlicedCornerContainer(panel);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(_panel);

    refreshFrame();
    refreshTabs();
    rebuildRankingRows();
    rebuildMatches();

    // Side by side: the stored account, the league (then its rounds) and the standings.
    runDetached(this, fetchAccount(false), QStringLiteral("league account"));
    runDetached(this, fetchLeague(), QStringLiteral("league"));
    runDetached(this, fetchRanking(), QStringLiteral("league ranking"));
}

LeagueScreen::~LeagueScreen() = default;

bool LeagueScreen::isCountingDown() const {
    return _timer && _timer->isActive();
}

// --- reads ---------------------------------------------------------------------------------

QCoro::Task<> LeagueScreen::fetchAccount(bool fromApi) {
    const Liveness alive = _life.liveness();
    std::optional<Account> stored = co_await _services.session.getCurrentUser();
    if (!alive)
        co_return;
    if (stored) {
        _currentUser = std::move(stored);
        refreshFrame();
        rebuildRankingRows();
    }
    if (fromApi && _currentUser && _currentUser->id()) {
        try {
            Account fresh = co_await _accountRepository.getAccount(*_currentUser->id());
            if (!alive)
                co_return;
            // Kept by the page only: the balance counts for the next attempt to join.
            _currentUser = std::move(fresh);
        } catch (const CustomApiError& error) {
            if (alive)
                throwSnackBar(this, error.message, feedback_colors::formError);
        }
    }
    if (alive)
        Q_EMIT accountRead();
}

QCoro::Task<> LeagueScreen::fetchLeague() {
    const Liveness alive = _life.liveness();
    _isLoadingLeague = true;
    std::exception_ptr failure;
    try {
        League league = co_await _leagueRepository.get(_leagueId);
        if (!alive)
            co_return;
        _league = std::move(league);
        if (_league->status() == QLatin1String("PUBLISHED") && _league->startsAt()) {
            _secondsRemaining = std::max<std::int64_t>(0, rules::secondsUntil(_clock.now(), *_league->startsAt()));
            if (_secondsRemaining > 0)
                startTimer();
        }
    } catch (const CustomApiError& error) {
        if (alive)
            throwSnackBar(this, error.message, feedback_colors::formError);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    _isLoadingLeague = false;
    if (_league) {
        if (rules::opensOnRanking(*_league))
            _currentTab = LeagueTab::ranking;
        _isLoadingRounds = true;  // the rounds read starts right away
    }
    refreshFrame();
    refreshTabs();
    rebuildSummary();
    rebuildRankingRows();
    Q_EMIT leagueRead();
    if (_league)
        runDetached(this, fetchLeagueRounds(), QStringLiteral("league rounds"));
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> LeagueScreen::fetchLeagueRounds() {
    if (!_league)
        co_return;
    const Liveness alive = _life.liveness();
    _isLoadingRounds = true;
    refreshFrame();
    std::exception_ptr failure;
    try {
        std::vector<LeagueRound> rounds = co_await _leagueRepository.listRounds(_leagueId);
        if (!alive)
            co_return;
        _rounds = std::move(rounds);
        const bool running = _league && _league->status() == QLatin1String("IN_PROGRESS");
        const bool hasCurrent = std::any_of(_rounds.begin(), _rounds.end(), [](const LeagueRound& round) {
            return round.type() == RoundType::CURRENT_ROUND;
        });
        if (running && !hasCurrent) {
            const DateTime now = _clock.now();
            const auto next = std::find_if(_rounds.begin(), _rounds.end(), [&](const LeagueRound& round) {
                return round.startsAt() && round.startsAt()->isAfter(now);
            });
            if (next != _rounds.end())
                _secondsRemaining = rules::secondsUntil(now, *next->startsAt());
            startTimer();
        }
    } catch (...) {
        // The client's red snack bar has told the player; the page shows what it had.
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    _isLoadingRounds = false;
    rebuildOverview();
    refreshFrame();
    Q_EMIT roundsRead();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> LeagueScreen::fetchRanking() {
    const Liveness alive = _life.liveness();
    _isLoadingRanking = true;
    rebuildRankingRows();
    std::exception_ptr failure;
    try {
        std::vector<LeaguePlayer> ranking = co_await _leagueRepository.ranking(_leagueId);
        if (!alive)
            co_return;
        _ranking = std::move(ranking);
        _filteredRanking = _ranking;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    _isLoadingRanking = false;
    rebuildRankingRows();
    Q_EMIT rankingRead();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> LeagueScreen::fetchBattles(QString username) {
    const Liveness alive = _life.liveness();
    const std::uint64_t request = ++_battlesRequest;
    _isLoadingBattles = true;
    rebuildMatches();
    std::exception_ptr failure;
    try {
        std::vector<LeagueRoundScore> scores = co_await _leagueRepository.getBattles(_leagueId, username);
        // Only the latest selection's reply is shown, whatever order the replies come in.
        if (alive && request == _battlesRequest)
            _roundScores = std::move(scores);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    if (request == _battlesRequest) {
        _isLoadingBattles = false;
        rebuildMatches();
    }
    Q_EMIT battlesRead();
    if (failure)
        std::rethrow_exception(failure);
}

// --- countdown -----------------------------------------------------------------------------

void LeagueScreen::startTimer() {
    _timer = _clock.periodic(std::chrono::seconds(1), [this] { tick(); });
    refreshClockTexts();
}

void LeagueScreen::tick() {
    if (_secondsRemaining != 0)
        --_secondsRemaining;
    else if (_timer)
        _timer->cancel();
    refreshClockTexts();
}

void LeagueScreen::refreshClockTexts() {
    const DateTime now = _clock.now();
    for (const auto& [index, chip] : _roundChips) {
        if (index >= int(_rounds.size()))
            continue;
        const rules::RoundState state = rules::roundState(_rounds[index], now);
        chip->setText(rules::roundStateText(state));
        const QColor color = state == rules::RoundState::current     ? league_page_colors::currentRound
                             : state == rules::RoundState::scheduled ? style::accent
                                                                     : league_page_colors::finishedGrey;
        applyTextStyle(chip, style::teko(16, 700, color), {.format = Qt::PlainText});
    }
    if (_countdown == nullptr)
        return;
    const bool shown = isCountingDown() && _secondsRemaining > 0 && _league;
    _countdown->setVisible(shown);
    if (!shown)
        return;
    const QString lead = _league->status() == QLatin1String("PUBLISHED") ? QStringLiteral("Começa em ")
                                                                         : QStringLiteral("Próximo round em ");
    _countdown->setText(lead + rules::formattedTime(_secondsRemaining));
}

// --- tabs ----------------------------------------------------------------------------------

void LeagueScreen::selectTab(LeagueTab tab) {
    if (tab != LeagueTab::matches) {
        setTab(tab);
        return;
    }
    // The signed-in player's matches, with the player's own standings row in the summary.
    setTab(LeagueTab::matches);
    const QString own = _currentUser ? _currentUser->username().value_or(QString()) : QString();
    const auto row = std::find_if(_ranking.begin(), _ranking.end(),
                                  [&](const LeaguePlayer& player) { return player.username() == own; });
    _selectedUsername = own;
    _selectedRank = row != _ranking.end() ? row->rank().value_or(0) : 0;
    _selectedScore = row != _ranking.end() ? row->score().value_or(0) : 0;
    rebuildMatches();
}

void LeagueScreen::setTab(LeagueTab tab, std::optional<QString> username) {
    _currentTab = tab;
    refreshTabs();
    if (tab != LeagueTab::matches)
        return;
    QString who = username.value_or(QString());
    if (!username)
        who = _currentUser ? _currentUser->username().value_or(QString()) : QString();
    runDetached(this, fetchBattles(who), QStringLiteral("league matches"));
}

void LeagueScreen::showPlayerMatches(int filteredRow) {
    if (filteredRow < 0 || filteredRow >= int(_filteredRanking.size()))
        return;
    const LeaguePlayer player = _filteredRanking[filteredRow];
    // A row without a name names nobody whose matches could be read.
    if (!player.username())
        return;
    setTab(LeagueTab::matches, *player.username());
    _selectedUsername = *player.username();
    _selectedRank = player.rank().value_or(0);
    _selectedScore = player.score().value_or(0);
    rebuildMatches();
}

void LeagueScreen::onRankingSearchChanged(const QString& text) {
    _filteredRanking = rules::filterRanking(_ranking, text);
    rebuildRankingRows();
}

// --- joining -------------------------------------------------------------------------------

bool LeagueScreen::userCanJoinLeagueOrMessageError() {
    if (_currentUser && _currentUser->gamerName() && !_currentUser->gamerName()->isEmpty())
        return true;
    runDetached(
        this, _router.push(ProfileRoute()), [](const std::optional<QVariant>&) {},
        QStringLiteral("profile from league"));
    throwSnackBar(this, QStringLiteral("Você precisa vincular sua conta do League of Legends para entrar na liga"),
                  feedback_colors::error);
    return false;
}

void LeagueScreen::openDialogToJoinLeague() {
    if (!_league || _isJoining)
        return;
    if (!userCanJoinLeagueOrMessageError())
        return;
    const std::int64_t coins = _currentUser->coinAmount().value_or(0);
    const std::int64_t cost = _league->entryCost().value_or(0);
    if (coins < cost)
        openInsufficientBalanceDialog();
    else
        openConfirmationDialog();
}

void LeagueScreen::closeDialog(const QPointer<QWidget>& dialog) {
    if (dialog)
        _services.router.popPage(dialog);
}

void LeagueScreen::openInsufficientBalanceDialog() {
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
    closeParams.onPressed = [close] { QTimer::singleShot(0, close); };
    closeParams.color = feedback_colors::formError;
    closeParams.contrastColor = palette::white;
    closeParams.child = QStringLiteral("Fechar");
    closeParams.size = style::kBalanceButton;
    auto* closeButton = new VantorAuraElevatedButton(closeParams);
    closeButton->setObjectName(QStringLiteral("closeBalance"));
    VantorAuraElevatedButton::Params rechargeParams;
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

    DefaultAlertDialog::Params params;
    params.size = QSizeF(style::kInsufficientDialog);
    params.showCloseButton = true;
    params.onClose = [close] { QTimer::singleShot(0, close); };
    params.padding = QMargins(24, 32, 24, 24);
    params.title = label(QStringLiteral("Saldo insuficiente"), style::dialogTitle(), QStringLiteral("dialogTitle"),
                         Qt::AlignCenter);
    // Clear of the close mark at the frame's top left.
    params.title->setContentsMargins(40, 16, 40, 8);
    auto* text = label(QStringLiteral("Recarregue sua conta para participar da liga"), style::dialogText(),
                       QStringLiteral("dialogText"));
    text->setWordWrap(true);
    params.content = text;
    params.actions = {actions};
    auto* dialog = new JoinDialog(params, close);
    dialog->setObjectName(QStringLiteral("insufficientBalanceDialog"));
    *holder = dialog;
    runDetached(
        this, _services.router.pushDialog(dialog), [](const std::optional<QVariant>&) {},
        QStringLiteral("insufficient balance"));
}

void LeagueScreen::openConfirmationDialog() {
    auto holder = std::make_shared<QPointer<QWidget>>();
    const QPointer<LeagueScreen> self(this);
    const auto close = [self, holder] {
        if (self)
            self->closeDialog(*holder);
    };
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
    row->addWidget(button(QStringLiteral("Sim"), league_page_colors::confirmFill, QStringLiteral("confirm"),
                          [self, holder] {
                              QTimer::singleShot(0, [self, holder] {
                                  if (self)
                                      runDetached(self, self->joinLeague(*holder), QStringLiteral("league join"));
                              });
                          }),
                   1);

    DefaultAlertDialog::Params params;
    params.size = QSizeF(style::kConfirmDialog);
    params.showCloseButton = true;
    params.onClose = [close] { QTimer::singleShot(0, close); };
    params.padding = QMargins(24, 32, 24, 24);
    params.title = label(QStringLiteral("Deseja participar dessa liga?"), style::dialogTitle(),
                         QStringLiteral("dialogTitle"), Qt::AlignCenter);
    params.title->setContentsMargins(40, 16, 40, 8);
    auto* text = label(rules::confirmationText(_league->entryCost(), _league->cashback()), style::dialogText(),
                       QStringLiteral("dialogText"));
    text->setWordWrap(true);
    params.content = text;
    params.actions = {actions};
    auto* dialog = new JoinDialog(params, close);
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
    co_await _router.push(StoreRoute());
    if (!alive)
        co_return;
    co_await fetchAccount(true);
}

QCoro::Task<> LeagueScreen::joinLeague(QPointer<QWidget> dialog) {
    if (!_league)
        co_return;
    const Liveness alive = _life.liveness();
    closeDialog(dialog);
    _isJoining = true;
    refreshJoinButton();
    std::exception_ptr failure;
    try {
        co_await _leagueRepository.join(_league->id().value_or(_leagueId));
        if (alive && _league) {
            LeagueFields joined = _league->fields();
            joined.hasJoined = true;
            _league = League(std::move(joined));
            rebuildSummary();
        }
    } catch (const CustomApiError&) {
        // The client's red snack bar carries the back end's word; the league is read again below.
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    _isJoining = false;
    refreshJoinButton();
    co_await fetchLeague();
    if (alive)
        Q_EMIT joinFinished();
    if (failure)
        std::rethrow_exception(failure);
}

// --- views ---------------------------------------------------------------------------------

void LeagueScreen::refreshFrame() {
    const bool loading = _isLoadingLeague || _isLoadingRounds || !_league || !_currentUser;
    _frame->setCurrentIndex(loading ? 0 : 1);
    if (auto* title = _panel->titleHeader()->findChild<QLabel*>())
        title->setText(_league ? _league->name().value_or(QString()) : QString());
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
        QLabel* view = clickableLabel(text, style::teko(21, 600), QStringLiteral("tab_") + text,
                                      [this, tab = tab] { selectTab(tab); });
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
    _tabs->addWidget(buildRankingTab());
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
        const bool selected = int(_currentTab) == i;
        applyTextStyle(_tabLabels[i], style::teko(21, 600, selected ? palette::white : style::dimmedTab),
                       {.format = Qt::PlainText});
    }
    _tabs->setCurrentIndex(int(_currentTab));
}

void LeagueScreen::refreshJoinButton() {
    if (_joinButton == nullptr)
        return;
    VantorAuraElevatedButton::Params params = _joinButton->params();
    params.child = _isJoining ? QStringLiteral("CARREGANDO") : QStringLiteral("PARTICIPAR");
    const bool enabled = _league && _league->canPlayersJoin().value_or(false) && !_isJoining;
    if (enabled)
        params.onPressed = [this] { openDialogToJoinLeague(); };
    else
        params.onPressed = nullptr;
    _joinButton->setParams(params);
}

void LeagueScreen::rebuildSummary() {
    clearLayout(_summary);
    _joinButton = nullptr;
    _countdown = nullptr;
    if (!_league)
        return;
    const League& league = *_league;

    auto* banner = new Banner;
    auto* bannerColumn = new QVBoxLayout(banner);
    bannerColumn->setContentsMargins(16, 12, 16, 12);
    bannerColumn->addStretch(1);
    auto* name = label(league.name().value_or(QString()).toUpper(), style::teko(24, 700), QStringLiteral("leagueName"));
    name->setWordWrap(true);
    name->setMaximumHeight(QFontMetrics(name->font()).lineSpacing() * 2);
    bannerColumn->addWidget(name);
    auto* byline = new QHBoxLayout;
    byline->setSpacing(8);
    byline->addWidget(
        label(leagueTypeText(league).toUpper(), style::proxima(16, 900, palette::mint), QStringLiteral("leagueType")));
    const QString owner = league.owner() ? league.owner()->username().value_or(QString()) : QString();
    auto* ownerView = new StyledElidedLabel(QStringLiteral("por ") + owner, style::proxima(14, 500),
                                            Qt::AlignLeft | Qt::AlignVCenter);
    ownerView->setObjectName(QStringLiteral("owner"));
    byline->addWidget(ownerView, 1);
    bannerColumn->addLayout(byline);
    _summary->addWidget(banner);

    auto* start = new QHBoxLayout;
    start->setContentsMargins(0, 12, 0, 4);
    start->addWidget(label(QStringLiteral("Início"), style::proxima(14, 600, style::grey)));
    start->addStretch(1);
    start->addWidget(
        label(rules::dayText(league.startsAt()) + QStringLiteral("  -  ") + rules::hourText(league.startsAt()),
              style::teko(20, 500), QStringLiteral("startsAt")));
    _summary->addLayout(start);
    _countdown = label(QString(), style::teko(18, 600, style::accent), QStringLiteral("countdown"));
    _countdown->hide();
    _summary->addWidget(_countdown);

    auto* info = new QGridLayout;
    info->setContentsMargins(0, 8, 0, 8);
    info->setHorizontalSpacing(12);
    info->setVerticalSpacing(12);
    info->addWidget(infoValue(QStringLiteral(":/assets/images/lol_60.png"), style::kFirstInfoImage,
                              QStringLiteral("League of Legends"), QStringLiteral("Jogo"), QStringLiteral("game")),
                    0, 0, 1, 2);
    info->addWidget(infoValue(QStringLiteral(":/assets/images/rebranding/League_Rank.png"), style::kInfoImage,
                              leagueTypeText(league), QStringLiteral("Tipo"), QStringLiteral("type")),
                    1, 0);
    info->addWidget(infoValue(QStringLiteral(":/assets/images/rebranding/League_GroupOfPeople.png"), style::kInfoImage,
                              QString::number(league.totalParticipants().value_or(0)), QStringLiteral("Inscritos"),
                              QStringLiteral("participants")),
                    1, 1);
    info->addWidget(infoValue(QStringLiteral(":/assets/images/gem.png"), style::kInfoImage,
                              QString::number(league.totalReward().value_or(0)), QStringLiteral("Premiação total"),
                              QStringLiteral("totalReward")),
                    2, 0);
    const std::size_t rewarded = league.rewards() ? league.rewards()->size() : 0;
    info->addWidget(
        infoValue(QStringLiteral(":/assets/images/rebranding/League_Trophy.png"), style::kInfoImage,
                  QStringLiteral("Top %1").arg(rewarded), QStringLiteral("Premiados"), QStringLiteral("rewarded")),
        2, 1);
    auto* criterion = new QWidget;
    auto* criterionLine = new QHBoxLayout(criterion);
    criterionLine->setContentsMargins(0, 0, 0, 0);
    criterionLine->setSpacing(8);
    criterionLine->addWidget(picture(QStringLiteral(":/assets/images/rebranding/League_CrossedSwords.png"),
                                     QSize(style::kInfoImage, style::kInfoImage)));
    auto* criterionColumn = new QVBoxLayout;
    criterionColumn->setSpacing(0);
    criterionColumn->addWidget(label(QStringLiteral("Critério"), style::teko(20, 600)));
    auto* rule = textLabel(QStringLiteral("Soma das<b> 2 melhores partidas</b>"), style::proxima(12, 400, style::grey),
                           {.format = Qt::RichText});
    rule->setObjectName(QStringLiteral("criterion"));
    criterionColumn->addWidget(rule);
    criterionLine->addLayout(criterionColumn, 1);
    info->addWidget(criterion, 3, 0, 1, 2);
    _summary->addLayout(info);
    _summary->addStretch(1);

    _summary->addWidget(hLine(style::divider));
    auto* fee = new QHBoxLayout;
    fee->setContentsMargins(0, 8, 0, 8);
    fee->setSpacing(8);
    fee->addWidget(
        picture(QStringLiteral(":/assets/images/coin_100.png"), QSize(style::kCoinImage, style::kCoinImage)));
    fee->addWidget(
        label(QString::number(league.entryCost().value_or(0)), style::teko(22, 700), QStringLiteral("entryCost")));
    fee->addWidget(label(QStringLiteral("Inscrição"), style::proxima(14, 500, style::grey)));
    fee->addStretch(1);
    _summary->addLayout(fee);

    VantorAuraElevatedButton::Params join;
    join.icon = ButtonIcon::of(char32_t(style::kJoinGlyph), 26);
    join.iconLeft = 2;
    join.iconHoverLeft = 156;
    join.color = style::accent;
    join.contrastColor = style::onAccent;
    join.fontSize = 27;
    join.size = QSize(260, style::kJoinHeight);
    join.maximumSize = QSize(16777215, style::kJoinHeight);
    join.child = QStringLiteral("PARTICIPAR");
    _joinButton = new VantorAuraElevatedButton(join);
    _joinButton->setObjectName(QStringLiteral("joinButton"));
    _summary->addWidget(_joinButton);
    refreshJoinButton();
    refreshClockTexts();
}

void LeagueScreen::rebuildOverview() {
    clearLayout(_overview);
    _roundChips.clear();
    if (!_league)
        return;
    const League& league = *_league;

    if (_rounds.empty()) {
        _overview->addWidget(
            label(QStringLiteral("Nenhum round encontrado."), style::proxima(14, 500), QStringLiteral("noRounds")));
    } else {
        QList<QWidget*> cards;
        for (int i = 0; i < int(_rounds.size()); ++i) {
            const LeagueRound& round = _rounds[i];
            auto* card = new QWidget;
            card->setObjectName(QStringLiteral("roundCard"));
            auto* column = new QVBoxLayout(card);
            column->setContentsMargins(0, 0, 12, 0);
            column->setSpacing(6);
            auto* top = new QHBoxLayout;
            top->addWidget(picture(QStringLiteral(":/assets/images/rebranding/League_Calendar.png"),
                                   QSize(style::kCalendarImage, style::kCalendarImage)));
            top->addWidget(hLine(style::divider), 1);
            column->addLayout(top);
            auto* title = new QHBoxLayout;
            title->addWidget(label(QString::number(i + 1) + QStringLiteral("º Round"), style::teko(24, 500),
                                   QStringLiteral("roundTitle")));
            title->addStretch(1);
            auto* chip = label(QString(), style::teko(16, 700), QStringLiteral("roundChip"));
            chip->setContentsMargins(8, 2, 8, 0);
            chip->setAutoFillBackground(false);
            chip->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 6px;")
                                    .arg(styleSheetColor(league_page_colors::chipFill)));
            _roundChips.append({i, chip});
            title->addWidget(chip);
            column->addLayout(title);
            const auto when = [&](const QString& caption, const std::optional<DateTime>& at, const QString& name) {
                auto* line = new QHBoxLayout;
                line->setSpacing(0);
                line->addWidget(label(caption, style::proxima(12, 500, style::grey)));
                line->addWidget(label(rules::dayText(at), style::teko(22, 500), name + QStringLiteral("Day")));
                line->addWidget(label(QStringLiteral("  -  ") + rules::hourText(at), style::teko(22, 500),
                                      name + QStringLiteral("Hour")));
                line->addStretch(1);
                column->addLayout(line);
            };
            when(QStringLiteral("Início      "), round.startsAt(), QStringLiteral("roundStart"));
            when(QStringLiteral("Término  "), round.endsAt(), QStringLiteral("roundEnd"));
            column->addWidget(clickableLabel(QStringLiteral("Ver partidas"), style::proxima(12, 600, style::accent),
                                             QStringLiteral("seeMatches"), [this] { selectTab(LeagueTab::matches); }));
            cards.append(card);
        }
        _overview->addWidget(new RoundStrip(cards));
    }
    _overview->addSpacing(20);
    _overview->addWidget(hLine(style::divider));
    _overview->addSpacing(28);

    auto* scroll = transparentScrollArea();
    scroll->setObjectName(QStringLiteral("overviewScroll"));
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 12, 0);
    column->setSpacing(8);
    const auto section = [&](const QString& heading, const QString& text, const QString& name) {
        column->addWidget(label(heading, style::teko(24, 600)));
        auto* view = label(text, style::body(), name);
        view->setWordWrap(true);
        column->addWidget(view);
        column->addSpacing(12);
    };
    section(QStringLiteral("Sobre a liga"), league.description().value_or(QString()), QStringLiteral("description"));
    section(QStringLiteral("Regras"), league.rules().value_or(QString()), QStringLiteral("rules"));
    column->addWidget(label(QStringLiteral("Premiação"), style::teko(24, 600)));
    if (!league.rewards() || league.rewards()->empty()) {
        column->addWidget(
            label(QStringLiteral("Nenhuma premiação definida."), style::body(), QStringLiteral("noPrizes")));
    } else {
        QList<QWidget*> cells;
        for (const LeagueReward& reward : *league.rewards()) {
            auto* cell = new QWidget;
            cell->setObjectName(QStringLiteral("prizeCell"));
            auto* line = new QHBoxLayout(cell);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(6);
            line->addWidget(new PositionBadge(reward.position(), league.rewards(), style::teko(18, 700)));
            line->addWidget(label(rules::prizeText(rules::gridPrize(league, reward)), style::proxima(14, 600),
                                  QStringLiteral("prize")));
            line->addStretch(1);
            cells.append(cell);
        }
        column->addWidget(new PrizeGrid(cells));
    }
    column->addStretch(1);
    setTransparentWidget(scroll, texts);
    _overview->addWidget(scroll, 1);
    refreshClockTexts();
}

QWidget* LeagueScreen::buildRankingTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("rankingTab"));
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    VantorAuraTextField::Params search;
    search.hintText = QStringLiteral("Buscar jogador");
    search.prefixIcon = char32_t(style::kSearchGlyph);
    auto* field = new VantorAuraTextField(search);
    field->setObjectName(QStringLiteral("rankingSearch"));
    _searchField = field->lineEdit();
    connect(_searchField, &QLineEdit::textChanged, this, [this](const QString& text) {
        guarded(QStringLiteral("ranking search"), [&] { onRankingSearchChanged(text); });
    });
    auto* searchLine = new QHBoxLayout;
    searchLine->setContentsMargins(0, 0, style::kPrizeColumn, 0);
    searchLine->addWidget(field);
    column->addLayout(searchLine);

    _rankingArea = new QStackedLayout;
    _rankingArea->addWidget(spinner());
    auto* standings = new QWidget;
    auto* standingsColumn = new QVBoxLayout(standings);
    standingsColumn->setContentsMargins(0, 0, 0, 0);
    standingsColumn->setSpacing(style::kStandingsGap);
    const TextStyle headStyle = style::teko(16, 500, style::grey);
    auto* header =
        new ListHeader(standingsColumns(),
                       {{QStringLiteral("Posição"), Qt::AlignCenter},
                        {QStringLiteral("Jogador")},
                        {QStringLiteral("Pontos"), Qt::AlignRight | Qt::AlignVCenter},
                        {QStringLiteral("Premiação"), Qt::AlignLeft | Qt::AlignVCenter, style::kPrizeIndent}},
                       headStyle, list_paint::lineHeight(headStyle));
    header->setObjectName(QStringLiteral("rankingHeader"));
    standingsColumn->addWidget(header);
    _standings = new StandingsRows(this);
    auto* list = new ListView;
    list->setObjectName(QStringLiteral("rankingRows"));
    list->setModel(_standings);
    list->setListDelegate(new StandingsRowDelegate(list));
    connect(list, &ListView::zoneClicked, this, [this](int row, const QString&) { showPlayerMatches(row); });
    header->alignWith(list);
    standingsColumn->addWidget(list, 1);
    _rankingArea->addWidget(standings);
    column->addLayout(_rankingArea, 1);
    return tab;
}

void LeagueScreen::rebuildRankingRows() {
    if (_isLoadingRanking) {
        _rankingArea->setCurrentIndex(0);
        return;
    }
    auto* rows = static_cast<StandingsRows*>(_standings);
    rows->setState(_league, _currentUser ? _currentUser->username().value_or(QString()) : QString());
    if (rows->records() != _filteredRanking)
        rows->setRecords(_filteredRanking);
    _rankingArea->setCurrentIndex(1);
}

void LeagueScreen::rebuildMatches() {
    clearLayout(_matches);
    if (_isLoadingBattles) {
        _matches->addWidget(spinner());
        _matches->addStretch(1);
        return;
    }
    // The summary of whose matches these are.
    auto* summary = new QHBoxLayout;
    summary->setSpacing(12);
    summary->addWidget(label(QStringLiteral("Posição na liga:"), style::teko(16, 500, style::grey)));
    auto* pill = new Pill;
    pill->setObjectName(QStringLiteral("selectedPlayer"));
    pill->setFixedHeight(33);
    auto* pillLine = new QHBoxLayout(pill);
    pillLine->setContentsMargins(16, 0, 16, 0);
    pillLine->setSpacing(10);
    pillLine->addWidget(label(QString::number(_selectedRank), style::teko(20, 700), QStringLiteral("selectedRank")));
    // A long name gives way to the score at the pill's end.
    auto* name = new ElidedLabel(_selectedUsername);
    applyTextStyle(name, style::proxima(16, 600), {.format = Qt::PlainText});
    name->setObjectName(QStringLiteral("selectedName"));
    pillLine->addWidget(name);
    const QString own = _currentUser ? _currentUser->username().value_or(QString()) : QString();
    if (!_selectedUsername.isEmpty() && _selectedUsername == own)
        pillLine->addWidget(
            label(QStringLiteral("(você)"), style::proxima(14, 700, league_page_colors::note), QStringLiteral("you")));
    pillLine->addStretch(1);
    pillLine->addWidget(label(scoreText(_selectedScore), style::teko(18, 700), QStringLiteral("selectedScore")));
    summary->addWidget(pill, 1);
    _matches->addLayout(summary);
    _matches->addSpacing(16);

    const rules::MatchSplit split = rules::splitMatches(_roundScores);
    const auto& rows = rules::matchRows();
    const auto valueCell = [](const QString& text, const QString& name) {
        auto* cell = new StyledElidedLabel(text, style::proxima(12, 700), Qt::AlignCenter);
        cell->setObjectName(name);
        return cell;
    };
    const auto headCell = [](const QString& title, const LeagueMatchResult* match, QColor color, const QString& name) {
        auto* cell = new QWidget;
        cell->setObjectName(name);
        auto* column = new QVBoxLayout(cell);
        column->setContentsMargins(0, 8, 0, 8);
        column->setSpacing(2);
        if (match != nullptr) {
            column->addWidget(label(title, style::teko(14, 700, color), QStringLiteral("matchTitle"), Qt::AlignCenter));
            column->addWidget(label(rules::printDuration(match->gameDuration()), style::proxima(12, 700, style::grey),
                                    QStringLiteral("matchDuration"), Qt::AlignCenter));
            column->addWidget(
                label(match->score(), style::teko(14, 700, color), QStringLiteral("matchScore"), Qt::AlignCenter));
        }
        return cell;
    };

    auto* scroll = transparentScrollArea();
    scroll->setObjectName(QStringLiteral("matchesScroll"));
    auto* blocks = new QWidget;
    auto* blocksColumn = new QVBoxLayout(blocks);
    blocksColumn->setContentsMargins(0, 0, 0, 40);
    auto* side = new QHBoxLayout;
    side->setSpacing(20);

    // The best two.
    auto* bestColumn = new QVBoxLayout;
    bestColumn->addWidget(
        label(QStringLiteral("MELHORES PARTIDAS"), style::teko(18, 700, league_page_colors::heading)));
    auto* best = new Block(style::bestBlock, 12);
    best->setObjectName(QStringLiteral("bestMatches"));
    auto* bestGrid = new QGridLayout(best);
    bestGrid->setContentsMargins(12, 0, 12, 8);
    bestGrid->setHorizontalSpacing(8);
    bestGrid->setVerticalSpacing(0);
    auto* headingCell = new QWidget;
    headingCell->setFixedHeight(style::kMatchHeader);
    auto* headingColumn = new QVBoxLayout(headingCell);
    headingColumn->setContentsMargins(0, 8, 0, 8);
    headingColumn->setSpacing(2);
    for (const QString& text : {QStringLiteral("PARTIDA"), QStringLiteral("DURAÇÃO"), QStringLiteral("PTS")})
        headingColumn->addWidget(label(text, style::proxima(12, 700, style::grey)));
    headingCell->setFixedWidth(style::kMatchHeadingCell);
    bestGrid->addWidget(headingCell, 0, 0);
    for (int n = 0; n < 2; ++n) {
        const LeagueMatchResult* match = n < int(split.best.size()) ? &split.best[n] : nullptr;
        QWidget* head = headCell(QStringLiteral("Partida %1").arg(n + 1), match, style::accent,
                                 QStringLiteral("bestHead%1").arg(n + 1));
        head->setFixedHeight(style::kMatchHeader);
        bestGrid->addWidget(head, 0, n + 1);
        bestGrid->setColumnStretch(n + 1, 1);
    }
    bestGrid->addWidget(hLine(style::divider), 1, 0, 1, 3);
    for (int r = 0; r < int(rows.size()); ++r) {
        auto* rowLabel = label(rows[r].label, style::proxima(12, 700, style::grey));
        rowLabel->setFixedHeight(style::kMatchRow);
        bestGrid->addWidget(rowLabel, r + 2, 0);
        for (int n = 0; n < 2; ++n) {
            if (n < int(split.best.size()))
                bestGrid->addWidget(valueCell(rows[r].value(split.best[n]), QStringLiteral("bestValue")), r + 2, n + 1);
        }
    }
    bestColumn->addWidget(best);
    bestColumn->addStretch(1);
    side->addLayout(bestColumn, 4);

    // The rest, sideways.
    auto* otherColumn = new QVBoxLayout;
    otherColumn->addWidget(label(QStringLiteral("DEMAIS PARTIDAS"), style::teko(18, 700, league_page_colors::heading)));
    auto* others = new Block(style::otherBlock, 12);
    others->setObjectName(QStringLiteral("otherMatches"));
    auto* othersColumn = new QVBoxLayout(others);
    othersColumn->setContentsMargins(12, 0, 12, 8);
    if (split.others.empty()) {
        auto* none = label(QStringLiteral("Nenhuma outra partida"), style::proxima(14, 500, style::grey),
                           QStringLiteral("noOtherMatches"), Qt::AlignCenter);
        none->setFixedHeight(style::kMatchHeader);
        othersColumn->addWidget(none);
        othersColumn->addSpacing(style::kMatchRow * int(rows.size()));
    } else {
        auto* sideways = new QScrollArea;
        sideways->setFrameShape(QFrame::NoFrame);
        sideways->setWidgetResizable(true);
        sideways->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        useThinSidewaysBar(sideways);
        sideways->setAttribute(Qt::WA_TranslucentBackground);
        sideways->viewport()->setAutoFillBackground(false);
        auto* table = new QWidget;
        auto* grid = new QGridLayout(table);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(0);
        grid->setVerticalSpacing(0);
        for (int k = 0; k < int(split.others.size()); ++k) {
            QWidget* head = headCell(QStringLiteral("PARTIDA %1").arg(k + 3), &split.others[k], palette::white,
                                     QStringLiteral("otherHead%1").arg(k + 3));
            head->setFixedSize(style::kOtherMatchColumn, style::kMatchHeader);
            grid->addWidget(head, 0, k);
            for (int r = 0; r < int(rows.size()); ++r) {
                QLabel* cell = valueCell(rows[r].value(split.others[k]), QStringLiteral("otherValue"));
                cell->setFixedSize(style::kOtherMatchColumn, style::kMatchRow);
                grid->addWidget(cell, r + 2, k);
            }
        }
        grid->addWidget(hLine(style::divider), 1, 0, 1, int(split.others.size()));
        grid->setColumnStretch(int(split.others.size()), 1);
        setTransparentWidget(sideways, table);
        sideways->setFixedHeight(table->sizeHint().height() + 12);
        othersColumn->addWidget(sideways);
    }
    otherColumn->addWidget(others);
    otherColumn->addStretch(1);
    side->addLayout(otherColumn, 6);

    blocksColumn->addLayout(side);
    blocksColumn->addStretch(1);
    setTransparentWidget(scroll, blocks);
    _matches->addWidget(scroll, 1);
}

}  // namespace kestrova
