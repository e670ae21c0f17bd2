#pragma once

#include "core/api/loadable.h"
#include "core/lifeline.h"
#include "models/api/battle_pass.h"
#include "models/api/ranking_entry.h"
#include "models/api/season.h"
#include "repo/battle_pass_repo.h"
#include "repo/ranking_repo.h"

#include <QWidget>

#include <optional>
#include <vector>

class QVBoxLayout;

namespace kestrova {

class AppServices;
class Clock;

// "Ranking de Temporadas": the current season of League of Legends with its ranked players, the
// signed-in player's own row and the prize of each listed position, under the battle pass's
// picture and the time left in the season. Other games only hear that it is coming. Loads once as
// it opens; a failed load offers to try again.
class RankingScreen : public QWidget {
    Q_OBJECT
public:
    // `clock` drives the season's countdown (the system clock when none).
    explicit RankingScreen(AppServices& services, Clock* clock = nullptr, QWidget* parent = nullptr);
    ~RankingScreen() override;

    static constexpr const char* kLeagueOfLegends = "LEAGUE_OF_LEGENDS";

    bool isLoading() const { return _ranking.isLoading(); }
    const std::optional<QString>& errorText() const { return _errorText; }
    const std::optional<Season>& season() const { return _season; }
    const std::optional<BattlePass>& battlePass() const { return _battlePass; }
    const std::vector<RankingEntry>& rankingRows() const { return _rankingRows; }

    // Reads the season and then the battle pass; also the "Tentar novamente" button.
    QCoro::Task<> loadRankingData();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool isLeagueOfLegends() const;
    void rebuild();
    QWidget* header();
    QWidget* content();
    QWidget* table();
    QWidget* helpButton();

    AppServices& _services;
    Clock* _clock;
    Lifeline _life{this};
    RankingRepository _rankingRepository;
    BattlePassRepository _battlePassRepository;
    struct SeasonRanking {
        Season season;
        BattlePass pass;
    };
    QCoro::Task<SeasonRanking> fetchRanking();

    Loadable<SeasonRanking> _ranking;
    std::optional<Season> _season;
    std::optional<BattlePass> _battlePass;
    std::vector<RankingEntry> _rankingRows;
    std::optional<QString> _errorText;
    std::optional<bool> _shownForLeague;  // the mode the page was last drawn in

    QVBoxLayout* _body;
};

}  // namespace kestrova
