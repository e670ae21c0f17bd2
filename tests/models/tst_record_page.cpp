// A page's list read straight from its text into records gives what reading the whole tree first
// gives: the same records, the same first failure, the same verdict on text that is no page.
#include "core/json.h"
#include "model_fixtures.h"
#include "models/api/battle.h"
#include "core/decode_error.h"
#include "models/record_page.h"

#include <QTest>

#include <string>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// How a page reads, in a form that compares: its shape, then its records' text or its failure.
QString outcomeOf(const std::function<RecordPage<Battle>()>& read) {
    try {
        const RecordPage<Battle> page = read();
        // The shape number goes on the first line, so readsAsTheTreeReads can take it back out
        // with section 0.
        QStringList parts{QString::number(int(page.shape))};
        for (const Battle& battle : page.records)
            parts << battle.toString();
        return parts.join(QLatin1Char('\n'));
    } catch (const DecodeError& error) {
        // The failure kind and message become text, so two readers' failures compare as strings.
        // The shape is lost here, which is why failing rows are checked against List.
        return QStringLiteral("DecodeError %1: %2").arg(int(error.kind())).arg(error.message());
    }
}

// The reading of the tree: parseJson, the list under "results", recordsFromJson.
RecordPage<Battle> throughTheTree(const QByteArray& text) {
    // This is returned as built when the text does not parse or is not an object. The rows expect
    // NotAnObject for such text, so that is the shape a default page must carry.
    RecordPage<Battle> page;
    const std::optional<Json> tree = parseJson(text);
    if (!tree || !tree->is_object())
        return page;
    // Only the top-level key is looked up, so a "results" inside a battle or another object is
    // ignored.
    const auto list = tree->find("results");
    page.shape = PageShape::NoList;
    if (list == tree->end() || !list->is_array())
        return page;
    page.shape = PageShape::List;
    // The first element that does not decode throws DecodeError here, so a page with one bad
    // battle gives no records at all.
    page.records = recordsFromJson<Battle>(*list);
    return page;
}

// Depth levels of empty arrays, so nested(3) is "[[[]]]".
QByteArray nested(int depth) {
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

}  // namespace

class RecordPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsAsTheTreeReads_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("shape");  // what the page is, as a check on the table itself

        // The fixture's single Battle reply, dumped once and reused in many rows.
        const Json battle = modelFixture(QStringLiteral("battle"))["records"]["Battle"];
        const QByteArray one = QByteArray::fromStdString(battle.dump());
        Json other = battle;
        other["public_id"] = "b-2";
        // Markup, a direction control character, a quote and a backslash: these escapes must come
        // through the streaming read exactly as they come through the tree.
        other["opponent_username"] = "<b>rival</b> \u202e\"\\";
        const QByteArray two = QByteArray::fromStdString(other.dump());
        const QByteArray page = "{\"count\":2,\"next\":null,\"results\":[" + one + "," + two + "]}";
        const int list = int(PageShape::List);
        const int noList = int(PageShape::NoList);
        const int notAnObject = int(PageShape::NotAnObject);

        QTest::newRow("a page") << page << list;
        QTest::newRow("no battles") << QByteArray("{\"results\":[]}") << list;
        QTest::newRow("the list before the other keys") << "{\"results\":[" + one + "],\"count\":1}" << list;
        QTest::newRow("blanks everywhere") << " \n{ \"results\" :\t[ " + one + " ] }\r\n" << list;
        // The key only matches once its escape is read, so the streaming reader has to unescape
        // keys before comparing them.
        QTest::newRow("an escaped key") << "{\"res\\u0075lts\":[" + two + "]}" << list;
        // For duplicated "results" keys, the last one decides. An earlier bad list is never
        // decoded, and a later null turns the page into NoList.
        QTest::newRow("the later of two lists counts")
            << "{\"results\":[" + one + "],\"results\":[" + two + "]}" << list;
        QTest::newRow("a bad list, then a good one") << "{\"results\":[1],\"results\":[" + two + "]}" << list;
        QTest::newRow("a good list, then none") << "{\"results\":[" + one + "],\"results\":null}" << noList;
        // This inner list is just a field of the battle, not the page's list.
        QTest::newRow("a list in a battle is not the page's")
            << QByteArray("{\"results\":[{\"public_id\":\"x\",\"results\":[1,{}]}]}") << list;
        QTest::newRow("a list elsewhere is not the page's") << "{\"other\":{\"results\":[" + one + "]}}" << noList;
        QTest::newRow("keys of a battle given twice")
            << QByteArray("{\"results\":[{\"score\":1,\"score\":2.5}]}") << list;

        // Truncated and broken text, wherever the cut falls.
        for (int cut : {1, 12, 40, int(page.size() / 2), int(page.size()) - 2, int(page.size()) - 1})
            QTest::addRow("cut at %d", cut) << page.left(cut) << notAnObject;
        QTest::newRow("empty") << QByteArray() << notAnObject;
        QTest::newRow("text after the page") << page + "x" << notAnObject;
        QTest::newRow("two pages") << page + page << notAnObject;
        QTest::newRow("a comment") << "/* */" + page << notAnObject;
        // A text-level fault outranks a bad battle: the whole text must be valid JSON before any
        // record failure counts.
        QTest::newRow("a bad battle before a cut") << "{\"results\":[{\"score\":\"muitos\"}," + one << notAnObject;
        QTest::newRow("a bad battle before a fault")
            << QByteArray("{\"results\":[{\"score\":\"muitos\"}],\"count\":01}") << notAnObject;
        // The parser rejects a lone surrogate, invalid UTF-8 and a number past the range of a
        // double, so these never reach the records.
        QTest::newRow("a lone surrogate") << QByteArray("{\"results\":[{\"game\":\"\\ud800\"}]}") << notAnObject;
        QTest::newRow("bytes that are not UTF-8")
            << QByteArray("{\"results\":[{\"game\":\"\xff\xfe\"}]}") << notAnObject;
        QTest::newRow("a number too large for a decimal")
            << QByteArray("{\"results\":[{\"score\":1e400}]}") << notAnObject;

        // Not a page.
        QTest::newRow("a list") << "[" + one + "]" << notAnObject;
        QTest::newRow("a text") << QByteArray("\"results\"") << notAnObject;
        QTest::newRow("null") << QByteArray("null") << notAnObject;
        QTest::newRow("no list") << QByteArray("{\"count\":0}") << noList;
        QTest::newRow("an object for the list") << "{\"results\":" + one + "}" << noList;
        QTest::newRow("a text for the list") << QByteArray("{\"results\":\"[]\"}") << noList;
        QTest::newRow("null for the list") << QByteArray("{\"results\":null}") << noList;

        // Battles of the wrong shape: the first failure in the list's order, once the text is read.
        QTest::newRow("a number for a battle") << "{\"results\":[" + one + ",7]}" << list;
        QTest::newRow("a list for a battle") << "{\"results\":[[" + one + "]]}" << list;
        QTest::newRow("null for a battle") << QByteArray("{\"results\":[null]}") << list;
        QTest::newRow("a text for a score") << QByteArray("{\"results\":[{\"score\":\"10\"}]}") << list;
        QTest::newRow("a number for a name") << QByteArray("{\"results\":[{\"opponent_username\":5}]}") << list;
        QTest::newRow("a flag for coins") << QByteArray("{\"results\":[{\"coins\":true}]}") << list;
        // Whole numbers past any integer type, and decimals past the signed 64-bit range, must
        // fail as coins, not wrap or be clipped.
        QTest::newRow("coins beyond an integer")
            << QByteArray("{\"results\":[{\"coins\":18446744073709551615},{\"coins\":1e300}]}") << list;
        QTest::newRow("coins of a huge decimal") << QByteArray("{\"results\":[{\"coins\":-9.3e18}]}") << list;
        QTest::newRow("a date that is none") << QByteArray("{\"results\":[{\"created_at\":\"ontem\"}]}") << list;
        QTest::newRow("scores that are not objects") << QByteArray("{\"results\":[{\"scores\":[1]}]}") << list;
        QTest::newRow("a mission that is a list")
            << QByteArray("{\"results\":[{\"selected_extra_mission\":[]}]}") << list;
        // Only the first bad battle's message is reported; the second is never reached.
        QTest::newRow("two bad battles: the first fails the list")
            << QByteArray("{\"results\":[{\"score\":\"a\"},{\"coins\":\"b\"}]}") << list;
        QTest::newRow("a bad battle, then text after the page")
            << QByteArray("{\"results\":[{\"score\":\"a\"}]} {}") << notAnObject;
        QTest::newRow("a bad list, then none") << QByteArray("{\"results\":[7],\"results\":{}}") << noList;

        // Nesting: as deep as parseJson takes, and one more.
        QTest::newRow("deep scores") << "{\"results\":[{\"scores\":[{\"a\":" + nested(kMaxJsonDepth - 5) + "}]}]}"
                                     << list;
        QTest::newRow("too deep in a battle")
            << "{\"results\":[{\"scores\":[{\"a\":" + nested(kMaxJsonDepth - 4) + "}]}]}" << notAnObject;
        // The depth limit covers the whole text, including keys beside the list and elements after
        // one that would fail.
        QTest::newRow("too deep beside the list")
            << "{\"results\":[" + one + "],\"x\":" + nested(kMaxJsonDepth) + "}" << notAnObject;
        QTest::newRow("too deep in a bad list") << "{\"results\":[1," + nested(kMaxJsonDepth) + "]}" << notAnObject;
    }
    void readsAsTheTreeReads() {
        QFETCH(QByteArray, text);
        QFETCH(int, shape);
        const QString expected = outcomeOf([&] { return throughTheTree(text); });
        // The row is what its name says (a check of the table, not of the reader).
        const bool failed = expected.startsWith(QLatin1String("DecodeError"));
        // Only a list's records can fail to decode, so a failing row must be marked List. Every
        // other row's first line must be the shape it names.
        QVERIFY2(failed ? shape == int(PageShape::List) : expected.section(QLatin1Char('\n'), 0, 0).toInt() == shape,
                 qPrintable(expected));
        // The streaming reader must match the tree reading in everything: shape, records' text, or
        // the first failure's kind and message.
        QCOMPARE(outcomeOf([&] { return recordsInPage<Battle>(text, "results"); }), expected);
    }

    // Records read from a page hold one copy of each text the rows repeat; read alone, each has its own.
    void repeatedTextsAreHeldOnce() {
        // Two battles repeat "WON" and "Abates", while their games differ.
        const QByteArray text =
            "{\"results\":[{\"result\":\"WON\",\"game\":\"VALORANT\",\"score_order\":[{\"label\":"
            "\"Abates\"}]},{\"result\":\"WON\",\"game\":\"LEAGUE_OF_LEGENDS\",\"score_order\":[{\"label\":"
            "\"Abates\"}]}]}";
        const std::vector<Battle> battles = recordsInPage<Battle>(text, "results").records;
        QCOMPARE(battles.size(), std::size_t(2));
        QCOMPARE(*battles[1].result(), QStringLiteral("WON"));
        // Equal data pointers show that both QStrings share one buffer, not just equal contents.
        QCOMPARE(battles[1].result()->constData(), battles[0].result()->constData());
        QCOMPARE((*battles[1].scoreOrder())[0].label()->constData(),
                 (*battles[0].scoreOrder())[0].label()->constData());
        // Texts that differ stay separate values.
        QCOMPARE(*battles[0].game(), QStringLiteral("VALORANT"));
        QCOMPARE(*battles[1].game(), QStringLiteral("LEAGUE_OF_LEGENDS"));

        const Json one = Json::parse(R"({"result": "WON"})");
        // Two separate reads share nothing, so the sharing only holds within one page read.
        QVERIFY(Battle::fromJson(one).result()->constData() != Battle::fromJson(one).result()->constData());
    }

    // Each element goes to the reader as soon as it is read, in order; once it wants no more it
    // gets none, and a fault further on still makes the text no page.
    void elementsComeOneByOneUntilRefused() {
        // The elements are of mixed kinds because the callback gets raw Json, not decoded battles.
        const QByteArray text = "{\"results\":[{\"n\":1},2,[3],{\"n\":4}],\"count\":4}";
        QStringList seen;
        int restarts = 0;
        // The callback returns true while fewer than wanted elements have been seen. With take(2),
        // it returns false after the second element, and the walk passes on nothing more.
        const auto take = [&](int wanted) {
            return [&seen, wanted](const Json& element) {
                seen << QString::fromStdString(element.dump());
                return seen.size() < wanted;
            };
        };
        const auto restart = [&] { ++restarts; };
        QCOMPARE(walkListInPage(text, "results", restart, take(100)), PageShape::List);
        QCOMPARE(seen, QStringList({"{\"n\":1}", "2", "[3]", "{\"n\":4}"}));
        // One full walk over this text calls restart exactly once.
        QCOMPARE(restarts, 1);

        seen.clear();
        QCOMPARE(walkListInPage(text, "results", restart, take(2)), PageShape::List);
        QCOMPARE(seen, QStringList({"{\"n\":1}", "2"}));

        seen.clear();
        // Dropping the last brace breaks the text after both elements were already delivered.
        // Callers must wait for the returned shape before trusting anything the callback saw.
        QCOMPARE(walkListInPage(text.chopped(1), "results", restart, take(2)), PageShape::NotAnObject);
        QCOMPARE(seen, QStringList({"{\"n\":1}", "2"}));
    }
};

QTEST_MAIN(RecordPageTest)
#include "tst_record_page.moc"
