// The development back end's world as `scripts/run` serves it: a newly registered account plays
// whole battles against the bot over the real link, and each ends with the right result, the
// right balances and a place in the battle history.
#include "app.h"
#include "app_services.h"
#include "battle_page.h"
#include "core/api/http_client.h"
#include "core/app_config.h"
#include "core/services/client_frames.h"
#include "demo_accounts.h"
#include "demo_world.h"
#include "manual_clock.h"
#include "match_script.h"
#include "models/api/battle.h"
#include "models/api/battle_summary.h"
#include "repo/account_repo.h"
#include "repo/battle_repo.h"
#include "router/placeholder_page.h"
#include "test_support.h"
#include "theme/fonts.h"
#include "ui/battle/battle_screen.h"
#include "ui/battle/battle_view.h"
#include "ui/battle/stake_panel.h"
#include "ui/battle_history/battle_result_screen.h"
#include "wait.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;
using Status = BattleSession::Status;

namespace {

constexpr std::int64_t kCoins = 500;

// One JSON request to the back end, as a client without a session makes it.
HttpResponse request(const QString& apiUrl, const QByteArray& method, const QString& path, const Json& body = Json()) {
    HttpClient client(apiUrl);
    HttpRequest call;
    call.method = method;
    call.path = path;
    if (!body.is_null())
        call.body = body;
    return testing::waitFor(client.send(call));
}

}  // namespace

class BotBattleTest : public QObject {
    Q_OBJECT
private:
    DemoWorld _world;
    ManualClock _clock;
    std::shared_ptr<FakeBattleFeeds> _feeds;
    QPointer<BattleScreen> _screen;
    Account _player;

    AppServices& services() const { return _world.services(); }
    FakeBackend& backend() const { return _world.backend(); }
    BattleSession& session() const { return _screen->session(); }

