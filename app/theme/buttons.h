#pragma once

#include "theme/text_style.h"

namespace kestrova {

const TextStyle& textButtonStyle();           // 16 w700 white, default family
const TextStyle& condensedButtonTextStyle();  // 12 w700 white, default family

}  // namespace kestrova
