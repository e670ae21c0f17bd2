#pragma once

#include <QString>

namespace kestrova::markdown {

// Laying out text grows faster than its size: one long word, one long line or a table with
// thousands of columns holds the window for seconds or for ever. Markdown from the back end is cut
// to these before it is set, each cut marked with "…".
inline constexpr qsizetype kMaxLength = 64 * 1024;  // characters of a whole document
inline constexpr qsizetype kMaxLineLength = 8 * 1024;
inline constexpr qsizetype kMaxWordLength = 512;  // a run without blanks (a long link fits)
inline constexpr int kMaxTableColumns = 16;

// `text` within the caps: the same text when it already is.
QString capped(const QString& text);

}  // namespace kestrova::markdown
