// The game's side of the benches (bench/gsi/gsi_poster) and their anchor (bench/gsi/c_gsi_server),
// quickly: the poster's posts are whole game posts that the client's own game-state server takes
// and scores, kill by kill, and the C server answers every one.
#include "game/gsi_local_server.h"
#include "test_support.h"

#include <QProcess>
#include <QTest>

using namespace kestrova;

namespace {

const QString kToken = QStringLiteral("0b7f1c2e-4d3a-4e5f-8a9b-1c2d3e4f5a6b");

QString benchProgram(const char* name) {
    return testing::buildDir() + QStringLiteral("/bench/") + QLatin1String(name);
}

QString gameDocument() {
    return testing::sourceDir() +
           QStringLiteral("/tests/fixtures/cs2/csgogsi-test-spectator-allplayers-semisynthetic.json");
}

// "result <posts> <seconds> <p50> <p99> <max>" as numbers.
QList<double> resultOf(QProcess& poster) {
    const QString out = QString::fromLatin1(poster.readAllStandardOutput());
    const qsizetype at = out.indexOf(QStringLiteral("result "));
    QList<double> figures;
    if (at < 0)
        return figures;
    for (const QString& word : out.mid(at + 7).section(QLatin1Char('\n'), 0, 0).split(QLatin1Char(' ')))
        figures.append(word.toDouble());
    return figures;
}

}  // namespace

class BenchPosterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theClientsServerScoresEveryPost() {
        QStringList frames;
        GsiLocalServer server(0, kToken, QStringLiteral("match-1"), [&frames](const QString& frame) { frames.append(frame); });
        QVERIFY(server.start());
        QProcess poster;
        poster.start(benchProgram("gsi_poster"), {QString::number(server.port()), kToken, gameDocument(),
                                                  QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("1")});
        // The event loop turns while the poster posts: the frames leave from this thread.
        QTRY_VERIFY_WITH_TIMEOUT(poster.state() == QProcess::NotRunning, 30000);
        QCOMPARE(poster.exitCode(), 0);
        const QList<double> result = resultOf(poster);
        QCOMPARE(result.size(), 5);
        QVERIFY2(result[0] >= 5, "fewer posts than the pace gives in a second");
        // Every post one kill more than the one before, each worth 5 points (the last total may still
        // be on its way to this thread).
        QTRY_COMPARE(server.score(), qint64(5 * result[0]));
        QTRY_VERIFY(!frames.isEmpty());
    }

    void theCServerAnswersEveryPostFlatOut() {
        QProcess anchor;
        anchor.start(benchProgram("c_gsi_server"), {});
        QVERIFY(anchor.waitForReadyRead(10000));
        const QString line = QString::fromLatin1(anchor.readLine()).trimmed();
        QVERIFY2(line.startsWith(QLatin1String("listening ")), qPrintable(line));
        QProcess poster;
        poster.start(benchProgram("gsi_poster"), {line.section(QLatin1Char(' '), 1), kToken, gameDocument(),
                                                  QStringLiteral("0"), QStringLiteral("0.5")});
        QVERIFY(poster.waitForFinished(30000));
        QCOMPARE(poster.exitCode(), 0);
        const QList<double> result = resultOf(poster);
        QCOMPARE(result.size(), 5);
        QVERIFY(result[0] > 10);
        QVERIFY(result[2] <= result[3] && result[3] <= result[4]);
        anchor.kill();
        anchor.waitForFinished();
    }

    // A server that closes a kept connection between posts is met with a new one, as the game does.
    void aClosedConnectionIsOpenedAgain() {
        LoopbackHttpServer::Limits limits;
        limits.idleTimeout = std::chrono::milliseconds(50);
        GsiLocalServer server(0, kToken, QStringLiteral("match-1"), [](const QString&) {}, nullptr, limits);
        QVERIFY(server.start());
        QProcess poster;
        poster.start(benchProgram("gsi_poster"), {QString::number(server.port()), kToken, gameDocument(),
                                                  QStringLiteral("5"), QStringLiteral("1")});
        QTRY_VERIFY_WITH_TIMEOUT(poster.state() == QProcess::NotRunning, 30000);
        QCOMPARE(poster.exitCode(), 0);
        QVERIFY(resultOf(poster).value(0) >= 4);
    }
};

QTEST_GUILESS_MAIN(BenchPosterTest)
#include "tst_bench_poster.moc"
