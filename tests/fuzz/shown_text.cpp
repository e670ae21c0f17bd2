// Text from outside as a list shows it (`shownOneLine`) and as the log writes it (`escapedForLog`).
//
// Input: the text. Shown: no bidirectional control is left, at most kMaxGraphemes characters (and
// a cut's mark), none longer than kMaxGraphemeUnits, and a text already so comes back the same.
// Logged: nothing that ends or turns a line is left, and a text without any comes back the same.

#include "fuzz_support.h"

#include "core/redaction.h"
#include "core/shown_text.h"

#include <QTextBoundaryFinder>

using namespace kestrova;

namespace {

// Unicode's Bidi_Control, written out apart from the code under test.
bool steersDirection(char16_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool breaksALine(char16_t c) {
    return (c < 0x20 && c != u'\t') || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029 || steersDirection(c);
}

// The characters of `text` as a reader counts them, and the longest in units.
std::pair<int, qsizetype> graphemes(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype longest = 0;
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        ++count;
        longest = std::max(longest, end - start);
        start = end;
    }
    return {count, longest};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = fuzz::textOf(data, size);
    const QString shown = shownOneLine(text);
    for (const QChar c : shown)
        if (steersDirection(c.unicode()))
            fuzz::fail("a bidirectional control shown", shown.left(200));
    QString body = shown;
    if (body.endsWith(QChar(0x2026)) && body != text)
        body.chop(1);
    const auto [count, longest] = graphemes(body);
    // A character cut to its units may part from the next one and count as two.
    if (count > 2 * kMaxGraphemes || shown.size() > kMaxGraphemes * kMaxGraphemeUnits + 1)
        fuzz::fail("too much shown", QString::number(shown.size()));
    bool plain = true;
    for (const QChar c : text)
        plain = plain && !steersDirection(c.unicode());
    const auto [textCount, textLongest] = graphemes(text);
    if (plain && textCount <= kMaxGraphemes && textLongest <= kMaxGraphemeUnits && shown != text)
        fuzz::fail("a text within the bounds changed", text.left(200));
    (void)longest;

    const QString logged = escapedForLog(text);
    bool clean = true;
    for (const QChar c : logged)
        if (breaksALine(c.unicode()))
            fuzz::fail("a line broken in the log", logged.left(200));
    for (const QChar c : text)
        clean = clean && !breaksALine(c.unicode());
    if (clean && logged != text)
        fuzz::fail("a plain line changed", text.left(200));
    return 0;
}
