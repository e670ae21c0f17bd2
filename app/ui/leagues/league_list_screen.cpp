#include "ui/leagues/league_list_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/clock.h"
#include "router/stack_router.h"
#include "theme/colors.h"
#include "theme/curves.h"
#include "theme/vantor_aura_icons.h"
#include "ui/leagues/league_cards.h"
#include "ui/leagues/league_list_style.h"
#include "ui/leagues/league_rules.h"
#include "widgets/animated_value.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/feedback/failure_notice.h"
#include "widgets/glyph_view.h"
#include "widgets/scroll_list.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/icon_button.h"
#include "widgets/vantor_aura/page_panel.h"
#include "widgets/vantor_aura/sliced_corner_container.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>

namespace kestrova {

namespace {

namespace style = league_list_style;

QWidget* filterHeading(const QString& title, char32_t glyph) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 8, 0, 0);
    line->setSpacing(8);
    line->addWidget(new GlyphView(glyph, 18, palette::white));
    line->addWidget(textLabel(title, style::filterHeading()));
    line->addStretch(1);
    return row;
}

// A filter's tick box in the page's own look: an outlined box, filled green with a dark tick
// when ticked, and its label beside it.
class FilterBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return QSize(style::kFilterBox + style::kFilterBoxGap + metrics.horizontalAdvance(text()),
                     std::max(style::kFilterBox, metrics.height()) + 4);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal side = style::kFilterBox;
        const QRectF box(1, (height() - side) / 2 + 1, side - 2, side - 2);
        if (isChecked()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(style::ticked);
            painter.drawRoundedRect(box.adjusted(-1, -1, 1, 1), 2, 2);
            QPen tick(style::tickMark, 2);
            tick.setCapStyle(Qt::RoundCap);
            tick.setJoinStyle(Qt::RoundJoin);
            painter.setPen(tick);
            QPainterPath mark;
            mark.moveTo(box.left() + side * 0.22, box.top() + side * 0.5);
            mark.lineTo(box.left() + side * 0.42, box.top() + side * 0.7);
            mark.lineTo(box.left() + side * 0.76, box.top() + side * 0.3);
            painter.drawPath(mark);
        } else {
            painter.setPen(QPen(style::untickedOutline(), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box, 2, 2);
        }
        painter.setPen(palette::white);
        painter.setFont(font());
        painter.drawText(QRectF(side + style::kFilterBoxGap, 0, width() - side - style::kFilterBoxGap, height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

// A tick box that shows its first state and keeps it: the filters are not wired to the list yet.
QCheckBox* inertBox(const QString& text, bool ticked) {
    auto* box = new FilterBox(text);
    box->setObjectName(QStringLiteral("filterBox"));
    box->setChecked(ticked);
    box->setFont(style::filterOption().font());
    box->setCursor(Qt::PointingHandCursor);
    QObject::connect(box, &QCheckBox::toggled, box, [box, ticked](bool) {
        const QSignalBlocker block(box);
        box->setChecked(ticked);
    });
    return box;
}

QSlider* inertSlider() {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->setValue(50);
    QObject::connect(slider, &QSlider::valueChanged, slider, [slider](int) {
        const QSignalBlocker block(slider);
        slider->setValue(50);
    });
    return slider;
}

}  // namespace

LeagueListScreen::LeagueListScreen(AppServices& services, StackRouter& router, Clock* clock, QWidget* parent)
    : QWidget(parent),
      _router(router),
      _state(new LeagueListState(services.api, clock != nullptr ? *clock : Clock::system(), QPointer<QObject>(this),
                                 this)) {
    setObjectName(LeagueListRoute::kName);

    auto* body = new QWidget;
    auto* states = new QStackedLayout(body);
    auto* loading = new QWidget;
    auto* loadingBox = new QVBoxLayout(loading);
    loadingBox->addWidget(new CircularProgressIndicator(40, 4, palette::accentGreen), 0, Qt::AlignCenter);
    auto* empty = textLabel(QStringLiteral("Nenhuma liga encontrada"), style::empty(), {.alignment = Qt::AlignCenter});
    empty->setObjectName(QStringLiteral("emptyLeagues"));
    auto* scroll = transparentScrollArea();
    scroll->setObjectName(QStringLiteral("leagueScroll"));
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QWidget* content = buildContent();
    setTransparentWidget(scroll, content);
    _looks = LoadView(states, {.loading = loading, .content = scroll, .empty = empty});

    auto* frame = new SlicedCornerContainer(pagePanelParams(QStringLiteral("LIGAS"), body, style::kPanel));
    // The cards scroll in a box that starts below the title's band, never under it; the first
    // heading keeps its distance from the panel's top.
    const int titleReach = frame->titleReach();
    body->setContentsMargins(0, titleReach, 0, 0);
    content->layout()->setContentsMargins(0, qMax(0, style::kListTop - titleReach), 12, 24);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(frame);

    connect(_state, &LeagueListState::changed, this, &LeagueListScreen::rebuild);
    connect(_state, &LeagueListState::leaguesFailed, this, &LeagueListScreen::tellLeaguesFailure);
    connect(_state, &LeagueListState::leaguesLoaded, this, &LeagueListScreen::leaguesLoaded);
    rebuild();
    runDetached(_state, _state->loadAccount(services.user()), QStringLiteral("league list account"));
    runDetached(_state, _state->loadLeagues(), QStringLiteral("league list"));
}

LeagueListScreen::~LeagueListScreen() = default;

// The highlights, then the others' heading and grid beside the filter slot.
QWidget* LeagueListScreen::buildContent() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setSpacing(24);
    _highlightHeading = textLabel(QStringLiteral("DESTAQUES"), style::heading(), {.alignment = Qt::AlignHCenter});
    _highlightHeading->setObjectName(QStringLiteral("highlightsHeading"));
    column->addWidget(_highlightHeading);
    _highlightGrid = new QGridLayout;
    _highlightGrid->setSpacing(style::kGridGap);
    column->addLayout(_highlightGrid);
    column->addWidget(buildOthersHeader());
    column->addWidget(buildOthersRow());
    column->addStretch(1);
    return content;
}

// "TODAS AS LIGAS" centred between the left area and the filter toggle.
QWidget* LeagueListScreen::buildOthersHeader() {
    _othersHeader = new QWidget;
    _othersHeader->setObjectName(QStringLiteral("othersHeader"));
    auto* header = new QHBoxLayout(_othersHeader);
    header->setContentsMargins(0, 0, 0, 0);
    _titleSpacer = new QWidget;
    _titleSpacer->setFixedWidth(style::kToggleClosed);
    header->addWidget(_titleSpacer);
    auto* othersTitle = textLabel(QStringLiteral("TODAS AS LIGAS"), style::heading(), {.alignment = Qt::AlignCenter});
    othersTitle->setObjectName(QStringLiteral("othersHeading"));
    header->addWidget(othersTitle, 1);
    _toggleArea = new QWidget;
    _toggleArea->setFixedWidth(style::kToggleClosed);
    auto* toggleLine = new QHBoxLayout(_toggleArea);
    toggleLine->setContentsMargins(0, 0, 0, 0);
    _filterLabel = textLabel(QStringLiteral("FILTROS"), style::heading());
    _filterLabel->setObjectName(QStringLiteral("filtersLabel"));
    _filterLabel->hide();
    toggleLine->addWidget(_filterLabel);
    toggleLine->addStretch(1);
    // The glyph alone: nothing lights up behind it.
    auto* toggle = new VantorAuraIconButton({.icon = ButtonIcon::of(VantorAuraIcons::filter, 24), .onPressed = [this] {
                                                 guarded(QStringLiteral("league filters"), [this] { toggleFilters(); });
                                             }});
    toggle->setObjectName(QStringLiteral("filterToggle"));
    toggle->setToolTip(QStringLiteral("Filtrar"));
    toggle->setFixedSize(style::kToggleClosed, style::kToggleClosed);
    toggleLine->addWidget(toggle);
    header->addWidget(_toggleArea);
    return _othersHeader;
}

// The grid of the other leagues, and the filter panel that opens beside it.
QWidget* LeagueListScreen::buildOthersRow() {
    _othersRow = new QWidget;
    auto* othersLine = new QHBoxLayout(_othersRow);
    othersLine->setContentsMargins(0, 0, 0, 0);
    othersLine->setSpacing(style::kGridGap);
    _cardGrid = new QGridLayout;
    _cardGrid->setHorizontalSpacing(style::kGridGap);
    _cardGrid->setVerticalSpacing(style::kCardRowGap);
    othersLine->addLayout(_cardGrid, 1);
    // The panel keeps its width inside a slot that opens and closes over it.
    _filters = new QWidget;
    _filters->setObjectName(QStringLiteral("filterSlot"));
    QWidget* panelView = filterPanel();
    panelView->setParent(_filters);
    _filters->setMinimumHeight(panelView->sizeHint().height());
    _filters->setFixedWidth(0);
    _filters->hide();
    othersLine->addWidget(_filters, 0, Qt::AlignTop);
    _filterOpening = new AnimatedValue(0, style::kFilterSlideMs, easingCurve(Curve::linear), this);
    connect(_filterOpening, &AnimatedValue::changed, this, [this] { placeFilters(); });
    return _othersRow;
}

QWidget* LeagueListScreen::filterPanel() {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("filterPanel"));
    panel->setFixedWidth(style::kFilterPanelWidth);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 0, 0, 0);
    column->setSpacing(8);
    const auto group = [column](const QString& title, char32_t glyph, const QStringList& options) {
        column->addWidget(filterHeading(title, glyph));
        for (int i = 0; i < options.size(); ++i)
            column->addWidget(inertBox(options[i], i == 0));
    };
    group(QStringLiteral("Status"), VantorAuraIcons::liveStatus,
          {QStringLiteral("Em andamento"), QStringLiteral("Futuras"), QStringLiteral("Encerradas")});
    group(QStringLiteral("Jogo"), VantorAuraIcons::games,
          {QStringLiteral("League of Legends"), QStringLiteral("Valorant"), QStringLiteral("Counter Strike 2"),
           QStringLiteral("PUBG"), QStringLiteral("TeamFight Tatics")});
    group(QStringLiteral("Tipo"), VantorAuraIcons::prize, {QStringLiteral("Daily"), QStringLiteral("Series")});
    group(QStringLiteral("Criada por"), VantorAuraIcons::createdBy,
          {QStringLiteral("Kestrova"), QStringLiteral("Influencers"), QStringLiteral("Comunidade")});
    column->addWidget(filterHeading(QStringLiteral("Prêmio"), VantorAuraIcons::prize));
    column->addWidget(inertSlider());
    column->addWidget(filterHeading(QStringLiteral("Tipo"), VantorAuraIcons::prize));
    column->addWidget(inertSlider());
    auto* clearButton = new QPushButton(QStringLiteral("limpar filtros"));
    clearButton->setObjectName(QStringLiteral("clearFilters"));
    clearButton->setFlat(true);
    clearButton->setCursor(Qt::PointingHandCursor);
    clearButton->setFont(style::filterOption().font());
    auto* clearLine = new QHBoxLayout;
    clearLine->addWidget(new GlyphView(VantorAuraIcons::remove, 16, palette::white));
    clearLine->addWidget(clearButton);
    clearLine->addStretch(1);
    column->addLayout(clearLine);
    column->addStretch(1);
    panel->adjustSize();
    return panel;
}

