/*
 * Holds the fixed table of a window's platform service roles and registers the roles that have a
 * registrar. registerAll walks the table in vector order, so the extra-windows service is added
 * before the window manager. registerExtraWindow calls the same two registrars directly, in that
 * same order.
 */
#include "shell/plugin_registry.h"

#include "shell/multi_window.h"
#include "shell/window_engine.h"
#include "shell/window_manager.h"

namespace kestrova {

namespace {

void registerMultiWindow(WindowEngine& engine) {
    engine.addService(std::make_unique<MultiWindowService>(engine));
}

void registerWindowManager(WindowEngine& engine) {
    // The window manager is built on engine.window(), so the engine must already hold its window
    // when this runs.
    engine.addService(std::make_unique<WindowManager>(engine.window()));
}

}  // namespace

const std::vector<PluginEntry>& PluginRegistry::mainWindowPlugins() {
    // A function-local static, built on the first call and shared afterwards; registerAll follows
    // the vector's order.
    static const std::vector<PluginEntry> plugins = {
        {1, "audio playback", nullptr},
        {2, "auto-update", nullptr},
        {3, "extra windows", &registerMultiWindow},
        {4, "file picker", nullptr},
        {5, "localisation", nullptr},
        {6, "video back-end", nullptr},
        {7, "video output", nullptr},
        {8, "OpenID Connect", nullptr},
        {9, "URL scheme", nullptr},
        {10, "vector animation runtime", nullptr},
        {11, "display information", nullptr},
        {12, "error reports", nullptr},
        {13, "secure credential storage", nullptr},
        {14, "system tray", nullptr},
        {15, "URL launcher", nullptr},
        {16, "system volume", nullptr},
        {17, "web cryptography", nullptr},
        {18, "window manager", &registerWindowManager},
        {19, "bring to front", nullptr},
        {20, "toast notifications", nullptr},
        {21, "single instance", nullptr},
    };
    return plugins;
}

void PluginRegistry::registerAll(WindowEngine& engine) {
    // Entries with a null registrar are skipped, so only 2 of the 21 roles register anything:
    // extra windows (3) and window manager (18).
    for (const PluginEntry& entry : mainWindowPlugins())
        if (entry.registrar != nullptr)
            entry.registrar(engine);
}

void PluginRegistry::registerExtraWindow(WindowEngine& engine) {
    registerMultiWindow(engine);
    registerWindowManager(engine);
}

}  // namespace kestrova
