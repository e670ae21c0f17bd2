/*
 * Renders the battle page in its matchmaking, stake and in-game states. It starts the signed-in
 * app, routes to the battle page and feeds that page's BattleScreen session server frames built
 * from a shared MatchScript. battlePage installs the script's routes on the fake back end before
 * the app starts, so the routes and the frames read one script object. Each scenario sets fields
 * on script.me and script.opponent before asking the script for a frame, so the frame is built
 * from those values. stakes and withLink wrap battlePage for the stake and link cases, and
 * matchDialog draws the match dialog alone in a plain frame with a stopped clock.
 */
#include "catalog.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "manual_clock.h"
#include "match_script.h"
#include "theme/colors.h"
#include "ui/battle/battle_screen.h"
#include "ui/battle/battle_view.h"
#include "ui/battle/match_dialog.h"
#include "ui/battle/stake_panel.h"
#include "wait.h"

#include <QVBoxLayout>

namespace kestrova::screens {

namespace {

// The battle page with the frames `play` gives it, as they would come over the link.
void battlePage(Renderer& renderer, const QString& name,
                const std::function<void(BattleScreen&, testing::MatchScript&)>& play) {
    // Held by shared pointer so that the routes installed on the back end and the lambda passed to
    // renderApp refer to the same script object.
    auto script = std::make_shared<testing::MatchScript>();
    // Installed before renderApp, so any request the battle page makes while it opens is answered
    // from this script.
    testing::installMatchRoutes(renderer.backend(), script);
    renderApp(
        renderer, name, true,
        [script, play](App& app) {
            // Waits until navigation has finished, then gives 900 ms for the page's start-up work
            // and animations before any scenario frame arrives.
            kestrova::testing::waitFor(app.services().router.navigate(QStringLiteral("/dashboard/battle")));
            Renderer::settle(900);
            // If the route produced no BattleScreen, the scenario and the stake panel step are
            // both skipped, and the picture shows the app as it stands.
            if (auto* screen = app.findChild<BattleScreen*>()) {
                play(*screen, *script);
                // A short settle lets the frames take effect. The stake panel's animations are
                // then ended, so the picture shows their final state rather than a frame part-way
                // through.
                Renderer::settle(400);
                screen->stakePanel()->finishAnimations();
            }
        },
        600);
}

// The game under way, both scores in.
void gameUnderWay(BattleScreen& screen, testing::MatchScript& script) {
    // Both stakes at 100 and both players started, so the frames below describe a game in progress
    // rather than a stake negotiation.
    script.me.stake = script.opponent.stake = 100;
    script.me.started = script.opponent.started = true;
    script.me.score = 135.452;
    script.opponent.score = 12;
    script.me.finished = true;  // no dialogs, no feeds: the page as it stands
    // Sent in the order a server would send them: the game start first, then the scores.
    screen.session().digestMessage(ServerFrame(script.gameStarted()));
    screen.session().digestMessage(ServerFrame(script.scoreChanged()));
}

// The game under way with the real-time link `link`, whatever the renderer's own link does.
void withLink(Renderer& renderer, const QString& name, BattleViewState::Link link) {
    battlePage(renderer, name, [link](BattleScreen& screen, testing::MatchScript& script) {
        gameUnderWay(screen, script);
        // Copies the state the view holds after the frames were digested and changes only the
        // link. Everything else in the picture stays the game under way.
        BattleViewState state = screen.view()->state();
        state.link = link;
        screen.view()->setState(state);
    });
}

// Stake negotiation with a given stake per side; std::nullopt leaves that side's stake unset, as
// in stake_suggest. The optional `then` runs after the match start to drive one more session
// action, as stake_sending does with setVantorStake.
void stakes(Renderer& renderer, const QString& name, std::optional<std::int64_t> mine,
            std::optional<std::int64_t> theirs, const std::function<void(BattleSession&)>& then = {}) {
    battlePage(renderer, name, [mine, theirs, then](BattleScreen& screen, testing::MatchScript& script) {
        // Both players are confirmed before userConnected is built, so that frame reports them
        // confirmed.
        script.me.confirmed = script.opponent.confirmed = true;
        script.me.stake = mine;
        script.opponent.stake = theirs;
        // userConnected goes first and gets 300 ms to settle, so the match starts on a page that
        // has already shown both players.
        screen.session().digestMessage(ServerFrame(script.userConnected()));
        Renderer::settle(300);
        screen.session().digestMessage(ServerFrame(script.matchStarted()));
        if (then)
            then(screen.session());
    });
}

// Draws MatchDialog outside the app. An empty playerName or opponentName keeps the demo account's
// or the script's opponent's username.
void matchDialog(Renderer& renderer, const QString& name, bool accepted, const QString& playerName = {},
                 const QString& opponentName = {}) {
    // Time stands still for the picture: 30 s on the counter.
    testing::ManualClock clock;
    // The frame fills with the app background, so the dialog is seen on the page colour rather
    // than on a transparent window.
    auto* frame = new QWidget;
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, palette::background);
    frame->setPalette(palette);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    Json player = renderer.demo().account;
    // A fresh MatchScript is built here only to supply the opponent's account.
    Json opponent = testing::MatchScript().opponentAccount();
    if (!playerName.isEmpty())
        player["username"] = playerName.toStdString();
    if (!opponentName.isEmpty())
        opponent["username"] = opponentName.toStdString();
    MatchDialog::Params params{.playerAccount = Account::fromJson(player),
                               .opponentAccount = Account::fromJson(opponent),
                               .onAccept = [] {},
                               .onCancel = [] {},
                               .clock = &clock};
    // The dialog is added to the frame's layout, so the frame becomes its parent, and deleting the
    // frame in save also deletes the dialog.
    auto* dialog = new MatchDialog(renderer.services().heroes, params);
    layout->addWidget(dialog);
    // accept() is called directly. The picture shows the accepted state, and the no-op onAccept
    // does nothing further.
    if (accepted)
        dialog->accept();
    // save shows the frame off screen at 1280x768, settles for 600 ms and deletes it, all before
    // `clock` goes out of scope. The dialog therefore never outlives the clock it reads.
    renderer.save(name, frame, QSize(1280, 768), 600);
}

}  // namespace

