// The overview tab: the round cards side by side, then the league's texts and its prize grid.
#include "ui/league_page/league_page_parts.h"

#include "ui/league_page/league_style.h"
#include "widgets/scroll_list.h"
#include "widgets/text_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrova::league_page_parts {

namespace {

namespace style = league_style;
namespace rules = league_page_rules;

// The rank of a prize, with the badge its place earns.
class PositionBadge : public QWidget {
public:
    // The badge is chosen from this rank and the league's whole reward list. Its kind is also
    // exposed as the "badge" dynamic property, as an int.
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
        // All drawing is delegated to paintPositionBadge, with the badge, text and style fixed at
        // construction.
        paintPositionBadge(painter, rect(), _badge, _text, _style);
    }

private:
    rules::Badge _badge;
    QString _text;
    TextStyle _style;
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
            // An Ignored horizontal policy lets the stretch split the width equally, whatever each
            // card's own hint.
            card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            line->addWidget(card, 1);
        }
        const int count = int(cards.size());
        // Below this minimum width the strip scrolls instead of shrinking: 3 cards need
        // 3·kRoundCard + 2·kRoundGap. std::max keeps an empty list from giving a negative gap
        // count.
        inner->setMinimumWidth(count * style::kRoundCard + std::max(0, count - 1) * style::kRoundGap);
        setWidget(inner);
        inner->setAutoFillBackground(false);
        // The 12 extra pixels leave room under the cards for the sideways bar.
        setFixedHeight(inner->sizeHint().height() + 12);
    }
};

// Cells five to a row, each four times as wide as high.
class PrizeGrid : public QWidget {
public:
    // The cells are reparented without a layout; resizeEvent places them by hand.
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
        // The row count is rounded up, so one cell past a full row opens a new row.
        const int rows = (int(_cells.size()) + style::kPrizeColumns - 1) / style::kPrizeColumns;
        // No cells gives height 0; otherwise the rows are separated by one gap fewer than the row
        // count.
        return rows == 0 ? 0 : rows * cellHeight(width) + (rows - 1) * style::kPrizeGap;
    }
    // The preferred width is 600, with the height that width implies.
    QSize sizeHint() const override { return QSize(600, heightForWidth(600)); }

protected:
    void resizeEvent(QResizeEvent*) override {
        const int w = cellWidth(width());
        const int h = cellHeight(width());
        for (int i = 0; i < int(_cells.size()); ++i) {
            const int row = i / style::kPrizeColumns;
            const int column = i % style::kPrizeColumns;
            // Cells are placed in row-major order: index i goes to row i / kPrizeColumns and
            // column i % kPrizeColumns.
            _cells[i]->setGeometry(column * (w + style::kPrizeGap), row * (h + style::kPrizeGap), w, h);
        }
    }

private:
    static int cellWidth(int width) {
        // Subtracts the gaps between columns and divides the rest evenly; the result is clamped at
        // 0 when the width cannot hold the gaps.
        return std::max(0, (width - (style::kPrizeColumns - 1) * style::kPrizeGap) / style::kPrizeColumns);
    }
    static int cellHeight(int width) { return cellWidth(width) / 4; }
    QList<QWidget*> _cells;
};

// The state chip starts empty and is recorded in `chips` with its round's index, so
// paintRoundChips can fill it later without rebuilding the card.
QWidget* roundCard(const LeagueRound& round, int index, RoundChips& chips, const std::function<void()>& seeMatches) {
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
    title->addWidget(label(QString::number(index + 1) + QStringLiteral("º Round"), style::teko(24, 500),
                           QStringLiteral("roundTitle")));
    title->addStretch(1);
    auto* chip = label(QString(), style::teko(16, 700), QStringLiteral("roundChip"));
    chip->setContentsMargins(8, 2, 8, 0);
    chip->setAutoFillBackground(false);
    chip->setStyleSheet(
        QStringLiteral("background-color: %1; border-radius: 6px;").arg(styleSheetColor(league_page_colors::chipFill)));
    chips.append({index, chip});
    title->addWidget(chip);
    column->addLayout(title);
    // Each call adds one line, a caption then the day and hour, to the card's column, which it
    // captures by reference.
    const auto when = [&](const QString& caption, const std::optional<DateTime>& at, const QString& name) {
        auto* line = new QHBoxLayout;
        line->setSpacing(0);
        line->addWidget(label(caption, style::proxima(12, 500, style::grey)));
        line->addWidget(label(rules::dayText(at), style::teko(22, 500), name + QStringLiteral("Day")));
        line->addWidget(
            label(QStringLiteral("  -  ") + rules::hourText(at), style::teko(22, 500), name + QStringLiteral("Hour")));
        line->addStretch(1);
        column->addLayout(line);
    };
    when(QStringLiteral("Início      "), round.startsAt(), QStringLiteral("roundStart"));
    when(QStringLiteral("Término  "), round.endsAt(), QStringLiteral("roundEnd"));
    column->addWidget(clickableLabel(QStringLiteral("Ver partidas"), style::proxima(12, 600, style::accent),
                                     QStringLiteral("seeMatches"), seeMatches));
    return card;
}

// The league's description, rules and prizes, scrolling.
QScrollArea* textsOf(const League& league) {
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
    // A missing description or missing rules text shows as an empty section under its heading.
    section(QStringLiteral("Sobre a liga"), league.description().value_or(QString()), QStringLiteral("description"));
    section(QStringLiteral("Regras"), league.rules().value_or(QString()), QStringLiteral("rules"));
    column->addWidget(label(QStringLiteral("Premiação"), style::teko(24, 600)));
    // An absent reward list and an empty one both show the same note.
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
            // Each badge is given the whole reward list so it can choose its badge.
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
    return scroll;
}

}  // namespace

// Returns the chips of all cards for paintRoundChips; with no rounds it shows a note and returns
// them empty. Every card's "Ver partidas" calls the same seeMatches.
RoundChips fillOverview(QVBoxLayout* into, const League& league, const std::vector<LeagueRound>& rounds,
                        const std::function<void()>& seeMatches) {
    RoundChips chips;
    if (rounds.empty()) {
        into->addWidget(
            label(QStringLiteral("Nenhum round encontrado."), style::proxima(14, 500), QStringLiteral("noRounds")));
    } else {
        QList<QWidget*> cards;
        for (int i = 0; i < int(rounds.size()); ++i)
            cards.append(roundCard(rounds[i], i, chips, seeMatches));
        into->addWidget(new RoundStrip(cards));
    }
    into->addSpacing(20);
    into->addWidget(hLine(style::divider));
    into->addSpacing(28);
    into->addWidget(textsOf(league), 1);
    return chips;
}

void paintRoundChips(const RoundChips& chips, const std::vector<LeagueRound>& rounds, const DateTime& now) {
    for (const auto& [index, chip] : chips) {
        // Chips whose index is past the end of `rounds` are skipped rather than indexed.
        if (index >= int(rounds.size()))
            continue;
        const rules::RoundState state = rules::roundState(rounds[index], now);
        chip->setText(rules::roundStateText(state));
        // Current rounds take their own colour, scheduled ones the accent, and any other state the
        // finished grey.
        const QColor color = state == rules::RoundState::current     ? league_page_colors::currentRound
                             : state == rules::RoundState::scheduled ? style::accent
                                                                     : league_page_colors::finishedGrey;
        applyTextStyle(chip, style::teko(16, 700, color), {.format = Qt::PlainText});
    }
}

}  // namespace kestrova::league_page_parts
