// The development back end's world as `scripts/run` serves it: a newly registered account queues
// from the lobby, answers the match-found dialog and plays whole battles against the bot over the
// real link, in the game it chose; each ends with the right result, the right balances and a place
// in the battle history. An offer the player refuses or leaves to time out costs nothing.
#include "app.h"
#include "app_services.h"
#include "battle_page.h"
#include "core/api/http_client.h"
#include "core/app_config.h"
#include "core/services/client_frames.h"
#include "demo_accounts.h"
#include "demo_battles.h"
#include "demo_world.h"
#include "fake_live_client.h"
#include "manual_clock.h"
#include "match_script.h"
#include "models/api/battle.h"
#include "models/api/battle_summary.h"
#include "repo/account_repo.h"
#include "repo/battle_repo.h"
#include "test_support.h"
#include "theme/fonts.h"
#include "ui/battle/battle_screen.h"
#include "ui/battle/battle_view.h"
#include "ui/battle/match_dialog.h"
#include "ui/battle/stake_panel.h"
#include "ui/battle_history/battle_result_screen.h"
#include "ui/lobby/lobby_screen.h"
#include "wait.h"
#include "widgets/text_link_button.h"
#include "widgets/vantor_aura/buttons/alt_elevated_button.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"
#include "world_test.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;
using Status = BattleSession::Status;

namespace {

constexpr std::int64_t kCoins = 500;
const QString kCounterStrike = QStringLiteral("COUNTER_STRIKE");
const QString kLeagueOfLegends = QStringLiteral("LEAGUE_OF_LEGENDS");
// The recorded match that `scripts/run`'s stand-in for the game client serves.
const QString kLiveDocument = QStringLiteral("mingwei-1121-practicetool-vs-bot-objectives-2288s.json");

// One JSON request to the back end, with the session's `token` when given.
HttpResponse request(const QString& apiUrl, const QByteArray& method, const QString& path, const Json& body = Json(),
                     const QString& token = QString()) {
    HttpClient client(apiUrl);
    HttpRequest call;
    call.method = method;
    call.path = path;
    if (!body.is_null())
        call.body = body;
    if (!token.isEmpty())
        call.setHeader("Authorization", "Token " + token.toUtf8());
    return testing::waitFor(client.send(call));
}

}  // namespace

class BotBattleTest : public WorldTest {
    Q_OBJECT
private:
    // The lobby's, the match-found dialog's and the battle page's timers.
    ManualClock _clock;
    std::shared_ptr<FakeBattleFeeds> _feeds;
    bool _realFeeds = false;
    QPointer<BattleScreen> _screen;
    Account _player;

    BattleSession& session() const { return _screen->session(); }
    LobbyScreen* lobby() const { return _world.app() ? _world.app()->findChild<LobbyScreen*>() : nullptr; }
    MatchDialog* matchDialog() const { return lobby() ? qobject_cast<MatchDialog*>(lobby()->matchDialog()) : nullptr; }
    DemoAccounts::Entry& playerEntry() const {
        return *_world.demo().accounts->byEmail(QStringLiteral("nova@kestrova.gg"));
    }

