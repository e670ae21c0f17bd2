/*
 * Starts the built client program as a separate process on the offscreen platform and checks what
 * it reports through environment switches: the windows of its first frame, its exit code, and its
 * navigation lines. runHost makes one short run that ends after the first frame. RunningClient
 * keeps a client running against a fake back end, with its own preferences and keyring token, so
 * that a second start can be checked to hand its link to the first process and exit without a
 * window. The hand-over test needs a Secret Service on the session bus; without one it is skipped,
 * unless services are required.
 */
#include "backstop.h"
#include "core/json.h"
#include "core/services/credential_store.h"
#include "fake_backend.h"
#include "test_support.h"
#include "wait.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QProcess>
#include <QTest>

using namespace kestrova;

namespace {

// Run holds what one short run left behind. exitCode is -1 when the process did not exit normally.
// firstFrame stays null when no first-frame line appears or its JSON does not parse.
struct Run {
    int exitCode = -1;
    QString output;
    Json firstFrame;
};

Run runHost(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // This variable and the next make the program print its first frame on a "first-frame " line
    // and then quit, so waitForFinished normally returns without a kill.
    environment.insert(QStringLiteral("KESTROVA_REPORT_FIRST_FRAME"), QStringLiteral("1"));
    environment.insert(QStringLiteral("KESTROVA_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    // No back end: with an address of no known scheme the start-up update check fails on the event
    // loop, without the network, so it is over when the program ends after its first frame (a
    // request still in flight then would leave its task behind, which the leak check reports).
    environment.insert(QStringLiteral("KESTROVA_API_URL"), QStringLiteral("kestrova-offline:"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(testing::buildDir() + QStringLiteral("/host/kestrova_app"), arguments);
    // After 60 seconds the process is killed. It then ends abnormally, so the exit code recorded
    // below becomes -1.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
    }
    Run run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromUtf8(process.readAll());
    for (const QString& line : run.output.split(QLatin1Char('\n'))) {
        // If several such lines appear, the last one wins. The 12 characters dropped are the
        // "first-frame " prefix itself.
        if (line.startsWith(QStringLiteral("first-frame ")))
            run.firstFrame = parseJson(line.mid(12)).value_or(Json());
    }
    return run;
}

}  // namespace

// A running client with its own preferences, keyring entry, one-instance channel and back end.
struct RunningClient {
    // home stands for the user's config and data folders, through the XDG variables below, and is
    // removed together with the object.
    QTemporaryDir home;
    testing::FakeBackend backend;
    QProcess first;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // output collects everything the first process prints, appended on each readyRead. Tests clear
    // it and then poll it with QTRY.
    QString output;

    RunningClient() {
        // The demo routes supply the account written to preferences and the token put in the
        // keyring, so the client starts with a stored user and token and reaches the lobby.
        const testing::DemoSession demo = testing::installDemoRoutes(backend);
        backend.start();
        QDir().mkpath(home.path() + QStringLiteral("/config/kestrova"));
        QFile preferences(home.path() + QStringLiteral("/config/kestrova/preferences.json"));
        preferences.open(QIODevice::WriteOnly);
        preferences.write(QByteArray::fromStdString(Json{{"current_user", demo.account.dump()}}.dump()));
        preferences.close();
        // waitFor blocks until the keyring write finishes. The destructor removes the same "token"
        // entry again.
        testing::waitFor(KeychainCredentialStore().write(QStringLiteral("token"), demo.token));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
        environment.insert(QStringLiteral("KESTROVA_API_URL"), backend.baseUrl());
        // The same instance name reaches every second start through the copied environment, so a
        // second start finds the first one's channel.
        environment.insert(QStringLiteral("KESTROVA_INSTANCE_NAME"), QStringLiteral("kestrova-handover-test"));
        environment.insert(QStringLiteral("KESTROVA_REPORT_NAVIGATION"), QStringLiteral("1"));
        first.setProcessEnvironment(environment);
        first.setProcessChannelMode(QProcess::MergedChannels);
        // Output is read as it arrives, because the first process runs for the whole test and is
        // never waited on.
        QObject::connect(&first, &QProcess::readyRead, &first, [this] { output += QString::fromUtf8(first.readAll()); });
        first.start(testing::buildDir() + QStringLiteral("/host/kestrova_app"), {});
    }
    // Kill before removing the token, so the running client cannot use the entry while it is
    // deleted.
    ~RunningClient() {
        first.kill();
        first.waitForFinished();
        testing::waitFor(KeychainCredentialStore().remove(QStringLiteral("token")));
    }
    // A second start: its exit code and what it printed.
    std::pair<int, QString> startAgain(const QStringList& arguments) {
        QProcess second;
        // The copy keeps the instance name, back end and folders. It only adds first-frame
        // reporting, so a second start that opened its own window would print a first-frame line.
        QProcessEnvironment secondEnvironment = environment;
        secondEnvironment.insert(QStringLiteral("KESTROVA_REPORT_FIRST_FRAME"), QStringLiteral("1"));
        second.setProcessEnvironment(secondEnvironment);
        second.setProcessChannelMode(QProcess::MergedChannels);
        second.start(testing::buildDir() + QStringLiteral("/host/kestrova_app"), arguments);
        second.waitForFinished(testing::kBackstopMs);
        return {second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1, QString::fromUtf8(second.readAll())};
    }
};

class HostProcessTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondStartHandsItsLinkOver() {
        // The keyring is taken as present only when the session bus is connected and has the
        // Secret Service registered on it.
        const bool keyring = QDBusConnection::sessionBus().isConnected() &&
                             QDBusConnection::sessionBus().interface()->isServiceRegistered(
                                 QStringLiteral("org.freedesktop.secrets"));
        if (!keyring) {
            if (testing::servicesRequired())
                QFAIL("no Secret Service on the session bus");
            QSKIP("the running client's session token needs the system keyring");
        }
        RunningClient client;
        // Waiting for the lobby makes sure the first client is up and listening before any link is
        // handed to it.
        QTRY_VERIFY(client.output.contains(QStringLiteral("navigation /dashboard/lobby")));

        // A second start with a link must exit with 0, open no window of its own, and make the
        // first client navigate to the link's path.
        const auto [code, printed] = client.startAgain({QStringLiteral("kestrova://dashboard/store")});
        QCOMPARE(code, 0);
        QVERIFY2(!printed.contains(QStringLiteral("first-frame")), qPrintable(printed));
        QTRY_VERIFY(client.output.contains(QStringLiteral("navigation /dashboard/store")));

        // Clearing first lets the check below see only what the plain second start caused.
        client.output.clear();
        // A second start without arguments also exits at once and leaves the first client in
        // place, with no navigation.
        const auto [plainCode, plainPrinted] = client.startAgain({});
        QCOMPARE(plainCode, 0);
        QVERIFY(!plainPrinted.contains(QStringLiteral("first-frame")));
        // Kept: the first process would print the navigation on its own time; nothing follows it to wait for.
        QTest::qWait(300);
        QVERIFY2(!client.output.contains(QStringLiteral("navigation")), qPrintable(client.output));
        // The first client must outlive both second starts.
        QCOMPARE(client.first.state(), QProcess::Running);
    }

    // Without arguments the client opens exactly one window: title "Kestrova", 1280 by 768.
    void mainWindowWithoutArguments() {
        const Run run = runHost({});
        QCOMPARE(run.exitCode, 0);
        const Json& windows = run.firstFrame["windows"];
        QCOMPARE(windows.size(), size_t(1));
        // Comparing dumped JSON also catches a wrong type, such as the number 1280 against the
        // string "1280".
        QCOMPARE(testing::dumped(windows[0]["title"]), testing::dumped(Json("Kestrova")));
        QCOMPARE(testing::dumped(windows[0]["width"]), testing::dumped(Json(1280)));
        QCOMPARE(testing::dumped(windows[0]["height"]), testing::dumped(Json(768)));
    }

    void overlayArgumentOpensOnlyTheOverlay() {
        // The overlay's window JSON gives a single frameless, always-on-top window of 292 by 80,
        // and no main window beside it.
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
        // An empty window argument falls back to the main window rather than failing.
        const Run run = runHost({"multi_window", "1", ""});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(testing::dumped(run.firstFrame["windows"][0]["title"]), testing::dumped(Json("Kestrova")));
    }

    // A link the system hands over may bring options of Qt's own: none of them is read.
    void aLinkBringsNoOptions() {
        // If "-platform nowhere" were applied, start-up could not find that platform. Reaching a
        // main window with exit code 0 shows the options were ignored.
        const Run run = runHost({"kestrova://dashboard/store", "-platform", "nowhere", "-plugin", "nowhere"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QCOMPARE(testing::dumped(run.firstFrame["windows"][0]["title"]), testing::dumped(Json("Kestrova")));
    }

    void malformedWindowArgumentExitsWithAnError() {
        const Run run = runHost({"multi_window", "1", "abc"});
        // The exit code must be an error code from a normal exit, neither success nor the -1 of a
        // killed or crashed run.
        QVERIFY2(run.exitCode != 0 && run.exitCode != -1, qPrintable(run.output));
        QVERIFY2(run.output.contains(QStringLiteral("Start-up failed")), qPrintable(run.output));
        // The failure happens before any window, so no first frame is reported.
        QVERIFY(run.firstFrame.is_null());
    }
};

QTEST_GUILESS_MAIN(HostProcessTest)
#include "tst_host_process.moc"
