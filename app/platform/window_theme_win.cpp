/*
 * Makes a window's title bar follow the user's Windows app theme. It reads AppsUseLightTheme from
 * the current user's Personalize key and maps it through darkTitleBarFor. The result is set as a
 * DWM window attribute. isSystemColoursChange picks out the message after which applySystemTheme
 * is worth calling again.
 */
#include "platform/window_theme.h"

#include "platform/registry.h"

#include <windows.h>

#include <dwmapi.h>

namespace kestrova::platform {

namespace {
// The DWM attribute id passed to DwmSetWindowAttribute for immersive dark mode.
constexpr DWORD kImmersiveDarkModeAttribute = 20;
}

std::optional<bool> applySystemTheme(void* nativeWindow) {
    const std::optional<bool> dark = darkTitleBarFor(readUserDword(
        "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", "AppsUseLightTheme"));
    // With no stored value the window is left alone, so the system's default title bar stays.
    if (!dark)
        return std::nullopt;
    const BOOL value = *dark ? TRUE : FALSE;
    ::DwmSetWindowAttribute(static_cast<HWND>(nativeWindow), kImmersiveDarkModeAttribute, &value, sizeof(value));
    return dark;
}

bool isSystemColoursChange(const void* nativeMessage) {
    // A null message is never a colour change.
    return nativeMessage != nullptr && static_cast<const MSG*>(nativeMessage)->message == WM_DWMCOLORIZATIONCOLORCHANGED;
}

}  // namespace kestrova::platform