    // Registration as the sign-in page goes through it: the identity check, then the account.
    Account registerNewPlayer() {
        const Json form = {
            {"email", "nova@kestrova.gg"},      {"first_name", "Nova"},     {"last_name", "Jogadora"},
            {"document_number", "12345678909"}, {"country_code", "+55"},    {"phone_number", "11999990000"},
            {"birthdate", "2000-01-01"},        {"password", "segredo123"}, {"confirm_password", "segredo123"}};
        const QString api = backend().apiUrl();
        const HttpResponse pending = request(api, "POST", QStringLiteral("/accounts/"), form);
        const QString session = QString::fromStdString(pending.json().value("provider_session_id", std::string()));
        const QString check = QStringLiteral("/accounts/session_verification/?provider_session_id=") + session;
        while (request(api, "GET", check).status != 200) {
        }
        request(api, "POST", QStringLiteral("/accounts/"), form);
        const HttpResponse login = request(api, "POST", QStringLiteral("/accounts/login/"),
                                           {{"email", "nova@kestrova.gg"}, {"password", "segredo123"}});
        return Account::fromJson(login.json());
    }
    Account readAccount() {
        return testing::waitFor(AccountRepository(services().api, nullptr, false).getAccount(*_player.id()));
    }
    std::vector<Battle> history() {
        BattleRepository battles(services().api, nullptr);
        return testing::waitFor(battles.list());
    }
    QLabel* resultLabel(const QString& name) const {
        auto* dialog = _world.app()->findChild<BattleResultScreen*>();
        return dialog != nullptr ? dialog->findChild<QLabel*>(name) : nullptr;
    }
    QString topPage() const {
        for (const auto& entry : _world.router().stack())
            if (entry->def->name == BaseAppRoute::kName && entry->child && entry->child->top())
                return entry->child->top()->def->name;
        return {};
    }
    // The actions the client wrote, in order.
    QStringList sentActions() const {
        QStringList actions;
        for (const QString& frame : backend().receivedMessages()) {
            const std::optional<Json> json = parseJson(frame);
            if (json && json->is_object() && json->contains("action"))
                actions.append(jsonText((*json)["action"]));
        }
        return actions;
    }
    // Those that join, confirm or leave a match.
    QStringList queueActions() const {
        QStringList actions = sentActions();
        const QStringList queue{QStringLiteral("matchmake"), QStringLiteral("confirmMatch"), QStringLiteral("endMatch"),
                                QStringLiteral("exitQueue")};
        actions.removeIf([&queue](const QString& action) { return !queue.contains(action); });
        return actions;
    }
    DefaultAlertDialog* shownDialog(const QString& name) const {
        for (auto* dialog : _world.window()->findChildren<DefaultAlertDialog*>())
            if (dialog->objectName() == name && dialog->isVisible())
                return dialog;
        return nullptr;
    }

    // The signed-in app on the lobby, in `game`, with the link up: the lobby and the battle page as
    // the app builds them, on the test's clock; the battle reads the game client for real when
    // `realFeeds`.
    void showLobby(const QString& game, bool realFeeds = false) {
        _realFeeds = realFeeds;
        services().settings.currentGame = game;
        _world.showApp();
        QTRY_COMPARE(_world.router().currentPath(), QStringLiteral("/dashboard/lobby"));
        QTRY_VERIFY(lobby() != nullptr && !lobby()->isLoading());
        QTRY_COMPARE(services().webSocket.status(), ConnectionStatus::connected);
        QTRY_COMPARE(lobby()->battleButtonText(), QStringLiteral("COMPETIR"));
    }
    // COMPETIR, then ENTENDI in the game's warning: the bot's offer opens the match-found dialog.
    void competeUntilOffered() {
        lobby()->pressBattleButton();
        QTRY_VERIFY(shownDialog(QStringLiteral("gameWarning")) != nullptr);
        auto* understood = shownDialog(QStringLiteral("gameWarning"))
                               ->findChild<VantorAuraElevatedButton*>(QStringLiteral("understoodButton"));
        QVERIFY(understood != nullptr);
        click(understood);
        QTRY_VERIFY(matchDialog() != nullptr && matchDialog()->isVisible());
        QCOMPARE(lobby()->battleStatus(), BattleStatus::waitingForYourConfirmation);
        QCOMPARE(matchDialog()->acceptButton()->params().text, QStringLiteral("ACEITAR"));
    }
    // ACEITAR: the bot confirms too, and the battle page opens on the stakes.
    void acceptTheOffer() {
        click(matchDialog()->acceptButton());
        QCOMPARE(lobby()->battleStatus(), BattleStatus::waitingForOpponentConfirmation);
        QTRY_COMPARE(topPage(), QString(BattleRoute::kName));
        QTRY_VERIFY(_screen);
        QTRY_VERIFY(matchDialog() == nullptr);
    }

private Q_SLOTS:
    void initTestCase() { loadAppFonts(); }

