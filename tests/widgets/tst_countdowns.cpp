// The two countdowns over a clock the test moves: the phrase by span, the upper-casing from the
// first tick, the stop at the end, and the count with its single finish call.
#include "manual_clock.h"
#include "theme/fonts.h"
#include "widgets/countdown_text.h"
#include "widgets/countdown_widget.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;

namespace {

// Microseconds per second, the unit DateTime and ManualClock count in.
constexpr std::int64_t kSecond = 1'000'000;

// The instant micros after the manual clock's current time, so every end is relative to that
// clock.
DateTime later(const ManualClock& clock, std::int64_t micros) {
    return *DateTime::fromMicrosecondsSinceEpoch(clock.micros() + micros, false);
}

// Params for CountdownText: the end instant, a default text style, the ended text and the manual
// clock the view reads and schedules its ticks on.
CountdownText::Params textParams(ManualClock& clock, std::int64_t spanMicros) {
    return {later(clock, spanMicros), TextStyle{}, QStringLiteral("Encerrado"), &clock};
}

}  // namespace

class CountdownsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { loadAppFonts(); }

    // The phrase uses the largest whole unit, rounded down: 1 day 23 h 59 min reads as 1 dia, and
    // a microsecond under a day reads as 23 horas. Units switch between singular and plural.
    // Anything under one whole second, including past ends, shows the ended text.
    void phrase_data() {
        QTest::addColumn<qint64>("span");
        QTest::addColumn<QString>("phrase");
        const qint64 second = kSecond, minute = 60 * second, hour = 60 * minute, day = 24 * hour;
        QTest::newRow("1 day 23 h 59 min") << day + 23 * hour + 59 * minute << QStringLiteral("Encerra em 1 dia");
        QTest::newRow("2 days and 1 s") << 2 * day + second << QStringLiteral("Encerra em 2 dias");
        QTest::newRow("exactly 1 day") << day << QStringLiteral("Encerra em 1 dia");
        QTest::newRow("just under 1 day") << day - 1 << QStringLiteral("Encerra em 23 horas");
        QTest::newRow("1 h and 1 s") << hour + second << QStringLiteral("Encerra em 1 hora");
        QTest::newRow("5 h") << 5 * hour << QStringLiteral("Encerra em 5 horas");
        QTest::newRow("61 s") << 61 * second << QStringLiteral("Encerra em 1 minuto");
        QTest::newRow("2 min") << 2 * minute << QStringLiteral("Encerra em 2 minutos");
        QTest::newRow("59 s") << 59 * second << QStringLiteral("Encerra em 59 segundos");
        QTest::newRow("1.5 s") << 3 * second / 2 << QStringLiteral("Encerra em 1 segundo");
        QTest::newRow("exactly 1 s") << second << QStringLiteral("Encerra em 1 segundo");
        QTest::newRow("under 1 s") << second - 1 << QStringLiteral("Encerrado");
        QTest::newRow("at the end") << qint64(0) << QStringLiteral("Encerrado");
        QTest::newRow("past the end") << -3 * day << QStringLiteral("Encerrado");
    }
    void phrase() {
        QFETCH(qint64, span);
        QFETCH(QString, phrase);
        ManualClock clock;
        QCOMPARE(CountdownText::remainingTime(later(clock, span), clock.now(), QStringLiteral("Encerrado")), phrase);
        // The view shows it as it stands at first, upper-cased one second later.
        CountdownText view(textParams(clock, span + kSecond));
        QCOMPARE(view.text(),
                 CountdownText::remainingTime(later(clock, span + kSecond), clock.now(), QStringLiteral("Encerrado")));
        clock.advance(1s);
        QCOMPARE(view.text(), phrase.toUpper());
    }

    // From 2.5 s it reads 2 segundos. After 1 s, 1.5 s remain, which reads as 1 SEGUNDO. Two more
    // seconds pass the end: the text turns to ENCERRADO, ticking stops and the clock holds no
    // timer.
    void countsDownToTheEndAndStops() {
        ManualClock clock;
        CountdownText view(textParams(clock, 2 * kSecond + kSecond / 2));
        QCOMPARE(view.text(), QStringLiteral("Encerra em 2 segundos"));
        clock.advance(1s);
        QCOMPARE(view.text(), QStringLiteral("ENCERRA EM 1 SEGUNDO"));
        QVERIFY(view.isTicking());
        clock.advance(2s);
        QCOMPARE(view.text(), QStringLiteral("ENCERRADO"));
        QVERIFY(!view.isTicking());
        QCOMPARE(clock.activeTimers(), 0);
    }

    // An end already past still gets one tick, which upper-cases the ended text before ticking
    // stops.
    void pastTheEndTicksOnce() {
        ManualClock clock;
        CountdownText view(textParams(clock, -10 * kSecond));
        QCOMPARE(view.text(), QStringLiteral("Encerrado"));
        QVERIFY(view.isTicking());
        clock.advance(1s);
        QCOMPARE(view.text(), QStringLiteral("ENCERRADO"));
        QVERIFY(!view.isTicking());
    }

    // setEnd leaves the text alone until the next tick. After 1 s the remaining 3 h 4 s reads as 3
    // HORAS.
    void aNewEndIsReadAtTheNextTick() {
        ManualClock clock;
        CountdownText view(textParams(clock, 10 * kSecond));
        view.setEnd(later(clock, 3 * 3600 * kSecond + 5 * kSecond));
        clock.advance(1s);
        QCOMPARE(view.text(), QStringLiteral("ENCERRA EM 3 HORAS"));
    }

    // Constructing the view registers one timer with the clock, and deleting it releases that
    // timer.
    void disposingStopsTheText() {
        ManualClock clock;
        auto* view = new CountdownText(textParams(clock, 10 * kSecond));
        QCOMPARE(clock.activeTimers(), 1);
        delete view;
        QCOMPARE(clock.activeTimers(), 0);
        clock.advance(5s);  // nothing left to call
    }

    void widgetCountsEverySecondAndFinishesOnce_data() {
        QTest::addColumn<int>("seconds");
        QTest::newRow("30 s") << 30;
        QTest::newRow("0 s") << 0;
    }
    // The builder runs once at construction and once per elapsed second: for 30 s it builds 30
    // down to 0, 31 widgets in all. The finish callback fires a full second after zero is shown,
    // 999 ms is not enough, and it fires exactly once. No builds follow it. With 0 s only the
    // first build happens, and finish follows a second later.
    void widgetCountsEverySecondAndFinishesOnce() {
        QFETCH(int, seconds);
        ManualClock clock;
        QList<int> built;
        int finished = 0;
        CountdownWidget view({seconds, [&] { ++finished; },
                              [&](int remaining) {
                                  built.append(remaining);
                                  return new QLabel(QString::number(remaining));
                              },
                              &clock});
        QCOMPARE(built, QList<int>{seconds});
        QCOMPARE(qobject_cast<QLabel*>(view.built())->text(), QString::number(seconds));
        clock.advance(std::chrono::seconds(seconds));
        QCOMPARE(built.last(), 0);
        QCOMPARE(built.size(), seconds + 1);
        QCOMPARE(finished, 0);
        clock.advance(999ms);
        QCOMPARE(finished, 0);
        clock.advance(1ms);
        QCOMPARE(finished, 1);
        QCOMPARE(view.remaining(), 0);
        clock.advance(10s);
        QCOMPARE(finished, 1);
        QCOMPARE(built.size(), seconds + 1);
    }

    // Deleting the widget mid-count cancels its ticks, so the finish callback never fires.
    void disposedWidgetNeverFinishes() {
        ManualClock clock;
        int finished = 0;
        auto* view = new CountdownWidget(
            {3, [&] { ++finished; }, [](int remaining) { return new QLabel(QString::number(remaining)); }, &clock});
        clock.advance(2s);
        delete view;
        clock.advance(10s);
        QCOMPARE(finished, 0);
    }

    // The finish callback deletes the widget itself. The QPointer then reads null, and nothing
    // touches the widget afterwards.
    void finishMayDisposeTheWidget() {
        ManualClock clock;
        QPointer<CountdownWidget> view;
        view = new CountdownWidget({1, [&] { delete view.data(); }, [](int) { return new QLabel; }, &clock});
        clock.advance(2s);
        QVERIFY(view.isNull());
    }

    void systemClockTicks() {
        // The real clock drives the same count; one tick is enough to see it.
        CountdownWidget view({1, [] {}, [](int remaining) { return new QLabel(QString::number(remaining)); }});
        QCOMPARE(view.remaining(), 1);
        QTRY_COMPARE(view.remaining(), 0);
    }
};

QTEST_MAIN(CountdownsTest)
#include "tst_countdowns.moc"
