// Markdown from the back end within its caps: texts whose layout would hold the window (a long
// word, a long line, a wide table, a huge document) are cut before they are set, and still show.
#include "core/markdown_caps.h"
#include "test_support.h"
#include "theme/colors.h"
#include "theme/vantor_aura/theme.h"
#include "widgets/markdown_view.h"

#include <QTest>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

using namespace kestrova;

namespace {

const QString kEllipsis(QChar(0x2026));

QString repeated(const QString& part, qsizetype times) {
    return part.repeated(times);
}

}  // namespace

class MarkdownViewTest : public QObject {
    Q_OBJECT

private slots:
    void caps_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString word = repeated(QStringLiteral("a"), markdown::kMaxWordLength);
        QTest::newRow("within every cap") << "# Título\n\nUm *texto* com | barras |"
                                          << "# Título\n\nUm *texto* com | barras |";
        QTest::newRow("a word at the cap") << word << word;
        QTest::newRow("a longer word") << "início " + word + "bbbb fim"
                                       << "início " + word + kEllipsis + " fim";
        QTest::newRow("a word cut between a pair")
            << repeated(QStringLiteral("a"), markdown::kMaxWordLength - 1) + QStringLiteral("😀😀")
            << repeated(QStringLiteral("a"), markdown::kMaxWordLength - 1) + kEllipsis;
        const QString row = "|" + repeated(QStringLiteral(" c |"), markdown::kMaxTableColumns);
        QTest::newRow("a table at the cap") << row + "\n" + row << row + "\n" + row;
        QTest::newRow("a wider table keeps its first columns") << row + " d | e |\n" + row + " d |" << row + "\n" + row;
        QTest::newRow("escaped pipes are text") << "|" + repeated(QStringLiteral(" \\| "), 40) + "|"
                                                << "|" + repeated(QStringLiteral(" \\| "), 40) + "|";
        const QString line = repeated(QStringLiteral("palavra "), markdown::kMaxLineLength / 8);
        QTest::newRow("a line at the cap") << line + "\nfim" << line + "\nfim";
        QTest::newRow("a longer line") << line + "mais\nfim" << line + kEllipsis + "\nfim";
        const QString lines = repeated(QStringLiteral("- item\n"), markdown::kMaxLines - 1) + "fim";
        QTest::newRow("lines at the cap") << lines << lines;
        QTest::newRow("more lines end the document")
            << lines + "\nmais\noutra" << repeated(QStringLiteral("- item\n"), markdown::kMaxLines - 1) + "fim\n";
        const QString rows = repeated(QStringLiteral("| a |\n"), markdown::kMaxTableRows);
        QTest::newRow("table rows at the cap") << rows + "fim" << rows + "fim";
        QTest::newRow("more rows end the document") << rows + "| b |\nfim" << rows;
        // Table cells over the document, a line's borders and one more: 800, here 50 lines of 16.
        const QString sixteenCells = repeated(QStringLiteral("| c "), 14) + "|\n";
        const QString fiftyLines = repeated(sixteenCells, 50);
        QTest::newRow("table cells at the cap") << fiftyLines + "fim" << fiftyLines + "fim";
        QTest::newRow("more cells end the document") << fiftyLines + sixteenCells + "fim" << fiftyLines;
        const QString marks = repeated(QStringLiteral("`a "), markdown::kMaxCodeMarks);
        QTest::newRow("code marks at the cap") << marks + "fim" << marks + "fim";
        QTest::newRow("more code marks end the document") << marks + "b ``c`` d\nfim" << marks + "b " + kEllipsis;
    }
    void caps() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const markdown::Capped capped = markdown::cap(text);
        QCOMPARE(capped.text, expected);
        // Only a whole-document cap loses the document's end; a cut word or line keeps what follows.
        QCOMPARE(capped.cutShort, QByteArray(QTest::currentDataTag()).startsWith("more "));
    }

    void aHugeDocumentIsCut() {
        const QString lines = repeated(
            QStringLiteral("Uma linha de texto, longa o bastante para que o tamanho corte antes das linhas.\n"),
            markdown::kMaxLength / 40);
        const QString shown = markdown::capped(lines);
        QVERIFY(shown.size() <= markdown::kMaxLength + 1);
        QVERIFY(shown.endsWith(kEllipsis));
        QVERIFY(lines.startsWith(shown.chopped(1)));
    }

    // What froze the window before the caps; each now shows its start and where it was cut.
    void hostileDocumentsShowCut_data() {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("columns");  // of the table it shows; 0: none
        QTest::newRow("a 200 KB word") << "Resposta: " + repeated(QStringLiteral("x"), 200 * 1024) << "Resposta: xxx"
                                       << 0;
        QTest::newRow("a 5 MB line") << "Linha: " + repeated(QStringLiteral("ab "), 5 * 1024 * 1024 / 3)
                                     << "Linha: ab ab" << 0;
        QTest::newRow("a 5000-column table")
            << "|" + repeated(QStringLiteral(" a |"), 5000) + "\n|" + repeated(QStringLiteral("---|"), 5000) + "\n|" +
                   repeated(QStringLiteral(" 1 |"), 5000)
            << "" << markdown::kMaxTableColumns;
        // Within the length's cap, every one: they held the window for minutes.
        QTest::newRow("a table of one column, 16380 rows")
            << "| a |\n|---|\n" + repeated(QStringLiteral("| b |\n"), 16378) << "" << 1;
        QTest::newRow("16 columns, 1900 rows")
            << repeated(QStringLiteral("| a "), 16) + "|\n" + repeated(QStringLiteral("|---"), 16) + "|\n" +
                   repeated(repeated(QStringLiteral("|b"), 16) + "|\n", 1900)
            << "" << 16;
        QTest::newRow("10.5 KB of unmatched code marks")
            << "Texto " + repeated(QStringLiteral("` x `` y "), 10500 / 9) << "Texto" << 0;
        QTest::newRow("8000 list items") << repeated(QStringLiteral("- x\n"), 8000) << "x\nx" << 0;
    }
    void hostileDocumentsShowCut() {
        QFETCH(QString, markdown);
        QFETCH(QString, start);
        QFETCH(int, columns);
        MarkdownView view(vantorAura().bodyMedium, palette::white);
        view.resize(600, 400);
        view.setMarkdownText(markdown);
        const QString shown = view.document()->toPlainText();
        QVERIFY(shown.size() <= markdown::kMaxLength + markdown::kCutNote.size() + 2);
        // Cut short, it says so under what it shows.
        QVERIFY(shown.endsWith(markdown::kCutNote) == markdown::cap(markdown).cutShort);
        if (columns == 0) {
            QVERIFY(shown.startsWith(start));
            QVERIFY(shown.contains(kEllipsis) || shown.endsWith(markdown::kCutNote));
            return;
        }
        const QList<QTextFrame*> frames = view.document()->rootFrame()->childFrames();
        QCOMPARE(frames.size(), 1);
        auto* table = qobject_cast<QTextTable*>(frames.first());
        QVERIFY(table != nullptr);
        QCOMPARE(table->columns(), columns);
        QVERIFY(table->rows() >= 2 && table->rows() <= markdown::kMaxTableRows);
    }

    // A document within its caps shows whole, without the note; one shown after it replaces it.
    void aDocumentWithinTheCapsShowsWhole() {
        MarkdownView view(vantorAura().bodyMedium, palette::white);
        view.setMarkdownText(repeated(QStringLiteral("| a |\n"), 300));
        QVERIFY(view.document()->toPlainText().endsWith(markdown::kCutNote));
        view.setMarkdownText(QStringLiteral("# Título\n\n- um\n- dois\n\n`código`"));
        QCOMPARE(view.document()->toPlainText(), QStringLiteral("Título\num\ndois\ncódigo"));
    }
};

QTEST_MAIN(MarkdownViewTest)
#include "tst_markdown_view.moc"
