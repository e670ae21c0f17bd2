// Markdown from the back end cut to its caps before it is laid out (`markdown::capped`).
//
// Input: the document's text. The cut text stays within the length cap (and its mark), no line
// passes the line cap, no run without blanks passes the word cap, no line holds more table borders
// than the column cap allows, and a text already within the caps comes back as it is.

#include "fuzz_support.h"

#include "core/markdown_caps.h"

#include <QList>

using namespace kestrova;

namespace {

// `slack`: what a cut's mark may add to each cap.
bool withinCaps(const QString& text, int slack) {
    if (text.size() > markdown::kMaxLength + slack)
        return false;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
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
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = fuzz::textOf(data, size);
    const QString cut = markdown::capped(text);
    if (!withinCaps(cut, 1))
        fuzz::fail("a text past the caps", cut.left(200));
    if (withinCaps(text, 0) && cut != text)
        fuzz::fail("a text within the caps changed", text.left(200));
    return 0;
}
