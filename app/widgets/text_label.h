#pragma once

#include "theme/text_style.h"

#include <QColor>
#include <QString>
#include <Qt>

#include <optional>

class QLabel;
class QWidget;

namespace kestrova {

struct LabelOptions {
    bool wordWrap = false;
    Qt::Alignment alignment = {};  // none: the label's own
    // Plain text: a name or message from outside shows as it is written, never as markup. Rich text
    // is only for the app's own literals, with every outside value in them escaped (toHtmlEscaped);
    // scripts/check_plain_text lists the places that may ask for it.
    Qt::TextFormat format = Qt::PlainText;
    std::optional<QColor> linkColor;
};

// A label drawn in `style`: its font and its colour (white where the style sets none).
QLabel* textLabel(const QString& text, const TextStyle& style, const LabelOptions& options = {},
                  QWidget* parent = nullptr);
// The same look for a label made otherwise (a subclass, say).
void applyTextStyle(QLabel* label, const TextStyle& style, const LabelOptions& options = {});

// The property that marks a label whose rich text was asked for through LabelOptions; the tests'
// guard refuses any other label that would read its text as markup.
inline constexpr char kRichTextProperty[] = "richTextOptIn";

}  // namespace kestrova
