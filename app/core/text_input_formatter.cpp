#include "core/text_input_formatter.h"

namespace kestrova {

TextEditingValue UpperCaseTextFormatter::formatEditUpdate(const TextEditingValue&,
                                                          const TextEditingValue& newValue) const {
    TextEditingValue result;
    result.text = newValue.text.toUpper();
    // Upper-casing can lengthen the text ("ß" gives "SS"); the selection stays where it was.
    result.selectionBase = qMin(newValue.selectionBase, int(result.text.size()));
    result.selectionExtent = qMin(newValue.selectionExtent, int(result.text.size()));
    return result;
}

}  // namespace kestrova
