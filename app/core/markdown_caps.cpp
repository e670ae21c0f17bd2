#include "core/markdown_caps.h"

namespace kestrova::markdown {

namespace {

const QChar kEllipsis(0x2026);

// The first `length` characters, one fewer when the last would be half of a pair.
QStringView head(QStringView text, qsizetype length) {
    if (length < text.size() && length > 0 && text[length - 1].isHighSurrogate())
        --length;
    return text.left(length);
}

// A table row keeps its first kMaxTableColumns cells: the line ends at the pipe that closes them.
// Escaped pipes are text, not borders; `pipes` counts the borders kept.
QStringView withinColumns(QStringView line, int& pipes) {
    qsizetype closing = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (line[i] != QLatin1Char('|'))
            continue;
        if (pipes == kMaxTableColumns + 1)
            return line.left(closing + 1);
        ++pipes;
        closing = i;
    }
    return line;
}

// The document's running counts against its whole-document caps.
struct Budget {
    int lines = 0;
    int rows = 0;
    int cells = 0;
    qsizetype tableCharacters = 0;
    int codeMarks = 0;
};

// Where `line` must end so that the document keeps within kMaxCodeMarks; its size when it fits.
qsizetype codeMarksEnd(QStringView line, Budget& budget) {
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != QLatin1Char('`') || (i > 0 && line[i - 1] == QLatin1Char('`')))
            continue;
        if (++budget.codeMarks > kMaxCodeMarks)
            return i;
    }
    return line.size();
}

// Appends `line` within the caps; true when it ends with a cut's mark.
bool appendLine(QString& out, QStringView line, qsizetype end) {
    const bool lineCut = line.size() > end;
    const QStringView kept = lineCut ? head(line, end) : line;
    qsizetype word = 0;  // length of the run without blanks so far
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const QChar c = kept[i];
        if (c.isSpace()) {
            word = 0;
        } else if (++word > kMaxWordLength) {
            // The rest of the word goes; its cut is marked once.
            if (word == kMaxWordLength + 1) {
                if (out.back().isHighSurrogate())
                    out.chop(1);
                out += kEllipsis;
            }
            continue;
        }
        out += c;
    }
    // A word cut at the end of the line marks the line's cut too.
    if (lineCut && word <= kMaxWordLength)
        out += kEllipsis;
    return lineCut || word > kMaxWordLength;
}

// Where the line that starts at `start` ends, and where the next one starts: a line ends at CR,
// LF or CRLF, as the reader ends it.
struct LineEnd {
    qsizetype end;
    qsizetype next;
};
LineEnd lineEndFrom(QStringView text, qsizetype start) {
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n'))
            return {i, i + 1};
        if (text[i] == QLatin1Char('\r'))
            return {i, i + 1 < text.size() && text[i + 1] == QLatin1Char('\n') ? i + 2 : i + 1};
    }
    return {text.size(), -1};
}

// Blank to the reader: it ends a table. Other spaces (a no-break space) are text, and keep it going.
bool isBlank(QStringView line) {
    for (const QChar c : line)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    return true;
}

}  // namespace

Capped cap(const QString& text) {
    Capped result;
    result.cutShort = text.size() > kMaxLength;
    const QStringView kept = result.cutShort ? head(text, kMaxLength) : QStringView(text);
    QString& out = result.text;
    out.reserve(kept.size() + 2);
    Budget budget;
    qsizetype start = 0;
    bool marked = false;
    // The cells of each row of the table the last line belonged to, 0 outside a table: the reader
    // goes on with a table through lines without a border until a blank line, each such line one
    // more row as wide as the table.
    int tableCells = 0;
    for (;;) {
        const LineEnd ends = lineEndFrom(kept, start);
        const QStringView whole = kept.mid(start, ends.end - start);
        int pipes = 0;
        const QStringView line = withinColumns(whole, pipes);
        // The line as it will be kept: a word cut may take borders with it, and the reader counts
        // the borders it sees (a line left without any goes on with the table, as wide as it).
        Budget after = budget;
        const qsizetype marks = codeMarksEnd(line, after);
        QString shown;
        const bool lineMarked = appendLine(shown, line, std::min(kMaxLineLength, marks));
        pipes = 0;
        withinColumns(shown, pipes);
        if (pipes > 0 && tableCells == 0)
            tableCells = pipes + 1;
        else if (isBlank(whole))
            tableCells = 0;
        if (tableCells > 0) {
            ++after.rows;
            after.cells += pipes > 0 ? pipes + 1 : tableCells;
            after.tableCharacters += shown.size();
        }
        if (++after.lines > kMaxLines || after.rows > kMaxTableRows || after.cells > kMaxTableCells ||
            after.tableCharacters > kMaxTableCharacters) {
            // Whole lines go: the note under the document says so; a mark on a line of its own would
            // only be read as one more row.
            result.cutShort = true;
            marked = true;
            break;
        }
        budget = after;
        out += shown;
        marked = lineMarked;
        if (marks < line.size()) {
            result.cutShort = true;
            return result;
        }
        if (ends.next < 0)
            break;
        // The line's own end, as it came.
        out += kept.mid(ends.end, ends.next - ends.end);
        start = ends.next;
    }
    if (result.cutShort && !marked)
        out += kEllipsis;
    return result;
}

}  // namespace kestrova::markdown
