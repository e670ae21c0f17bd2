// The battle page's drawing: what each stage shows, the texts and figures, the points drawer and the
// battle's dialogs in the running app.
#include "app.h"
#include "app_services.h"
#include "demo_world.h"
#include "settings/global_settings.h"
#include "test_support.h"
#include "theme/gradients.h"
#include "theme/vantor_aura/theme.h"
#include "ui/battle/battle_score_panel.h"
#include "ui/battle/battle_view.h"
#include "ui/battle/battle_view_dialogs.h"
#include "widgets/vantor_aura/buttons/shelf_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"
#include "world_test.h"

#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <cstdlib>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// Builds a BattlePlayer through BattlePlayer::fromJson from a JSON object holding only the fields
// that were given. Each empty optional leaves its key out entirely, so tests can tell a missing
// key from an explicit false or zero. For example, player(12, true, true) parses
// {"score":12,"is_lol_match_started":true,"is_lol_match_finished":true}, while
// player(std::nullopt) parses an empty object.
BattlePlayer player(std::optional<double> score, std::optional<bool> started = std::nullopt,
                    std::optional<bool> finished = std::nullopt) {
    Json json = Json::object();
    if (score)
        json["score"] = *score;
    if (started)
        json["is_lol_match_started"] = *started;
    if (finished)
        json["is_lol_match_finished"] = *finished;
    return BattlePlayer::fromJson(json);
}

// True only for a non-null widget that is visible. A lookup by object name that found nothing then
// fails the check instead of being dereferenced.
bool shown(QWidget* widget) {
    return widget != nullptr && widget->isVisible();
}

}  // namespace

// Test case for the battle page. init starts the world before each test and cleanup stops it
// after, so windows and dialogs from one test never reach the next.
class TstBattleView : public WorldTest {
    Q_OBJECT


    QWidget* find(const char* name) const { return _world.window()->findChild<QWidget*>(QLatin1String(name)); }
    // Searches the app's children rather than the window's, because the dialogs are found there.
    // It returns null while the world has no app, which is why the dialog tests call showApp
    // first.
    DefaultAlertDialog* dialog(const char* name) const {
        return _world.app() ? _world.app()->findChild<DefaultAlertDialog*>(QLatin1String(name)) : nullptr;
    }

private Q_SLOTS:
    // Installs the theme once for the whole run, before any widget is built, so every drawing
    // comparison below uses the same theme.
    void initTestCase() { installTheme(*qApp); }
    void init() { _world.start(); }
    void cleanup() { _world.stop(); }

    // Each row gives both scores and the pair expected from getVantorSizes. The rows fix the
    // rules: shares are whole percentages of the total, truncated (10 against 20 gives 33 and 66,
    // not 67). An absent score counts as zero. Both at zero, or no opponent at all, fall back to 1
    // and 1.
    void scoreBarShares_data() {
        QTest::addColumn<std::optional<double>>("mine");
        QTest::addColumn<std::optional<double>>("theirs");
        QTest::addColumn<bool>("bothPlayers");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("purple");
        QTest::newRow("three to one") << std::optional(30.0) << std::optional(10.0) << true << 75 << 25;
        QTest::newRow("one to two") << std::optional(10.0) << std::optional(20.0) << true << 33 << 66;
        QTest::newRow("nothing on one side") << std::optional(0.0) << std::optional(10.0) << true << 0 << 100;
        QTest::newRow("no scores") << std::optional(0.0) << std::optional(0.0) << true << 1 << 1;
        QTest::newRow("a score absent") << std::optional<double>() << std::optional(10.0) << true << 0 << 100;
        QTest::newRow("no opponent yet") << std::optional(10.0) << std::optional(5.0) << false << 1 << 1;
    }
    void scoreBarShares() {
        QFETCH(std::optional<double>, mine);
        QFETCH(std::optional<double>, theirs);
        QFETCH(bool, bothPlayers);
        QFETCH(int, green);
        QFETCH(int, purple);
        BattleViewState state;
        state.myPlayer = player(mine);
        // The opponent stays unset when bothPlayers is false, which is the no-opponent case.
        if (bothPlayers)
            state.opponent = player(theirs);
        QCOMPARE(battle_view::getVantorSizes(state), std::make_pair(green, purple));
    }

