// The program as shipped (the host's main, steered on its standard input by the benches' driver)
// walked as a player walks it, against the development back end, on its own X display with a tray
// and its own keyring: sign in, save the profile, buy coins and see them approved, buy the battle
// pass, play a bot battle with recorded game-state documents to its result, read the battle
// history, sign out, leave through the tray. It fails on a crash, on a sanitizer's report, or when
// a step's page or text does not come, naming the step and what the window showed instead.
#include "bench_support.h"
#include "test_support.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <sys/wait.h>

#include <algorithm>
#include <csignal>

using namespace std::chrono_literals;

namespace {

// Generous: the sanitized program on a busy machine is many times slower than a player's.
constexpr auto kStepPatience = 120s;

// A sanitizer's or the C library's word on a fault, as it reaches standard error.
const char* const kFaultMarks[] = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                                   "SUMMARY: ", "malloc(): ", "free(): ", "double free", "Segmentation fault"};

std::string buildPath(const char* relative) {
    return (kestrova::testing::buildDir() + QLatin1Char('/') + QLatin1String(relative)).toStdString();
}

}  // namespace

class PlayerWalkTest : public QObject {
    Q_OBJECT
private:
    bench::Display _display;
    bench::Session _session;
    bench::Backend _backend;
    bench::Child _client;
    std::string _profile;
    std::string _runtime;
    int _steps = 0;

    // The fault the client reported, from its first line on, and how the client ended if it has.
    QString faultReport() {
        std::string report;
        size_t first = std::string::npos;
        for (const char* mark : kFaultMarks)
            first = std::min(first, _client.text.find(mark));
        if (first != std::string::npos) {
            const size_t line = _client.text.rfind('\n', first);
            report = _client.text.substr(line == std::string::npos ? 0 : line + 1, 6000);
        }
        int status = 0;
        if (_client.pid > 0 && waitpid(_client.pid, &status, WNOHANG) == _client.pid) {
            _client.pid = -1;
            report += WIFSIGNALED(status) ? "\nthe client died of signal " + std::to_string(WTERMSIG(status))
                                          : "\nthe client ended with code " + std::to_string(WEXITSTATUS(status));
        }
        return QString::fromStdString(report);
    }

    // One driver command; what went wrong, or nothing.
    QString step(const QString& command) {
        ++_steps;
        // A wait answers within its own seconds; anything else within the step's patience.
        std::chrono::seconds patience = kStepPatience;
        if (command.startsWith(QLatin1String("wait ")))
            patience = std::chrono::seconds(command.section(QLatin1Char(' '), 1, 1).toInt()) + 30s;
        bench::send(_client, command.toStdString());
        const std::optional<std::string> answer = bench::waitForLine(_client, "driver ", bench::Clock::now() + patience);
        const QString fault = faultReport();
        if (!fault.isEmpty())
            return QStringLiteral("step %1 \"%2\": %3").arg(_steps).arg(command, fault);
        if (!answer)
            return QStringLiteral("step %1 \"%2\": no answer").arg(_steps).arg(command);
        if (!answer->starts_with("ok"))
            return QStringLiteral("step %1 \"%2\": %3").arg(_steps).arg(command, QString::fromStdString(*answer));
        return {};
    }

    // Every command in order; the first that fails ends the walk with its words.
    bool walk(const QStringList& commands) {
        for (const QString& command : commands) {
            const QString failure = step(command);
            if (!failure.isEmpty()) {
                // What the client logged last tells why a text never came.
                const size_t from = _client.text.size() > 4000 ? _client.text.size() - 4000 : 0;
                const QString told = failure + QStringLiteral("\nthe client's last words:\n") +
                                     QString::fromStdString(_client.text.substr(from));
                QTest::qFail(qPrintable(told), __FILE__, __LINE__);
                return false;
            }
        }
        return true;
    }

