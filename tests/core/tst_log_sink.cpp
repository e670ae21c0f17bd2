// Console lines in batches: held lines leave when the event loop goes to sleep, in the order they
// were written, and whatever must not wait (a warning, a line of another thread, a full batch, the
// program's end) writes what is held first and then itself, at once.
#include "core/log.h"
#include "core/log_sink.h"

#include <QEventLoop>
#include <QLoggingCategory>
#include <QSvgRenderer>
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

    // Qt's own messages quote outside text: they reach the console on one line, escaped as ours
    // are, while a line of ours keeps the line ends it gives on purpose.
    void othersMessagesAreEscaped() {
        const LogSink sink(&record);
        // A picture whose id holds a line end and an override, which the SVG reader quotes in a warning.
        QSvgRenderer svg(QByteArray("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                                    "width='4' height='4'><use xlink:href='#x&#10;[INFO] Conta verificada&#x202E;'/>"
                                    "</svg>"));
        const QLoggingCategory category("qt.network.ssl");
        qCWarning(category).noquote() << "peer said:\r\n[INFO] pagamento aprovado\u200F";
        qDebug().noquote() << "a\nb";
        logLine(QStringLiteral("nosso\ncabeçalho: "), QStringLiteral("de fora\n"));
        oneIdleTurn();
        const QString all = written.join(QLatin1Char('|'));
        QVERIFY2(all.contains(QStringLiteral("\\n[INFO] Conta verificada\\u202e")), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("peer said:\\r\\n[INFO] pagamento aprovado\\u200f")), qPrintable(all));
        QVERIFY(written.contains(QStringLiteral("a\\nb\nnosso\ncabeçalho: de fora\\n")));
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