    // The cards and the badge are kept between scores: a new score shows as a panel drawn with it
    // from the start shows it.
    void theScorePanelShowsTheLastScore() {
        // Draws an offscreen panel through the given sequence of scores and returns the final
        // grab. Two pictures can then be compared pixel by pixel.
        const auto picture = [](const std::vector<std::pair<double, double>>& scores) {
            BattleScorePanel panel(nullptr);
            panel.resize(1280, 200);
            BattleViewState state;
            for (const auto& [mine, theirs] : scores) {
                state.myPlayer = player(mine);
                state.opponent = player(theirs);
                panel.setState(state);
                // Grabbing after every score forces each intermediate state to be painted. The
                // kept cards and badge really hold it. Without this, earlier scores would never be
                // drawn and the comparison would prove nothing.
                panel.grab();
            }
            return panel.grab().toImage();
        };
        // The final picture must equal one from a panel that only ever saw the last score.
        QVERIFY(picture({{3, 1}, {120, 45}}) == picture({{120, 45}}));
        // This check proves the pictures do change with the score, so the equality above is not
        // trivially true.
        QVERIFY(picture({{3, 1}, {120, 45}}) != picture({{3, 1}}));
        // Wide and fractional numbers drawn first must leave no trace once the panel settles on 7
        // to 2.
        QVERIFY(picture({{3, 1}, {888.75, 45}, {12345.5, 2}, {7, 2}}) == picture({{7, 2}}));
    }

    // A new score repaints only what it changed: what the display shows after each change is what a
    // panel shown with the last score from the start shows.
    void aNewScoreLeavesNothingOfTheOldOnScreen_data() {
        // Each list holds my score first, then the opponent's.
        QTest::addColumn<QList<double>>("from");  // mine, theirs
        QTest::addColumn<QList<double>>("to");
        QTest::newRow("my number grows") << QList<double>{3, 1} << QList<double>{120, 1};
        QTest::newRow("theirs shrinks") << QList<double>{3, 1500} << QList<double>{3, 7};
        QTest::newRow("both, the shares kept") << QList<double>{10, 10} << QList<double>{20, 20};
        QTest::newRow("both wider than their boxes") << QList<double>{1, 1} << QList<double>{12345.5, 99999.25};
        QTest::newRow("mine alone, the bar kept") << QList<double>{10, 0} << QList<double>{11, 0};
        QTest::newRow("theirs alone, the bar kept") << QList<double>{0, 9} << QList<double>{0, 147};
        QTest::newRow("a wide number to a narrow one") << QList<double>{888.75, 0} << QList<double>{1, 0};
        QTest::newRow("fitted to its box, then not") << QList<double>{12345.5, 99999.25} << QList<double>{7, 4};
        QTest::newRow("a fraction") << QList<double>{0.5, 2} << QList<double>{0.25, 2};
    }
    void aNewScoreLeavesNothingOfTheOldOnScreen() {
        QFETCH(QList<double>, from);
        QFETCH(QList<double>, to);
        // Unlike the grab above, this shows the panel as a real window and reads its pixels back
        // from the screen. Only the regions the panel actually asked to repaint reach the image,
        // so a partial update that missed a region would leave old pixels visible.
        const auto onScreen = [](const std::vector<QList<double>>& scores) {
            BattleScorePanel panel(nullptr);
            panel.setGeometry(40, 40, 1280, 200);
            panel.show();
            // A window that never gets exposed yields a null image, which the isNull check below
            // turns into a failure.
            if (!QTest::qWaitForWindowExposed(&panel))
                return QImage();
            BattleViewState state;
            for (const QList<double>& score : scores) {
                state.myPlayer = player(score[0]);
                state.opponent = player(score[1]);
                panel.setState(state);
                // Delivers the pending UpdateRequest at once, so each score is painted before the
                // next arrives instead of the two being merged into one repaint.
                QCoreApplication::sendPostedEvents(&panel, QEvent::UpdateRequest);
            }
            return panel.screen()->grabWindow(panel.winId()).toImage();
        };
        const QImage changed = onScreen({from, to});
        QVERIFY(!changed.isNull());
        // The screen after the change must match a panel shown with the new score from the start.
        QVERIFY(changed == onScreen({to}));
        // It must also differ from the old score, so the test fails if nothing was repainted.
        QVERIFY(changed != onScreen({from}));
    }