void LeagueListScreen::toggleFilters() {
    _showFilters = !_showFilters;
    _filterOpening->animateTo(_showFilters ? 1 : 0);
    placeFilters();
    rebuildGrid();
}

int LeagueListScreen::filterPanelWidth() const {
    return int(std::lround(style::kFilterPanelWidth * _filterOpening->value()));
}

int LeagueListScreen::toggleAreaWidth() const {
    return int(std::lround(style::kToggleClosed +
                           (style::kFilterPanelWidth - style::kToggleClosed) * _filterOpening->value()));
}

void LeagueListScreen::placeFilters() {
    const int panel = filterPanelWidth();
    _filters->setFixedWidth(panel);
    // Open from the first step of its opening, shut once closed.
    _filters->setVisible(_showFilters || panel > 0);
    const int area = toggleAreaWidth();
    _toggleArea->setFixedWidth(area);
    _titleSpacer->setFixedWidth(int(std::lround(style::kToggleClosed * (1 - _filterOpening->value()))));
    // "FILTROS" shows once the widening area has room for it beside the button.
    _filterLabel->setVisible(area - style::kToggleClosed >= _filterLabel->sizeHint().width());
}

void LeagueListScreen::tellLeaguesFailure(const Failure& failure) {
    // The lists stay; an unreadable reply is told in the usual words.
    FailureTelling how;
    if (failure.error) {
        how.text = failure.error->detail.value_or(QStringLiteral("erro inesperado"));
        how.background = feedback_colors::formError;
    }
    tellFailure(this, failure, how);
}

