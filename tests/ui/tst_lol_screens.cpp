// The League of Legends pages over the fake live client and the fake back end: the live-match page
// of developer mode and the account link, with one read at a time on both.
#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "demo_world.h"
#include "fake_backend.h"
#include "fake_live_client.h"
#include "test_authority.h"
#include "test_support.h"
#include "theme/vantor_aura/theme.h"
#include "ui/lol/in_game_screen.h"
#include "ui/lol/link_lol_account_screen.h"
#include "wait.h"
#include "widgets/standard_icon_button.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"
#include "world_test.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;

namespace {

const QString kDocument = QStringLiteral("mingwei-1121-practicetool-vs-bot-objectives-2288s.json");

// The pages' own pace, quickened: the order of events is what the tests follow, not the time.
const LinkLolAccountScreen::Timings kQuick{
    .firstStep = 10ms, .secondStep = 20ms, .animation = 10ms, .readInterval = 30ms};

}  // namespace

class LolScreensTest : public WorldTest {
    Q_OBJECT
private:


    InGameScreen* openInGame() {
        auto* screen = new InGameScreen(services(), _world.window());
        screen->resize(1280, 768);
        screen->show();
        return screen;
    }

    QString gamerNamePath() const {
        return QStringLiteral("/api/v1/accounts/%1/gamer_name/").arg(_world.demo().account["id"].get<qint64>());
    }
    qsizetype saves() const { return _world.backend().requestsTo(QStringLiteral("PATCH"), gamerNamePath()).size(); }

    // The app on its dashboard with the link page pushed; its result arrives in `result`.
    LinkLolAccountScreen* openLink(QCoro::Task<std::optional<QVariant>>* result,
                                   LinkLolAccountScreen::Timings timings = kQuick) {
        router().setPageBuilder(LinkLolAccountRoute::kName, [timings](const RouteData& data) {
            return new LinkLolAccountScreen(*data.services, *data.router, timings);
        });
        _world.signIn();
        _world.showApp();
        [&] { QTRY_VERIFY(router().activeChild() != nullptr); }();
        *result = router().activeChild()->push(LinkLolAccountRoute());
        [&] { QTRY_VERIFY(_world.app()->findChild<LinkLolAccountScreen*>() != nullptr); }();
        return _world.app()->findChild<LinkLolAccountScreen*>();
    }

    static qsizetype failedReads(const LogCapture& log) {
        return std::count_if(log.lines().begin(), log.lines().end(), [](const QString& line) {
            return line.contains(QStringLiteral("Cliente do jogo indisponível"));
        });
    }

    DefaultAlertDialog* errorDialog() const {
        return _world.app()->findChild<DefaultAlertDialog*>(QStringLiteral("errorDialog"));
    }

private Q_SLOTS:
    void initTestCase() { installTheme(*qApp); }
    void init() {
        _world.start();
        _world.newWindow();
    }
    void cleanup() { _world.stop(); }

    // --- the live-match page ---