    void messageTexts_data() {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QList<std::optional<bool>>>(
            "flags");  // my started, my finished, their started, their finished
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("compete");
        using F = QList<std::optional<bool>>;
        const QString running = QStringLiteral("BATALHA EM ANDAMENTO!");
        const QString over = QStringLiteral("BATALHA FINALIZADA!");
        // The title switches to the finished wording only when both players have finished.
        // canCompete is true in exactly the rows where my match has finished. Once neither has
        // started, the body text depends on the game.
        QTest::newRow("mine over, theirs not")
            << "LEAGUE_OF_LEGENDS" << F{true, true, true, false} << running
            << "Partida finalizada - Aguarde enquanto seu oponente finaliza a partida." << true;
        QTest::newRow("both over, cs2")
            << "COUNTER_STRIKE" << F{true, true, true, true} << over
            << "Finalizando a batalha - A contabilização de pontos pode levar até 10 minutos, por favor aguarde"
            << true;
        QTest::newRow("both over, lol") << "LEAGUE_OF_LEGENDS" << F{true, true, true, true} << over
                                        << "Contabilizando pontos" << true;
        QTest::newRow("only mine started")
            << "COUNTER_STRIKE" << F{true, false, false, false} << running << "Você está em partida." << false;
        // A missing finished flag on the opponent is treated here like false.
        QTest::newRow("both started") << "COUNTER_STRIKE" << F{true, false, true, std::nullopt} << running
                                      << "Você e seu oponente estão em partida." << false;
        // Empty optionals leave every flag out of the JSON, as for a player who has sent nothing
        // yet.
        QTest::newRow("lol, nothing yet") << "LEAGUE_OF_LEGENDS" << F{{}, {}, {}, {}} << running
                                          << "Inicie uma partida no League of Legends." << false;
        QTest::newRow("cs2, nothing yet") << "COUNTER_STRIKE" << F{false, false, false, false} << running
                                          << "Jogue uma partida no modo Premier do Counter Strike 2" << false;
        // A game with no text of its own gets the generic start message.
        QTest::newRow("another game") << "VALORANT" << F{{}, {}, {}, {}} << running << "Inicie uma partida no jogo."
                                      << false;
    }
    void messageTexts() {
        QFETCH(QString, game);
        QFETCH(QList<std::optional<bool>>, flags);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(bool, compete);
        BattleViewState state;
        state.game = game;
        // Scores are left absent, since only the texts and canCompete are checked.
        state.myPlayer = player(std::nullopt, flags[0], flags[1]);
        state.opponent = player(std::nullopt, flags[2], flags[3]);
        QCOMPARE(battle_view::messageTitle(state), title);
        QCOMPARE(battle_view::messageAreaContent(state), text);
        QCOMPARE(battle_view::canCompete(state), compete);
    }

    void figuresAndTables() {
        // Stakes of 100, 150 and 175 give 40, 60 and 70. Each matches 40 percent of the stake.
        QCOMPARE(battle_view::prizeInGems(100), 40);
        QCOMPARE(battle_view::prizeInGems(150), 60);
        QCOMPARE(battle_view::prizeInGems(175), 70);
        QCOMPARE(battle_view::metricsOf(QStringLiteral("LEAGUE_OF_LEGENDS")).size(), 11);
        QCOMPARE(battle_view::metricsOf(QStringLiteral("COUNTER_STRIKE")).first().title, QStringLiteral("Kill"));
        // An empty game name still yields a metrics table, with five entries.
        QCOMPARE(battle_view::metricsOf(QStringLiteral("")).size(), 5);
        QCOMPARE(battle_view::metricsIntro(QStringLiteral("LEAGUE_OF_LEGENDS")),
                 QStringLiteral("Os pontos são calculados em relação à sua partida de LEAGUE OF LEGENDS a partir das "
                                "seguintes métricas:"));
        // Only the first ".gif" becomes ".png"; the trailing ".gif" of the path is kept as it was.
        QCOMPARE(battle_view::stillImage(QStringLiteral("avatars/a.gif.gif")), QStringLiteral("avatars/a.png.gif"));
        // A game with no start instructions gets a null QString.
        QCOMPARE(gameStartText(QStringLiteral("VALORANT")), QString());
    }