    void init() {
        _world.start();
        _player = registerNewPlayer();
        QVERIFY(_player.token().has_value());
        // Its hero and name chosen, coins bought in the store, as its approval would add them, and
        // a League of Legends account linked.
        Json& account = playerEntry().account;
        account["avatar_id"] = 1;
        account["username"] = "nova";
        account["coin_amount"] = kCoins;
        account["gamer_name"] = "Nova";
        Json signedIn = account;
        signedIn["token"] = _player.token()->toStdString();
        _player = Account::fromJson(signedIn);
        // Steam linked, as its sign-in in the browser and the game's code on the Steam page leave it.
        const QString own = QStringLiteral("/accounts/%1/").arg(*_player.id());
        QCOMPARE(request(backend().apiUrl(), "GET", own + QStringLiteral("link_steam")).status, 200);
        QCOMPARE(request(backend().apiUrl(), "PATCH", own + QStringLiteral("steam_additional_data/"),
                         {{"auth_code", "AAAA-BBBBB-CCCC"}, {"match_id", nullptr}}, *_player.token())
                     .status,
                 200);
        auto script = std::make_shared<MatchScript>();
        installMatchRoutes(backend(), script);
        // A short game: the test posts its score at the start, and waits for the end. The back
        // end's own deadline for a confirmation lies past anything the test waits for.
        new BotOpponent(backend(), script,
                        {.stepMs = 40, .gameMs = 3000, .confirmMs = 600000, .accounts = _world.demo().accounts});
        testing::waitFor(services().session.setUser(_player));
        _feeds = std::make_shared<FakeBattleFeeds>();
        _world.router().setPageBuilder(LobbyRoute::kName, [this](const RouteData& data) {
            // The app's match-found dialog; no tour, announcements or game set-up in the way.
            LobbyScreen::Options options;
            options.clock = &_clock;
            options.seams.matchDialog = appLobbySeams(*data.services, &_clock).matchDialog;
            return new LobbyScreen(*data.services, *data.router, std::move(options));
        });
        _world.router().setPageBuilder(BattleRoute::kName, [this](const RouteData& data) {
            BattleScreen::Options options;
            AppServices& app = *data.services;
            options.feeds = _realFeeds ? appBattleFeeds(app) : _feeds;
            options.clock = &_clock;
            options.dialogs.result = [&app](QString publicId, std::function<void()> done) -> QWidget* {
                return new BattleResultScreen(app, std::move(publicId), std::move(done));
            };
            _screen = new BattleScreen(app, *data.router, BattleSession::Params(), options);
            return _screen.data();
        });
    }
    void cleanup() {
        _screen.clear();
        _world.stop();
        _feeds.reset();
    }

