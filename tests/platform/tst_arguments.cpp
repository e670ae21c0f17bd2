/*
 * Tests the platform helpers that turn raw command-line input into UTF-8 strings and trim the
 * arguments down to a single link. utf16ToUtf8 yields an empty optional rather than a partial
 * result when any surrogate is unpaired. commandLineArguments skips the program path and turns
 * each invalid UTF-8 argument into an empty string, keeping its position. keepOnlyTheLink is
 * checked in its vector form and in its argc/argv form, and both must agree row by row.
 */
#include "platform/arguments.h"

#include <QTest>

using namespace kestrova::platform;

class ArgumentsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void utf16Conversion() {
        QCOMPARE(utf16ToUtf8(u"kestrova://dashboard"), std::optional<std::string>("kestrova://dashboard"));
        QCOMPARE(utf16ToUtf8(u"ação"), std::optional<std::string>("ação"));
        // A code point outside the BMP arrives as a surrogate pair and must come out as one
        // four-byte UTF-8 sequence.
        QCOMPARE(utf16ToUtf8(u"\U0001F600"), std::optional<std::string>("\xF0\x9F\x98\x80"));
        QCOMPARE(utf16ToUtf8(u""), std::optional<std::string>(""));
        // A high surrogate followed by an ordinary character is unpaired, so the whole conversion
        // fails, including the valid characters around it.
        const char16_t lone[] = {u'a', char16_t(0xD800), u'b', 0};
        QCOMPARE(utf16ToUtf8(lone), std::optional<std::string>());
        const char16_t lowOnly[] = {char16_t(0xDC00), 0};
        QCOMPARE(utf16ToUtf8(lowOnly), std::optional<std::string>());
    }

    void invalidArgumentsBecomeEmptyInPlace() {
        char program[] = "kestrova_app";
        char good[] = "multi_window";
        // A two-byte lead byte followed by a byte that is not a continuation byte.
        char bad[] = "\xC3\x28";
        char overlong[] = "\xC0\xAF";
        char surrogate[] = "\xED\xA0\x80";
        char last[] = "fim";
        char* argv[] = {program, good, bad, overlong, surrogate, last};
        // The first argument, the program path, is not in the result, and each of the three
        // invalid arguments becomes "" in its own slot, so later indexes are unchanged.
        const std::vector<std::string> arguments = commandLineArguments(6, argv);
        const std::vector<std::string> expected = {"multi_window", "", "", "", "fim"};
        QCOMPARE(arguments, expected);
    }

    void onlyTheLinkStays_data() {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("link alone") << QStringList{"kestrova://dashboard/store"}
                                    << QStringList{"kestrova://dashboard/store"};
        QTest::newRow("options after the link")
            << QStringList{"kestrova://x", "-platform", "minimal", "-plugin", "evil"} << QStringList{"kestrova://x"};
        QTest::newRow("options before the link")
            << QStringList{"-style", "fusion", "kestrova://dashboard/faq", "-reverse"}
            << QStringList{"kestrova://dashboard/faq"};
        QTest::newRow("the first of two links")
            << QStringList{"kestrova://a", "kestrova://b"} << QStringList{"kestrova://a"};
        QTest::newRow("scheme in capitals")
            << QStringList{"KESTROVA://a", "-platform", "minimal"} << QStringList{"KESTROVA://a"};
        // With no argument starting with the scheme, every argument is kept as given.
        QTest::newRow("no link") << QStringList{"multi_window", "1", "{}"} << QStringList{"multi_window", "1", "{}"};
        QTest::newRow("a link that is not at the start")
            << QStringList{"-x", "see kestrova://a"} << QStringList{"-x", "see kestrova://a"};
        QTest::newRow("scheme alone is not a link")
            << QStringList{"kestrova:/", "-x"} << QStringList{"kestrova:/", "-x"};
        QTest::newRow("nothing") << QStringList{} << QStringList{};
    }
    void onlyTheLinkStays() {
        QFETCH(QStringList, given);
        QFETCH(QStringList, kept);
        std::vector<std::string> arguments;
        for (const QString& argument : given)
            arguments.push_back(argument.toStdString());
        std::vector<std::string> expected;
        for (const QString& argument : kept)
            expected.push_back(argument.toStdString());
        QCOMPARE(keepOnlyTheLink(arguments), expected);

        // main's argc and argv, as Qt will read them: the program path first, a null last.
        std::vector<QByteArray> storage = {QByteArrayLiteral("kestrova_app")};
        for (const QString& argument : given)
            storage.push_back(argument.toUtf8());
        // The pointers refer to the QByteArray buffers in storage, so storage must outlive argv
        // and must not be changed after this point.
        std::vector<char*> argv;
        for (QByteArray& argument : storage)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        int argc = int(storage.size());
        // The argc/argv form works in place: it shrinks argc and moves the kept arguments up
        // behind argv[0].
        keepOnlyTheLink(argc, argv.data());
        QCOMPARE(argc, int(expected.size()) + 1);
        QCOMPARE(QByteArray(argv[0]), QByteArrayLiteral("kestrova_app"));
        for (int i = 1; i < argc; ++i)
            QCOMPARE(std::string(argv[std::size_t(i)]), expected[std::size_t(i - 1)]);
        // The list must stay null-terminated at its new length, as Qt expects of argv.
        QCOMPARE(argv[std::size_t(argc)], nullptr);
    }
};

QTEST_GUILESS_MAIN(ArgumentsTest)
#include "tst_arguments.moc"