void LeagueListScreen::goToLeagueDetailsScreen(const League& league) {
    if (!league.id())
        return;
    const int id = int(*league.id());
    auto open = [](QPointer<LeagueListScreen> self, StackRouter& router, int leagueId) -> QCoro::Task<> {
        const LeagueRoute route(leagueId);
        co_await router.push(route);
        if (self)
            self->_state->leaguePageClosed();
    };
    runDetached(this, open(QPointer<LeagueListScreen>(this), _router, id), QStringLiteral("league page"));
}

void LeagueListScreen::goToCreateLeagueScreen(const League& league) {
    auto open = [](QPointer<LeagueListScreen> self, StackRouter& router, League edited) -> QCoro::Task<> {
        const CreateLeagueRoute route(std::move(edited));
        co_await router.push(route);
        if (self)
            co_await self->_state->formClosed();
    };
    runDetached(this, open(QPointer<LeagueListScreen>(this), _router.root(), league), QStringLiteral("league form"));
}

void LeagueListScreen::rebuild() {
    const LeagueListState& state = *_state;
    if (state.isLoadingAccount() || state.isLoadingLeagues()) {
        _looks.show(LoadView::Look::loading);
        return;
    }
    if (state.leagues().empty()) {
        _looks.show(LoadView::Look::empty);
        return;
    }
    clearLayout(_highlightGrid);
    const std::vector<League>& highlights = state.highlightLeagues();
    _highlightHeading->setVisible(!highlights.empty());
    for (int i = 0; i < int(highlights.size()); ++i) {
        const League league = highlights[i];
        auto* card = new HighlightLeagueCard(league, [this, league] { goToLeagueDetailsScreen(league); });
        _highlightGrid->addWidget(card, i / 2, i % 2);
    }
    _highlightGrid->setColumnStretch(0, 1);
    _highlightGrid->setColumnStretch(1, 1);
    const bool others = !state.otherLeagues().empty();
    _othersHeader->setVisible(others);
    _othersRow->setVisible(others);
    rebuildGrid();
    _looks.show(LoadView::Look::content);
}

void LeagueListScreen::rebuildGrid() {
    clearLayout(_cardGrid);
    const int columns = _showFilters ? kColumnsWithFilters : kColumns;
    for (int c = 0; c < kColumns; ++c)
        _cardGrid->setColumnStretch(c, c < columns ? 1 : 0);
    const std::vector<League>& others = _state->otherLeagues();
    for (int i = 0; i < int(others.size()); ++i) {
        const League league = others[i];
        auto* card = new LeagueCard(
            league, _state->currentUser(), [this, league] { goToCreateLeagueScreen(league); },
            [this, league] { goToLeagueDetailsScreen(league); });
        _cardGrid->addWidget(card, i / columns, i % columns);
    }
}

}  // namespace kestrova
