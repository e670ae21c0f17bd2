// Money in whole cents: what the wire sends (numbers and numeric texts) read once with rounding
// half away from zero, sums and differences without binary drift, and the one written form.
#include "core/formatters.h"
#include "core/money.h"

#include <QTest>

#include <limits>
#include <stdexcept>

using namespace kestrova;

// Lets QTest columns carry std::optional<qint64>, so one row can expect either a cent count or no
// value at all.
Q_DECLARE_METATYPE(std::optional<qint64>)

class MoneyTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fromWire_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<std::optional<qint64>>("cents");
        // An empty optional marks the rows where Money::fromJson must give no value.
        const std::optional<qint64> none;
        QTest::newRow("integer") << "12" << std::optional<qint64>(1200);
        QTest::newRow("decimal number") << "9.9" << std::optional<qint64>(990);
        QTest::newRow("text with two decimals") << "\"9.90\"" << std::optional<qint64>(990);
        // A JSON number must give the same cents as the matching text would, here 10010.
        QTest::newRow("same cents as number and text") << "100.10" << std::optional<qint64>(10010);
        // 0.125 is exact in binary, so this row tests the rounding rule alone: 12.5 cents goes up
        // to 13.
        QTest::newRow("half a cent up") << "0.125" << std::optional<qint64>(13);
        QTest::newRow("half a cent of a negative, away from zero") << "-0.125" << std::optional<qint64>(-13);
        // The shortest decimal of the double, not its binary digits (1.00499999...).
        QTest::newRow("1.005 as a number") << "1.005" << std::optional<qint64>(101);
        // Text keeps every digit: 2.0049999 is 200.49999 cents, under half a cent, so 200.
        QTest::newRow("just under half a cent") << "\"2.0049999\"" << std::optional<qint64>(200);
        QTest::newRow("exponent") << "1e2" << std::optional<qint64>(10000);
        // 0.25 written with a capital E reads as 25 cents.
        QTest::newRow("text exponent") << "\"2.5E-1\"" << std::optional<qint64>(25);
        QTest::newRow("zero") << "\"0.00\"" << std::optional<qint64>(0);
        // Fifteen significant digits, read from text to exactly 123456789012345 cents.
        QTest::newRow("large") << "\"1234567890123.45\"" << std::optional<qint64>(123456789012345);
        // 1e30 cents cannot fit in a qint64, so no value comes back.
        QTest::newRow("beyond the range") << "1e30" << none;
        QTest::newRow("text beyond the range") << "\"99999999999999999999\"" << none;
        QTest::newRow("words") << "\"nove reais\"" << none;
        // Only a dot separates the decimals, and blanks around the digits are not stripped.
        QTest::newRow("comma") << "\"9,90\"" << none;
        QTest::newRow("empty text") << "\"\"" << none;
        QTest::newRow("blanks around") << "\" 9.90\"" << none;
        // Only numbers and numeric texts are read; other JSON kinds give no value.
        QTest::newRow("bool") << "true" << none;
        QTest::newRow("null") << "null" << none;
        QTest::newRow("object") << "{}" << none;
    }
    void fromWire() {
        QFETCH(QString, json);
        QFETCH(std::optional<qint64>, cents);
        const std::optional<Money> money = Money::fromJson(Json::parse(json.toStdString()));
        // Presence is compared first, so the cents are compared only when both sides hold a value.
        QCOMPARE(money.has_value(), cents.has_value());
        if (money)
            QCOMPARE(money->cents(), *cents);
    }

    void text_data() {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("text");
        // The written form has a comma before two cent digits, no thousands grouping and a leading
        // minus.
        QTest::newRow("none") << qint64(0) << "0,00";
        QTest::newRow("cents") << qint64(5) << "0,05";
        QTest::newRow("no grouping") << qint64(123450) << "1234,50";
        QTest::newRow("negative") << qint64(-1005) << "-10,05";
        // The lowest qint64, -9223372036854775808 cents, still writes whole.
        QTest::newRow("lowest") << std::numeric_limits<qint64>::min() << "-92233720368547758,08";
    }
    void text() {
        QFETCH(qint64, cents);
        QFETCH(QString, text);
        QCOMPARE(Money::fromCents(cents).text(), text);
        QCOMPARE(Money::fromCents(cents).brl(), QStringLiteral("R$ ") + text);
    }

    // A cart of 100.10 with 90.05 to pay: the discount is exactly 10,05, which doubles miss.
    void sumsAndDifferences() {
        // Here 10010 - 9005 = 1005 cents, read from a number and from a text.
        const Money total = *Money::fromJson(Json(100.10));
        const Money toPay = *Money::fromJson(Json("90.05"));
        QCOMPARE((total - toPay).text(), QStringLiteral("10,05"));
        Money sum;
        // Ten 0.1 doubles add to just under 1.0, but each reads as 10 cents, so the sum is exactly
        // 100.
        for (int i = 0; i < 10; ++i)
            sum += *Money::fromJson(Json(0.1));
        QCOMPARE(sum, Money::fromCents(100));
        QVERIFY(toPay < total);
        // One cent past either end of qint64 throws instead of wrapping around.
        QVERIFY_THROWS_EXCEPTION(std::overflow_error,
                                 Money::fromCents(std::numeric_limits<qint64>::max()) + Money::fromCents(1));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error,
                                 Money::fromCents(std::numeric_limits<qint64>::min()) - Money::fromCents(1));
    }

    // Written back as a number that reads as the same cents.
    void toJsonReadsBack_data() {
        QTest::addColumn<qint64>("cents");
        QTest::newRow("tenth") << qint64(10);
        QTest::newRow("odd cents") << qint64(150075);
        // The edge of what fromJson accepts must survive its own written form.
        QTest::newRow("largest read") << Money::kMaxCents;
        QTest::newRow("negative") << qint64(-1);
    }
    void toJsonReadsBack() {
        QFETCH(qint64, cents);
        const Json written = Money::fromCents(cents).toJson();
        // Dumping and parsing again sends the value through JSON text, as the wire would.
        QCOMPARE(Money::fromJson(Json::parse(written.dump()))->cents(), cents);
    }

    // The coin helper writes through the same path.
    void coinsAreFiveCents() {
        // coinToBRL takes a coin count: 12345 coins are 61725 cents, and -3 coins are -15 cents.
        QCOMPARE(coinToBRL(12345), Money::fromCents(12345 * 5).text());
        QCOMPARE(coinToBRL(-3), Money::fromCents(-15).text());
    }
};

QTEST_GUILESS_MAIN(MoneyTest)
#include "tst_money.moc"
