#pragma once

#include "theme/borders/shape_border.h"
#include "theme/text_style.h"

#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace kestrova {

struct InputDecorationTheme;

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
    ShapeBorderPtr disabledBorder;
    ShapeBorderPtr focusedErrorBorder;
    std::optional<TextStyle> errorStyle;
    std::optional<int> errorMaxLines;  // none: as many lines as the text takes
    std::optional<QMargins> contentPadding;

    // The border a field shows for its state: this decoration's slot, else the theme's; when
    // both leave the slot empty, the general border.
    ShapeBorderPtr borderFor(const InputDecorationTheme& theme, bool enabled, bool focused, bool hasError) const;
};

// The older, filled text-field look of the shared text field: 0xFF23262F with plain rounded
// outlines of radius 12.
const InputDecoration& inputDecoration();

// Only the hint and, when given, the prefix view with 20 before it and 8 after it; every other
// look comes from the theme.
InputDecoration vantorAuraInputDecoration(std::optional<QString> hintText = std::nullopt,
                                          QWidget* prefixIcon = nullptr);

}  // namespace kestrova
