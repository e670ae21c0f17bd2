#pragma once

#include "theme/text_style.h"

namespace kestrova {

const TextStyle& tekoTextStyle();    // Teko 18 regular; the theme's display-medium style derives from it
const TextStyle& buttonTextStyle();  // Teko 20 w700: labels of the VantorAura buttons
const TextStyle& inputTextStyle();   // ProximaNova 18 w400 0xFFFFFFF0: text of the form fields

}  // namespace kestrova