    // From COMPETIR to the result, in each game: a League of Legends battle scores from the game
    // client's recorded match, as `scripts/run`'s stand-in serves it.
    void aWholeBattleIsPlayedAndSettled_data() {
        QTest::addColumn<QString>("game");
        QTest::addColumn<int>("score");  // -1: the player gives up; -2: the game client's score
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("title");
        QTest::addColumn<std::int64_t>("prize");
        const std::int64_t won = MatchScript::prizeGems(100);
        QTest::newRow("Counter-Strike 2, won") << kCounterStrike << 121 << "WON"
                                               << "Você venceu!" << won;
        QTest::newRow("Counter-Strike 2, lost") << kCounterStrike << 12 << "LOST"
                                                << "Você perdeu!" << std::int64_t(0);
        QTest::newRow("Counter-Strike 2, given up") << kCounterStrike << -1 << "SURRENDERED"
                                                    << "Você abandonou a partida" << std::int64_t(0);
        QTest::newRow("League of Legends, won") << kLeagueOfLegends << -2 << "WON"
                                                << "Você venceu!" << won;
    }
    void aWholeBattleIsPlayedAndSettled() {
        QFETCH(QString, game);
        QFETCH(int, score);
        QFETCH(QString, result);
        QFETCH(QString, title);
        QFETCH(std::int64_t, prize);
        const bool league = game == kLeagueOfLegends;
        std::unique_ptr<FakeLiveClient> liveClient;
        if (league) {
            liveClient = std::make_unique<FakeLiveClient>(FakeLiveClient::currentFixture(kLiveDocument));
            services().api.setLiveClientTrust(liveClient->trust());
        }
        const std::int64_t gems = readAccount().gemAmount().value_or(0);
        showLobby(game, league);
        competeUntilOffered();
        acceptTheOffer();
        QTRY_COMPARE(queueActions(), QStringList({QStringLiteral("matchmake"), QStringLiteral("confirmMatch"),
                                                  QStringLiteral("matchmake")}));

        // The bot's match is this player's, in the game asked for: the page knows which side is whose.
        QTRY_COMPARE(toString(session().status()), toString(Status::raising));
        QCOMPARE(session().game(), game);
        QCOMPARE(session().myPlayer()->accountId(), _player.id());
        QTRY_VERIFY(session().opponentAccount().has_value());
        // Nothing is paid before the stake.
        QCOMPARE(readAccount().coinAmount().value_or(-1), kCoins);
        _screen->stakePanel()->accept()->click();
        QTRY_COMPARE(toString(session().status()), toString(Status::endingRaise));
        _clock.advance(10s);
        QTRY_COMPARE(toString(session().status()), toString(Status::gameStarted));
        if (league) {
            // The poll reads the game client and sends its score, which the bot echoes: the
            // player's League of Legends game is under way from then on.
            QTRY_VERIFY(session().isPollingLiveGame());
            _clock.advance(1s);
            QTRY_VERIFY(sentActions().contains(QStringLiteral("sendScore")));
            const QString sent = backend().receivedMessages().filter(QStringLiteral("sendScore")).first();
            const double expected = QString::fromStdString((*parseJson(sent))["score"].get<std::string>()).toDouble();
            QVERIFY(expected > BotOpponent::kBotLeagueScores[1]);
            QTRY_COMPARE(session().myPlayer()->score().value_or(0), expected);
            QVERIFY(session().myPlayer()->isLolMatchStarted().value_or(false));
            QVERIFY(session().myPlayer()->lolMatchStartedAt().has_value());
        } else {
            QTRY_VERIFY(_feeds->server->running);
            if (score >= 0) {
                // The bot echoes the player's score: the page shows it while the game runs.
                _feeds->post(score);
                QTRY_COMPARE(session().myPlayer()->score().value_or(0), double(score));
            } else {
                session().surrender();
            }
        }

        QTRY_VERIFY(resultLabel(QStringLiteral("resultTitle")) != nullptr);
        QTRY_COMPARE(resultLabel(QStringLiteral("resultTitle"))->text(), title);
        auto* winReward =
            _world.app()->findChild<BattleResultScreen*>()->findChild<QWidget*>(QStringLiteral("reward1"));
        QVERIFY(winReward != nullptr);
        QCOMPARE(winReward->findChild<QLabel*>(QStringLiteral("rewardAmount"))->text(),
                 QStringLiteral("+ %1").arg(prize));
        // The score by its game's metrics, a row each, both sides' values in.
        auto* shown = _world.app()->findChild<BattleResultScreen*>();
        for (const ScoreAttribute& column : scoreOrderOf(game)) {
            const QString label = column.label().value_or(QString());
            QVERIFY2(shown->findChild<QLabel*>(QStringLiteral("label:") + label) != nullptr, qPrintable(label));
            for (const QString& side : {QStringLiteral("mine:"), QStringLiteral("theirs:")}) {
                const auto* value = shown->findChild<QLabel*>(side + label);
                QVERIFY2(value != nullptr && !value->text().isEmpty(), qPrintable(side + label));
            }
        }
        // A game played to its end: the client asked for the result.
        QCOMPARE(sentActions().contains(QStringLiteral("checkGameStatus")), score != -1);

        // The stake paid in, the prize paid to the winner.
        const Account after = readAccount();
        QCOMPARE(after.coinAmount().value_or(-1), kCoins - 100);
        QCOMPARE(after.gemAmount().value_or(-1), gems + prize);

        // The battle history lists it, and its summary is read (not taken for a battle's id).
        const std::vector<Battle> list = history();
        QCOMPARE(int(list.size()), 1);
        QCOMPARE(list.front().result(), std::optional(result));
        QCOMPARE(list.front().publicId(), std::optional(QStringLiteral("bot-battle-1")));
        QCOMPARE(list.front().game(), std::optional(game));
        BattleRepository battles(services().api, nullptr);
        const BattleSummary summary = testing::waitFor(battles.getSummary());
        QCOMPARE(summary.battlesCount(), std::optional<std::int64_t>(1));
        QCOMPARE(summary.victories(), std::optional<std::int64_t>(result == QLatin1String("WON") ? 1 : 0));
    }

