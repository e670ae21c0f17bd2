#pragma once

#include <vector>

namespace kestrova {

class WindowEngine;

// The platform services of a window, in the order the host registers them. A role whose
// registrar is null has nothing in this app that uses it.
struct PluginEntry {
    int order;
    const char* role;
    void (*registrar)(WindowEngine&);
};

class PluginRegistry {
public:
    static const std::vector<PluginEntry>& mainWindowPlugins();
    // The main window gets every registered service.
    static void registerAll(WindowEngine& engine);
    // An extra window gets the extra-windows service and then the window manager, nothing else.
    static void registerExtraWindow(WindowEngine& engine);
};

}  // namespace kestrova
