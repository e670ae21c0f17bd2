#pragma once

#include "core/text_input_formatter.h"

#include <QString>

namespace kestrova {

// Keeps a field's text in the shape of a mask in which each "#" takes one digit and every other
// character is the mask's own ("###.###.###-##" for a CPF, "##/##/####" for a date). Anything but
// digits, and digits beyond the mask's room, are dropped; a mask character shows only once a digit
// follows it. Deleting a mask character deletes the digit before it, so the caret never sticks.
// The mask's own characters must not be digits. A mask may take ASCII letters and digits instead.
class MaskTextInputFormatter : public TextInputFormatter {
public:
    enum class Slot { digit, letterOrDigit };

    explicit MaskTextInputFormatter(QString mask, Slot slot = Slot::digit);

    const QString& mask() const { return _mask; }
    Slot slot() const { return _slot; }
    // How many digits the mask takes.
    int capacity() const { return _capacity; }

    // Any text in the mask's shape: its digits placed into the mask.
    QString maskText(const QString& text) const;
    // The digits of a masked text, without the mask's characters.
    QString unmaskText(const QString& maskedText) const;

    TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                      const TextEditingValue& newValue) const override;

private:
    // The position in the masked text just after its `count`-th digit.
    int positionAfter(const QString& masked, int count) const;
    bool takes(QChar c) const;
    QString takenOf(const QString& text) const;
    int takenIn(const QString& text) const;

    QString _mask;
    Slot _slot = Slot::digit;
    int _capacity = 0;
};

}  // namespace kestrova
