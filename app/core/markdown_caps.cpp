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
// Escaped pipes are text, not borders.
QStringView withinColumns(QStringView line) {
    int pipes = 0;
    qsizetype closing = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (line[i] != QLatin1Char('|'))
            continue;
        if (++pipes > kMaxTableColumns + 1)
            return line.left(closing + 1);
        closing = i;
    }
    return line;
}

// Appends `line` within the caps; true when it ends with a cut's mark.
bool appendLine(QString& out, QStringView line) {
    const QStringView columns = withinColumns(line);
    const bool lineCut = columns.size() > kMaxLineLength;
    const QStringView kept = lineCut ? head(columns, kMaxLineLength) : columns;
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

QString capped(const QString& text) {
    const bool cut = text.size() > kMaxLength;
    const QStringView kept = cut ? head(text, kMaxLength) : QStringView(text);
    QString out;
    out.reserve(kept.size() + 2);
    qsizetype start = 0;
    bool marked = false;
    for (;;) {
        const qsizetype end = kept.indexOf(QLatin1Char('\n'), start);
        marked = appendLine(out, kept.mid(start, end < 0 ? kept.size() - start : end - start));
        if (end < 0)
            break;
        out += QLatin1Char('\n');
        start = end + 1;
    }
    if (cut && !marked)
        out += kEllipsis;
    return out;
}

}  // namespace kestrova::markdown