    void positionBadges_data() {
        QTest::addColumn<std::optional<std::int64_t>>("position");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("outline");  // 1 gold, 2 silver, 3 copper, 0 the battle rank's
        const QString copper = QStringLiteral("assets/images/rebranding/Copper_Badge.png");
        QTest::newRow("first") << std::optional<std::int64_t>(1) << "assets/images/rebranding/Gold_Badge.png" << 1;
        QTest::newRow("second") << std::optional<std::int64_t>(2) << "assets/images/rebranding/Silver_Badge.png" << 2;
        QTest::newRow("third") << std::optional<std::int64_t>(3) << copper << 3;
        QTest::newRow("fourth") << std::optional<std::int64_t>(4) << copper << 0;
        QTest::newRow("none") << std::optional<std::int64_t>() << copper << 0;
    }
    void positionBadges() {
        QFETCH(std::optional<std::int64_t>, position);
        QFETCH(QString, picture);
        QFETCH(int, outline);
        QCOMPARE(battle_view::positionBadge(position), picture);
        // The gradients are indexed by the outline column. positionGradient is compared by
        // address, so it must return these shared gradient objects and not copies.
        const LinearGradient* expected[] = {&battleRankGradient(), &goldGradient(), &silverGradient(),
                                            &copperGradient()};
        QVERIFY(&battle_view::positionGradient(position) == expected[outline]);
        // The badge path must also exist as a Qt resource under ":/", so a misspelt asset name
        // fails here.
        QVERIFY(QFile::exists(QStringLiteral(":/") + picture));
    }

    void eachStageShowsItsParts() {
        // The overlay setting is switched on before the view is built, so the openOverlay button
        // can appear in the first stage.
        _world.services().settings.isGameOverlayActive = true;
        auto* view = new BattleView(_world.services(), {});
        _world.newWindow(view);
        BattleViewState state;
        state.stakeValue = 175;
        // In the default stage with no players, the abandon and overlay buttons show but the
        // centre panel does not.
        view->setState(state);
        // finishAnimations is called so visibility can be checked at once rather than after the
        // transitions run.
        view->finishAnimations();
        QVERIFY(!shown(find("centrePanel")));
        QVERIFY(shown(find("abandon")));
        QVERIFY(shown(find("openOverlay")));

        // The raising stage hides the abandon and overlay buttons.
        state.stage = BattleViewState::Stage::raising;
        view->setState(state);
        view->finishAnimations();
        QVERIFY(!shown(find("abandon")));
        QVERIFY(!shown(find("openOverlay")));
        QVERIFY(!shown(find("centrePanel")));

        state.stage = BattleViewState::Stage::playing;
        // My match is finished, so the compete button shows. The stake of 175 puts 70 on the prize
        // label.
        state.myPlayer = player(12, true, true);
        view->setState(state);
        view->finishAnimations();
        QVERIFY(shown(find("centrePanel")));
        QVERIFY(shown(find("compete")));
        QCOMPARE(_world.window()->findChild<QLabel*>(QStringLiteral("prize"))->text(), QStringLiteral("70"));

        // The same state is sent again after the setting is turned off, and the overlay button
        // must hide. So the view reads the setting on each setState.
        _world.services().settings.isGameOverlayActive = false;
        view->setState(state);
        QVERIFY(!shown(find("openOverlay")));
    }

