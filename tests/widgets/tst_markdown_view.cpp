// Markdown from the back end within its caps: texts whose layout would hold the window (a long
// word, a long line, a wide table, a huge document) are cut before they are set, and still show.
#include "core/markdown_caps.h"
#include "test_support.h"
#include "theme/colors.h"
#include "theme/vantor_aura/theme.h"
#include "widgets/markdown_view.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <QThread>
#include <QThreadPool>

using namespace kestrova;

namespace {

const QString kEllipsis(QChar(0x2026));

QString repeated(const QString& part, qsizetype times) {
    return part.repeated(times);
}

// `markdown` set in `view`, once it shows (a read that ends at once shows before this waits).
void show(MarkdownView& view, const QString& markdown) {
    QSignalSpy shown(&view, &MarkdownView::shown);
    view.setMarkdownText(markdown);
    QTRY_COMPARE(shown.size(), 1);
}

// Whatever reads were under way have ended and told their owners.
void readsEnded() {
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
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
        QTest::newRow("table rows at the cap") << rows + "\nfim" << rows + "\nfim";
        QTest::newRow("more rows end the document") << rows + "| b |\nfim" << rows;
        // The reader ends a line at CR, LF or CRLF, and goes on with a table through lines without
        // a border until a blank line.
        for (const QString& end : {QStringLiteral("\n"), QStringLiteral("\r"), QStringLiteral("\r\n")}) {
            const QString name = end == "\n" ? "LF" : end == "\r" ? "CR" : "CRLF";
            const QString head = "| a |" + end + "|---|" + end;
            const QString kept = head + repeated("x" + end, markdown::kMaxTableRows - 2);
            QTest::newRow(qPrintable("more rows without a border end the document, " + name))
                << kept + "x" + end + "fim" << kept;
            const QString items = repeated("- item" + end, markdown::kMaxLines - 1);
            QTest::newRow(qPrintable("lines at the cap, " + name)) << items + "fim" << items + "fim";
            QTest::newRow(qPrintable("more lines end the document, " + name)) << items + "fim" + end + "mais" << items + "fim" + end;
            const QString apart = head + repeated("x" + end, 150) + end + repeated("y" + end, 150);
            QTest::newRow(qPrintable("a blank line ends a table, " + name)) << apart << apart;
        }
        // A no-break space is text to the reader: the table goes on through it.
        const QString table = QStringLiteral("| a |\n|---|\n");
        QTest::newRow("more rows past a line of a no-break space")
            << table + repeated(QStringLiteral("x\n"), 100) + QChar(0xA0) + "\n" + repeated(QStringLiteral("y\n"), 150)
            << table + repeated(QStringLiteral("x\n"), 100) + QChar(0xA0) + "\n" + repeated(QStringLiteral("y\n"), 97);
        // A line without a border holds as many cells as the table is wide.
        const QString wide = "|" + repeated(QStringLiteral(" c |"), markdown::kMaxTableColumns) + "\n";
        const int wideRows = markdown::kMaxTableCells / (markdown::kMaxTableColumns + 2);
        QTest::newRow("more cells without a border end the document")
            << wide + repeated(QStringLiteral("x\n"), wideRows) << wide + repeated(QStringLiteral("x\n"), wideRows - 1);
        // Nor does a line whose borders went with the end of a word too long to keep.
        const QString longWord = repeated(QStringLiteral("x"), markdown::kMaxWordLength);
        QTest::newRow("more cells whose borders a cut word took end the document")
            << wide + repeated(QStringLiteral("x\n"), wideRows - 2) + repeated(longWord + "x|y|\n", 2)
            << wide + repeated(QStringLiteral("x\n"), wideRows - 2) + longWord + kEllipsis + "\n";
        // Table cells over the document, a line's borders and one more: 800, here 50 lines of 16.
        const QString sixteenCells = repeated(QStringLiteral("| c "), 14) + "|\n";
        const QString fiftyLines = repeated(sixteenCells, 50);
        QTest::newRow("table cells at the cap") << fiftyLines + "\nfim" << fiftyLines + "\nfim";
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
        // Six lines of 3000 rows ended by CR alone, then the same by CRLF and by rows without a border.
        QTest::newRow("18000 rows ended by CR")
            << "| a |\n|---|\n" + QStringList(6, repeated(QStringLiteral("x\r"), 3000)).join(QLatin1Char('\n')) << ""
            << 1;
        QTest::newRow("18000 rows ended by CRLF")
            << "| a |\r\n|---|\r\n" + repeated(QStringLiteral("x\r\n"), 18000) << "" << 1;
        QTest::newRow("18000 rows without a border")
            << "| a | b |\n|---|---|\n" + repeated(QStringLiteral("x\n"), 18000) << "" << 2;
        // Paragraph separators make blocks within one line: the document is cut by its blocks.
        QTest::newRow("30000 paragraph separators")
            << repeated(repeated(QStringLiteral("p\u2029"), 3000) + "\n\n", 10) << "p\np" << 0;
        QTest::newRow("a table of cells of many paragraphs")
            << "|" + repeated(QStringLiteral(" a |"), 8) + "\n|" + repeated(QStringLiteral("---|"), 8) + "\n" +
                   repeated("|" + repeated(QStringLiteral(" b\u2029b\u2029b\u2029b\u2029b\u2029b\u2029b |"), 8) + "\n", 60)
            << "" << 8;
    }
    void hostileDocumentsShowCut() {
        QFETCH(QString, markdown);
        QFETCH(QString, start);
        QFETCH(int, columns);
        MarkdownView view(vantorAura().bodyMedium, palette::white);
        view.resize(600, 400);
        show(view, markdown);
        const QString shown = view.document()->toPlainText();
        QVERIFY(shown.size() <= markdown::kMaxLength + markdown::kCutNote.size() + 2);
        QVERIFY(view.document()->blockCount() <= markdown::kMaxBlocks + 1);
        // Cut short, it says so under what it shows: the text cut short, or its blocks.
        const bool blocksCut = QByteArray(QTest::currentDataTag()).contains("paragraph");
        QCOMPARE(shown.endsWith(markdown::kCutNote), markdown::cap(markdown).cutShort || blocksCut);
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
        // The note stands under the table, not in it.
        QCOMPARE(QTextCursor(view.document()->lastBlock()).currentTable(), nullptr);
    }

