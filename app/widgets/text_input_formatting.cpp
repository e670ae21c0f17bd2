/*
 * Hooks formatters into a QLineEdit. Each user edit is read as text plus selection, passed with
 * the previous value through every formatter in order, and the result's text and clamped selection
 * are written back. A shared previous value links the two connections: user edits store their
 * formatted result, and textChanged refreshes it when code sets the text.
 */
#include "widgets/text_input_formatting.h"

#include "core/error_sink.h"

#include <QLineEdit>

namespace kestrova {

namespace {
TextEditingValue valueOf(const QLineEdit* field) {
    TextEditingValue value;
    value.text = field->text();
    if (field->hasSelectedText()) {
        const int start = field->selectionStart();
        const int end = start + int(field->selectedText().size());
        const bool caretAtStart = field->cursorPosition() == start;
        // Base is the anchor and extent the caret: with 2..5 selected and the caret at 2, base is
        // 5 and extent 2.
        value.selectionBase = caretAtStart ? end : start;
        value.selectionExtent = caretAtStart ? start : end;
    } else {
        value.selectionBase = value.selectionExtent = field->cursorPosition();
    }
    return value;
}
}  // namespace

void applyTextInputFormatters(QLineEdit* field, QList<std::shared_ptr<const TextInputFormatter>> formatters) {
    auto previous = std::make_shared<TextEditingValue>(valueOf(field));
    QObject::connect(field, &QLineEdit::textEdited, field, [field, formatters, previous](const QString&) {
        guarded(QStringLiteral("text formatter"), [&] {
            TextEditingValue value = valueOf(field);
            for (const auto& formatter : formatters)
                value = formatter->formatEditUpdate(*previous, value);
            // setText emits textChanged, which briefly resets `previous` from the field; the
            // assignment at the end of this handler replaces it with the formatted value.
            if (value.text != field->text())
                field->setText(value.text);
            const int length = int(value.text.size());
            // A formatter may hand back positions past the text: with a 3-character result a
            // selection end of 7 becomes 3.
            const int base = qBound(0, value.selectionBase, length);
            const int extent = qBound(0, value.selectionExtent, length);
            if (base == extent)
                field->setCursorPosition(extent);
            else
                field->setSelection(base, extent - base);
            *previous = value;
        });
    });
    QObject::connect(field, &QLineEdit::textChanged, field, [field, previous](const QString& text) {
        // Changes made by code become the base of the next edit.
        if (text != previous->text)
            *previous = valueOf(field);
    });
}

}  // namespace kestrova
