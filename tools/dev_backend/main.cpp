// The local development back end: the fake back end with demo data, as a program.
#include "demo_accounts.h"
#include "fake_backend.h"
#include "fake_live_client.h"
#include "match_script.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    // It draws pictures (the heroes the asset store serves) and shows nothing.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Kestrova development back end on 127.0.0.1"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("HTTP port (0: any free port)."),
                                        QStringLiteral("port"), QStringLiteral("8700"));
    const QCommandLineOption wsPortOption(QStringLiteral("ws-port"), QStringLiteral("WebSocket port."),
                                          QStringLiteral("port"), QStringLiteral("8701"));
    const QCommandLineOption dataOption(
        QStringLiteral("data"),
        QStringLiteral("A JSON file of replies served over the demo data: {\"GET /api/v1/path/\": body, ...}; "
                       "a body of the form {\"status\": N, \"body\": ...} sets the status."),
        QStringLiteral("file"));
    const QCommandLineOption liveClientOption(
        QStringLiteral("live-client"),
        QStringLiteral("Also stand in for the game client's live-data service, serving this recorded document "
                       "over HTTPS on 127.0.0.1."),
        QStringLiteral("file"));
    const QCommandLineOption liveClientPortOption(QStringLiteral("live-client-port"),
                                                  QStringLiteral("Its port (0: any free port)."),
                                                  QStringLiteral("port"), QStringLiteral("8702"));
    const QCommandLineOption liveClientRootOption(
        QStringLiteral("live-client-root"),
        QStringLiteral("Where to write the root its certificate chains to, made for this run (PEM)."),
        QStringLiteral("file"));
    const QCommandLineOption botGameOption(
        QStringLiteral("bot-game-seconds"),
        QStringLiteral("How long the bot's game lasts, from its start to its end (the player's score comes from the "
                       "live client's stand-in, or from a recorded match posted by hand meanwhile)."),
        QStringLiteral("seconds"), QStringLiteral("60"));
    parser.addOption(botGameOption);
    parser.addOption(liveClientOption);
    parser.addOption(liveClientPortOption);
    parser.addOption(liveClientRootOption);
    parser.addOption(portOption);
    parser.addOption(wsPortOption);
    parser.addOption(dataOption);
    parser.process(application);

    kestrova::testing::FakeBackend backend;
    const kestrova::testing::DemoSession demo = kestrova::testing::installDemoRoutes(backend);
    // Battles against a bot in the game the player queues for: it confirms the match, accepts any
    // stake, echoes the player's score and plays its own, for whoever is signed in; each battle is
    // settled and kept in the history.
    bool gameSecondsRead = false;
    const int gameSeconds = parser.value(botGameOption).toInt(&gameSecondsRead);
    if (!gameSecondsRead || gameSeconds < 1 || gameSeconds > 24 * 3600) {
        std::fprintf(stderr, "--bot-game-seconds: a whole number of seconds from 1 to 86400\n");
        return 1;
    }
    auto match = std::make_shared<kestrova::testing::MatchScript>();
    kestrova::testing::installMatchRoutes(backend, match);
    new kestrova::testing::BotOpponent(backend, match, {.gameMs = gameSeconds * 1000, .accounts = demo.accounts});
    if (parser.isSet(dataOption)) {
        QFile file(parser.value(dataOption));
        const std::optional<kestrova::Json> data =
            file.open(QIODevice::ReadOnly) ? kestrova::parseJson(file.readAll()) : std::nullopt;
        if (!data || !data->is_object()) {
            std::fprintf(stderr, "%s: not a readable JSON object\n", qPrintable(file.fileName()));
            return 1;
        }
        for (const auto& [route, reply] : data->items()) {
            const QString text = QString::fromStdString(route);
            const QString method = text.section(QLatin1Char(' '), 0, 0);
            const QString path = text.section(QLatin1Char(' '), 1);
            if (method.isEmpty() || !path.startsWith(QLatin1Char('/'))) {
                std::fprintf(stderr, "%s: \"%s\" is not \"METHOD /path\"\n", qPrintable(file.fileName()),
                             route.c_str());
                return 1;
            }
            const bool withStatus = reply.is_object() && reply.size() == 2 && reply.contains("status") &&
                                    reply["status"].is_number_integer() && reply.contains("body");
            backend.onJson(method.toUpper(), path, withStatus ? reply["body"] : reply,
                           withStatus ? reply["status"].get<int>() : 200);
        }
    }
    try {
        backend.start(quint16(parser.value(portOption).toUInt()), quint16(parser.value(wsPortOption).toUInt()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::unique_ptr<kestrova::testing::FakeLiveClient> liveClient;
    if (parser.isSet(liveClientOption)) {
        QFile file(parser.value(liveClientOption));
        const std::optional<kestrova::Json> document =
            file.open(QIODevice::ReadOnly) ? kestrova::parseJson(file.readAll()) : std::nullopt;
        if (!document || !document->is_object()) {
            std::fprintf(stderr, "%s: not a readable JSON object\n", qPrintable(file.fileName()));
            return 1;
        }
        liveClient = std::make_unique<kestrova::testing::FakeLiveClient>(
            kestrova::testing::FakeLiveClient::withPlayerIds(*document), nullptr,
            quint16(parser.value(liveClientPortOption).toUInt()));
        if (liveClient->server().port() == 0) {
            std::fprintf(stderr, "live client: port %s is taken\n", qPrintable(parser.value(liveClientPortOption)));
            return 1;
        }
        if (parser.isSet(liveClientRootOption)) {
            QFile root(parser.value(liveClientRootOption));
            if (!root.open(QIODevice::WriteOnly | QIODevice::Truncate) || root.write(liveClient->root().toPem()) < 0) {
                std::fprintf(stderr, "%s: cannot be written\n", qPrintable(root.fileName()));
                return 1;
            }
        }
        std::printf("live client: %s\n", qPrintable(liveClient->baseUrl()));
    }
    QObject::connect(&backend, &kestrova::testing::FakeBackend::requestReceived, [](const auto& request) {
        std::printf("%s %s\n", qPrintable(request.method), qPrintable(request.path));
        std::fflush(stdout);
    });
    std::printf("dev back end: %s  real-time: %s  push: %s\n", qPrintable(backend.apiUrl()),
                qPrintable(backend.webSocketUrl()), qPrintable(backend.pushUrl()));
    // Demo data of this local back end, printed so that a person can sign in.
    std::printf("demo account: %s  password: %s\n", demo.account["email"].get<std::string>().c_str(),
                qPrintable(demo.password));
    std::printf("new account (hero choice): %s  password: %s\n", kestrova::testing::kNewcomerEmail,
                qPrintable(demo.password));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
