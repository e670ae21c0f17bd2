#include "platform/arguments.h"

#include <QTest>

using namespace kestrova::platform;

class ArgumentsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void utf16Conversion() {
        QCOMPARE(utf16ToUtf8(u"kestrova://dashboard"), std::optional<std::string>("kestrova://dashboard"));
        QCOMPARE(utf16ToUtf8(u"ação"), std::optional<std::string>("ação"));
        QCOMPARE(utf16ToUtf8(u"\U0001F600"), std::optional<std::string>("\xF0\x9F\x98\x80"));
        QCOMPARE(utf16ToUtf8(u""), std::optional<std::string>(""));
        const char16_t lone[] = {u'a', char16_t(0xD800), u'b', 0};
        QCOMPARE(utf16ToUtf8(lone), std::optional<std::string>());
        const char16_t lowOnly[] = {char16_t(0xDC00), 0};
        QCOMPARE(utf16ToUtf8(lowOnly), std::optional<std::string>());
    }

    void invalidArgumentsBecomeEmptyInPlace() {
        char program[] = "kestrova_app";
        char good[] = "multi_window";
        char bad[] = "\xC3\x28";
        char overlong[] = "\xC0\xAF";
        char surrogate[] = "\xED\xA0\x80";
        char last[] = "fim";
        char* argv[] = {program, good, bad, overlong, surrogate, last};
        const std::vector<std::string> arguments = commandLineArguments(6, argv);
        const std::vector<std::string> expected = {"multi_window", "", "", "", "fim"};
        QCOMPARE(arguments, expected);
    }
};

QTEST_GUILESS_MAIN(ArgumentsTest)
#include "tst_arguments.moc"
