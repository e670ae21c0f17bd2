#pragma once

#include "models/api/battle_pass.h"
#include "models/api/ranking_entry.h"
#include "models/api/season.h"

#include <QWidget>

#include <optional>
#include <vector>

class QVBoxLayout;

namespace kestrova {

class AppServices;
class Clock;
class RankingState;

// "Ranking de Temporadas": the current season of League of Legends with its ranked players, the
// signed-in player's own row and the prize of each listed position, under the battle pass's
// picture and the time left in the season. Other games only hear that it is coming. Loads once as
// it opens; a failed load offers to try again. A view over its RankingState.
class RankingScreen : public QWidget {
    Q_OBJECT
public:
    // `clock` drives the season's countdown (the system clock when none).
    explicit RankingScreen(AppServices& services, Clock* clock = nullptr, QWidget* parent = nullptr);
    ~RankingScreen() override;

    static constexpr const char* kLeagueOfLegends = "LEAGUE_OF_LEGENDS";

    bool isLoading() const;
    const std::optional<QString>& errorText() const { return _errorText; }
    std::optional<Season> season() const;
    std::optional<BattlePass> battlePass() const;
    const std::vector<RankingEntry>& rankingRows() const;
    RankingState& state() const { return *_state; }

    // Reads the season and then the battle pass; also the "Tentar novamente" button.
    QCoro::Task<> loadRankingData();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool isLeagueOfLegends() const;
    // Words the state's load as it stands.
    void followState();
    void rebuild();
    QWidget* header();
    QWidget* content();
    QWidget* table();
    QWidget* helpButton();

    AppServices& _services;
    Clock* _clock;
    RankingState* _state;
    std::optional<QString> _errorText;
    std::optional<bool> _shownForLeague;  // the mode the page was last drawn in

    QVBoxLayout* _body;
};

}  // namespace kestrova
