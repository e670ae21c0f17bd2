#pragma once

#include "models/api/league.h"
#include "models/api/league_round.h"
#include "theme/text_style.h"
#include "ui/league_page/league_page_rules.h"
#include "widgets/elided_label.h"
#include "widgets/load_view.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QAbstractScrollArea;
class QPainter;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class QWidget;

namespace kestrova {

class DateTime;
class LeaguePageState;
class ListView;
class VantorAuraElevatedButton;
template <typename Record>
class RecordListModel;
class LeaguePlayer;

// The pieces of the league page's parts; each part's builder lives in its own file.
namespace league_page_parts {

// --- shared pieces (league_page_parts.cpp) ---

// A plain-text label in a page style, named for the tests.
QLabel* label(const QString& text, const TextStyle& textStyle, const QString& name = QString(),
              Qt::Alignment alignment = {});
QLabel* picture(const QString& path, QSize size);
QLabel* clickableLabel(const QString& text, const TextStyle& textStyle, const QString& name,
                       std::function<void()> onClick, bool elide = false);
void useThinSidewaysBar(QAbstractScrollArea* area);
QWidget* spinner();
QWidget* hLine(QColor color);
void paintPositionBadge(QPainter& painter, const QRect& box, league_page_rules::Badge badge, const QString& text,
                        const TextStyle& textStyle);

// An elided text in a page style, as narrow as its column lets it be.
class StyledElidedLabel : public ElidedLabel {
public:
    StyledElidedLabel(const QString& text, const TextStyle& textStyle, Qt::Alignment alignment);
};

// --- the summary card (league_summary_card.cpp) ---

struct SummaryCard {
    VantorAuraElevatedButton* joinButton = nullptr;
    QLabel* countdown = nullptr;
};
// Fills the emptied `into` with the card of `league`.
SummaryCard fillSummary(QVBoxLayout* into, const League& league);

// --- the overview tab (league_overview_tab.cpp) ---

using RoundChips = QList<QPair<int, QLabel*>>;  // round index and its chip
// Fills the emptied `into` with the rounds, the texts and the prizes of `league`.
RoundChips fillOverview(QVBoxLayout* into, const League& league, const std::vector<LeagueRound>& rounds,
                        const std::function<void()>& seeMatches);
void paintRoundChips(const RoundChips& chips, const std::vector<LeagueRound>& rounds, const DateTime& now);

// --- the ranking tab (league_ranking_tab.cpp) ---

struct RankingTab {
    QWidget* tab = nullptr;
    QLineEdit* search = nullptr;
    LoadView looks;  // the spinner or the standings
    RecordListModel<LeaguePlayer>* rows = nullptr;
    ListView* list = nullptr;
};
RankingTab buildRankingTab(QObject* owner);
void showRanking(RankingTab& tab, const LeaguePageState& state);

// --- the matches tab (league_matches_tab.cpp) ---

// Fills the emptied `into` with whose matches these are and their tables.
void fillMatches(QVBoxLayout* into, const LeaguePageState& state);

}  // namespace league_page_parts

}  // namespace kestrova
