/*
 * Maps a stored AppsUseLightTheme value to a title-bar choice: no value gives none, 0 gives dark,
 * and any other number, such as 1, gives light.
 */
#include "platform/window_theme.h"

namespace kestrova::platform {

std::optional<bool> darkTitleBarFor(std::optional<uint32_t> appsUseLightTheme) {
    if (!appsUseLightTheme)
        return std::nullopt;
    return *appsUseLightTheme == 0;
}

}  // namespace kestrova::platform
