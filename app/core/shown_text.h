#pragma once

#include <QString>

namespace kestrova {

// A text from outside (a player's name) as one line shows it: without the bidirectional controls
// that would reorder it or what stands beside it (embeddings, overrides, isolates), and cut to
// kMaxGraphemes characters as a reader counts them, each at most kMaxGraphemeUnits long (a letter
// under thousands of marks is one character, and measuring it costs as much as a page). The same
// text when it already is so.
inline constexpr int kMaxGraphemes = 200;
inline constexpr int kMaxGraphemeUnits = 24;  // UTF-16 units: a family emoji with its skin tones fits
QString shownOneLine(const QString& text);

}  // namespace kestrova