    QString page() {
        bench::send(_client, "page");
        const std::optional<std::string> answer = bench::waitForLine(_client, "driver ok page ", bench::Clock::now() + 60s);
        return answer ? QString::fromStdString(*answer) : QString();
    }

private Q_SLOTS:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("KESTROVA_REQUIRE_SERVICES"))
            QSKIP("needs Xvfb, trayer, dbus-daemon and gnome-keyring (scripts/test brings them)");
        _profile = bench::makeTempDir("/tmp", "kestrova-walk.XXXXXX");
        _display = bench::startDisplay(true);
        _session = bench::startSession(_profile + "/keyring");
        _backend = bench::startBackend(buildPath("tools/dev_backend"));
        // A machine the client has run on before: the tour seen, Counter-Strike 2 chosen; no one
        // signed in.
        bench::writeFile(_profile + "/config/kestrova/preferences.json",
                         R"({"hasShownTour": true, "currentGame": "COUNTER_STRIKE"})");
        _runtime = bench::makeTempDir(bench::runtimeParent(), "kestrova-run.XXXXXX");
        bench::Environment environment =
            bench::clientEnvironment(_backend, _display.name, _profile, _runtime, _profile + "/cache");
        environment.emplace_back("DBUS_SESSION_BUS_ADDRESS", _session.address);
        _client = bench::spawn({buildPath("bench/kestrova_app_driven")}, environment, true, true);
        QVERIFY2(bench::waitForLine(_client, "driver ready", bench::Clock::now() + kStepPatience),
                 qPrintable(faultReport()));
    }

    void cleanupTestCase() {
        if (_client.pid > 0)
            bench::stop(_client);
        if (_backend.process.pid > 0)
            bench::stop(_backend.process);
        if (_session.bus.pid > 0)
            bench::stopSession(_session);
        if (_display.server.pid > 0)
            bench::stopDisplay(_display);
        for (const std::string& folder : {_profile, _runtime})
            if (!folder.empty())
                QDir(QString::fromStdString(folder)).removeRecursively();
    }

    void aPlayerWalksFromSignInToSignOut() {
        const QString email = QString::fromStdString(_backend.demoEmail);
        const QString password = QString::fromStdString(_backend.demoPassword);
        // Sign-in.
        if (!walk({"wait 60 ENTRAR", "type Seu e-mail|" + email, "type Sua senha|" + password, "click ENTRAR",
                   "wait 60 COMPETIR"}))
            return;
        QCOMPARE(page(), QStringLiteral("/dashboard/lobby"));

        // The profile: streamer mode hides the data until the player shows it for this run; the demo
        // account has no CPF and no phone yet, which a save needs.
        if (!walk({"open /dashboard/profile", "click #document_number", "click CONTINUAR",
                   "type CPF|52998224725", "type (00) 0 0000-0000|11987654321", "click SALVAR", "wait 60 Sucesso!"}))
            return;
        QCOMPARE(page(), QStringLiteral("/dashboard/profile"));

        // Coins through the cart and a PIX payment, approved by the back end a few seconds later.
        if (!walk({"open /dashboard/coin-purchase", "click R$ 24,90", "click CONTINUAR", "click PAGAR",
                   "wait 120 Seu pagamento foi recebido"}))
            return;

        // The battle pass, with coins.
        if (!walk({"open /dashboard/battle-pass", "click OBTER PASSE", "click COMPRAR COM MOEDAS (1200)",
                   "wait 60 Passe de batalha adquirido com sucesso!", "wait 60 Premium Adquirido"}))
            return;

        // A battle against the bot: the warnings before the queue, the match accepted (the bot
        // confirms it too), the stake, the game.
        if (!walk({"open /dashboard/lobby", "click COMPETIR", "wait 60 REINICIE O SEU CS2", "click ENTENDI",
                   "wait 60 Você deve iniciar a batalha", "click ENTENDI", "wait 60 ACEITAR", "click ACEITAR",
                   "wait 120 DESEJA SUGERIR", "click ENVIAR", "wait 120 INICIE SUA PARTIDA", "click ENTENDI"}))
            return;
        // The game posts what it records, as Counter-Strike 2 does, to the port and with the token the
        // client set up for it.
        QProcess game;
        game.start(kestrova::testing::buildDir() + QStringLiteral("/tools/gsi_post"),
                   {QStringLiteral("--preferences"),
                    QString::fromStdString(_profile) + QStringLiteral("/config/kestrova/preferences.json"),
                    QStringLiteral("--interval"), QStringLiteral("50"),
                    kestrova::testing::sourceDir() + QStringLiteral("/tests/fixtures/cs2")});
        QVERIFY(game.waitForFinished(120000));
        QVERIFY2(game.exitCode() == 0, game.readAllStandardError().constData());
        // The bot outscores what the recorded documents are worth (32 points) before its game ends.
        if (!walk({"wait 240 Você perdeu!", "wait 10 32.0", "click #closeButton", "wait 120 COMPETIR"}))
            return;

        // The battle in the history, then the way out.
        if (!walk({"open /dashboard/battles", "wait 60 rival_bot", "wait 10 Derrota", "click #accountMenuButton",
                   "click SAIR", "wait 60 ENTRAR", "quit"}))
            return;
        int status = 0;
        for (auto until = bench::Clock::now() + kStepPatience; bench::Clock::now() < until;) {
            bench::drain(_client, bench::Clock::now() + 1s);
            if (waitpid(_client.pid, &status, WNOHANG) == _client.pid) {
                _client.pid = -1;
                break;
            }
        }
        while (bench::drain(_client, bench::Clock::now() + 1s)) {
        }
        QVERIFY2(_client.pid == -1, "the client did not end after Sair");
        const QString fault = faultReport();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0,
                 qPrintable(QStringLiteral("the client ended with status %1").arg(status)));
    }
};

QTEST_GUILESS_MAIN(PlayerWalkTest)
#include "tst_player_walk.moc"