    // An offer the player refuses, or leaves alone for the dialog's 30 s, is called off: the
    // lobby leaves the queue with "endMatch" and "exitQueue", the back end tells it the opponent
    // left, no battle starts and no coin is taken; the next COMPETIR gets a new offer.
    void anOfferNotConfirmedCostsNothing_data() {
        QTest::addColumn<bool>("timeOut");
        QTest::addColumn<int>("secondPressMs");  // "Cancelar" double-clicked, the second press this late; 0: once
        QTest::newRow("refused with Cancelar") << false << 0;
        QTest::newRow("Cancelar double-clicked, 30 ms") << false << 30;
        QTest::newRow("Cancelar double-clicked, 80 ms") << false << 80;
        QTest::newRow("left to time out") << true << 0;
    }
    void anOfferNotConfirmedCostsNothing() {
        QFETCH(bool, timeOut);
        QFETCH(int, secondPressMs);
        showLobby(kCounterStrike);
        QObject receiver;
        int opponentLeft = 0;
        services().webSocket.listen(&receiver, [&opponentLeft](const QString& frame) {
            opponentLeft += frame.contains(QStringLiteral("\"onUserDisconnected\"")) ? 1 : 0;
        });
        competeUntilOffered();
        QCOMPARE(lobby()->matchId(), QStringLiteral("bot-1"));
        if (timeOut) {
            _clock.advance(29s);
            QCOMPARE(matchDialog()->shownSeconds(), 1);
            QVERIFY(!matchDialog()->acceptButton()->isEnabled());
            _clock.advance(1s);
        } else if (secondPressMs > 0) {
            clickTwice(matchDialog()->cancelButton(), std::chrono::milliseconds(secondPressMs));
        } else {
            click(matchDialog()->cancelButton());
        }
        QTRY_VERIFY(matchDialog() == nullptr);
        QTRY_COMPARE(opponentLeft, 1);
        QCOMPARE(queueActions(),
                 QStringList({QStringLiteral("matchmake"), QStringLiteral("endMatch"), QStringLiteral("exitQueue")}));
        QTRY_COMPARE(lobby()->battleButtonText(), QStringLiteral("COMPETIR"));
        QCOMPARE(lobby()->battleStatus(), BattleStatus::none);
        QVERIFY(!lobby()->isInQueue());
        QCOMPARE(topPage(), QString(LobbyRoute::kName));
        QVERIFY(!_screen);
        QCOMPARE(readAccount().coinAmount().value_or(-1), kCoins);
        QVERIFY(history().empty());

        competeUntilOffered();
        QCOMPARE(lobby()->matchId(), QStringLiteral("bot-2"));
        // The link keeps the order: a second leave would stand before this matchmake.
        QCOMPARE(queueActions(), QStringList({QStringLiteral("matchmake"), QStringLiteral("endMatch"),
                                              QStringLiteral("exitQueue"), QStringLiteral("matchmake")}));
    }

    // Without the entry's coins, or without a game, the bot's queue says why instead of offering
    // a match.
    void theQueueSaysWhyItRefuses_data() {
        QTest::addColumn<std::int64_t>("coins");
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("detail");
        QTest::newRow("short of the entry")
            << std::int64_t(40) << kCounterStrike << "Saldo insuficiente: a entrada de uma batalha é de 100 moedas.";
        QTest::newRow("no game chosen") << kCoins << QString() << "Escolha um jogo antes de entrar na fila.";
    }
    void theQueueSaysWhyItRefuses() {
        QFETCH(std::int64_t, coins);
        QFETCH(QString, game);
        QFETCH(QString, detail);
        playerEntry().account["coin_amount"] = coins;
        testing::waitFor(services().webSocket.connect(*_player.token()));
        QObject receiver;
        QStringList frames;
        services().webSocket.listen(&receiver, [&frames](const QString& frame) { frames.append(frame); });
        services().webSocket.sendMessage(clientFrames::matchmake(game));
        QTRY_VERIFY(!frames.filter(QStringLiteral("onMatchmakeError")).isEmpty());
        const std::optional<Json> refusal = parseJson(frames.filter(QStringLiteral("onMatchmakeError")).first());
        QCOMPARE(jsonText((*refusal)["detail"]), detail);
        QVERIFY(frames.filter(QStringLiteral("onUserConnected")).isEmpty());
    }
};

QTEST_MAIN(BotBattleTest)
#include "tst_bot_battle.moc"
