// Markdown from the back end cut to its caps before it is laid out (`markdown::capped`).
//
// Input: the document's text. Lines and rows are counted as the reader counts them: a line ends at
// CR, LF or CRLF, and a table goes on through lines without a border until a blank line. The cut text stays within the length cap (and its mark), no line
// passes the line cap, no run without blanks passes the word cap, no line holds more table borders
// than the column cap allows; the document holds no more lines, lines with a border or runs of
// backticks, table cells or table characters than their caps; what is kept is the text's start, said to be cut short
// when its end is missing; and a text already within the caps comes back as it is, not cut short.

#include "fuzz_support.h"

#include "core/markdown_caps.h"

#include <QList>

using namespace kestrova;

namespace {

// The text's lines, as the reader ends them.
QList<QStringView> readerLines(QStringView text) {
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\n') && text[i] != QLatin1Char('\r'))
            continue;
        lines.append(text.mid(start, i - start));
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    lines.append(text.mid(start));
    return lines;
}

bool blank(QStringView line) {
    for (const QChar c : line)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    return true;
}

// `slack`: what a cut's mark may add to each cap.
bool withinCaps(const QString& text, int slack) {
    if (text.size() > markdown::kMaxLength + slack)
        return false;
    int lines = 0;
    int rows = 0;
    int cells = 0;
    qsizetype tableCharacters = 0;
    int marks = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        marks += text[i] == QLatin1Char('`') && (i == 0 || text[i - 1] != QLatin1Char('`'));
    if (marks > markdown::kMaxCodeMarks)
        return false;
    int tableCells = 0;  // of a row of the table the line goes on with; 0 outside one
    for (QStringView line : readerLines(text)) {
        if (++lines > markdown::kMaxLines + slack)
            return false;
        if (line.size() > markdown::kMaxLineLength + slack)
            return false;
        qsizetype word = 0;
        int pipes = 0;
        bool escaped = false;
        for (const QChar c : line) {
            word = c.isSpace() ? 0 : word + 1;
            if (word > markdown::kMaxWordLength + slack)
                return false;
            if (!escaped && c == QLatin1Char('|'))
                ++pipes;
            escaped = !escaped && c == QLatin1Char('\\');
        }
        if (pipes > markdown::kMaxTableColumns + 1)
            return false;
        if (pipes > 0 && tableCells == 0)
            tableCells = pipes + 1;
        else if (blank(line))
            tableCells = 0;
        if (tableCells > 0) {
            cells += pipes > 0 ? pipes + 1 : tableCells;
            tableCharacters += line.size();
            if (++rows > markdown::kMaxTableRows || cells > markdown::kMaxTableCells ||
                tableCharacters > markdown::kMaxTableCharacters + slack)
                return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = fuzz::textOf(data, size);
    const markdown::Capped capped = markdown::cap(text);
    const QString& cut = capped.text;
    if (!withinCaps(cut, 1))
        fuzz::fail("a text past the caps", cut.left(200));
    if (withinCaps(text, 0) && (cut != text || capped.cutShort))
        fuzz::fail("a text within the caps changed", text.left(200));
    // Lines are kept whole or cut at their end: the first line of the cut text starts the text.
    const QString firstLine = readerLines(cut).first().toString();
    const QChar ellipsis(0x2026);
    if (!firstLine.contains(ellipsis) && !text.startsWith(firstLine))
        fuzz::fail("the text's start is not kept", cut.left(200));
    if (!capped.cutShort && readerLines(cut).size() != readerLines(QStringView(text).left(markdown::kMaxLength)).size())
        fuzz::fail("lines lost without saying so", text.left(200));
    return 0;
}