    // A document within its caps shows whole, without the note; one shown after it replaces it.
    void aDocumentWithinTheCapsShowsWhole() {
        MarkdownView view(vantorAura().bodyMedium, palette::white);
        show(view, repeated(QStringLiteral("| a |\n"), 300));
        QVERIFY(view.document()->toPlainText().endsWith(markdown::kCutNote));
        show(view, QStringLiteral("# Título\n\n- um\n- dois\n\n`código`"));
        QCOMPARE(view.document()->toPlainText(), QStringLiteral("Título\num\ndois\ncódigo"));
    }

    // The text is read on a worker, into a document the view's thread then owns.
    void theTextIsReadOffTheWindowsThread() {
        QTextEdit view;
        QThread* readOn = nullptr;
        auto* reader = new MarkdownReader(view, [&readOn] {
            readOn = QThread::currentThread();
            return new QTextDocument;
        });
        QSignalSpy shown(reader, &MarkdownReader::shown);
        reader->show(QStringLiteral("**negrito**"));
        QTRY_COMPARE(shown.size(), 1);
        QVERIFY(readOn != nullptr && readOn != view.thread());
        QCOMPARE(view.document()->thread(), view.thread());
        QCOMPARE(view.document()->parent(), &view);
        QCOMPARE(view.toPlainText(), QStringLiteral("negrito"));
    }

    // Texts set one after another: the last one shows, whichever read ends first; plain text of
    // our own set meanwhile stays.
    void theLastTextAskedShows() {
        MarkdownView view(vantorAura().bodyMedium, palette::white);
        QSignalSpy shown(&view, &MarkdownView::shown);
        view.setMarkdownText(repeated(QStringLiteral("- item longo\n"), markdown::kMaxLines));
        view.setMarkdownText(QStringLiteral("curto"));
        readsEnded();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(view.toPlainText(), QStringLiteral("curto"));

        QTextEdit plain;
        MarkdownReader reader(plain);
        reader.show(QStringLiteral("*markdown*"));
        reader.showPlain(QStringLiteral("Selecione uma pergunta."));
        readsEnded();
        QCOMPARE(plain.toPlainText(), QStringLiteral("Selecione uma pergunta."));
    }

    // A view that goes while its text is read takes nothing with it.
    void aViewGoneWhileReading() {
        auto* view = new MarkdownView(vantorAura().bodyMedium, palette::white);
        view->setMarkdownText(repeated(QStringLiteral("| a | b |\n"), markdown::kMaxTableRows));
        delete view;
        readsEnded();
    }
};

QTEST_MAIN(MarkdownViewTest)
#include "tst_markdown_view.moc"
