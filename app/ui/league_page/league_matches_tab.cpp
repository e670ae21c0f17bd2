// The matches tab: whose matches these are, then the best two and the rest sideways.
#include "ui/league_page/league_page_parts.h"

#include "core/formatters.h"
#include "ui/league_page/league_page_state.h"
#include "ui/league_page/league_style.h"
#include "widgets/list_delegate.h"
#include "widgets/list_model.h"
#include "widgets/list_view.h"
#include "widgets/painted_box.h"
#include "widgets/scroll_list.h"
#include "widgets/text_label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QtMath>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <array>
#include <map>

namespace kestrova::league_page_parts {

namespace {

namespace style = league_style;
namespace rules = league_page_rules;

// A filled, rounded box.
class Block : public QWidget {
public:
    // Holds only a fill and a corner radius; all drawing happens in paintEvent.
    Block(QColor fill, qreal radius) : _fill(fill), _radius(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // No pen, so the box has a fill but no outline.
        painter.setPen(Qt::NoPen);
        painter.setBrush(_fill);
        painter.drawRoundedRect(QRectF(rect()), _radius, _radius);
    }

private:
    QColor _fill;
    qreal _radius;
};

// The summary pill of the matches tab.
PaintedBox* pillBox() {
    return new PaintedBox([](QPainter& painter, const QRectF& box) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(style::pillOutline, 1));
        painter.setBrush(palette::background);
        // The half-pixel inset puts the 1-pixel outline on pixel centres, so it is not clipped at
        // the widget's edges.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    });
}

QLabel* valueCell(const QString& text, const QString& name) {
    // Bold, centred text that elides when the cell is too narrow.
    auto* cell = new StyledElidedLabel(text, style::proxima(12, 700), Qt::AlignCenter);
    cell->setObjectName(name);
    return cell;
}

// With a null `match`, this returns an empty cell with the same margins, so the column still holds
// its place in the grid.
QWidget* headCell(const QString& title, const LeagueMatchResult* match, QColor color, const QString& name) {
    auto* cell = new QWidget;
    cell->setObjectName(name);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(2);
    if (match != nullptr) {
        // The title and the score take the caller's colour, while the duration is always grey.
        column->addWidget(label(title, style::teko(14, 700, color), QStringLiteral("matchTitle"), Qt::AlignCenter));
        column->addWidget(label(rules::printDuration(match->gameDuration()), style::proxima(12, 700, style::grey),
                                QStringLiteral("matchDuration"), Qt::AlignCenter));
        column->addWidget(
            label(match->score(), style::teko(14, 700, color), QStringLiteral("matchScore"), Qt::AlignCenter));
    }
    return cell;
}

// "Posição na liga:" and the pill with the chosen player's place, name and score.
QHBoxLayout* selectionOf(const LeaguePageState& state) {
    auto* summary = new QHBoxLayout;
    summary->setSpacing(12);
    summary->addWidget(label(QStringLiteral("Posição na liga:"), style::teko(16, 500, style::grey)));
    auto* pill = pillBox();
    pill->setObjectName(QStringLiteral("selectedPlayer"));
    pill->setFixedHeight(33);
    auto* pillLine = new QHBoxLayout(pill);
    pillLine->setContentsMargins(16, 0, 16, 0);
    pillLine->setSpacing(10);
    // Shows the selected player's place as a plain number.
    pillLine->addWidget(
        label(QString::number(state.selectedRank()), style::teko(20, 700), QStringLiteral("selectedRank")));
    // A long name gives way to the score at the pill's end.
    auto* name = new ElidedLabel(state.selectedUsername());
    applyTextStyle(name, style::proxima(16, 600), {.format = Qt::PlainText});
    name->setObjectName(QStringLiteral("selectedName"));
    pillLine->addWidget(name);
    const QString own = state.ownUsername();
    // The "(você)" tag appears only when the selected name is non-empty and equals the user's own,
    // so two empty names never match.
    if (!state.selectedUsername().isEmpty() && state.selectedUsername() == own)
        pillLine->addWidget(
            label(QStringLiteral("(você)"), style::proxima(14, 700, league_page_colors::note), QStringLiteral("you")));
    // The stretch pushes the score to the pill's right end.
    pillLine->addStretch(1);
    pillLine->addWidget(label(scoreText(state.selectedScore()), style::teko(18, 700), QStringLiteral("selectedScore")));
    summary->addWidget(pill, 1);
    return summary;
}

// The best two matches, side by side under their headings.
QVBoxLayout* bestOf(const rules::MatchSplit& split) {
    // The same row list also supplies the other matches' values, so both tables show their rows in
    // the same order.
    const auto& rows = rules::matchRows();
    auto* bestColumn = new QVBoxLayout;
    bestColumn->addWidget(
        label(QStringLiteral("MELHORES PARTIDAS"), style::teko(18, 700, league_page_colors::heading)));
    auto* best = new Block(style::bestBlock, 12);
    best->setObjectName(QStringLiteral("bestMatches"));
    auto* bestGrid = new QGridLayout(best);
    bestGrid->setContentsMargins(12, 0, 12, 8);
    bestGrid->setHorizontalSpacing(8);
    bestGrid->setVerticalSpacing(0);
    // The heading column has three labels with the same fixed height and margins as the head
    // cells, so each heading sits level with a head line.
    auto* headingCell = new QWidget;
    headingCell->setFixedHeight(style::kMatchHeader);
    auto* headingColumn = new QVBoxLayout(headingCell);
    headingColumn->setContentsMargins(0, 8, 0, 8);
    headingColumn->setSpacing(2);
    for (const QString& text : {QStringLiteral("PARTIDA"), QStringLiteral("DURAÇÃO"), QStringLiteral("PTS")})
        headingColumn->addWidget(label(text, style::proxima(12, 700, style::grey)));
    headingCell->setFixedWidth(style::kMatchHeadingCell);
    bestGrid->addWidget(headingCell, 0, 0);
    // Two head columns are always made: with one best match, the second head is empty and gets no
    // values.
    for (int n = 0; n < 2; ++n) {
        const LeagueMatchResult* match = n < int(split.best.size()) ? &split.best[n] : nullptr;
        QWidget* head = headCell(QStringLiteral("Partida %1").arg(n + 1), match, style::accent,
                                 QStringLiteral("bestHead%1").arg(n + 1));
        head->setFixedHeight(style::kMatchHeader);
        bestGrid->addWidget(head, 0, n + 1);
        bestGrid->setColumnStretch(n + 1, 1);
    }
    // The divider spans the heading column and both match columns in grid row 1.
    bestGrid->addWidget(hLine(style::divider), 1, 0, 1, 3);
    // Grid rows run heads at 0, the divider at 1, then one data row each from 2 up.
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
    return bestColumn;
}

// The other matches, each a column of the table: its head, then its value of each row.
class OtherMatchColumns : public RecordListModel<LeagueMatchResult> {
public:
    // The custom roles start at Qt::UserRole, so they do not clash with Qt's own roles.
    enum Role { matchTitle = Qt::UserRole, matchDuration, matchScore, matchValues };

