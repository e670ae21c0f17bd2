#include "core/json.h"
#include "test_support.h"

#include <QProcess>
#include <QTest>

using namespace kestrova;

namespace {

struct Run {
    int exitCode = -1;
    QString output;
    Json firstFrame;
};

Run runHost(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("KESTROVA_REPORT_FIRST_FRAME"), QStringLiteral("1"));
    environment.insert(QStringLiteral("KESTROVA_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(testing::buildDir() + QStringLiteral("/host/kestrova_app"), arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
    }
    Run run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromUtf8(process.readAll());
    for (const QString& line : run.output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("first-frame ")))
            run.firstFrame = parseJson(line.mid(12)).value_or(Json());
    }
    return run;
}

}  // namespace

class HostProcessTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mainWindowWithoutArguments() {
        const Run run = runHost({});
        QCOMPARE(run.exitCode, 0);
        const Json& windows = run.firstFrame["windows"];
        QCOMPARE(windows.size(), size_t(1));
        QCOMPARE(testing::dumped(windows[0]["title"]), testing::dumped(Json("Kestrova")));
        QCOMPARE(testing::dumped(windows[0]["width"]), testing::dumped(Json(1280)));
        QCOMPARE(testing::dumped(windows[0]["height"]), testing::dumped(Json(768)));
    }

    void overlayArgumentOpensOnlyTheOverlay() {
        const Run run = runHost({"multi_window", "1", R"({"type":"overlay"})"});
        QCOMPARE(run.exitCode, 0);
        const Json& windows = run.firstFrame["windows"];
        QCOMPARE(windows.size(), size_t(1));
        QCOMPARE(testing::dumped(windows[0]["width"]), testing::dumped(Json(292)));
        QCOMPARE(testing::dumped(windows[0]["height"]), testing::dumped(Json(80)));
        QCOMPARE(testing::dumped(windows[0]["frameless"]), testing::dumped(Json(true)));
        QCOMPARE(testing::dumped(windows[0]["alwaysOnTop"]), testing::dumped(Json(true)));
    }

    void emptyWindowArgumentIsTheMainWindow() {
        const Run run = runHost({"multi_window", "1", ""});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(testing::dumped(run.firstFrame["windows"][0]["title"]), testing::dumped(Json("Kestrova")));
    }

    void malformedWindowArgumentExitsWithAnError() {
        const Run run = runHost({"multi_window", "1", "abc"});
        QVERIFY2(run.exitCode != 0 && run.exitCode != -1, qPrintable(run.output));
        QVERIFY2(run.output.contains(QStringLiteral("Start-up failed")), qPrintable(run.output));
        QVERIFY(run.firstFrame.is_null());
    }
};

QTEST_GUILESS_MAIN(HostProcessTest)
#include "tst_host_process.moc"
