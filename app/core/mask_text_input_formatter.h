#pragma once

#include "core/text_input_formatter.h"

#include <QString>

namespace kestrova {

// Keeps a field's text in the shape of a mask in which each "#" takes one digit (or, with
// `Slot::alphanumeric`, one ASCII letter or digit) and every other character is the mask's own
// ("###.###.###-##" for a CPF, "##/##/####" for a date). Anything a slot does not take, and
// characters beyond the mask's room, are dropped; a mask character shows only once a character
// follows it. Deleting a mask character deletes the one before it, so the caret never sticks.
// The mask's own characters must not be ones a slot takes.
class MaskTextInputFormatter : public TextInputFormatter {
public:
    enum class Slot { digit, alphanumeric };

    explicit MaskTextInputFormatter(QString mask, Slot slot = Slot::digit);

    const QString& mask() const { return _mask; }
    // How many characters the mask takes.
    int capacity() const { return _capacity; }

    // Any text in the mask's shape: the characters a slot takes, placed into the mask.
    QString maskText(const QString& text) const;
    // The slots' characters of a masked text, without the mask's own.
    QString unmaskText(const QString& maskedText) const;

    TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                      const TextEditingValue& newValue) const override;

private:
    // The position in the masked text just after its `count`-th slot character.
    int positionAfter(const QString& masked, int count) const;
    bool takes(QChar c) const;
    QString taken(const QString& text) const;
    int takenIn(const QString& text) const;

    QString _mask;
    Slot _slot;
    int _capacity = 0;
};

}  // namespace kestrova
