/*
 * Qt Test cases for the app's text helpers: money text from coin counts, score text, e-mail
 * checks, date parsing, and the upper-case and mask input formatters, both called directly and
 * attached to a real QLineEdit. Data-driven tests pair an _data slot that adds rows with a test
 * slot that reads them through QFETCH. Two tests change shared state: the URL launcher handler and
 * the invite link held in AppConfig. cleanup() restores both after every test function. The
 * openDiscord tests install a recording handler, so no real browser is ever opened.
 */
#include "core/app_config.h"
#include "core/discord.h"
#include "core/formatters.h"
#include "core/mask_text_input_formatter.h"
#include "core/text_input_formatter.h"
#include "core/url_launcher.h"
#include "hostile_server.h"
#include "test_support.h"
#include "widgets/text_input_formatting.h"

#include <QLineEdit>
#include <QTest>

using namespace kestrova;

namespace {
// Copies the whole current config and changes only the invite URL, so every other setting survives
// the override.
void setInviteLink(const QString& link) {
    AppConfig config = AppConfig::current();
    config.discordInviteUrl = link;
    AppConfig::override(config);
}
}  // namespace

class TestFormatters : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test function. A hostile link or a fake handler set by one test would
    // otherwise reach the next, including the real default link.
    void cleanup() {
        url_launcher::setHandler(nullptr);
        setInviteLink(QStringLiteral("https://discord.gg/kestrova"));
    }

    // Rows imply 5 cents per coin, a comma as the decimal mark and no thousands grouping. For
    // example, 12345 coins times 5 gives 61725 cents, written "617,25".
    void coinToBRL_data() {
        QTest::addColumn<qint64>("coins");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << qint64(0) << QStringLiteral("0,00");
        QTest::newRow("one") << qint64(1) << QStringLiteral("0,05");
        QTest::newRow("one real") << qint64(20) << QStringLiteral("1,00");
        QTest::newRow("no grouping") << qint64(12345) << QStringLiteral("617,25");
        QTest::newRow("thousands") << qint64(2000000) << QStringLiteral("100000,00");
        QTest::newRow("negative") << qint64(-3) << QStringLiteral("-0,15");
        QTest::newRow("negative whole") << qint64(-40) << QStringLiteral("-2,00");
        // Binary fractions would drift here; whole cents do not.
        QTest::newRow("large") << qint64(123456789012345) << QStringLiteral("6172839450617,25");
        // The minimum qint64 times 5 is -46116860184273879040 cents, which lies beyond the qint64
        // range. The expected text is still exact.
        QTest::newRow("lowest") << std::numeric_limits<qint64>::min() << QStringLiteral("-461168601842738790,40");
    }
    void coinToBRL() {
        QFETCH(qint64, coins);
        QFETCH(QString, text);
        // Whole strings are compared, so the sign, the separator and both decimal digits must all
        // match.
        QCOMPARE(kestrova::coinToBRL(coins), text);
    }

    // Rows expect the shortest decimal text that reads back to the same double, with at least one
    // fractional digit, as in 12.0 giving "12.0".
    void scoreText_data() {
        QTest::addColumn<double>("score");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("whole") << 12.0 << "12.0";
        QTest::newRow("three decimals") << 135.452 << "135.452";
        QTest::newRow("shortest, not the binary digits") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("a tenth") << 0.1 << "0.1";
        QTest::newRow("negative") << -3.0 << "-3.0";
    }
    void scoreText() {
        QFETCH(double, score);
        QFETCH(QString, expected);
        QCOMPARE(kestrova::scoreText(score), expected);
        // Checks the round trip: the produced text must parse back to exactly the same double.
        QCOMPARE(kestrova::scoreText(score).toDouble(), score);
    }

    // Together the rows show the check is tied to the start of the text, so a leading blank fails,
    // but it accepts words after the address. Hyphens may not begin or end a domain label, the
    // last label may not be digits, and the local part is ASCII only.
    void emailIsValid_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << QStringLiteral("ana@kestrova.com") << true;
        QTest::newRow("hyphen in the domain") << QStringLiteral("ana@minha-empresa.com.br") << true;
        QTest::newRow("hyphens and digits") << QStringLiteral("a.b+c@mail-2-go.io") << true;
        QTest::newRow("subdomain") << QStringLiteral("ana@mail.minha-empresa.com") << true;
        QTest::newRow("words after it") << QStringLiteral("ana@kestrova.com e mais") << true;
        QTest::newRow("second dot") << QStringLiteral("ana@kestrova.com.br") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("no at sign") << QStringLiteral("ana.kestrova.com") << false;
        QTest::newRow("no dot after the at sign") << QStringLiteral("ana@kestrova") << false;
        QTest::newRow("leading hyphen") << QStringLiteral("ana@-empresa.com") << false;
        QTest::newRow("trailing hyphen") << QStringLiteral("ana@empresa-.com") << false;
        QTest::newRow("no local part") << QStringLiteral("@kestrova.com") << false;
        QTest::newRow("leading blank") << QStringLiteral(" ana@kestrova.com") << false;
        QTest::newRow("digits after the dot") << QStringLiteral("ana@kestrova.123") << false;
        QTest::newRow("accented local part") << QStringLiteral("joão@kestrova.com") << false;
    }
    void emailIsValid() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const std::optional<QString> error = kestrova::emailIsValid(text);
        // An empty optional means valid. Any error must carry this exact message.
        QCOMPARE(!error.has_value(), valid);
        if (error)
            QCOMPARE(*error, QStringLiteral("E-mail inválido"));
    }

    // base and extent are the selection ends given to the edit, and each row expects them returned
    // unchanged.
    void upperCaseFormatter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("extent");
        QTest::addColumn<QString>("upper");
        QTest::newRow("caret at the end") << QStringLiteral("abc") << 3 << 3 << QStringLiteral("ABC");
        QTest::newRow("caret inside") << QStringLiteral("kes1trova") << 2 << 2 << QStringLiteral("KES1TROVA");
        QTest::newRow("selection kept") << QStringLiteral("ação") << 1 << 3 << QStringLiteral("AÇÃO");
        QTest::newRow("already upper") << QStringLiteral("CPF") << 0 << 3 << QStringLiteral("CPF");
        // "i" must become a plain "I", whatever the system locale.
        QTest::newRow("language-independent i") << QStringLiteral("istanbul") << 8 << 8 << QStringLiteral("ISTANBUL");
        // The text grows from 6 to 7 characters, yet the caret is expected to stay at 6.
        QTest::newRow("lengthening letter") << QStringLiteral("straße") << 6 << 6 << QStringLiteral("STRASSE");
    }
    void upperCaseFormatter() {
        QFETCH(QString, text);
        QFETCH(int, base);
        QFETCH(int, extent);
        QFETCH(QString, upper);
        // The old value's text plays no part. The edit has a composing range of 0 to 2, and the
        // result must clear it to -1, -1.
        const TextEditingValue old{QStringLiteral("ignored"), 0, 0, -1, -1};
        const TextEditingValue edited{text, base, extent, 0, 2};
        const TextEditingValue result = UpperCaseTextFormatter().formatEditUpdate(old, edited);
        QCOMPARE(result.text, upper);
        QCOMPARE(result.selectionBase, base);
        QCOMPARE(result.selectionExtent, extent);
        QCOMPARE(result.composingStart, -1);
        QCOMPARE(result.composingEnd, -1);
    }

    void typingIntoAFieldShowsUpperCaseWithTheCaretKept() {
        QLineEdit field;
        // Attaches the formatter to a real widget, so typing goes through the same path as user
        // input.
        applyTextInputFormatters(&field, {std::make_shared<UpperCaseTextFormatter>()});
        field.show();
        QTest::keyClicks(&field, QStringLiteral("kestrova"));
        QCOMPARE(field.text(), QStringLiteral("KESTROVA"));
        QCOMPARE(field.cursorPosition(), 8);
        // After inserting "x" at position 3, the caret must land at 4, just after the new letter
        // rather than at the end.
        field.setCursorPosition(3);
        QTest::keyClicks(&field, QStringLiteral("x"));
        QCOMPARE(field.text(), QStringLiteral("KESXTROVA"));
        QCOMPARE(field.cursorPosition(), 4);
    }

    void openDiscordOpensTheInviteLink() {
        QList<QUrl> opened;
        // The handler records each URL and reports success, so no browser is involved.
        url_launcher::setHandler([&](const QUrl& url) {
            opened.append(url);
            return true;
        });
        QVERIFY(openDiscord());
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().scheme(), QStringLiteral("https"));
        // Changing the config between calls shows that openDiscord reads the link again on each
        // call.
        setInviteLink(QStringLiteral("https://discord.gg/outro"));
        QVERIFY(openDiscord());
        QCOMPARE(opened.last(), QUrl(QStringLiteral("https://discord.gg/outro")));
    }

    void openDiscordRefusesOtherSchemes_data() {
        QTest::addColumn<QString>("link");
        // One row per address from testing::hostileAddresses, named by its "what" text.
        for (const testing::HostileAddress& hostile : testing::hostileAddresses())
            QTest::newRow(hostile.what) << hostile.address;
    }
    void openDiscordRefusesOtherSchemes() {
        QFETCH(QString, link);
        bool asked = false;
        // The assignment's value, true, is also the handler's return value. The test expects the
        // handler never to run.
        url_launcher::setHandler([&](const QUrl&) { return asked = true; });
        setInviteLink(link);
        testing::LogCapture log;
        QVERIFY(!openDiscord());
        QVERIFY(!asked);
        // The refusal must be logged with the offending link, preceded by a space.
        QVERIFY(log.containsText(QStringLiteral(" ") + link));
    }

    void openDiscordReportsABrowserThatFails() {
        // A handler that returns false stands for a browser that fails to open. openDiscord must
        // then return false and log its own name.
        url_launcher::setHandler([](const QUrl&) { return false; });
        testing::LogCapture log;
        QVERIFY(!openDiscord());
        QVERIFY(log.containsText(QStringLiteral("openDiscord")));
    }

    // One edit of a CPF field: the text and caret before it, the text and caret the edit left.
    void cpfMask_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("beforeCaret");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<int>("editedCaret");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        // Each row gives: the text and caret before the edit, the raw edited text and caret, then
        // the text and caret expected after formatting.
        QTest::newRow("first digit") << QString() << 0 << QStringLiteral("1") << 1 << QStringLiteral("1") << 1;
        // The dot shows only once the digit after it is typed.
        QTest::newRow("before a dot") << QStringLiteral("12") << 2 << QStringLiteral("123") << 3
                                      << QStringLiteral("123") << 3;
        // The fourth digit brings in the dot before it, so the caret moves from 4 to 5.
        QTest::newRow("past a dot") << QStringLiteral("123") << 3 << QStringLiteral("1234") << 4
                                    << QStringLiteral("123.4") << 5;
        // A letter is rejected, and both the text and the caret revert to the previous value.
        QTest::newRow("a letter") << QStringLiteral("123.4") << 5 << QStringLiteral("123.4a") << 6
                                  << QStringLiteral("123.4") << 5;
        QTest::newRow("full") << QStringLiteral("123.456.789-0") << 13 << QStringLiteral("123.456.789-01") << 14
                              << QStringLiteral("123.456.789-01") << 14;
        // A twelfth digit is dropped once all 11 slots are full.
        QTest::newRow("beyond the mask") << QStringLiteral("123.456.789-01") << 14 << QStringLiteral("123.456.789-012")
                                         << 15 << QStringLiteral("123.456.789-01") << 14;
        QTest::newRow("pasted with its marks")
            << QString() << 0 << QStringLiteral("123.456.789-01") << 14 << QStringLiteral("123.456.789-01") << 14;
        // Eleven bare digits are re-masked whole, with the caret at the end of the 14 masked
        // characters.
        QTest::newRow("pasted bare") << QString() << 0 << QStringLiteral("12345678901") << 11
                                     << QStringLiteral("123.456.789-01") << 14;
        // Deleting a mark takes the digit before it along.
        QTest::newRow("backspace over a dot")
            << QStringLiteral("123.4") << 4 << QStringLiteral("1234") << 3 << QStringLiteral("124") << 2;
        QTest::newRow("backspace a digit")
            << QStringLiteral("123.45") << 6 << QStringLiteral("123.4") << 5 << QStringLiteral("123.4") << 5;
        // The digits 129345 are re-masked as "129.345". The caret stays at 3, right after the
        // inserted 9.
        QTest::newRow("digit in the middle")
            << QStringLiteral("123.45") << 2 << QStringLiteral("1293.45") << 3 << QStringLiteral("129.345") << 3;
        QTest::newRow("everything cleared") << QStringLiteral("123.456") << 7 << QString() << 0 << QString() << 0;
    }
    void cpfMask() {
        QFETCH(QString, before);
        QFETCH(int, beforeCaret);
        QFETCH(QString, edited);
        QFETCH(int, editedCaret);
        QFETCH(QString, text);
        QFETCH(int, caret);
        // Each value is given a collapsed selection: the caret serves as both base and extent.
        const MaskTextInputFormatter mask(QStringLiteral("###.###.###-##"));
        const TextEditingValue result =
            mask.formatEditUpdate({before, beforeCaret, beforeCaret}, {edited, editedCaret, editedCaret});
        QCOMPARE(result.text, text);
        QCOMPARE(result.selectionBase, caret);
        QCOMPARE(result.selectionExtent, caret);
    }

    void maskedTextAndDigits() {
        const MaskTextInputFormatter date(QStringLiteral("##/##/####"));
        // capacity counts the '#' slots: 2 + 2 + 4 gives 8.
        QCOMPARE(date.capacity(), 8);
        QCOMPARE(date.maskText(QStringLiteral("29022000")), QStringLiteral("29/02/2000"));
        // For "290", a mark is placed only when a digit follows it, so the result ends at "29/0"
        // with no trailing slash.
        QCOMPARE(date.maskText(QStringLiteral("290")), QStringLiteral("29/0"));
        const MaskTextInputFormatter cpf(QStringLiteral("###.###.###-##"));
        QCOMPARE(cpf.unmaskText(QStringLiteral("123.456.789-01")), QStringLiteral("12345678901"));
        QCOMPARE(cpf.unmaskText(QStringLiteral("123.45")), QStringLiteral("12345"));
        // unmaskText keeps only the slot characters, and empty input stays empty.
        QCOMPARE(cpf.unmaskText(QString()), QString());
    }

    void lettersAndDigitsMask() {
        // The Steam codes: letters and digits in the slots, the dashes the mask's own.
        const MaskTextInputFormatter code(QStringLiteral("####-#####-####"),
                                          MaskTextInputFormatter::Slot::letterOrDigit);
        // 4 + 5 + 4 slots give 13.
        QCOMPARE(code.capacity(), 13);
        // Characters beyond the 13 slots are dropped.
        QCOMPARE(code.maskText(QStringLiteral("7bXXzr8K1dh4m9extra")), QStringLiteral("7bXX-zr8K1-dh4m"));
        // Line breaks, the space, the typed dash and the non-ASCII "ç" are all dropped. Only ASCII
        // letters and digits fill the slots.
        QCOMPARE(code.maskText(QStringLiteral("7b\r\nXX zr-ç8")), QStringLiteral("7bXX-zr8"));
        QCOMPARE(code.unmaskText(QStringLiteral("7bXX-zr8")), QStringLiteral("7bXXzr8"));
        // Deleting the "z" leaves a trailing dash. The formatter removes it, just as it removes a
        // trailing dot in the CPF rows.
        const TextEditingValue deleted =
            code.formatEditUpdate({QStringLiteral("7bXX-z"), 6, 6}, {QStringLiteral("7bXX-"), 5, 5});
        QCOMPARE(deleted.text, QStringLiteral("7bXX"));
        // The digit mask still takes digits only.
        QCOMPARE(MaskTextInputFormatter(QStringLiteral("##/##")).maskText(QStringLiteral("a1b2c3")),
                 QStringLiteral("12/3"));
    }

    void typingIntoAMaskedField() {
        QLineEdit field;
        applyTextInputFormatters(&field, {std::make_shared<MaskTextInputFormatter>(QStringLiteral("##/##/####"))});
        field.show();
        // The "x" and the typed "/" are rejected, and the mask supplies its own slashes. That
        // leaves the digits 31041999, shown as "31/04/1999".
        QTest::keyClicks(&field, QStringLiteral("3x10/41999"));
        QCOMPARE(field.text(), QStringLiteral("31/04/1999"));
        QCOMPARE(field.cursorPosition(), 10);
        QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::keyClick(&field, Qt::Key_Backspace);
        // Four backspaces remove the year. The slash they would leave at the end is dropped too.
        QCOMPARE(field.text(), QStringLiteral("31/04"));
        QTest::keyClick(&field, Qt::Key_Backspace);
        QCOMPARE(field.text(), QStringLiteral("31/0"));
    }

    // Rows show day/month/year order with calendar checks, single-digit parts allowed, and exactly
    // three parts.
    void toDateTime_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("leap day") << QStringLiteral("29/02/2000") << true;
        QTest::newRow("no leap day") << QStringLiteral("29/02/2001") << false;
        QTest::newRow("31 April") << QStringLiteral("31/04/2000") << false;
        QTest::newRow("month 13") << QStringLiteral("01/13/2000") << false;
        QTest::newRow("day 0") << QStringLiteral("00/01/2000") << false;
        QTest::newRow("short parts") << QStringLiteral("1/2/2000") << true;
        QTest::newRow("two parts") << QStringLiteral("01/2000") << false;
        QTest::newRow("four parts") << QStringLiteral("01/01/20/00") << false;
        QTest::newRow("not a number") << QStringLiteral("aa/01/2000") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void toDateTime() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        if (!valid) {
            // Invalid text must throw std::invalid_argument carrying the Portuguese message.
            // Returning normally is a failure.
            try {
                kestrova::toDateTime(text);
                QFAIL("accepted");
            } catch (const std::invalid_argument& error) {
                QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Data inválida"));
            }
            return;
        }
        // For valid rows, each parsed field must equal the matching number in the text.
        const DateParts parts = kestrova::toDateTime(text).parts();
        const QStringList numbers = text.split(QLatin1Char('/'));
        QCOMPARE(parts.day, numbers[0].toInt());
        QCOMPARE(parts.month, numbers[1].toInt());
        QCOMPARE(parts.year, numbers[2].toInt());
    }
};

// QTEST_MAIN supplies main() and the application object that the QLineEdit tests need.
QTEST_MAIN(TestFormatters)
#include "tst_formatters.moc"