    void withoutAGameThePageSaysSo() {
        services().api.setLiveClientTrust(FakeLiveClient::noGameRunning());
        InGameScreen* screen = openInGame();
        QCOMPARE(screen->readTimer()->interval(), 1000);
        QVERIFY(screen->readTimer()->isActive());
        QVERIFY(screen->findChild<QLabel*>(QStringLiteral("notInGame"))->isVisible());
        screen->readTimer()->stop();
        QVERIFY(screen->check());
        QVERIFY(!screen->check());  // one at a time
        QTRY_VERIFY(!screen->isReading());
        QVERIFY(!screen->inGame());
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("notInGame"))->text(),
                 QStringLiteral("Você não está em uma partida"));
    }

    void aRunningGameListsEveryTerm() {
        FakeLiveClient game(FakeLiveClient::currentFixture(kDocument));
        services().api.setLiveClientTrust(game.trust());
        InGameScreen* screen = openInGame();
        QTRY_VERIFY(screen->inGame());
        const QList<std::pair<QString, QString>> rows{
            {"Summoner name", "LugnutsK"},
            {"Vitória", "0.0"},
            {"KDA", "240.0"},
            {"Zero Mortes", "0.0"},
            {"Torres", "50.0"},
            {"Visão", "10.0"},
            {"Baron", "50.0"},
            {"Atakhan", "0.0"},
            {"Dragão Ancião", "50.0"},
            {"Dragão Elemental", "40.0"},
            {"Arauto", "25.0"},
            {"Vastilarva", "0.0"},
            {"Total", "589.153"},
        };
        for (const auto& [label, value] : rows)
            QCOMPARE(screen->rowValue(label), std::optional<QString>(value));
        QVERIFY(screen->rowValue(QStringLiteral("Ouro"))->startsWith(QStringLiteral("124.15")));
        QVERIFY(!screen->findChild<QLabel*>(QStringLiteral("notInGame")));

        // The game ends: its service goes away, and the page says so again.
        screen->readTimer()->stop();
        QTRY_VERIFY(!screen->isReading());
        game.setStatus(404);
        QVERIFY(screen->check());
        QTRY_VERIFY(!screen->inGame());
        QVERIFY(screen->findChild<QLabel*>(QStringLiteral("notInGame")));
    }

    // A slow game client: the ticks meanwhile start nothing, so only the newest reply is shown.
    void oneReadAtATime() {
        FakeLiveClient game(FakeLiveClient::currentFixture(kDocument));
        game.server().setHoldReplies(true);
        services().api.setLiveClientTrust(game.trust());
        InGameScreen* screen = openInGame();
        screen->readTimer()->setInterval(20);
        QTRY_COMPARE(game.server().heldCount(), 1);
        QSignalSpy ticks(screen->readTimer(), &QTimer::timeout);
        QTRY_VERIFY(ticks.size() >= 3);  // several ticks come and go
        QCOMPARE(game.reads(), 1);
        QVERIFY(!screen->check());
        game.server().releaseHeld();
        QTRY_VERIFY(screen->inGame());
    }

    // A document that does not decode, or lacks the active player, leaves the page as it was.
    void anUnreadableDocumentChangesNothing_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not a document") << QByteArray(R"({"activePlayer": {}})");
        QTest::newRow("no such player") << QByteArray(R"({"activePlayer": {"summonerName": "X", "currentGold": 1},
            "allPlayers": [], "events": {}, "gameData": {}})");
    }
    void anUnreadableDocumentChangesNothing() {
        QFETCH(QByteArray, body);
        FakeLiveClient game(FakeLiveClient::currentFixture(kDocument));
        services().api.setLiveClientTrust(game.trust());
        InGameScreen* screen = openInGame();
        QTRY_VERIFY(screen->inGame());
        screen->readTimer()->stop();
        QTRY_VERIFY(!screen->isReading());
        game.server().setReplyBody(body);
        const qsizetype before = game.reads();
        QVERIFY(screen->check());
        QTRY_VERIFY(!screen->isReading());
        QCOMPARE(game.reads(), before + 1);
        QVERIFY(screen->inGame());
        QCOMPARE(screen->rowValue(QStringLiteral("Total")), std::optional<QString>(QStringLiteral("589.153")));
    }

    // --- the account link ---

    void theFirstDocumentLinksTheAccount() {
        FakeLiveClient game(FakeLiveClient::currentFixture(kDocument));
        services().api.setLiveClientTrust(game.trust());
        QCoro::Task<std::optional<QVariant>> result;
        LinkLolAccountScreen* screen = openLink(&result);
        QCOMPARE(screen->closeButton()->params().child, QStringLiteral("FECHAR"));
        QTRY_COMPARE(screen->step(), 3);
        QCOMPARE(screen->gamerName(), std::optional<QString>(QStringLiteral("LugnutsK")));
        // No more reads once linked: they come only from the read timer's ticks.
        QVERIFY(!screen->isReading());
        QCOMPARE(screen->closeButton()->params().child, QStringLiteral("SAIR"));
        QCOMPARE(saves(), 1);
        const RecordedRequest save = _world.backend().requestsTo(QStringLiteral("PATCH"), gamerNamePath()).first();
        QVERIFY(save.json().at("gamer_name") == Json("LugnutsK"));
        // The rest of the stored account travels unchanged.
        QVERIFY(save.json().at("email") == _world.demo().account.at("email"));
        QCOMPARE(save.header("Authorization"), ("Token " + _world.demo().token).toUtf8());
        for (const QByteArray& read : game.server().requests())
            QVERIFY(!read.toLower().contains("authorization"));

        click(screen->closeButton());
        const std::optional<QVariant> closed = testing::waitFor(std::move(result));
        QVERIFY(closed.has_value());
        QCOMPARE(closed->toString(), QStringLiteral("LugnutsK"));
    }

    // While no game runs the page keeps asking, and closing it gives no name.
    void withoutAGameItKeepsAsking() {
        LogCapture log;
        services().api.setLiveClientTrust(FakeLiveClient::noGameRunning());
        QCoro::Task<std::optional<QVariant>> result;
        LinkLolAccountScreen* screen = openLink(&result);
        QTRY_VERIFY(screen->isReading());
        // Several reads fail and are handled (each says so in the log) while the page stays put.
        QTRY_VERIFY(failedReads(log) >= 3);
        QCOMPARE(screen->step(), 1);
        QVERIFY(!screen->gamerName());
        QCOMPARE(screen->closeButton()->params().child, QStringLiteral("FECHAR"));
        click(screen->closeButton());
        const std::optional<QVariant> closed = testing::waitFor(std::move(result));
        QVERIFY(!closed || !closed->isValid());
        QCOMPARE(saves(), 0);
    }

    // A game client slower than the page's ticks: still one read and one save.
    void slowReadsSaveOnce() {
        FakeLiveClient game(FakeLiveClient::currentFixture(kDocument));
        game.server().setHoldReplies(true);
        services().api.setLiveClientTrust(game.trust());
        QCoro::Task<std::optional<QVariant>> result;
        LinkLolAccountScreen* screen = openLink(&result);
        QTRY_COMPARE(game.server().heldCount(), 1);
        QSignalSpy ticks(screen->readTimer(), &QTimer::timeout);
        QTRY_VERIFY(ticks.size() >= 3);  // several ticks while the read is held
        QCOMPARE(game.reads(), 1);
        game.server().releaseHeld();
        QTRY_COMPARE(screen->step(), 3);
        QVERIFY(!screen->isReading());  // the ticks are over: no read, no save more
        QCOMPARE(saves(), 1);
        QCOMPARE(game.reads(), 1);
    }

    void aFailedSaveShowsTheError_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("detail") << 400 << QByteArray(R"({"detail": "Esse nome já pertence a outra conta."})")
                                << QStringLiteral("Esse nome já pertence a outra conta.");
        QTest::newRow("field error") << 400 << QByteArray(R"({"gamer_name": ["Nome inválido."]})")
                                     << QStringLiteral("Nome inválido.");
        QTest::newRow("neither") << 502 << QByteArray("<html>Bad gateway</html>")
                                 << QStringLiteral("Tivemos um problema ao salvar o nome LugnutsK. Tente novamente.");
    }
    void aFailedSaveShowsTheError() {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, shown);
        FakeLiveClient game(FakeLiveClient::currentFixture(kDocument));
        services().api.setLiveClientTrust(game.trust());
        _world.backend().on(
            QStringLiteral("PATCH"), QStringLiteral("/api/v1/accounts/:id/gamer_name/"), [=](const RecordedRequest&) {
                return FakeReply::text(reply, status, reply.startsWith('{') ? "application/json" : "text/html");
            });
        QCoro::Task<std::optional<QVariant>> result;
        LinkLolAccountScreen* screen = openLink(&result);
        QTRY_VERIFY(errorDialog() != nullptr);
        DefaultAlertDialog* dialog = errorDialog();
        QStringList texts;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            texts << label->text();
        QVERIFY2(texts.contains(QStringLiteral("ERRO")), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains(shown), qPrintable(texts.join('|')));
        QCOMPARE(screen->step(), 2);
        QVERIFY(_world.snackTexts().isEmpty());
        QCOMPARE(saves(), 1);
        // Its close mark takes it away; the page stays with its name.
        click(dialog->closeButton());
        QTRY_VERIFY(errorDialog() == nullptr);
        QCOMPARE(screen->closeButton()->params().child, QStringLiteral("SAIR"));
    }

    // Closed within its first moments, before reading starts: nothing starts afterwards, even
    // while the page fades out.
    void closedAtOnce() {
        FakeLiveClient game(FakeLiveClient::currentFixture(kDocument));
        services().api.setLiveClientTrust(game.trust());
        QCoro::Task<std::optional<QVariant>> result;
        LinkLolAccountScreen* screen =
            openLink(&result, {.firstStep = 10ms, .secondStep = 30ms, .animation = 10ms, .readInterval = 10ms});
        QPointer<LinkLolAccountScreen> page = screen;
        connect(screen, &LinkLolAccountScreen::stepChanged, screen, [screen](int step) {
            if (step == 0)
                click(screen->closeButton());
        });
        testing::waitFor(std::move(result));
        QTRY_VERIFY(page.isNull());
        // Kept: a read started in the fade-out may still be on its way to the game client.
        QTest::qWait(100);
        QCOMPARE(game.reads(), 0);
        QCOMPARE(saves(), 0);
    }
};

QTEST_MAIN(LolScreensTest)
#include "tst_lol_screens.moc"