    // A score alone is handed to the score panel only; whatever comes with it is laid out as ever.
    void whatComesWithAScoreIsShown() {
        auto* view = new BattleView(_world.services(), {});
        _world.newWindow(view);
        BattleViewState state;
        state.stage = BattleViewState::Stage::playing;
        state.game = QStringLiteral("LEAGUE_OF_LEGENDS");
        state.myPlayer = player(12, true, false);
        state.opponent = player(3, true, false);
        view->setState(state);
        view->finishAnimations();
        // Neither match has finished, so compete stays hidden.
        QVERIFY(!shown(find("compete")));

        state.myPlayer = player(15, true, false);
        // This score-only change is checked without finishAnimations; compete must still stay
        // hidden.
        view->setState(state);
        QVERIFY(!shown(find("compete")));

        // The player's game ends with its last score.
        state.myPlayer = player(18, true, true);
        view->setState(state);
        QVERIFY(shown(find("compete")));
        const auto* title = _world.window()->findChild<QLabel*>(QStringLiteral("messageTitle"));
        QVERIFY(title != nullptr);
        QCOMPARE(title->text(), QStringLiteral("BATALHA EM ANDAMENTO!"));

        state.opponent = player(9, true, true);
        view->setState(state);
        // The title changes only once the opponent has finished too.
        QCOMPARE(title->text(), QStringLiteral("BATALHA FINALIZADA!"));

        state.stakeValue = 300;
        state.opponent = player(10, true, true);
        // A new stake arriving together with a score must still reach the prize label.
        view->setState(state);
        QCOMPARE(_world.window()->findChild<QLabel*>(QStringLiteral("prize"))->text(),
                 QString::number(battle_view::prizeInGems(300)));
    }

    void theDrawerOpensWithItsButtonAndClosesOnTheVeil() {
        auto* view = new BattleView(_world.services(), {});
        _world.newWindow(view);
        view->setState({});
        view->finishAnimations();
        QVERIFY(!shown(find("veil")));
        auto* shelf = _world.window()->findChild<VantorAuraShelfButton*>(QStringLiteral("showMetrics"));
        // The click sets showMetrics at once. The veil only becomes visible later, hence the QTRY
        // wait.
        QTest::mouseClick(shelf, Qt::LeftButton, {}, shelf->rect().center());
        QVERIFY(view->showMetrics());
        QTRY_VERIFY(shown(find("veil")));
        // A click near the veil's corner, away from the drawer, closes the drawer.
        QTest::mouseClick(find("veil"), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!view->showMetrics());
    }

    void theButtonsCallTheirActions() {
        int abandon = 0;
        int compete = 0;
        // The actions are given positionally: the first counts abandon, the third counts compete,
        // and the second does nothing.
        auto* view = new BattleView(_world.services(), {[&abandon] { ++abandon; }, [] {}, [&compete] { ++compete; }});
        _world.newWindow(view);
        BattleViewState state;
        state.stage = BattleViewState::Stage::playing;
        // My match is finished so that the compete button is shown and can be clicked.
        state.myPlayer = player(1, true, true);
        view->setState(state);
        view->finishAnimations();
        QTest::mouseClick(find("abandon"), Qt::LeftButton, {}, find("abandon")->rect().center());
        QTest::mouseClick(find("compete"), Qt::LeftButton, {}, find("compete")->rect().center());
        // QTRY waits because the actions may run after the click has returned.
        QTRY_COMPARE(abandon, 1);
        QTRY_COMPARE(compete, 1);
    }

