#include "core/mask_text_input_formatter.h"

#include <algorithm>

namespace kestrova {

namespace {

constexpr QChar kSlot = QLatin1Char('#');

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString digitsOf(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (isDigit(c))
            digits.append(c);
    return digits;
}

int digitsIn(const QString& text) {
    return int(std::count_if(text.begin(), text.end(), isDigit));
}

}  // namespace

MaskTextInputFormatter::MaskTextInputFormatter(QString mask) : _mask(std::move(mask)) {
    _capacity = int(_mask.count(kSlot));
}

QString MaskTextInputFormatter::maskText(const QString& text) const {
    const QString digits = digitsOf(text).left(_capacity);
    QString masked;
    int next = 0;
    for (const QChar m : _mask) {
        if (next >= digits.size())
            break;
        masked.append(m == kSlot ? digits.at(next++) : m);
    }
    return masked;
}

QString MaskTextInputFormatter::unmaskText(const QString& maskedText) const {
    QString digits;
    for (int i = 0; i < maskedText.size(); ++i) {
        const bool slot = i < _mask.size() ? _mask.at(i) == kSlot : false;
        if (slot && isDigit(maskedText.at(i)))
            digits.append(maskedText.at(i));
    }
    return digits;
}

int MaskTextInputFormatter::positionAfter(const QString& masked, int count) const {
    if (count <= 0)
        return 0;
    int seen = 0;
    for (int i = 0; i < masked.size(); ++i) {
        if (isDigit(masked.at(i)) && ++seen == count)
            return i + 1;
    }
    return int(masked.size());
}

TextEditingValue MaskTextInputFormatter::formatEditUpdate(const TextEditingValue& oldValue,
                                                          const TextEditingValue& newValue) const {
    const QString& before = oldValue.text;
    const QString& after = newValue.text;
    QString raw = after;
    int caret = qBound(0, newValue.selectionExtent, int(after.size()));
    int digitsBeforeCaret = digitsIn(after.left(caret));

    // A deletion that took only mask characters takes the digit before them too.
    if (after.size() < before.size()) {
        int prefix = 0;
        while (prefix < after.size() && after.at(prefix) == before.at(prefix))
            ++prefix;
        const int removed = int(before.size() - after.size());
        const bool cleanCut = after.mid(prefix) == before.mid(prefix + removed);
        if (cleanCut && digitsIn(before.mid(prefix, removed)) == 0) {
            QString head = before.left(prefix);
            for (int i = int(head.size()) - 1; i >= 0; --i) {
                if (isDigit(head.at(i))) {
                    head.remove(i, 1);
                    break;
                }
            }
            raw = head + before.mid(prefix + removed);
            digitsBeforeCaret = digitsIn(head);
        }
    }

    TextEditingValue result;
    result.text = maskText(raw);
    const int position = positionAfter(result.text, qMin(digitsBeforeCaret, _capacity));
    result.selectionBase = result.selectionExtent = position;
    return result;
}

}  // namespace kestrova
