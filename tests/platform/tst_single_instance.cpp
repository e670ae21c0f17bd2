// One running instance: the first listens, a later one hands over its arguments, in one process
// and across real processes; bad senders are dropped; a crashed instance does not block the next.
#include "platform/single_instance.h"

#include "backstop.h"
#include "core/json.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <iostream>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// The process id keeps concurrent test runs apart, and the test tag gives each test its own
// channel.
QString uniqueName(const char* test) {
    return QStringLiteral("KestrovaTest-%1-%2").arg(QCoreApplication::applicationPid()).arg(QLatin1String(test));
}

// The test program itself, started again in one of its helper roles.
QProcess* startSelf(const QStringList& arguments, QObject* parent) {
    // Parented to the test object, so the process object is deleted with it; the caller decides
    // whether to wait for it.
    auto* process = new QProcess(parent);
    process->start(QCoreApplication::applicationFilePath(), arguments);
    return process;
}

QByteArray lineFrom(QProcess* process) {
    // One deadline spans all the waits; when waitForReadyRead times out or fails the loop ends,
    // and readLine then yields whatever is buffered, possibly nothing.
    const QDeadlineTimer deadline(kBackstopMs);
    while (!process->canReadLine() && process->waitForReadyRead(int(deadline.remainingTime()))) {
    }
    return process->readLine().trimmed();
}

// Sends raw bytes as a sender would, then closes unless told to stay.
void sendRaw(const QString& serverName, const QByteArray& bytes, bool close = true) {
    // Parented to the application, so a socket left open lives, with its connection, until the
    // application exits.
    auto* socket = new QLocalSocket(QCoreApplication::instance());
    socket->connectToServer(serverName);
    QVERIFY(socket->waitForConnected(kBackstopMs));
    socket->write(bytes);
    // Waits for the bytes to leave before disconnecting, so the receiver sees the whole payload.
    socket->waitForBytesWritten(kBackstopMs);
    if (close) {
        socket->disconnectFromServer();
        socket->deleteLater();
    }
}

}  // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondObjectHandsOverItsArguments() {
        SingleInstance first(uniqueName("objects"));
        SingleInstance second(uniqueName("objects"));
        QSignalSpy received(&first, &SingleInstance::argumentsReceived);
        QVERIFY(first.isFirstInstance());
        QVERIFY(!second.isFirstInstance());
        QVERIFY(first.isFirstInstance());  // asking again changes nothing

        // Non-ASCII text, embedded quotes and an empty string must all arrive exactly as sent.
        const QStringList arguments{"kestrova://dashboard/store", "ação \"citada\"", ""};
        QVERIFY(second.forwardArguments(arguments));
        QVERIFY(received.wait(kBackstopMs));
        QCOMPARE(received.at(0).at(0).toStringList(), arguments);

        // An empty list is still handed over and still raises a signal, carrying an empty list.
        QVERIFY(second.forwardArguments({}));
        QTRY_COMPARE(received.size(), 2);
        QCOMPARE(received.at(1).at(0).toStringList(), QStringList());
    }

    void theChannelIsTheUsersAlone() {
        SingleInstance instance(uniqueName("private"));
        QVERIFY(instance.isFirstInstance());
        // serverName is treated as a filesystem path here, and the test requires no group or other
        // permission bits on the socket or on its directory.
        const QFileInfo socket(instance.serverName());
        QVERIFY(socket.exists());
        const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                            QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(socket.permissions() & others, QFile::Permissions());
        QCOMPARE(QFileInfo(socket.absolutePath()).permissions() & others, QFile::Permissions());
    }

    void aSecondProcessHandsOverAndExitsZero() {
        SingleInstance first(uniqueName("process"));
        QVERIFY(first.isFirstInstance());
        QSignalSpy received(&first, &SingleInstance::argumentsReceived);
        // Starts this same program in its --forward role, with two arguments to hand over after
        // the name.
        QProcess* second = startSelf({"--forward", uniqueName("process"), "kestrova://dashboard/store", "--x"}, this);
        QVERIFY(received.wait(kBackstopMs));
        QCOMPARE(received.at(0).at(0).toStringList(), QStringList({"kestrova://dashboard/store", "--x"}));
        QVERIFY(second->waitForFinished(kBackstopMs));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
    }

    void aLoneProcessIsTheFirst() {
        // Nothing holds this name, so the helper finds itself first and returns 3.
        QProcess* lone = startSelf({"--forward", uniqueName("lone"), "kestrova://dashboard"}, this);
        QVERIFY(lone->waitForFinished(kBackstopMs));
        QCOMPARE(lone->exitCode(), 3);
    }

    void aCrashedInstanceDoesNotBlockTheNext() {
        const QString name = uniqueName("crash");
        QProcess* holder = startSelf({"--hold", name}, this);
        // Waits for "listening" so the holder has the name before next checks for it.
        QCOMPARE(lineFrom(holder), QByteArray("listening"));

        // While it runs it is the instance, and it gets what is handed over.
        SingleInstance next(name);
        QVERIFY(!next.isFirstInstance());
        QVERIFY(next.forwardArguments({"kestrova://dashboard/profile"}));
        // The holder prints each received list as one JSON line.
        QCOMPARE(lineFrom(holder), QByteArray("[\"kestrova://dashboard/profile\"]"));

        // Killed, it leaves its lock and socket behind.
        holder->kill();
        QVERIFY(holder->waitForFinished(kBackstopMs));
        // The stale socket path is still there, yet next becomes the instance.
        QVERIFY(QFileInfo::exists(next.serverName()));
        QVERIFY(next.isFirstInstance());
        QSignalSpy received(&next, &SingleInstance::argumentsReceived);
        // A temporary object plays the part of a later starting instance.
        QVERIFY(SingleInstance(name).forwardArguments({"depois"}));
        QVERIFY(received.wait(kBackstopMs));
        QCOMPARE(received.at(0).at(0).toStringList(), QStringList{"depois"});
    }

    void anUnreachableInstanceIsReportedNotAwaitedForever() {
        LogCapture log;
        SingleInstance nobody(uniqueName("nobody"));
        // Nothing listens on this name; the short timeout bounds the wait, and the call reports
        // failure instead of blocking.
        QVERIFY(!nobody.forwardArguments({"a"}, std::chrono::milliseconds(200)));
        QVERIFY(log.containsText(QStringLiteral("Single instance: the running instance cannot be reached")));
    }

    void badMessagesAreDropped_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("logged");
        const QString notTexts = QStringLiteral("not a JSON array of texts");
        QTest::newRow("not JSON") << QByteArray("kestrova://dashboard/store") << notTexts;
        QTest::newRow("object") << QByteArray("{\"args\":[\"a\"]}") << notTexts;
        QTest::newRow("one text") << QByteArray("\"kestrova://dashboard\"") << notTexts;
        QTest::newRow("number inside") << QByteArray("[\"a\", 1]") << notTexts;
        QTest::newRow("null inside") << QByteArray("[\"a\", null]") << notTexts;
        QTest::newRow("nested array") << QByteArray("[[\"a\"]]") << notTexts;
        QTest::newRow("invalid UTF-8") << QByteArray("[\"\xff\xfe\"]") << notTexts;
        QTest::newRow("nothing") << QByteArray() << notTexts;
        // The brackets and quotes add four bytes, so the message is over kMaxMessageBytes.
        QByteArray huge = "[\"" + QByteArray(SingleInstance::kMaxMessageBytes, 'a') + "\"]";
        QTest::newRow("too long") << huge << QStringLiteral("a message over 65536 bytes was dropped");
    }
    void badMessagesAreDropped() {
        QFETCH(QByteArray, message);
        QFETCH(QString, logged);
        SingleInstance instance(uniqueName("bad"));
        QVERIFY(instance.isFirstInstance());
        QSignalSpy received(&instance, &SingleInstance::argumentsReceived);
        LogCapture log;
        // sendRaw disconnects after writing, ending the message.
        sendRaw(instance.serverName(), message);
        QTRY_VERIFY(log.containsText(logged));
        // The channel still serves the next sender.
        sendRaw(instance.serverName(), "[\"ok\"]");
        QVERIFY(received.wait(kBackstopMs));
        // Only the good message raised a signal; the bad one raised none.
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.at(0).at(0).toStringList(), QStringList{"ok"});
    }

    void aSenderThatNeverFinishesIsCutOff() {
        SingleInstance instance(uniqueName("slow"));
        // The timeout is set before the instance starts listening.
        instance.setConnectionTimeout(std::chrono::milliseconds(100));
        QVERIFY(instance.isFirstInstance());
        QSignalSpy received(&instance, &SingleInstance::argumentsReceived);
        LogCapture log;
        // The connection stays open with an unfinished array, so the instance waits until its
        // timeout cuts the sender off.
        sendRaw(instance.serverName(), "[\"half", false);
        QTRY_VERIFY(log.containsText(QStringLiteral("a sender took too long; its message was dropped")));
        QCOMPARE(received.size(), 0);
    }

    void tooManySendersAtOnceAreTurnedAway() {
        SingleInstance instance(uniqueName("crowd"));
        QVERIFY(instance.isFirstInstance());
        LogCapture log;
        // The loop runs kMaxConnections + 1 times, each sender staying open with an unfinished
        // "[", so exactly one connection is over the limit.
        for (int i = 0; i <= SingleInstance::kMaxConnections; ++i)
            sendRaw(instance.serverName(), "[", false);
        QTRY_VERIFY(log.containsText(QStringLiteral("too many senders at once; one was turned away")));
    }
};

