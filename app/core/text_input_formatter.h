#pragma once

#include <QString>

namespace kestrova {

// A text field's content while it is edited: the text, the selection (base and extent; equal for
// a caret) and the range being composed by an input method (-1, -1 when none).
struct TextEditingValue {
    QString text;
    int selectionBase = -1;
    int selectionExtent = -1;
    int composingStart = -1;
    int composingEnd = -1;

    friend bool operator==(const TextEditingValue&, const TextEditingValue&) = default;
};

// Rewrites each edit of a text field before it is shown.
class TextInputFormatter {
public:
    virtual ~TextInputFormatter() = default;
    virtual TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                              const TextEditingValue& newValue) const = 0;
};

// Upper-cases the new text with the language-independent Unicode mapping, keeps the selection and
// drops the composing range.
class UpperCaseTextFormatter : public TextInputFormatter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                      const TextEditingValue& newValue) const override;
};

// Takes ASCII digits only, at most `maxLength` of them: an edit that brings anything else, or more
// digits, is refused and the field keeps its text.
class DigitsOnlyTextFormatter : public TextInputFormatter {
public:
    explicit DigitsOnlyTextFormatter(int maxLength) : _maxLength(maxLength) {}

    int maxLength() const { return _maxLength; }
    TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                      const TextEditingValue& newValue) const override;

private:
    int _maxLength;
};

}  // namespace kestrova
