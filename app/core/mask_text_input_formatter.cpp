/*
 * Keeps text in the shape of a mask whose "#" slots each take one accepted character. maskText
 * drops every character a slot does not take and lays the rest into the mask in order, and
 * unmaskText reads them back by position. formatEditUpdate starts from the edited text, turns a
 * backspace over mask characters into one that also removes the accepted character before them,
 * and re-masks the result. It then puts the caret after as many accepted characters as stood
 * before it in the edit, so the caret follows the characters rather than a raw index.
 */
#include "core/mask_text_input_formatter.h"

#include <algorithm>

namespace kestrova {

namespace {

constexpr QChar kSlot = QLatin1Char('#');

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

}  // namespace

MaskTextInputFormatter::MaskTextInputFormatter(QString mask, Slot slot) : _mask(std::move(mask)), _slot(slot) {
    // The room is the count of slots: "##/##/####" gives 8, so a ninth digit is dropped by
    // maskText.
    _capacity = int(_mask.count(kSlot));
}

bool MaskTextInputFormatter::takes(QChar c) const {
    return isDigit(c) || (_slot == Slot::alphanumeric && isAsciiLetter(c));
}

QString MaskTextInputFormatter::taken(const QString& text) const {
    QString kept;
    for (const QChar c : text)
        if (takes(c))
            kept.append(c);
    return kept;
}

int MaskTextInputFormatter::takenIn(const QString& text) const {
    return int(std::count_if(text.begin(), text.end(), [this](QChar c) { return takes(c); }));
}

QString MaskTextInputFormatter::maskText(const QString& text) const {
    const QString digits = taken(text).left(_capacity);
    QString masked;
    int next = 0;
    for (const QChar m : _mask) {
        // Stopping as soon as the characters run out keeps a trailing mask character hidden: with
        // "##/##", "12" masks to "12" and "123" to "12/3".
        if (next >= digits.size())
            break;
        masked.append(m == kSlot ? digits.at(next++) : m);
    }
    return masked;
}

QString MaskTextInputFormatter::unmaskText(const QString& maskedText) const {
    QString digits;
    for (int i = 0; i < maskedText.size(); ++i) {
        // Slots are found by position, so this assumes the text lines up with the mask from its
        // first character; characters past the mask's end are never slots.
        const bool slot = i < _mask.size() ? _mask.at(i) == kSlot : false;
        if (slot && takes(maskedText.at(i)))
            digits.append(maskedText.at(i));
    }
    return digits;
}

int MaskTextInputFormatter::positionAfter(const QString& masked, int count) const {
    if (count <= 0)
        return 0;
    int seen = 0;
    for (int i = 0; i < masked.size(); ++i) {
        if (takes(masked.at(i)) && ++seen == count)
            return i + 1;
    }
    // Fewer accepted characters than `count` puts the position at the end of the text.
    return int(masked.size());
}

TextEditingValue MaskTextInputFormatter::formatEditUpdate(const TextEditingValue& oldValue,
                                                          const TextEditingValue& newValue) const {
    const QString& before = oldValue.text;
    const QString& after = newValue.text;
    QString raw = after;
    int caret = qBound(0, newValue.selectionExtent, int(after.size()));
    int digitsBeforeCaret = takenIn(after.left(caret));

    // A deletion that took only mask characters takes the digit before them too.
    if (after.size() < before.size()) {
        int prefix = 0;
        // The loop cannot run past `before`, because `after` is the shorter of the two here.
        while (prefix < after.size() && after.at(prefix) == before.at(prefix))
            ++prefix;
        const int removed = int(before.size() - after.size());
        // The edit removed one contiguous run exactly when what follows it in `before` equals what
        // follows the prefix in `after`. Example with mask "###.###": "123.4" loses its "." and
        // becomes "1234", so prefix is 3 and removed is 1. The head "123" loses its "3", giving
        // raw "124" with two digits before the caret, which masks to "124" with the caret at 2.
        const bool cleanCut = after.mid(prefix) == before.mid(prefix + removed);
        if (cleanCut && takenIn(before.mid(prefix, removed)) == 0) {
            QString head = before.left(prefix);
            for (int i = int(head.size()) - 1; i >= 0; --i) {
                if (takes(head.at(i))) {
                    head.remove(i, 1);
                    break;
                }
            }
            raw = head + before.mid(prefix + removed);
            digitsBeforeCaret = takenIn(head);
        }
    }

    TextEditingValue result;
    result.text = maskText(raw);
    // Characters beyond the room are dropped, so the caret cannot be placed after more of them
    // than the mask holds.
    const int position = positionAfter(result.text, qMin(digitsBeforeCaret, _capacity));
    result.selectionBase = result.selectionExtent = position;
    return result;
}

}  // namespace kestrova