    // "ABANDONAR" in the remake dialog: the remake dialog goes before the surrender dialog comes.
    void theRemakeDialogLeadsToTheSurrenderDialogAlone() {
        _world.newWindow();
        // The app is shown so that the modals opened on its root router can be found as its
        // children.
        _world.showApp();
        StackRouter& root = _world.router().root();
        int surrendered = 0;
        // The surrender callback passed to the remake modal must fire only after the surrender
        // dialog is confirmed.
        openRemakeModal(root, [&surrendered] { ++surrendered; });
        QTRY_VERIFY(shown(dialog("remakeDialog")));
        QWidget* abandon = dialog("remakeDialog")->findChild<QWidget*>(QStringLiteral("remakeAbandon"));
        QTest::mouseClick(abandon, Qt::LeftButton, {}, abandon->rect().center());
        QTRY_VERIFY(shown(dialog("surrenderDialog")));
        // The remake dialog may be deleted or just hidden; either counts as gone.
        QVERIFY(dialog("remakeDialog") == nullptr || !shown(dialog("remakeDialog")));

        QWidget* confirm = dialog("surrenderDialog")->findChild<QWidget*>(QStringLiteral("confirmSurrender"));
        QTest::mouseClick(confirm, Qt::LeftButton, {}, confirm->rect().center());
        QTRY_COMPARE(surrendered, 1);
        QTRY_VERIFY(dialog("surrenderDialog") == nullptr || !shown(dialog("surrenderDialog")));
    }

    // The battle dialogs' buttons stand in the middle of their frames.
    void theDialogsCentreTheirButtons_data() {
        QTest::addColumn<QString>("dialogName");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("surrender") << "surrenderDialog" << QStringList{"confirmSurrender", "cancelSurrender"};
        QTest::newRow("remake") << "remakeDialog" << QStringList{"restart", "remakeAbandon"};
        QTest::newRow("game start") << "gameStartDialog" << QStringList{"understood"};
    }
    void theDialogsCentreTheirButtons() {
        QFETCH(QString, dialogName);
        QFETCH(QStringList, buttons);
        _world.newWindow();
        _world.showApp();
        StackRouter& root = _world.router().root();
        // The dialog is opened by name. Empty callbacks are passed because no button is clicked in
        // this test.
        if (dialogName == QLatin1String("surrenderDialog"))
            openSurrenderModal(root, {});
        else if (dialogName == QLatin1String("remakeDialog"))
            openRemakeModal(root, {});
        else
            showGameStartDialog(root, QStringLiteral("COUNTER_STRIKE"));
        // The bytes are kept in a local variable, since dialog takes a const char* that must
        // outlive each call.
        const QByteArray name = dialogName.toUtf8();
        QTRY_VERIFY(shown(dialog(name.constData())));
        QWidget* frame = dialog(name.constData())->frame();
        for (const QString& button : buttons) {
            QWidget* widget = frame->findChild<QWidget*>(button);
            QVERIFY2(widget != nullptr, qPrintable(button));
            // Maps the button's horizontal middle into frame coordinates. A gap of one pixel is
            // allowed for halving odd widths; for example, a 401-wide frame has its middle at 200,
            // so a button centred at 201 still passes.
            const int middle = widget->mapTo(frame, QPoint(widget->width() / 2, 0)).x();
            QVERIFY2(std::abs(middle - frame->width() / 2) <= 1,
                     qPrintable(QStringLiteral("%1 at %2 of %3").arg(button).arg(middle).arg(frame->width())));
        }
    }

    void theGameStartDialogClosesWithATapOutside() {
        _world.newWindow();
        _world.showApp();
        showGameStartDialog(_world.router().root(), QStringLiteral("LEAGUE_OF_LEGENDS"));
        QTRY_VERIFY(shown(dialog("gameStartDialog")));
        DefaultAlertDialog* start = dialog("gameStartDialog");
        QVERIFY(start->findChild<QLabel*>() != nullptr);
        bool saysHowToStart = false;
        // Every label is scanned, since the dialog may hold several and only one of them carries
        // the start text.
        for (QLabel* label : start->findChildren<QLabel*>())
            saysHowToStart |= label->text() == gameStartText(QStringLiteral("LEAGUE_OF_LEGENDS"));
        QVERIFY(saysHowToStart);
        // The click lands at the dialog's own corner, not on any button, and must close the
        // dialog.
        QTest::mouseClick(start, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(dialog("gameStartDialog") == nullptr || !shown(dialog("gameStartDialog")));
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test, with init and cleanup
// around each one.
QTEST_MAIN(TstBattleView)
#include "tst_battle_view.moc"
