// Console lines in batches: held lines leave when the event loop goes to sleep, in the order they
// were written, and whatever must not wait (a warning, a line of another thread, a full batch, the
// program's end) writes what is held first and then itself, at once.
#include "core/log.h"
#include "core/log_sink.h"

#include <QEventLoop>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace kestrova;

namespace {

// What reached the console: one entry per write, its lines as written.
QStringList written;

void record(QtMsgType, const QMessageLogContext&, const QString& message) {
    written.append(message);
}

// One turn of the event loop that goes to sleep, as the program's loop does between events.
void oneIdleTurn() {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

class LogSinkTest : public QObject {
    Q_OBJECT

private slots:
    void init() { written.clear(); }

    void heldLinesLeaveTogetherWhenTheLoopSleeps() {
        const LogSink sink(&record);
        logLine(QStringLiteral("Trying to reconnect..."));
        qDebug().noquote() << "Sending message: {\"event\":\"ping\"}";
        logLine(QStringLiteral("WebSocket closed"));
        QVERIFY(written.isEmpty());
        oneIdleTurn();
        QCOMPARE(written, QStringList{QStringLiteral(
                              "Trying to reconnect...\nSending message: {\"event\":\"ping\"}\nWebSocket closed")});
        oneIdleTurn();
        QCOMPARE(written.size(), 1);
    }

    void somethingThatMustNotWaitWritesWhatIsHeldFirst_data() {
        QTest::addColumn<std::function<void()>>("writeIt");
        QTest::addColumn<QString>("itself");
        QTest::newRow("a warning") << std::function<void()>([] { qWarning("Error on connect to websocket"); })
                                   << QStringLiteral("Error on connect to websocket");
        QTest::newRow("a critical line") << std::function<void()>([] { qCritical("disk full"); })
                                         << QStringLiteral("disk full");
        QTest::newRow("a line of another thread") << std::function<void()>([] {
            QThread* other = QThread::create([] { logLine(QStringLiteral("from a worker")); });
            other->start();
            other->wait();
            delete other;
        }) << QStringLiteral("from a worker");
    }
    void somethingThatMustNotWaitWritesWhatIsHeldFirst() {
        QFETCH(std::function<void()>, writeIt);
        QFETCH(QString, itself);
        const LogSink sink(&record);
        logLine(QStringLiteral("first"));
        logLine(QStringLiteral("second"));
        writeIt();
        QCOMPARE(written, (QStringList{QStringLiteral("first\nsecond"), itself}));
    }

    void aFullBatchAndTheEndWriteAtOnce() {
        {
            const LogSink sink(&record);
            const QString line(1000, QLatin1Char('x'));
            for (qsizetype bytes = 0; bytes <= LogSink::kMaxHeldCharacters; bytes += line.size() + 1)
                logLine(line);
            QCOMPARE(written.size(), 1);
            QCOMPARE(written.first().count(QLatin1Char('\n')) + 1, LogSink::kMaxHeldCharacters / (line.size() + 1) + 1);
            logLine(QStringLiteral("last words"));
            QCOMPARE(written.size(), 1);
        }
        QCOMPARE(written.size(), 2);
        QCOMPARE(written.last(), QStringLiteral("last words"));
        // Gone, it no longer takes lines.
        logLine(QStringLiteral("after the end"));
        QCOMPARE(written.size(), 2);
    }
};

QTEST_MAIN(LogSinkTest)
#include "tst_log_sink.moc"
