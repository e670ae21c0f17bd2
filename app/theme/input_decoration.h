#pragma once

#include "theme/text_style.h"
#include "widgets/vantor_aura/borders/shape_border.h"

#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace kestrova {

// How a text field is dressed. Unset values come from the theme's input decorations.
struct InputDecoration {
    std::optional<QString> hintText;
    QPointer<QWidget> prefixIcon;
    QMargins prefixPadding;  // around prefixIcon: left is before it, right is between it and the text
    std::optional<bool> filled;
    std::optional<QColor> fillColor;
    std::optional<QColor> focusColor;
    ShapeBorderPtr border;
    ShapeBorderPtr enabledBorder;
    ShapeBorderPtr focusedBorder;
    ShapeBorderPtr errorBorder;
    std::optional<TextStyle> errorStyle;
};

// The older, filled text-field look of the shared text field: 0xFF23262F with plain rounded
// outlines of radius 12.
const InputDecoration& inputDecoration();

// Only the hint and, when given, the prefix view with 20 before it and 8 after it; every other
// look comes from the theme.
InputDecoration vantorAuraInputDecoration(std::optional<QString> hintText = std::nullopt,
                                          QWidget* prefixIcon = nullptr);

}  // namespace kestrova