    explicit OtherMatchColumns(QObject* parent) : RecordListModel({"title", "duration", "score", "values"}, parent) {}

protected:
    QVariant cell(const LeagueMatchResult& match, int row, int role) const override {
        switch (role) {
            // The display role gives the same text as matchTitle.
            case Qt::DisplayRole:
            case matchTitle:
                // The best two come first.
                return QStringLiteral("PARTIDA %1").arg(row + 3);
            case matchDuration:
                return rules::printDuration(match.gameDuration());
            case matchScore:
                return match.score();
            // One string per entry of matchRows(), in its order; the delegate draws them top to
            // bottom.
            case matchValues: {
                QStringList values;
                for (const rules::MatchRow& each : rules::matchRows())
                    values.append(each.value(match));
                return values;
            }
            default:
                return {};
        }
    }
};

// What a one-line label of `text` asks for, up and down: its line's height, rounded up.
int labelHeight(const QString& text, const TextStyle& textStyle) {
    // The text is measured inside a large 2000 by 2000 box, so it is not clipped, and the height
    // is rounded up: a 15.2-pixel line asks for 16.
    return qCeil(
        QFontMetricsF(textStyle.font()).boundingRect(QRectF(0, 0, 2000, 2000), Qt::AlignCenter, text).height());
}

// Where a column's three head lines stand, for lines that ask for `heights`: as a column of
// labels 8 from its top and bottom and 2 apart shares out the head's height. Worked out once per
// set of heights.
std::array<QRect, 3> headLines(int width, const std::array<int, 3>& heights) {
    // A label's stand-in: a box layout puts no spacing beside an empty item.
    class Line : public QSpacerItem {
    public:
        using QSpacerItem::QSpacerItem;
        bool isEmpty() const override { return false; }
    };
    // The cache is static and shared by every column, keyed on the width and all three heights; a
    // new entry is added for each distinct combination and none is ever removed.
    static std::map<std::array<int, 4>, std::array<QRect, 3>> kept;
    const std::array<int, 4> key{width, heights[0], heights[1], heights[2]};
    if (const auto found = kept.find(key); found != kept.end())
        return found->second;
    // This layout is used only for geometry; it has no widget and deletes its items when it goes
    // out of scope, so the rectangles are copied out before returning.
    QVBoxLayout column;
    column.setContentsMargins(0, 8, 0, 8);
    column.setSpacing(2);
    std::array<QSpacerItem*, 3> lines{};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i] = new Line(width, heights[i], QSizePolicy::Preferred, QSizePolicy::Preferred);
        column.addItem(lines[i]);
    }
    // The layout gets the head cells' own height, so the lines are shared out the way headCell's
    // real layout shares them in the best matches' block.
    column.setGeometry(QRect(0, 0, width, style::kMatchHeader));
    const std::array<QRect, 3> placed{lines[0]->geometry(), lines[1]->geometry(), lines[2]->geometry()};
    kept.emplace(key, placed);
    return placed;
}

