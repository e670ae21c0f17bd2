#pragma once

#include <QString>

namespace kestrova {

// The characters that steer the direction of text (Unicode's Bidi_Control): the marks, embeddings,
// overrides and isolates.
constexpr bool isBidiControl(char16_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// A text from outside (a player's name) as one line shows it, wherever it shows (a label, a toast,
// a dialog, the overlay, a list): without the bidirectional controls
// that would reorder it or what stands beside it (marks, embeddings, overrides, isolates), and cut to
// kMaxGraphemes characters as a reader counts them, each at most kMaxGraphemeUnits long (a letter
// under thousands of marks is one character, and measuring it costs as much as a page). The same
// text when it already is so.
inline constexpr int kMaxGraphemes = 200;
inline constexpr int kMaxGraphemeUnits = 24;  // UTF-16 units: a family emoji with its skin tones fits
QString shownOneLine(const QString& text);

}  // namespace kestrova
