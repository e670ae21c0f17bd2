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
    }
    void caps() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(markdown::capped(text), expected);
    }

    void aHugeDocumentIsCut() {
        const QString lines = repeated(QStringLiteral("Uma linha de texto.\n"), markdown::kMaxLength / 10);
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
    }
    void hostileDocumentsShowCut() {
        QFETCH(QString, markdown);
        QFETCH(QString, start);
        QFETCH(int, columns);
        MarkdownView view(vantorAura().bodyMedium, palette::white);
        view.resize(600, 400);
        view.setMarkdownText(markdown);
        const QString shown = view.document()->toPlainText();
        QVERIFY(shown.size() <= markdown::kMaxLength + 1);
        if (columns == 0) {
            QVERIFY(shown.startsWith(start));
            QVERIFY(shown.contains(kEllipsis));
            return;
        }
        const QList<QTextFrame*> frames = view.document()->rootFrame()->childFrames();
        QCOMPARE(frames.size(), 1);
        auto* table = qobject_cast<QTextTable*>(frames.first());
        QVERIFY(table != nullptr);
        QCOMPARE(table->columns(), columns);
        QCOMPARE(table->rows(), 2);
    }
};

QTEST_MAIN(MarkdownViewTest)
#include "tst_markdown_view.moc"
