/*
 * Holds the VantorAura text styles, each built once on first call and returned by reference. The
 * first two set no colour, so their colour comes from where the text is drawn.
 */
#include "theme/vantor_aura/text_style.h"

#include "theme/colors.h"
#include "theme/fonts.h"

namespace kestrova {

const TextStyle& tekoTextStyle() {
    static const TextStyle style{font_families::teko, 18, 400};
    return style;
}

const TextStyle& buttonTextStyle() {
    static const TextStyle style{font_families::teko, 20, 700};
    return style;
}

const TextStyle& inputTextStyle() {
    static const TextStyle style{font_families::proximaNova, 18, 400, palette::inputText};
    return style;
}

}  // namespace kestrova
