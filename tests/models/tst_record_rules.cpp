/*
 * Checks, through Qt Test data-driven slots, the rules every record model shares. These cover how
 * DateTime reads and writes ISO 8601 text in UTC and local time, how the integer, birthdate,
 * padding and decimal-text converters treat odd JSON, and how records compare, hash, copy, reject
 * wrong shapes and print themselves. Each *_data slot fills a table of named rows, and its
 * companion slot fetches one row at a time with QFETCH and checks it. initTestCase sets TZ before
 * anything else, so every local-time expectation below assumes the UTC-3 zone. Failures are
 * checked by their message text through decodeFailure from the fixtures.
 */
#include "model_fixtures.h"

#include "core/date_time.h"
#include "core/string_to_double_converter.h"
#include "enums/friend_status.h"
#include "models/api/announcement.h"
#include "models/api/battle_summary.h"
#include "models/api/faq.h"
#include "models/api/friendship.h"
#include "models/api/friendship_request.h"
#include "models/api/season.h"
#include "models/converters.h"
#include "models/raw_json.h"

#include <cmath>
#include <limits>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// The instant of a UTC reading, in microseconds.
qint64 utcMicros(int year, int month, int day, int hour, int minute, int second, int micro = 0) {
    // Builds the parts as UTC (the true flag) and dereferences the result unchecked, so it may
    // only be given valid parts. The expected instants in the tables are built this way instead of
    // as literal microsecond counts.
    return DateTime::fromParts({year, month, day, hour, minute, second, micro}, true)->microsecondsSinceEpoch();
}

// Turns an optional integer into its decimal text or "none", so present and absent results can
// share one QString column in toInt_data.
QString noneOr(const std::optional<std::int64_t>& value) {
    return value ? QString::number(*value) : QStringLiteral("none");
}

}  // namespace

