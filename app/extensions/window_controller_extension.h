#pragma once

namespace kestrova {

class WindowEngine;

struct WindowControllerExtension {
    // Installs this window's method handler: "window_focus" and "window_close".
    static void initialize(WindowEngine& engine);
};

}  // namespace kestrova
