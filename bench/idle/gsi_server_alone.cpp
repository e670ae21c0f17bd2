// The anchor of the game-state latency: the client's game-state server in a process of its own,
// with nothing else on its event loop. Its score frames go nowhere.
// Usage: gsi_server_alone <token>   prints "listening <port>" once it listens on a free port.

#include "game/gsi_local_server.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <token>\n", argv[0]);
        return 2;
    }
    // As the client logs.
    qSetMessagePattern(QStringLiteral("%{message}"));
    kestrova::GsiLocalServer server(0, QString::fromLocal8Bit(argv[1]), QStringLiteral("bench"),
                                    [](const QString&) {});
    if (!server.start())
        return 1;
    std::printf("listening %d\n", server.port());
    std::fflush(stdout);
    return QCoreApplication::exec();
}
