/*
 * Renders BattleView on its own, without the app or a session, by setting a hand-built
 * BattleViewState on a fresh view. account and player build fixture models from JSON, and playing
 * gives a shared in-game state that most entries copy and alter. battle shows, settles and saves
 * the view. The three dialog entries instead open their dialog inside the running app through
 * renderApp.
 */
#include "catalog.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "ui/battle/battle_view.h"
#include "ui/battle/battle_view_dialogs.h"

#include <QLabel>

namespace kestrova::screens {

namespace {

// Every account gets id 1 and role PLAYER; only the name, the ranking position and the equipped
// hero's artboard vary.
Account account(const char* name, int position, const char* hero) {
    return Account::fromJson({{"id", 1},
                              {"username", name},
                              {"role", "PLAYER"},
                              {"ranking_position", position},
                              {"equipped_hero", {{"hero", {{"artboard_name", hero}}}}}});
}

// Keys follow the JSON the model reads. started and finished fill the is_lol_match_* flags
// whatever game the state names.
BattlePlayer player(double score, bool started, bool finished) {
    return BattlePlayer::fromJson(
        {{"score", score}, {"is_lol_match_started", started}, {"is_lol_match_finished", finished}});
}

// Both players have started and neither has finished, with a stake of 150. The opponent's artboard
// is set both on the account and in opponentArtboard.
BattleViewState playing() {
    BattleViewState state;
    state.stage = BattleViewState::Stage::playing;
    state.account = account("demo", 3, "Villager");
    state.opponentAccount = account("rival_com_nome_comprido", 1, "Villager");
    state.opponentArtboard = QStringLiteral("Villager");
    state.myPlayer = player(135.452, true, false);
    state.opponent = player(42.0, true, false);
    state.stakeValue = 150;
    return state;
}

// metrics turns on the view's metrics. stakePanel puts a dashed placeholder label where the stake
// panel goes, so the layout around it can be seen without a real session.
void battle(Renderer& renderer, const QString& name, BattleViewState state, bool metrics = false,
            bool stakePanel = false) {
    auto* view = new BattleView(renderer.services(), {});
    view->setState(std::move(state));
    if (stakePanel) {
        auto* stand = new QLabel(QStringLiteral("(painel de aposta)"));
        stand->setAlignment(Qt::AlignCenter);
        stand->setMinimumSize(600, 220);
        stand->setStyleSheet(QStringLiteral("color: white; border: 1px dashed white;"));
        view->setStakePanel(stand);
    }
    view->setShowMetrics(metrics);
    // Animations are finished first, so the picture shows end states rather than whatever the 600
    // ms settle reaches.
    view->finishAnimations();
    renderer.save(name, view, QSize(1280, 688), 600);
}

}  // namespace

std::vector<Screen> battleViewScreens() {
    return {
        {QStringLiteral("battle_view/waiting"),
         [](Renderer& r) {
             // Only the account is set. The stage is left at the value a default BattleViewState
             // has.
             BattleViewState state;
             state.account = account("demo", 12, "Villager");
             battle(r, QStringLiteral("battle_view/waiting"), state);
         }},
        {QStringLiteral("battle_view/raising"),
         [](Renderer& r) {
             BattleViewState state = playing();
             state.stage = BattleViewState::Stage::raising;
             // raising is the only entry that passes stakePanel, so the placeholder label appears
             // in this picture alone.
             battle(r, QStringLiteral("battle_view/raising"), state, false, true);
         }},
        {QStringLiteral("battle_view/playing"),
         [](Renderer& r) { battle(r, QStringLiteral("battle_view/playing"), playing()); }},
        {QStringLiteral("battle_view/metrics_lol"),
         [](Renderer& r) {
             BattleViewState state = playing();
             // metrics_lol names the game, while metrics_cs2 leaves `game` as playing() has it.
             // The two pictures differ only in that field.
             state.game = QStringLiteral("LEAGUE_OF_LEGENDS");
             battle(r, QStringLiteral("battle_view/metrics_lol"), state, true);
         }},
        {QStringLiteral("battle_view/metrics_cs2"),
         [](Renderer& r) { battle(r, QStringLiteral("battle_view/metrics_cs2"), playing(), true); }},
        {QStringLiteral("battle_view/both_finished"),
         [](Renderer& r) {
             BattleViewState state = playing();
             state.game = QStringLiteral("LEAGUE_OF_LEGENDS");
             // Both players finished with close scores, 88.125 against 91.5, and neither isWinner
             // nor isLoser is set.
             state.myPlayer = player(88.125, true, true);
             state.opponent = player(91.5, true, true);
             battle(r, QStringLiteral("battle_view/both_finished"), state);
         }},
        {QStringLiteral("battle_view/surrender_dialog"),
         [](Renderer& r) {
             // The dialogs open on the router's root inside the real app, so they are drawn over
             // the main window. The empty braces leave their parameters at their defaults.
             renderApp(r, QStringLiteral("battle_view/surrender_dialog"), true,
                       [](App& app) { openSurrenderModal(app.services().router.root(), {}); });
         }},
        {QStringLiteral("battle_view/remake_dialog"),
         [](Renderer& r) {
             renderApp(r, QStringLiteral("battle_view/remake_dialog"), true,
                       [](App& app) { openRemakeModal(app.services().router.root(), {}); });
         }},
        {QStringLiteral("battle_view/game_start_dialog"),
         [](Renderer& r) {
             renderApp(r, QStringLiteral("battle_view/game_start_dialog"), true, [](App& app) {
                 showGameStartDialog(app.services().router.root(), QStringLiteral("LEAGUE_OF_LEGENDS"));
             });
         }},
        {QStringLiteral("battle_view/finished_mine"),
         [](Renderer& r) {
             BattleViewState state = playing();
             // Only the local player has finished, with score 12; the opponent is still playing.
             state.myPlayer = player(12, true, true);
             battle(r, QStringLiteral("battle_view/finished_mine"), state);
         }},
        {QStringLiteral("battle_view/won"),
         [](Renderer& r) {
             BattleViewState state = playing();
             state.myPlayer = player(212.5, true, true);
             state.opponent = player(80, true, true);
             // isWinner is set alongside the scores. Nothing here derives it from 212.5 and 80.
             state.isWinner = true;
             battle(r, QStringLiteral("battle_view/won"), state);
         }},
        {QStringLiteral("battle_view/lost"),
         [](Renderer& r) {
             BattleViewState state = playing();
             state.myPlayer = player(0, true, true);
             state.opponent = player(80, true, true);
             // The mirror of won: isLoser is set by hand with score 0 against 80.
             state.isLoser = true;
             battle(r, QStringLiteral("battle_view/lost"), state);
         }},
    };
}

}  // namespace kestrova::screens
