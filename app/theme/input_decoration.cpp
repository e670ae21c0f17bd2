#include "theme/input_decoration.h"

#include "theme/colors.h"
#include "widgets/vantor_aura/borders/input_border.h"

namespace kestrova {

const InputDecoration& inputDecoration() {
    static const InputDecoration decoration = [] {
        InputDecoration d;
        d.filled = true;
        d.fillColor = argb(0xFF23262F);
        d.focusColor = palette::transparent;
        d.border = std::make_shared<OutlineInputBorder>(BorderSide::solid(argb(0xFF4845E2), 0), 12);
        d.focusedBorder = std::make_shared<OutlineInputBorder>(BorderSide::solid(argb(0xFF4845E2), 2), 12);
        d.enabledBorder = std::make_shared<OutlineInputBorder>(BorderSide::solid(palette::transparent, 2), 12);
        d.errorBorder = std::make_shared<OutlineInputBorder>(BorderSide::solid(argb(0xFFCA1B45), 2), 12);
        TextStyle error{QString(), 14, 500, argb(0xFFCA1B45)};
        error.height = 0.8;
        d.errorStyle = error;
        return d;
    }();
    return decoration;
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
