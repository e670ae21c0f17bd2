#include "platform/window_theme.h"

namespace kestrova::platform {

// Linux window managers draw their own title bars; there is nothing to follow.
std::optional<bool> applySystemTheme(void*) {
    return std::nullopt;
}

bool isSystemColoursChange(const void*) {
    return false;
}

}  // namespace kestrova::platform
