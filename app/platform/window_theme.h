#pragma once

#include <cstdint>
#include <optional>

namespace kestrova::platform {

// The title bar for a stored "AppsUseLightTheme" value: dark exactly when it is 0; with no
// value the system's default stays (none).
std::optional<bool> darkTitleBarFor(std::optional<uint32_t> appsUseLightTheme);

// Reads the user's theme setting and sets the window's immersive dark mode attribute to match.
// Returns what it set (none: nothing was set). `nativeWindow` is the window's HWND.
std::optional<bool> applySystemTheme(void* nativeWindow);

// Whether a native message (a MSG*) says the system colours changed, so the theme is due again.
bool isSystemColoursChange(const void* nativeMessage);

}  // namespace kestrova::platform
