// The matches tab: whose matches these are, then the best two and the rest sideways.
#include "ui/league_page/league_page_parts.h"

#include "core/formatters.h"
#include "ui/league_page/league_page_state.h"
#include "ui/league_page/league_style.h"
#include "widgets/scroll_list.h"
#include "widgets/text_label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kestrova::league_page_parts {

namespace {

namespace style = league_style;
namespace rules = league_page_rules;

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

QLabel* valueCell(const QString& text, const QString& name) {
    auto* cell = new StyledElidedLabel(text, style::proxima(12, 700), Qt::AlignCenter);
    cell->setObjectName(name);
    return cell;
}

QWidget* headCell(const QString& title, const LeagueMatchResult* match, QColor color, const QString& name) {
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
}

// "Posição na liga:" and the pill with the chosen player's place, name and score.
QHBoxLayout* selectionOf(const LeaguePageState& state) {
    auto* summary = new QHBoxLayout;
    summary->setSpacing(12);
    summary->addWidget(label(QStringLiteral("Posição na liga:"), style::teko(16, 500, style::grey)));
    auto* pill = new Pill;
    pill->setObjectName(QStringLiteral("selectedPlayer"));
    pill->setFixedHeight(33);
    auto* pillLine = new QHBoxLayout(pill);
    pillLine->setContentsMargins(16, 0, 16, 0);
    pillLine->setSpacing(10);
    pillLine->addWidget(
        label(QString::number(state.selectedRank()), style::teko(20, 700), QStringLiteral("selectedRank")));
    // A long name gives way to the score at the pill's end.
    auto* name = new ElidedLabel(state.selectedUsername());
    applyTextStyle(name, style::proxima(16, 600), {.format = Qt::PlainText});
    name->setObjectName(QStringLiteral("selectedName"));
    pillLine->addWidget(name);
    const QString own = state.ownUsername();
    if (!state.selectedUsername().isEmpty() && state.selectedUsername() == own)
        pillLine->addWidget(
            label(QStringLiteral("(você)"), style::proxima(14, 700, league_page_colors::note), QStringLiteral("you")));
    pillLine->addStretch(1);
    pillLine->addWidget(label(scoreText(state.selectedScore()), style::teko(18, 700), QStringLiteral("selectedScore")));
    summary->addWidget(pill, 1);
    return summary;
}

// The best two matches, side by side under their headings.
QVBoxLayout* bestOf(const rules::MatchSplit& split) {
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
    return bestColumn;
}

// The other matches, a column each, scrolling sideways.
QVBoxLayout* othersOf(const rules::MatchSplit& split) {
    const auto& rows = rules::matchRows();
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
    return otherColumn;
}

}  // namespace

void fillMatches(QVBoxLayout* into, const LeaguePageState& state) {
    if (state.battles().isLoading()) {
        into->addWidget(spinner());
        into->addStretch(1);
        return;
    }
    into->addLayout(selectionOf(state));
    into->addSpacing(16);

    const rules::MatchSplit split = rules::splitMatches(state.battles().value());
    auto* scroll = transparentScrollArea();
    scroll->setObjectName(QStringLiteral("matchesScroll"));
    auto* blocks = new QWidget;
    auto* blocksColumn = new QVBoxLayout(blocks);
    blocksColumn->setContentsMargins(0, 0, 0, 40);
    auto* side = new QHBoxLayout;
    side->setSpacing(20);
    side->addLayout(bestOf(split), 4);
    side->addLayout(othersOf(split), 6);
    blocksColumn->addLayout(side);
    blocksColumn->addStretch(1);
    setTransparentWidget(scroll, blocks);
    into->addWidget(scroll, 1);
}

}  // namespace kestrova::league_page_parts
