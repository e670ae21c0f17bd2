/*
 * Builds a QLabel, or restyles an existing one, from a text style and label options: font,
 * wrapping, text format, alignment and palette colours.
 */
#include "widgets/text_label.h"

#include "theme/colors.h"

#include <QLabel>

namespace kestrova {

QLabel* textLabel(const QString& text, const TextStyle& style, const LabelOptions& options, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    applyTextStyle(label, style, options);
    return label;
}

void applyTextStyle(QLabel* label, const TextStyle& style, const LabelOptions& options) {
    label->setFont(style.font());
    label->setWordWrap(options.wordWrap);
    label->setTextFormat(options.format);
    // Plain text clears the property to a null QVariant instead of setting it false; every other
    // format sets it true.
    label->setProperty(kRichTextProperty, options.format == Qt::PlainText ? QVariant() : QVariant(true));
    // A zero alignment keeps the label's current alignment.
    if (options.alignment)
        label->setAlignment(options.alignment);
    QPalette colours = label->palette();
    // QLabel draws its text in WindowText; white is the value handed to resolvedColor.
    colours.setColor(QPalette::WindowText, style.resolvedColor(palette::white));
    // Without a link colour the palette's Link stays as it was.
    if (options.linkColor)
        colours.setColor(QPalette::Link, *options.linkColor);
    label->setPalette(colours);
}

}  // namespace kestrova
