/*
 * Builds the shared text-field decorations and picks the border a field shows for its state.
 * inputDecoration builds its filled look once on first call and returns the same object every time
 * after. borderFor lays this decoration's own border slots over the theme's and falls back to the
 * general border. vantorAuraInputDecoration sets only the hint and prefix, so the theme supplies
 * everything else.
 */
#include "theme/input_decoration.h"

#include "theme/borders/input_border.h"
#include "theme/colors.h"
#include "theme/vantor_aura/theme.h"

namespace kestrova {

const InputDecoration& inputDecoration() {
    static const InputDecoration decoration = [] {
        InputDecoration d;
        d.filled = true;
        d.fillColor = palette::fieldFill;
        d.focusColor = palette::transparent;
        // The general border has a side width of 0, so only the state slots below carry a visible
        // outline.
        d.border = std::make_shared<OutlineInputBorder>(BorderSide::solid(palette::payLink, 0), 12);
        d.focusedBorder = std::make_shared<OutlineInputBorder>(BorderSide::solid(palette::payLink, 2), 12);
        d.enabledBorder = std::make_shared<OutlineInputBorder>(BorderSide::solid(palette::transparent, 2), 12);
        d.errorBorder = std::make_shared<OutlineInputBorder>(BorderSide::solid(feedback_colors::error, 2), 12);
        TextStyle error{QString(), 14, 500, feedback_colors::error};
        error.height = 0.8;
        d.errorStyle = error;
        return d;
    }();
    return decoration;
}

ShapeBorderPtr InputDecoration::borderFor(const InputDecorationTheme& theme, bool enabled, bool focused,
                                          bool hasError) const {
    // Each slot prefers this decoration's border and takes the theme's only when its own is null.
    // For example, a focused field without an error whose focusedBorder is unset here uses
    // theme.focusedBorder.
    const auto slot = [](const ShapeBorderPtr& own, const ShapeBorderPtr& themed) { return own ? own : themed; };
    ShapeBorderPtr chosen;
    // A disabled field with an error shows the error border rather than a disabled one, and its
    // focus is ignored.
    if (!enabled)
        chosen = hasError ? slot(errorBorder, theme.errorBorder) : slot(disabledBorder, theme.disabledBorder);
    else if (focused)
        chosen =
            hasError ? slot(focusedErrorBorder, theme.focusedErrorBorder) : slot(focusedBorder, theme.focusedBorder);
    else
        chosen = hasError ? slot(errorBorder, theme.errorBorder) : slot(enabledBorder, theme.enabledBorder);
    // The general border applies only when both the state slot and the theme's slot are empty. The
    // result can still be null when every level leaves it empty.
    return chosen ? chosen : slot(border, theme.border);
}

InputDecoration vantorAuraInputDecoration(std::optional<QString> hintText, QWidget* prefixIcon) {
    InputDecoration d;
    d.hintText = std::move(hintText);
    if (prefixIcon != nullptr) {
        d.prefixIcon = prefixIcon;
        d.prefixPadding = QMargins(20, 0, 8, 0);
    }
    return d;
}

}  // namespace kestrova
