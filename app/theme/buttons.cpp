/*
 * Each button text style is built once, on its first call, and shared by reference afterwards.
 */
#include "theme/buttons.h"

#include "theme/colors.h"

namespace kestrova {

const TextStyle& textButtonStyle() {
    static const TextStyle style{QString(), 16, 700, palette::white};
    return style;
}

const TextStyle& condensedButtonTextStyle() {
    static const TextStyle style{QString(), 12, 700, palette::white};
    return style;
}

}  // namespace kestrova