    // Registration as the sign-in page goes through it: the identity check, then the account.
    Account registerNewPlayer() {
        const Json form = {{"email", "nova@kestrova.gg"},       {"first_name", "Nova"},
                           {"last_name", "Jogadora"},           {"document_number", "12345678909"},
                           {"country_code", "+55"},             {"phone_number", "11999990000"},
                           {"birthdate", "2000-01-01"},         {"password", "segredo123"},
                           {"confirm_password", "segredo123"}};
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
    QLabel* resultLabel(const QString& name) const {
        auto* dialog = _world.app()->findChild<BattleResultScreen*>();
        return dialog != nullptr ? dialog->findChild<QLabel*>(name) : nullptr;
    }

private Q_SLOTS:
    void initTestCase() { loadAppFonts(); }

    void init() {
        _world.start();
        _player = registerNewPlayer();
        QVERIFY(_player.token().has_value());
        // Coins bought in the store, as its approval would add them.
        _world.demo().accounts->byEmail(QStringLiteral("nova@kestrova.gg"))->account["coin_amount"] = kCoins;
        auto script = std::make_shared<MatchScript>();
        installMatchRoutes(backend(), script);
        // A short game: the test posts its score at the start, and waits for the end.
        new BotOpponent(backend(), script, {.stepMs = 40, .gameMs = 3000, .accounts = _world.demo().accounts});
        testing::waitFor(services().session.setUser(_player));
        _feeds = std::make_shared<FakeBattleFeeds>();
        _world.router().setPageBuilder(LobbyRoute::kName, [](const RouteData& data) {
            return new PlaceholderPage(data.def->name, pageTitle(data.def->name));
        });
        _world.router().setPageBuilder(BattleRoute::kName, [this](const RouteData& data) {
            BattleScreen::Options options;
            options.feeds = _feeds;
            options.clock = &_clock;
            AppServices& app = *data.services;
            options.dialogs.result = [&app](QString publicId, std::function<void()> done) -> QWidget* {
                return new BattleResultScreen(app, std::move(publicId), std::move(done));
            };
            _screen = new BattleScreen(*data.services, *data.router, BattleSession::Params(), options);
            return _screen.data();
        });
        services().settings.currentGame = QStringLiteral("COUNTER_STRIKE");
        _world.showApp();
        QTRY_COMPARE(_world.router().currentPath(), QStringLiteral("/dashboard/lobby"));
        testing::waitFor(services().webSocket.connect(*_player.token()));
    }
    void cleanup() {
        _screen.clear();
        _world.stop();
        _feeds.reset();
    }

    void aWholeBattleIsPlayedAndSettled_data() {
        QTest::addColumn<int>("score");  // -1: the player gives up
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("title");
        QTest::addColumn<std::int64_t>("prize");
        QTest::newRow("won") << 121 << "WON" << "Você venceu!" << MatchScript::prizeGems(100);
        QTest::newRow("lost") << 12 << "LOST" << "Você perdeu!" << std::int64_t(0);
        QTest::newRow("given up") << -1 << "SURRENDERED" << "Você abandonou a partida" << std::int64_t(0);
    }
    void aWholeBattleIsPlayedAndSettled() {
        QFETCH(int, score);
        QFETCH(QString, result);
        QFETCH(QString, title);
        QFETCH(std::int64_t, prize);
        const std::int64_t gems = readAccount().gemAmount().value_or(0);
        testing::waitFor(_world.router().navigate(QStringLiteral("/dashboard/battle")));
        QTRY_VERIFY(_screen);

        // The bot's match is this player's: the page knows which side is whose.
        QTRY_COMPARE(toString(session().status()), toString(Status::raising));
        QCOMPARE(session().myPlayer()->accountId(), _player.id());
        QTRY_VERIFY(session().opponentAccount().has_value());
        _screen->stakePanel()->accept()->click();
        QTRY_COMPARE(toString(session().status()), toString(Status::endingRaise));
        _clock.advance(10s);
        QTRY_COMPARE(toString(session().status()), toString(Status::gameStarted));
        QTRY_VERIFY(_feeds->server->running);
        if (score >= 0) {
            // The bot echoes the player's score: the page shows it while the game runs.
            _feeds->post(score);
            QTRY_COMPARE(session().myPlayer()->score().value_or(0), double(score));
        } else {
            session().surrender();
        }

        QTRY_VERIFY(resultLabel(QStringLiteral("resultTitle")) != nullptr);
        QTRY_COMPARE(resultLabel(QStringLiteral("resultTitle"))->text(), title);
        auto* winReward = _world.app()->findChild<BattleResultScreen*>()->findChild<QWidget*>(QStringLiteral("reward1"));
        QVERIFY(winReward != nullptr);
        QCOMPARE(winReward->findChild<QLabel*>(QStringLiteral("rewardAmount"))->text(),
                 QStringLiteral("+ %1").arg(prize));

        // The stake paid in, the prize paid to the winner.
        const Account after = readAccount();
        QCOMPARE(after.coinAmount().value_or(-1), kCoins - 100);
        QCOMPARE(after.gemAmount().value_or(-1), gems + prize);

        // The battle history lists it, and its summary is read (not taken for a battle's id).
        BattleRepository battles(services().api, nullptr);
        const std::vector<Battle> list = testing::waitFor(battles.list());
        QCOMPARE(int(list.size()), 1);
        QCOMPARE(list.front().result(), std::optional(result));
        QCOMPARE(list.front().publicId(), std::optional(QStringLiteral("bot-battle-1")));
        const BattleSummary summary = testing::waitFor(battles.getSummary());
        QCOMPARE(summary.battlesCount(), std::optional<std::int64_t>(1));
        QCOMPARE(summary.victories(), std::optional<std::int64_t>(result == QLatin1String("WON") ? 1 : 0));
    }

    // Without the entry's coins, the bot's queue says why instead of starting a match.
    void withoutTheEntryTheQueueSaysWhy() {
        _world.demo().accounts->byEmail(QStringLiteral("nova@kestrova.gg"))->account["coin_amount"] = 40;
        QObject receiver;
        QStringList frames;
        services().webSocket.listen(&receiver, [&frames](const QString& frame) { frames.append(frame); });
        services().webSocket.sendMessage(clientFrames::matchmake(QStringLiteral("COUNTER_STRIKE")));
        QTRY_VERIFY(!frames.filter(QStringLiteral("onMatchmakeError")).isEmpty());
        QVERIFY(frames.filter(QStringLiteral("onUserConnected")).isEmpty());
    }
};

QTEST_MAIN(BotBattleTest)
#include "tst_bot_battle.moc"
