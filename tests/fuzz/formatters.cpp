// The masks and number readers of the forms and the wire: the mask formatter ("###.###.###-##"),
// the upper-case formatter, decimal and integer texts, the multiplier converter, money and e-mail.
//
// Input: three lines (the mask, the field's text before the edit, its text after it) and then the
// caret's position as text. The whole input is also read as a decimal, an integer and an e-mail.
// An edit gives a text that the mask keeps as it is, with the caret inside it; a decimal or an
// integer that reads writes itself as text that reads back as the same number.

#include "fuzz_support.h"

#include "core/formatters.h"
#include "core/json.h"
#include "core/mask_text_input_formatter.h"
#include "core/string_to_double_converter.h"
#include "models/converters.h"

#include <QStringList>

#include <cmath>
#include <cstring>

using namespace kestrova;

namespace {

void checkEdit(const QString& input) {
    const QStringList lines = input.split(QLatin1Char('\n'));
    if (lines.size() < 3)
        return;
    // A mask holds no digits of its own (the formatter's one rule for masks).
    QString mask = lines.at(0);
    mask.removeIf([](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    const MaskTextInputFormatter formatter(mask);
    TextEditingValue before;
    before.text = lines.at(1);
    before.selectionBase = before.selectionExtent = int(before.text.size());
    TextEditingValue after;
    after.text = lines.at(2);
    after.selectionBase = after.selectionExtent = lines.size() > 3 ? lines.at(3).toInt() : int(after.text.size());

    const TextEditingValue result = formatter.formatEditUpdate(before, after);
    if (result.selectionExtent < 0 || result.selectionExtent > result.text.size())
        fuzz::fail("a masked edit puts the caret outside the text", result.text);
    if (formatter.maskText(result.text) != result.text)
        fuzz::fail("a masked edit gives a text that the mask changes again", mask + QLatin1Char('|') + result.text);
    (void)formatter.unmaskText(result.text);

    const TextEditingValue upper = UpperCaseTextFormatter().formatEditUpdate(before, after);
    if (upper.selectionExtent > upper.text.size() || upper.selectionBase > upper.text.size())
        fuzz::fail("an upper-case edit puts the selection outside the text", upper.text);
}

void checkDecimal(const QString& text) {
    const std::optional<double> read = parseDecimalText(text);
    (void)StringToDoubleConverter::fromJson(jsonFrom(text));
    if (!read || std::isnan(*read))
        return;
    const QString written = decimalText(*read);
    const std::optional<double> again = parseDecimalText(written);
    if (!again || std::memcmp(&*again, &*read, sizeof(double)) != 0)
        fuzz::fail("a decimal does not read back from its own text", text + QStringLiteral(" -> ") + written);
}

void checkInteger(const QString& text) {
    const std::optional<std::int64_t> read = parseIntegerText(text);
    if (!read)
        return;
    if (parseIntegerText(QString::number(*read)) != read)
        fuzz::fail("an integer does not read back from its own text", text);
    (void)coinToBRL(*read);
    (void)padInt(*read, 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = fuzz::textOf(data, size);
    checkEdit(text);
    checkDecimal(text);
    checkInteger(text);
    (void)emailIsValid(text);
    (void)toInt(jsonFrom(text));
    return 0;
}
