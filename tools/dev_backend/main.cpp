// The local development back end: the fake back end with demo data, as a program.
#include "fake_backend.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Kestrova development back end on 127.0.0.1"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("HTTP port (0: any free port)."),
                                        QStringLiteral("port"), QStringLiteral("8700"));
    const QCommandLineOption wsPortOption(QStringLiteral("ws-port"), QStringLiteral("WebSocket port."),
                                          QStringLiteral("port"), QStringLiteral("8701"));
    parser.addOption(portOption);
    parser.addOption(wsPortOption);
    parser.process(application);

    kestrova::testing::FakeBackend backend;
    const kestrova::testing::DemoSession demo = kestrova::testing::installDemoRoutes(backend);
    try {
        backend.start(quint16(parser.value(portOption).toUInt()), quint16(parser.value(wsPortOption).toUInt()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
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
    std::fflush(stdout);
    return QCoreApplication::exec();
}
