#include "core/shown_text.h"

#include <QTextBoundaryFinder>

namespace kestrova {

namespace {

// `text`'s first `units` units, one fewer when the last would be half of a pair.
QStringView head(QStringView text, qsizetype units) {
    if (units < text.size() && units > 0 && text[units - 1].isHighSurrogate())
        --units;
    return text.left(units);
}

}  // namespace

QString shownOneLine(const QString& text) {
    bool plain = text.size() <= kMaxGraphemeUnits;
    for (qsizetype i = 0; plain && i < text.size(); ++i)
        plain = !isBidiControl(text[i].unicode());
    if (plain)
        return text;
    QString clean;
    clean.reserve(std::min<qsizetype>(text.size(), kMaxGraphemes * kMaxGraphemeUnits));
    // The controls go first, so that the cut counts what shows; the scan stops well past the cut.
    qsizetype read = 0;
    for (; read < text.size() && clean.size() < qsizetype(kMaxGraphemes) * kMaxGraphemeUnits * 4; ++read)
        if (!isBidiControl(text[read].unicode()))
            clean += text[read];
    QString shown;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, clean);
    qsizetype start = 0;
    for (int count = 0; count < kMaxGraphemes && start < clean.size(); ++count) {
        qsizetype end = graphemes.toNextBoundary();
        if (end < 0)
            end = clean.size();
        shown += head(QStringView(clean).mid(start, end - start), kMaxGraphemeUnits);
        start = end;
    }
    if (start < clean.size() || read < text.size())
        shown += QChar(0x2026);
    return shown;
}

}  // namespace kestrova
