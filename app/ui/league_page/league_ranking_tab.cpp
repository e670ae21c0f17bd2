// The ranking tab: the search over the standings and the standings as a list.
#include "ui/league_page/league_page_parts.h"

#include "ui/league_page/league_page_state.h"
#include "ui/league_page/league_style.h"
#include "widgets/form/vantor_aura_text_field.h"
#include "widgets/list_delegate.h"
#include "widgets/list_model.h"
#include "widgets/list_view.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kestrova::league_page_parts {

namespace {

namespace style = league_style;
namespace rules = league_page_rules;

// One instance, built on the first call, serves the header, the painted cells and the click zone,
// so all three share the same split; the entries follow the header's order, position, player,
// points, prize, and index 1 is the name cell.
const ListColumns& standingsColumns() {
    static const ListColumns columns(
        {{style::kPositionColumn, 0}, {0, 1}, {style::kPointsColumn, 0}, {style::kPrizeColumn, 0}}, 8);
    return columns;
}

// The standings as the ranking tab shows them: the league decides badges and prizes, the
// signed-in player's name picks out the own row.
class StandingsRows : public RecordListModel<LeaguePlayer> {
public:
    // Roles start at Qt::UserRole; the names handed to the base class below follow the same order,
    // from position to ownRow.
    enum Role { standingPosition = Qt::UserRole, standingBadge, playerName, standingPoints, standingPrize, ownRow };

    explicit StandingsRows(QObject* parent)
        : RecordListModel({"position", "badge", "playerName", "points", "prize", "ownRow"}, parent) {}

    // Every row's badge, prize and own-row mark depend on the league and the own name, so all rows
    // are announced as changed; showRanking calls this before it compares the records.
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
                // A player without a name shows as N/A.
                return player.username().value_or(QStringLiteral("N/A"));
            case standingPosition:
                return rules::positionText(player.rank());
            case standingBadge:
                // The badge travels as an int inside the QVariant, and the delegate turns it back
                // into rules::Badge; without a league there are no rewards to place it by.
                return int(rules::badgeFor(player.rank(), _league ? _league->rewards() : std::nullopt));
            case standingPoints:
                return rules::standingsScore(player.score());
            case standingPrize: {
                // No league, or no prize for that rank, gives an empty string, which tells the
                // delegate to draw neither gem nor text.
                const std::optional<std::int64_t> gems =
                    _league ? rules::rankingPrize(*_league, player.rank()) : std::nullopt;
                return gems ? rules::prizeText(*gems) : QString();
            }
            case ownRow:
                // An empty own name marks no row, and a player whose username is absent never
                // equals the own name, because comparing an empty optional is false.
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
    // Rows are kStandingsGap apart, with no gap below the last.
    int gapAfter(const QModelIndex& index) const override { return isLast(index) ? 0 : style::kStandingsGap; }
    // The name cell is the only click zone.
    std::vector<ListZone> zones(const QRect& row, const QModelIndex&) const override {
        return {{QStringLiteral("player"), standingsColumns().cell(row, 1)}};
    }

protected:
    // The own row gets a rounded highlight behind it and larger bold text; the other rows use
    // lighter grey text.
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
        // The prize starts kPrizeIndent in from its cell, as the header's Premiação label does.
        // For a cell at x = L, the gem is drawn at L + kPrizeIndent and the text starts at L +
        // kPrizeIndent + kGemImage + kPrizeSpacing.
        QRect prizeCell = cells[3].adjusted(style::kPrizeIndent, 0, 0, 0);
        list_paint::drawPicture(painter, QRect(prizeCell.left(), prizeCell.top(), style::kGemImage, prizeCell.height()),
                                QStringLiteral(":/assets/images/rebranding/Gem_KS_Icon.png"),
                                QSize(style::kGemImage, style::kGemImage));
        prizeCell.setLeft(prizeCell.left() + style::kGemImage + style::kPrizeSpacing);
        list_paint::text(painter, prizeCell, prize, text);
    }
};

}  // namespace

// Builds the tab's widgets and hands back what the screen needs: the search's line edit, the
// model, the list and the load view. Nothing is filled here; showRanking does that from the state.
RankingTab buildRankingTab(QObject* owner) {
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
    RankingTab parts;
    parts.tab = tab;
    // The screen connects this line edit's textChanged to the state's filterRanking.
    parts.search = field->lineEdit();
    auto* searchLine = new QHBoxLayout;
    // The right margin equals the prize column's width, so the search field stops short of the
    // prize column.
    searchLine->setContentsMargins(0, 0, style::kPrizeColumn, 0);
    searchLine->addWidget(field);
    column->addLayout(searchLine);

    auto* area = new QStackedLayout;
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
    parts.rows = new StandingsRows(owner);
    auto* list = new ListView;
    parts.list = list;
    list->setObjectName(QStringLiteral("rankingRows"));
    list->setModel(parts.rows);
    list->setListDelegate(new StandingsRowDelegate(list));
    header->alignWith(list);
    standingsColumn->addWidget(list, 1);
    // The stacked area switches between a spinner and the standings by the look showRanking
    // passes.
    parts.looks = LoadView(area, {.loading = spinner(), .content = standings});
    column->addLayout(area, 1);
    return parts;
}

void showRanking(RankingTab& tab, const LeaguePageState& state) {
    // Nothing asked yet (the league comes first) looks as a read under way; a failed read shows
    // the rows it had.
    const LoadView::Look look = LoadView::lookOf(state.ranking());
    if (look != LoadView::Look::loading) {
        auto* rows = static_cast<StandingsRows*>(tab.rows);
        rows->setState(state.league().value(), state.ownUsername());
        // Records are replaced only when the filtered rows differ, so a call with the same rows,
        // as after leagueChanged, updates badges and prizes through setState without resetting the
        // list.
        if (rows->records() != state.filteredRanking())
            rows->setRecords(state.filteredRanking());
    }
    tab.looks.show(look);
}

}  // namespace kestrova::league_page_parts
