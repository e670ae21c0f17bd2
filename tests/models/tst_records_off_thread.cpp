// Long lists are read into records on a worker thread and handed back on the caller's: the same
// records in the same order, the same DecodeError, and short lists stay where they are.
#include "core/worker.h"
#include "core/decode_error.h"
#include "models/record_list.h"
#include "test_support.h"
#include "wait.h"

#include <QTest>
#include <QThread>

#include <mutex>
#include <set>

using namespace kestrova;

namespace {

// A record that notes the threads it is read on.
struct Probe {
    int n = 0;

    static std::mutex seenLock;
    static std::set<QThread*> seenOn;

    static Probe fromJson(const Json& object) {
        {
            const std::lock_guard lock(seenLock);
            seenOn.insert(QThread::currentThread());
        }
        if (!object.is_object() || !object.contains("n") || !object["n"].is_number_integer())
            throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("Probe.n: expected a number"));
        return Probe{object["n"].get<int>()};
    }
};
std::mutex Probe::seenLock;
std::set<QThread*> Probe::seenOn;

Json probes(int count) {
    Json array = Json::array();
    for (int i = 0; i < count; ++i)
        array.push_back({{"n", i}});
    return array;
}

QString failureOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const DecodeError& error) {
        return error.message();
    }
    return QStringLiteral("no error");
}

}  // namespace

class RecordsOffThreadTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { Probe::seenOn.clear(); }

    void longListsAreReadOnAWorker_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("onWorker");
        QTest::newRow("empty") << 0 << false;
        QTest::newRow("short") << 3 << false;
        QTest::newRow("just long enough") << int(kRecordsOnWorker) << true;
        QTest::newRow("ten thousand") << 10000 << true;
    }
    void longListsAreReadOnAWorker() {
        QFETCH(int, count);
        QFETCH(bool, onWorker);
        const std::vector<Probe> records = testing::waitFor(recordsFromJsonOffThread<Probe>(probes(count)));
        QCOMPARE(int(records.size()), count);
        for (int i = 0; i < count; ++i)
            QCOMPARE(records[std::size_t(i)].n, i);
        if (count == 0)
            return;
        QCOMPARE(Probe::seenOn.size(), std::size_t(1));
        QCOMPARE(*Probe::seenOn.begin() != QThread::currentThread(), onWorker);
    }

    // Whatever thread reads it, a list of the wrong shape fails with the error the direct read gives.
    void wrongShapesFailAlike_data() {
        QTest::addColumn<Json>("array");
        Json badMiddle = probes(3000);
        badMiddle[1500] = {{"n", "um"}};
        Json nullLast = probes(int(kRecordsOnWorker));
        nullLast.back() = nullptr;
        Json shortBad = probes(3);
        shortBad[1] = Json::array();
        QTest::newRow("an object, not a list") << Json{{"results", probes(3)}};
        QTest::newRow("a long list, one bad in the middle") << badMiddle;
        QTest::newRow("a long list ending in null") << nullLast;
        QTest::newRow("a short list, one bad") << shortBad;
    }
    void wrongShapesFailAlike() {
        QFETCH(Json, array);
        const QString direct = failureOf([&] { recordsFromJson<Probe>(array); });
        QVERIFY(direct != QStringLiteral("no error"));
        QCOMPARE(failureOf([&] { testing::waitFor(recordsFromJsonOffThread<Probe>(array)); }), direct);
    }

    // Any exception comes back as thrown, and a result is handed over, not copied from the worker.
    void workerHandsBackItsResultOrItsError() {
        auto work = [] { return std::make_unique<int>(7); };
        QCOMPARE(*testing::waitFor(onWorker(std::move(work))), 7);
        auto fail = []() -> int { throw std::invalid_argument("não"); };
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, testing::waitFor(onWorker(std::move(fail))));
    }
};

QTEST_MAIN(RecordsOffThreadTest)
#include "tst_records_off_thread.moc"