namespace {

// Helper roles of this program: "--forward <name> <arguments...>" behaves as a starting instance
// (exit 0 after handing over, 3 when it is the first); "--hold <name>" stays the running instance,
// printing "listening" and then every list it receives as one JSON line.
int runHelper(const QStringList& arguments) {
    // main only comes here with at least two arguments, so the name at index 1 exists.
    SingleInstance instance(arguments.at(1));
    if (arguments.at(0) == QLatin1String("--forward")) {
        if (instance.isFirstInstance())
            return 3;
        // Exits 2 when the hand-over fails.
        return instance.forwardArguments(arguments.mid(2)) ? 0 : 2;
    }
    // A holder that finds another instance already holding the name exits 4.
    if (!instance.isFirstInstance())
        return 4;
    QObject::connect(&instance, &SingleInstance::argumentsReceived, [](const QStringList& received) {
        Json list = Json::array();
        for (const QString& text : received)
            list.push_back(text.toStdString());
        // std::endl flushes, so the parent's lineFrom sees each line as soon as it is printed.
        std::cout << list.dump() << std::endl;
    });
    std::cout << "listening" << std::endl;
    // Runs until the process is killed.
    return QCoreApplication::exec();
}

}  // namespace

// The helper roles are dispatched before QTest, so a child started by startSelf never runs the
// tests itself.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Drops the program path, so index 0 is the role.
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.size() >= 2 &&
        (arguments.at(0) == QLatin1String("--forward") || arguments.at(0) == QLatin1String("--hold")))
        return runHelper(arguments);
    SingleInstanceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_single_instance.moc"