// The rules every record shares, and the converters and date-times they stand on.
class RecordRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every other slot, so the zone it sets governs all local reading and writing. The
    // local expectations below rely on it: 09:00 local equals 12:00 UTC, and local midnight equals
    // 03:00 UTC.
    void initTestCase() {
        // Local times are read and written in this zone (UTC-3; clocks went forward at midnight
        // on 4 November 2018).
        qputenv("TZ", "America/Sao_Paulo");
    }

    // Each row gives a text, the instant it must stand for, and whether the result is marked UTC.
    // Every zoned form lands on the same noon instant. For example, 09:00 at -03:00 adds three
    // hours and 17:30 at +05:30 subtracts five and a half, both giving 12:00 UTC.
    void dateTimeReading_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("micros");
        QTest::addColumn<bool>("utc");
        const qint64 noon = utcMicros(2024, 5, 1, 12, 0, 0);
        QTest::newRow("UTC") << "2024-05-01T12:00:00Z" << noon << true;
        QTest::newRow("offset applied") << "2024-05-01T09:00:00-03:00" << noon << true;
        QTest::newRow("offset without colon") << "2024-05-01T17:30:00+0530" << noon << true;
        QTest::newRow("blank before the zone") << "2024-05-01T12:00:00 Z" << noon << true;
        QTest::newRow("lower-case z") << "2024-05-01T12:00:00z" << noon << true;
        // Without a zone the reading is local time. So 09:00 in the UTC-3 zone is the same instant
        // as noon UTC, but isUtc is false.
        QTest::newRow("no zone is local") << "2024-05-01T09:00:00" << noon << false;
        QTest::newRow("blank instead of T") << "2024-05-01 12:00:00Z" << noon << true;
        // The basic form without separators is read as well as the extended one.
        QTest::newRow("compact") << "20240501T120000Z" << noon << true;
        QTest::newRow("hours only") << "2024-05-01T12Z" << noon << true;
        // A bare date means midnight local time, which is 03:00 UTC in this zone.
        QTest::newRow("date only is local midnight") << "2024-05-01" << utcMicros(2024, 5, 1, 3, 0, 0) << false;
        QTest::newRow("microseconds") << "2024-05-01T12:00:00.123456Z" << noon + 123456 << true;
        // A seventh fraction digit is dropped, not rounded: .1234569 keeps 123456 microseconds.
        QTest::newRow("fraction cut at microseconds") << "2024-05-01T12:00:00.1234569Z" << noon + 123456 << true;
        // A comma works as the decimal separator: ,5 is half a second, 500000 microseconds.
        QTest::newRow("comma fraction") << "2024-05-01T12:00:00,5Z" << noon + 500000 << true;
        // With a leading sign the year takes six digits; +002024 is the same year as the
        // four-digit form.
        QTest::newRow("six-digit year") << "+002024-05-01T12:00:00Z" << noon << true;
        QTest::newRow("year before zero") << "-0001-01-01T00:00:00Z" << utcMicros(-1, 1, 1, 0, 0, 0) << true;
        QTest::newRow("leap day") << "2024-02-29T00:00:00Z" << utcMicros(2024, 2, 29, 0, 0, 0) << true;
        QTest::newRow("last instant of the range")
            << "+275760-09-13T00:00:00Z" << qint64(DateTime::maxMicroseconds) << true;
    }
    void dateTimeReading() {
        QFETCH(QString, text);
        QFETCH(qint64, micros);
        QFETCH(bool, utc);
        const std::optional<DateTime> parsed = DateTime::parse(text);
        QVERIFY(parsed);
        QCOMPARE(parsed->microsecondsSinceEpoch(), micros);
        QCOMPARE(parsed->isUtc(), utc);
    }

    // Each text here must make parse return an empty optional rather than throw or clamp. The rows
    // cover malformed shapes, out-of-range fields, days the calendar lacks and instants past
    // maxMicroseconds.
    void dateTimeOutsideTheFormFails_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("words") << "amanhã";
        QTest::newRow("one-digit month") << "2024-5-01";
        QTest::newRow("T without time") << "2024-05-01T";
        QTest::newRow("zone without time") << "2024-05-01Z";
        QTest::newRow("two zones") << "2024-05-01T12:00:00ZZ";
        // A trailing newline is refused, so the reader does not trim trailing whitespace, even
        // though a blank before the zone is accepted in the reading table.
        QTest::newRow("trailing newline") << "2024-05-01T12:00:00Z\n";
        QTest::newRow("month 13") << "2024-13-01T00:00:00Z";
        QTest::newRow("30 February") << "2024-02-30T00:00:00Z";
        QTest::newRow("29 February outside a leap year") << "2023-02-29T00:00:00Z";
        QTest::newRow("hour 24") << "2024-05-01T24:00:00Z";
        QTest::newRow("minute 60") << "2024-05-01T12:60:00Z";
        QTest::newRow("offset of 25 hours") << "2024-05-01T12:00:00+25:00";
        // Exactly the maximum instant reads, but one millisecond beyond it is refused.
        QTest::newRow("beyond the range") << "+275760-09-13T00:00:00.001Z";
        QTest::newRow("far beyond the range") << "+999999-01-01T00:00:00Z";
    }
    void dateTimeOutsideTheFormFails() {
        QFETCH(QString, text);
        QVERIFY(!DateTime::parse(text));
    }

    // Each row gives an input, its ISO form and its shown form. Written forms carry three fraction
    // digits, and six only when the microseconds are not whole milliseconds. A Z is kept only for
    // UTC values, and years outside the plain four-digit form are written with a sign and six
    // digits.
    void dateTimeWriting_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("shown");
        QTest::newRow("UTC") << "2024-05-01T12:00:00Z"
                             << "2024-05-01T12:00:00.000Z"
                             << "2024-05-01 12:00:00.000Z";
        QTest::newRow("local") << "2024-05-01T12:00:00"
                               << "2024-05-01T12:00:00.000"
                               << "2024-05-01 12:00:00.000";
        // An explicit offset is not kept: the value is stored as UTC and written back with Z.
        QTest::newRow("offset becomes UTC") << "2024-05-01T09:00:00-03:00"
                                            << "2024-05-01T12:00:00.000Z"
                                            << "2024-05-01 12:00:00.000Z";
        QTest::newRow("milliseconds") << "2024-05-01T12:00:00.25Z"
                                      << "2024-05-01T12:00:00.250Z"
                                      << "2024-05-01 12:00:00.250Z";
        QTest::newRow("microseconds") << "2024-05-01T12:00:00.000007Z"
                                      << "2024-05-01T12:00:00.000007Z"
                                      << "2024-05-01 12:00:00.000007Z";
        QTest::newRow("six-digit year") << "+012024-05-01T12:00:00Z"
                                        << "+012024-05-01T12:00:00.000Z"
                                        << "+012024-05-01 12:00:00.000Z";
        // The year -1, read from four digits, comes back with a sign and six digits.
        QTest::newRow("year before zero") << "-0001-01-01T00:00:00Z"
                                          << "-000001-01-01T00:00:00.000Z"
                                          << "-000001-01-01 00:00:00.000Z";
    }
    // After checking both written forms, the last step reads the ISO text back and needs an equal
    // DateTime. Writing and reading must therefore round-trip without losing the UTC flag or any
    // microseconds.
    void dateTimeWriting() {
        QFETCH(QString, text);
        QFETCH(QString, iso);
        QFETCH(QString, shown);
        const DateTime parsed = *DateTime::parse(text);
        QCOMPARE(parsed.toIso8601String(), iso);
        QCOMPARE(parsed.toString(), shown);
        QCOMPARE(*DateTime::parse(iso), parsed);
    }

    // Equality covers the UTC flag as well as the instant: toLocal keeps the microseconds, yet the
    // two values differ. The same rule carries into records, so a request created at 09:00 local
    // and one at 12:00 UTC are unequal though they name one instant.
    void utcAndLocalOfTheSameInstantDiffer() {
        const DateTime utc = *DateTime::parse(u"2024-05-01T12:00:00Z");
        QVERIFY(utc != utc.toLocal());
        QCOMPARE(utc.toLocal().microsecondsSinceEpoch(), utc.microsecondsSinceEpoch());
        QCOMPARE(utc.toLocal().toIso8601String(), QStringLiteral("2024-05-01T09:00:00.000"));

        const Json local = {{"created_at", "2024-05-01T09:00:00"}};
        const Json inUtc = {{"created_at", "2024-05-01T12:00:00Z"}};
        QVERIFY(FriendshipRequest::fromJson(local) != FriendshipRequest::fromJson(inUtc));
    }

    // Local midnight does not exist on the day the zone's clocks jumped forward. fromParts gives
    // the first existing time, 01:00, instead of failing.
    void localTimeInADaylightSavingGapMovesForward() {
        const DateTime skipped = *DateTime::fromParts({2018, 11, 4, 0, 0, 0, 0}, false);
        QCOMPARE(skipped.parts(), (DateParts{2018, 11, 4, 1, 0, 0, 0}));
    }

    // Rows map a JSON literal to the expected integer text or "none". Numbers are truncated toward
    // zero (7.9 to 7, -7.9 to -7). Text is read only as a whole integer, optionally with
    // surrounding blanks, a sign or a 0x prefix. Text with a fraction or suffix, text outside the
    // 64-bit range, and non-numeric values all give none.
    void toInt_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("integer") << "12"
                                 << "12";
        QTest::newRow("whole decimal") << "12.0"
                                       << "12";
        QTest::newRow("fraction truncated") << "7.9"
                                            << "7";
        QTest::newRow("negative fraction truncated") << "-7.9"
                                                     << "-7";
        QTest::newRow("integer text") << "\"12\""
                                      << "12";
        QTest::newRow("blanks around") << "\" 12 \""
                                       << "12";
        QTest::newRow("signed text") << "\"+5\""
                                     << "5";
        QTest::newRow("hexadecimal text") << "\"0x1F\""
                                          << "31";
        QTest::newRow("negative hexadecimal text") << "\"-0x10\""
                                                   << "-16";
        // The smallest 64-bit value is accepted while one past the largest is refused, so the
        // range check is exact at both ends.
        QTest::newRow("smallest integer") << "\"-9223372036854775808\""
                                          << "-9223372036854775808";
        QTest::newRow("decimal text") << "\"7.5\""
                                      << "none";
        QTest::newRow("ordinal") << "\"12th\""
                                 << "none";
        QTest::newRow("letters") << "\"abc\""
                                 << "none";
        QTest::newRow("empty text") << "\"\""
                                    << "none";
        QTest::newRow("too large text") << "\"9223372036854775808\""
                                        << "none";
        // 1e30 is a JSON number too big for 64 bits, so it gives none instead of a wrapped or
        // clamped value.
        QTest::newRow("too large number") << "1e30"
                                          << "none";
        QTest::newRow("flag") << "true"
                              << "none";
        QTest::newRow("object") << "{\"a\": 1}"
                                << "none";
        QTest::newRow("null") << "null"
                              << "none";
    }
    void toInt() {
        QFETCH(QString, json);
        QFETCH(QString, expected);
        QCOMPARE(noneOr(kestrova::toInt(Json::parse(json.toStdString()))), expected);
    }

    // Unlike toInt, the id field of Announcement accepts only JSON numbers. A fraction is
    // truncated toward zero, but text, even digits, fails with a message naming the record and the
    // key.
    void requiredIntegerTruncatesNumbersAndRejectsText() {
        const Json base = {{"title", "t"},
                           {"is_active", true},
                           {"created_at", "2024-05-01T12:00:00Z"},
                           {"updated_at", "2024-05-01T12:00:00Z"}};
        Json json = base;
        json["id"] = 7.9;
        QCOMPARE(Announcement::fromJson(json).id(), 7);
        json["id"] = -7.9;
        QCOMPARE(Announcement::fromJson(json).id(), -7);
        json["id"] = "7";
        QCOMPARE(decodeFailure([&] { Announcement::fromJson(json); }),
                 QStringLiteral("Announcement.id: expected a number, got a text"));
    }

    // Rows pair a birthdate text with its written form. An empty written column means reading must
    // fail with the BadBirthdate kind and the message "Data inválida". Pieces may be unpadded and
    // surrounded by blanks, but the text needs exactly three numeric pieces forming a real
    // calendar day.
    void birthdateReading_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");  // empty: "Data inválida"
        QTest::newRow("plain") << "1990-01-05"
                               << "1990-01-05";
        QTest::newRow("unpadded") << "1990-1-5"
                                  << "1990-01-05";
        QTest::newRow("leap day") << "2000-02-29"
                                  << "2000-02-29";
        QTest::newRow("blanks around the pieces") << " 1990 - 01 - 05 "
                                                  << "1990-01-05";
        // This is the day whose local midnight is skipped; it must still read and write as that
        // same date.
        QTest::newRow("day skipped by daylight saving") << "2018-11-04"
                                                        << "2018-11-04";
        QTest::newRow("29 February outside a leap year") << "2001-02-29"
                                                         << "";
        QTest::newRow("31 April") << "1990-04-31"
                                  << "";
        QTest::newRow("month 0") << "1990-00-10"
                                 << "";
        QTest::newRow("month 13") << "1990-13-10"
                                  << "";
        QTest::newRow("day 0") << "1990-01-00"
                               << "";
        QTest::newRow("slashes") << "05/01/1990"
                                 << "";
        QTest::newRow("two pieces") << "1990-01"
                                    << "";
        QTest::newRow("four pieces") << "1990-01-05-1"
                                     << "";
        QTest::newRow("letters") << "1990-1a-05"
                                 << "";
        QTest::newRow("empty piece") << "1990--05"
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    // Failure rows must throw DecodeError; reaching QFAIL means the bad text was accepted. Good
    // rows must give a local, not UTC, date whose written JSON is the zero-padded form.
    void birthdateReading() {
        QFETCH(QString, text);
        QFETCH(QString, written);
        const Json json = text.toStdString();
        if (written.isEmpty()) {
            try {
                BirthdateConverter::fromJson(json);
                QFAIL("the date was read");
            } catch (const DecodeError& error) {
                QCOMPARE(error.message(), QStringLiteral("Data inválida"));
                QCOMPARE(error.kind(), DecodeError::Kind::BadBirthdate);
            }
            return;
        }
        const std::optional<DateTime> date = BirthdateConverter::fromJson(json);
        QVERIFY(date);
        QVERIFY(!date->isUtc());
        QCOMPARE(dumped(BirthdateConverter::toJson(date)), dumped(Json(written.toStdString())));
    }

    // A number is a WrongType failure with a message other than the birthdate one. A JSON null
    // reads as no date, and no date writes back as null.
    void birthdateThatIsNotTextIsATypeError() {
        try {
            BirthdateConverter::fromJson(19900105);
            QFAIL("the number was read");
        } catch (const DecodeError& error) {
            QCOMPARE(error.kind(), DecodeError::Kind::WrongType);
            QVERIFY(error.message() != QStringLiteral("Data inválida"));
        }
        QVERIFY(!BirthdateConverter::fromJson(nullptr));
        QVERIFY(BirthdateConverter::toJson(std::nullopt).is_null());
    }

    // padInt adds leading zeros up to the width and never shortens: 12345 at width 4 keeps all
    // five digits.
    void padInt_data() {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        QTest::newRow("padded") << qint64(5) << 2 << "05";
        QTest::newRow("exact") << qint64(1990) << 4 << "1990";
        QTest::newRow("longer is not cut") << qint64(12345) << 4 << "12345";
        QTest::newRow("zero") << qint64(0) << 2 << "00";
    }
    void padInt() {
        QFETCH(qint64, number);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QCOMPARE(kestrova::padInt(number, width), expected);
    }

    // StringToDoubleConverter reads numbers or decimal text. Text that is not wholly a decimal,
    // and any value that is neither number nor text, falls back to 1.0; so "1,5" gives 1.0, not
    // 1.5. Overflow and underflow follow double rules, giving infinity and zero.
    void multiplierReading_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<double>("expected");
        QTest::newRow("decimal text") << "\"1.5\"" << 1.5;
        QTest::newRow("integer number") << "2" << 2.0;
        QTest::newRow("decimal number") << "1.25" << 1.25;
        QTest::newRow("blanks around") << "\" 2.5 \"" << 2.5;
        QTest::newRow("exponent") << "\"-3e2\"" << -300.0;
        QTest::newRow("leading point") << "\".5\"" << 0.5;
        QTest::newRow("trailing point") << "\"5.\"" << 5.0;
        QTest::newRow("decimal comma") << "\"1,5\"" << 1.0;
        QTest::newRow("suffix") << "\"2x\"" << 1.0;
        QTest::newRow("letters") << "\"abc\"" << 1.0;
        QTest::newRow("empty") << "\"\"" << 1.0;
        QTest::newRow("lone exponent") << "\"1e\"" << 1.0;
        QTest::newRow("flag") << "true" << 1.0;
        QTest::newRow("null") << "null" << 1.0;
        QTest::newRow("object") << "{}" << 1.0;
        QTest::newRow("overflow") << "\"1e400\"" << std::numeric_limits<double>::infinity();
        QTest::newRow("underflow") << "\"1e-400\"" << 0.0;
        QTest::newRow("infinity") << "\"-Infinity\"" << -std::numeric_limits<double>::infinity();
    }
    void multiplierReading() {
        QFETCH(QString, json);
        QFETCH(double, expected);
        QCOMPARE(StringToDoubleConverter::fromJson(Json::parse(json.toStdString())), expected);
    }

    // The text NaN reads as a not-a-number double, not as the 1.0 fallback.
    void notANumberText() { QVERIFY(std::isnan(StringToDoubleConverter::fromJson("NaN"))); }

    // Rows pair a double with its text form. Whole values keep a trailing .0, and the shortest
    // text that reads back to the same double is used, so 0.1 + 0.2 shows seventeen digits.
    // Exponent form is used from 1e21 upward and below 1e-6.
    void decimalText_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 2.0 << "2.0";
        QTest::newRow("fraction") << 1.5 << "1.5";
        QTest::newRow("negative") << -0.5 << "-0.5";
        QTest::newRow("shortest form") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("large whole") << 1e20 << "100000000000000000000.0";
        QTest::newRow("exponent from 1e21") << 1e21 << "1e+21";
        QTest::newRow("small") << 0.000001 << "0.000001";
        QTest::newRow("exponent below 1e-6") << 1.5e-7 << "1.5e-7";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "Infinity";
    }
    // The second check reads the text back, so every written form must round-trip to the identical
    // double.
    void decimalText() {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(StringToDoubleConverter::toJson(value), expected);
        QCOMPARE(StringToDoubleConverter::fromJson(expected.toStdString()), value);
    }

    // RawJson equality and hashing ignore the order of object keys and treat 1 and 1.0 as equal,
    // but list order counts. toString writes keys and texts without quotes.
    void rawMapsCompareWhateverTheirKeyOrder() {
        const RawJson a(parsed(R"({"a": 1, "b": {"x": [1, 2.5, null], "y": "t"}})"));
        const RawJson b(parsed(R"({"b": {"y": "t", "x": [1, 2.5, null]}, "a": 1.0})"));
        const RawJson reordered(parsed(R"({"a": 1, "b": {"x": [2.5, 1, null], "y": "t"}})"));
        QVERIFY(a == b);
        QCOMPARE(a.hash(), b.hash());
        QVERIFY(a != reordered);
        QCOMPARE(a.toString(), QStringLiteral("{a: 1, b: {x: [1, 2.5, null], y: t}}"));
    }

    // An enum value has a bare wire text and a text form qualified by its type name. Reading an
    // unknown wire text fails with a message listing every allowed value, and a number where the
    // status text belongs fails naming the record and key.
    void enumerations() {
        QCOMPARE(wireText(FriendStatus::inBattle), QStringLiteral("inBattle"));
        QCOMPARE(enumText(FriendStatus::inBattle), QStringLiteral("FriendStatus.inBattle"));
        QCOMPARE(enumFromWireText<FriendStatus>(u"offline"), FriendStatus::offline);
        QCOMPARE(decodeFailure([] { enumFromWireText<FriendStatus>(u"busy"); }),
                 QStringLiteral("\"busy\" is not one of the values of FriendStatus: online, offline, inBattle"));
        QCOMPARE(decodeFailure([] {
                     Friendship::fromJson({{"status", 1}});
                 }),
                 QStringLiteral("Friendship.status: expected a text, got a number"));
    }

    // An absent list reads as none, while an empty list reads as a present empty list. The two
    // compare unequal and write back as null and [] respectively.
    void absentListIsNoneAndDiffersFromEmpty() {
        const Season absent = Season::fromJson(Json::object());
        const Season empty = Season::fromJson({{"ranking", Json::array()}});
        QVERIFY(!absent.ranking());
        QVERIFY(empty.ranking() && empty.ranking()->empty());
        QVERIFY(absent != empty);
        QVERIFY(absent.toJson().at("ranking").is_null());
        QCOMPARE(dumped(empty.toJson().at("ranking")), QStringLiteral("[]"));
    }

    // Keys match case-sensitively, so "ID" leaves id unset. Unknown keys are dropped, and writing
    // emits every known key, with null where a field is unset.
    void keysMatchExactlyAndUnknownKeysAreIgnored() {
        const Faq faq = Faq::fromJson({{"ID", 3}, {"question", "Q"}, {"extra", {1, 2}}});
        QVERIFY(!faq.id());
        QCOMPARE(*faq.question(), QStringLiteral("Q"));
        QCOMPARE(dumped(faq.toJson()), dumped({{"id", nullptr}, {"question", "Q"}, {"answer", nullptr}}));
    }

    // A copy points at the same fields object as its original rather than duplicating it. The
    // moved-from record still reads its old values, and the moved-to one equals the copy.
    void copiesShareTheirFieldsAndAMovedFromRecordStaysWhole() {
        Faq original({.id = 1, .question = QStringLiteral("Q")});
        const Faq copy = original;
        QCOMPARE(&copy.fields(), &original.fields());
        const Faq moved = std::move(original);
        QCOMPARE(*original.question(), QStringLiteral("Q"));  // NOLINT(bugprone-use-after-move)
        QCOMPARE(moved, copy);
    }

    // Reading a record from a list fails with a message naming the record. recordsFromJson fails
    // with its own message when given an object instead of a list.
    void readingSomethingOtherThanAnObjectFails() {
        QCOMPARE(decodeFailure([] { Faq::fromJson(Json::array()); }),
                 QStringLiteral("Faq: expected an object, got a list"));
        QCOMPARE(decodeFailure([] { recordsFromJson<Faq>(Json::object()); }),
                 QStringLiteral("Expected a list of records"));
    }

    // toString lists fields in declaration order under camelCase names. It writes unset fields as
    // null, enums in qualified form, dates in the shown form and doubles with at least one
    // decimal, and nested records and lists follow the same form.
    void textForm() {
        QCOMPARE(Faq({.id = 1, .question = QStringLiteral("Como?"), .answer = QStringLiteral("Assim.")}).toString(),
                 QStringLiteral("Faq(id: 1, question: Como?, answer: Assim.)"));
        QCOMPARE(Faq().toString(), QStringLiteral("Faq(id: null, question: null, answer: null)"));

        // The member is friend_ in code, but its text form names it friend.
        const Friendship friendship({.id = 2,
                                     .friend_ = QStringLiteral("bruno"),
                                     .createdAt = DateTime::parse(u"2024-05-01T12:00:00.000007Z"),
                                     .status = FriendStatus::inBattle});
        QCOMPARE(friendship.toString(),
                 QStringLiteral("Friendship(id: 2, friend: bruno, createdAt: 2024-05-01 12:00:00.000007Z, "
                                "status: FriendStatus.inBattle)"));
        QCOMPARE(BattleSummary({.score = 2.0, .winRate = 0.5}).toString(),
                 QStringLiteral("BattleSummary(battlesCount: null, victories: null, score: 2.0, winRate: 0.5)"));
        const Season season = Season::fromJson(parsed(R"({"rewards": [{"position": 1, "reward": "500 gemas"}]})"));
        QVERIFY(season.toString().contains(
            QStringLiteral("rewards: [RankingReward(position: 1, reward: 500 gemas)], ranking: null")));
    }
};

// Runs the slots without a GUI application; the moc include supplies the Q_OBJECT code for the
// class defined here.
QTEST_GUILESS_MAIN(RecordRulesTest)
#include "tst_record_rules.moc"