// A column of the other matches' table.
class OtherMatchDelegate : public ListDelegate {
public:
    using ListDelegate::ListDelegate;

    // A column's height is the header, plus the 1-pixel divider, plus one kMatchRow per row: with
    // four rows it is kMatchHeader + 1 + 4·kMatchRow.
    static int columnHeight() { return style::kMatchHeader + 1 + style::kMatchRow * int(rules::matchRows().size()); }
    int rowHeight(const QModelIndex&) const override { return columnHeight(); }
    int rowWidth(const QModelIndex&) const override { return style::kOtherMatchColumn; }

protected:
    // The three head lines are placed in rectangles relative to the column and shifted to its
    // top-left. Value r is drawn at top + kMatchHeader + 1 + r·kMatchRow, so r = 2 starts two rows
    // below the divider.
    void paintRow(QPainter& painter, const ListRow& row, const QModelIndex& index) const override {
        const QRect column = row.rect;
        const TextStyle heading = style::teko(14, 700, palette::white);
        const std::array<QString, 3> texts{index.data(OtherMatchColumns::matchTitle).toString(),
                                           index.data(OtherMatchColumns::matchDuration).toString(),
                                           index.data(OtherMatchColumns::matchScore).toString()};
        // The title and score share the white heading style, and the duration is grey.
        const std::array<TextStyle, 3> styles{heading, style::proxima(12, 700, style::grey), heading};
        std::array<int, 3> heights{};
        for (std::size_t i = 0; i < texts.size(); ++i)
            heights[i] = labelHeight(texts[i], styles[i]);
        const std::array<QRect, 3> lines = headLines(column.width(), heights);
        for (std::size_t i = 0; i < texts.size(); ++i)
            list_paint::text(painter, lines[i].translated(column.topLeft()), texts[i], styles[i], Qt::AlignCenter);
        painter.fillRect(QRect(column.left(), column.top() + style::kMatchHeader, column.width(), 1), style::divider);
        const QStringList values = index.data(OtherMatchColumns::matchValues).toStringList();
        const TextStyle value = style::proxima(12, 700);
        for (int r = 0; r < int(values.size()); ++r)
            list_paint::text(painter,
                             QRect(column.left(), column.top() + style::kMatchHeader + 1 + r * style::kMatchRow,
                                   column.width(), style::kMatchRow),
                             values[r], value, Qt::AlignCenter);
    }
};

