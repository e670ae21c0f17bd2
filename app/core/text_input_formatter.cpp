/*
 * Two edit formatters. One upper-cases each edit and clamps the selection to the new length; the
 * other lets an edit through only when it is all ASCII digits within the length limit, and
 * otherwise keeps the previous value whole.
 */
#include "core/text_input_formatter.h"

namespace kestrova {

TextEditingValue UpperCaseTextFormatter::formatEditUpdate(const TextEditingValue&,
                                                          const TextEditingValue& newValue) const {
    // A fresh value, so the composing range stays at -1, -1.
    TextEditingValue result;
    result.text = newValue.text.toUpper();
    // Upper-casing can lengthen the text ("ß" gives "SS"); the selection stays where it was.
    result.selectionBase = qMin(newValue.selectionBase, int(result.text.size()));
    result.selectionExtent = qMin(newValue.selectionExtent, int(result.text.size()));
    return result;
}

TextEditingValue DigitsOnlyTextFormatter::formatEditUpdate(const TextEditingValue& oldValue,
                                                           const TextEditingValue& newValue) const {
    if (newValue.text.size() > _maxLength)
        return oldValue;
    for (const QChar c : newValue.text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return oldValue;
    return newValue;
}

}  // namespace kestrova
