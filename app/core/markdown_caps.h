#pragma once

#include <QString>

namespace kestrova::markdown {

// Laying out text grows faster than its size: one long word, one long line, a table with
// thousands of columns or rows, a long list or thousands of unmatched code marks hold the window
// for seconds or for ever. Markdown from the back end is cut to these before it is set, each cut
// in a line marked with "…"; a document cut short of its end says so under it (`kCutNote`).
// Lines and rows are counted as the reader counts them: a line ends at CR, LF or CRLF, and a table
// goes on through lines without a border until a blank line.
inline constexpr qsizetype kMaxLength = 64 * 1024;  // characters of a whole document
inline constexpr qsizetype kMaxLineLength = 8 * 1024;
inline constexpr qsizetype kMaxWordLength = 512;  // a run without blanks (a long link fits)
inline constexpr int kMaxTableColumns = 16;
// Over the whole document: the document ends where one is passed.
inline constexpr int kMaxLines = 1000;
inline constexpr int kMaxTableRows = 200;  // lines with a cell border, in tables or not, and the lines after one up to a blank line
inline constexpr int kMaxTableCells = 800;                   // borders of those lines, plus one a line
inline constexpr qsizetype kMaxTableCharacters = 16 * 1024;  // of those lines
inline constexpr int kMaxCodeMarks = 256;                    // runs of backticks, matched or not
// Of the document read from the text, which a text within the caps above does not reach: what the
// reader makes blocks of beyond lines and cells (paragraph separators in a line) goes.
inline constexpr int kMaxBlocks = kMaxLines + kMaxTableCells;

// Shown under a document that was cut short of its end.
inline constexpr QStringView kCutNote = u"Este texto é longo demais e foi cortado aqui.";

struct Capped {
    QString text;
    bool cutShort = false;  // something of the document's end is missing
};

// `text` within the caps: the same text, not cut short, when it already is.
Capped cap(const QString& text);
inline QString capped(const QString& text) {
    return cap(text).text;
}

}  // namespace kestrova::markdown