// Each entry pairs a picture's path under the output directory with its renderer. The name passed
// inside each lambda must match the entry's name, or the file lands somewhere other than where the
// catalog lists it.
std::vector<Screen> battleScreens() {
    return {
        {QStringLiteral("battle/matchmaking"),
         [](Renderer& r) { battlePage(r, QStringLiteral("battle/matchmaking"), [](BattleScreen&, auto&) {}); }},
        {QStringLiteral("battle/stake_suggest"),
         [](Renderer& r) { stakes(r, QStringLiteral("battle/stake_suggest"), std::nullopt, std::nullopt); }},
        {QStringLiteral("battle/stake_new_value"),
         [](Renderer& r) { stakes(r, QStringLiteral("battle/stake_new_value"), 100, 300); }},
        {QStringLiteral("battle/stake_over_balance"),
         [](Renderer& r) { stakes(r, QStringLiteral("battle/stake_over_balance"), 100, 5000); }},
        {QStringLiteral("battle/stake_waiting"),
         [](Renderer& r) { stakes(r, QStringLiteral("battle/stake_waiting"), 200, 150); }},
        {QStringLiteral("battle/stake_sending"),
         [](Renderer& r) {
             // Same stakes as stake_new_value, 100 and 300; the only difference is that the
             // session is told to send the stake after the match start.
             stakes(r, QStringLiteral("battle/stake_sending"), 100, 300,
                    [](BattleSession& session) { session.setVantorStake(); });
         }},
        // A 70-character name with emoji, after the first "+": the name is cut, the "VS" and the
        // controls stay in place, "RECUSAR" has come.
        {QStringLiteral("battle/stake_long_name_raised"),
         [](Renderer& r) {
             // Written out instead of using stakes() because raiseStake must come after the match
             // start, with its own 300 ms settle in between.
             battlePage(r, QStringLiteral("battle/stake_long_name_raised"), [](BattleScreen& screen, auto& script) {
                 // Set before userConnected is built, so the long name reaches the page in the
                 // first frame that carries the opponent.
                 script.opponent.username =
                     QString(66, QLatin1Char('W')) + QStringLiteral("\U0001F525\U0001F525\U0001F525");
                 script.me.confirmed = script.opponent.confirmed = true;
                 screen.session().digestMessage(ServerFrame(script.userConnected()));
                 Renderer::settle(300);
                 screen.session().digestMessage(ServerFrame(script.matchStarted()));
                 Renderer::settle(300);
                 // This raiseStake is the first "+" in the entry's comment.
                 screen.session().raiseStake();
             });
         }},
        {QStringLiteral("battle/stake_starting"),
         [](Renderer& r) {
             battlePage(r, QStringLiteral("battle/stake_starting"), [](BattleScreen& screen, auto& script) {
                 // Unequal stakes 300 and 200. There is no userConnected frame and no settle
                 // between the two frames, so the page goes straight from the match start to the
                 // game start.
                 script.me.stake = 300;
                 script.opponent.stake = 200;
                 screen.session().digestMessage(ServerFrame(script.matchStarted()));
                 screen.session().digestMessage(ServerFrame(script.gameStarted()));
             });
         }},
        {QStringLiteral("battle/game_started"),
         [](Renderer& r) {
             // gameUnderWay already has the scenario signature, so it is passed as it is.
             battlePage(r, QStringLiteral("battle/game_started"), gameUnderWay);
         }},
        // The header with a long name, and an opponent without a hero: the placeholder hero.
        {QStringLiteral("battle/header_long_name"),
         [](Renderer& r) {
             // Like gameUnderWay, but with the long opponent name and no scoreChanged frame, so
             // only the header state from gameStarted is shown.
             battlePage(r, QStringLiteral("battle/header_long_name"), [](BattleScreen& screen, auto& script) {
                 script.opponent.username =
                     QString(66, QLatin1Char('W')) + QStringLiteral("\U0001F525\U0001F525\U0001F525");
                 script.me.stake = script.opponent.stake = 100;
                 script.me.started = script.opponent.started = true;
                 // me.finished keeps dialogs and feeds away, as it does in gameUnderWay.
                 script.me.finished = true;
                 screen.session().digestMessage(ServerFrame(script.gameStarted()));
             });
         }},
        {QStringLiteral("battle/link_lost"),
         [](Renderer& r) { withLink(r, QStringLiteral("battle/link_lost"), BattleViewState::Link::lost); }},
        {QStringLiteral("battle/link_back"),
         [](Renderer& r) { withLink(r, QStringLiteral("battle/link_back"), BattleViewState::Link::back); }},
        {QStringLiteral("battle/match_dialog"),
         [](Renderer& r) { matchDialog(r, QStringLiteral("battle/match_dialog"), false); }},
        {QStringLiteral("battle/match_dialog_accepted"),
         [](Renderer& r) { matchDialog(r, QStringLiteral("battle/match_dialog_accepted"), true); }},
        // A name with a right-to-left override reads as typed; a 70-character one is cut in its half.
        {QStringLiteral("battle/match_dialog_turned_and_long_names"),
         [](Renderer& r) {
             // Both names are given, because an empty string keeps the default. The player's name
             // carries the right-to-left override from the entry's comment, and the opponent's is
             // the long name with emoji.
             matchDialog(r, QStringLiteral("battle/match_dialog_turned_and_long_names"), false,
                         QStringLiteral("\u202Eevil_\u202Cdemo"),
                         QString(66, QLatin1Char('W')) + QStringLiteral("\U0001F525\U0001F525"));
         }},
        {QStringLiteral("battle/stake_turned_name"),
         [](Renderer& r) {
             // Follows the same sequence as stakes() without setting any stake, but with the
             // override name on the opponent, so the stake panel's header shows how that name is
             // drawn.
             battlePage(r, QStringLiteral("battle/stake_turned_name"), [](BattleScreen& screen, auto& script) {
                 script.opponent.username = QStringLiteral("\u202Eevil_\u202Crival");
                 script.me.confirmed = script.opponent.confirmed = true;
                 screen.session().digestMessage(ServerFrame(script.userConnected()));
                 Renderer::settle(300);
                 screen.session().digestMessage(ServerFrame(script.matchStarted()));
             });
         }},
    };
}

}  // namespace kestrova::screens