// A list whose rows stand side by side and scroll sideways, leaving the upright wheel to the page
// around it.
class SidewaysList : public ListView {
public:
    SidewaysList() {
        // Flowing left to right without wrapping keeps every column in a single row.
        setFlow(QListView::LeftToRight);
        setWrapping(false);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        useThinSidewaysBar(this);
    }

protected:
    // A list laid out sideways would scroll sideways on the upright wheel too.
    void wheelEvent(QWheelEvent* event) override { QAbstractScrollArea::wheelEvent(event); }
    void updateGeometries() override {
        ListView::updateGeometries();
        // The base call sets the scroll bar's step again, so the fixed step is reapplied after
        // each call.
        horizontalScrollBar()->setSingleStep(kSidewaysStep);
    }

private:
    static constexpr int kSidewaysStep = 20;  // as the page's other sideways views
};

// The other matches, a column each, scrolling sideways.
QVBoxLayout* othersOf(const rules::MatchSplit& split) {
    const auto& rows = rules::matchRows();
    auto* otherColumn = new QVBoxLayout;
    otherColumn->addWidget(label(QStringLiteral("DEMAIS PARTIDAS"), style::teko(18, 700, league_page_colors::heading)));
    auto* others = new Block(style::otherBlock, 12);
    others->setObjectName(QStringLiteral("otherMatches"));
    auto* othersColumn = new QVBoxLayout(others);
    othersColumn->setContentsMargins(12, 0, 12, 8);
    // With no other matches, a centred note at header height, plus space for every row, keeps the
    // block close to the height of a filled table.
    if (split.others.empty()) {
        auto* none = label(QStringLiteral("Nenhuma outra partida"), style::proxima(14, 500, style::grey),
                           QStringLiteral("noOtherMatches"), Qt::AlignCenter);
        none->setFixedHeight(style::kMatchHeader);
        othersColumn->addWidget(none);
        othersColumn->addSpacing(style::kMatchRow * int(rows.size()));
    } else {
        auto* list = new SidewaysList;
        list->setObjectName(QStringLiteral("otherMatchColumns"));
        // The model and the delegate are both parented to the list, so they are deleted with it.
        auto* columns = new OtherMatchColumns(list);
        columns->setRecords(split.others);
        list->setModel(columns);
        list->setListDelegate(new OtherMatchDelegate(list));
        // Room under the columns for the sideways bar.
        list->setFixedHeight(OtherMatchDelegate::columnHeight() + 12);
        othersColumn->addWidget(list);
    }
    otherColumn->addWidget(others);
    otherColumn->addStretch(1);
    return otherColumn;
}

}  // namespace

void fillMatches(QVBoxLayout* into, const LeaguePageState& state) {
    // While the battles are loading, only a spinner and a stretch are added, and nothing else is
    // built.
    if (state.battles().isLoading()) {
        into->addWidget(spinner());
        into->addStretch(1);
        return;
    }
    into->addLayout(selectionOf(state));
    into->addSpacing(16);

    // The best two and the rest are split from the loaded battles by the rules module.
    const rules::MatchSplit split = rules::splitMatches(state.battles().value());
    auto* scroll = transparentScrollArea();
    scroll->setObjectName(QStringLiteral("matchesScroll"));
    auto* blocks = new QWidget;
    auto* blocksColumn = new QVBoxLayout(blocks);
    blocksColumn->setContentsMargins(0, 0, 0, 40);
    auto* side = new QHBoxLayout;
    side->setSpacing(20);
    // The best block and the other-matches block share the row's width 4 to 6.
    side->addLayout(bestOf(split), 4);
    side->addLayout(othersOf(split), 6);
    blocksColumn->addLayout(side);
    blocksColumn->addStretch(1);
    setTransparentWidget(scroll, blocks);
    into->addWidget(scroll, 1);
}

}  // namespace kestrova::league_page_parts
