/*
 * Builds small widgets for the account page. A row lays children side by side with stretch 1 each,
 * so they share the width equally. A labelled field stacks a label over its field with a 6-pixel
 * gap. A colored button is an elevated button set up from plain arguments. Each helper returns a
 * new widget with no parent, so the caller owns it once it places it in a layout.
 */
#include "ui/profile/profile_parts.h"

#include "ui/profile/profile_style.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kestrova::profile_parts {

namespace style = profile_style;

QWidget* row(std::initializer_list<QWidget*> children, int gap) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    for (QWidget* child : children)
        layout->addWidget(child, 1, Qt::AlignTop);
    return box;
}

QWidget* labelled(const QString& label, QWidget* field) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(textLabel(label, style::fieldLabel()));
    column->addWidget(field);
    return box;
}

VantorAuraElevatedButton* coloredButton(const QString& label, QColor color, QColor contrast, QSize size,
                                        std::function<void()> onPressed, std::optional<char32_t> glyph) {
    VantorAuraElevatedButton::Params params;
    params.child = label;
    params.color = color;
    params.contrastColor = contrast;
    params.size = size;
    // Every colored button uses font size 16, whatever size it is given.
    params.fontSize = 16;
    params.onPressed = std::move(onPressed);
    // Without a glyph the button keeps the icon the Params default to; with one, the icon takes
    // its style from profile_style's kButtonIcon.
    if (glyph)
        params.icon = ButtonIcon::of(*glyph, style::kButtonIcon);
    return new VantorAuraElevatedButton(params);
}

}  // namespace kestrova::profile_parts
