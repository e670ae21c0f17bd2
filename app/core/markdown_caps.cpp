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
    for (;;) {
        const qsizetype end = kept.indexOf(QLatin1Char('\n'), start);
        const QStringView whole = kept.mid(start, end < 0 ? kept.size() - start : end - start);
        int pipes = 0;
        const QStringView line = withinColumns(whole, pipes);
        const bool border = pipes > 0;
        if (border) {
            ++budget.rows;
            budget.cells += pipes + 1;
            budget.tableCharacters += line.size();
        }
        if (++budget.lines > kMaxLines || budget.rows > kMaxTableRows || budget.cells > kMaxTableCells ||
            budget.tableCharacters > kMaxTableCharacters) {
            // Whole lines go: the note under the document says so; a mark on a line of its own would
            // only be read as one more row.
            result.cutShort = true;
            marked = true;
            break;
        }
        const qsizetype marks = codeMarksEnd(line, budget);
        marked = appendLine(out, line, std::min(kMaxLineLength, marks));
        if (marks < line.size()) {
            result.cutShort = true;
            return result;
        }
        if (end < 0)
            break;
        out += QLatin1Char('\n');
        start = end + 1;
    }
    if (result.cutShort && !marked)
        out += kEllipsis;
    return result;
}

}  // namespace kestrova::markdown
