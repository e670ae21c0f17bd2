#pragma once

namespace kestrova {

class WindowManager;

// The app's icon in the system tray, with its menu; keeps the app reachable while its window is
// hidden. One per process, made at first use.
class TrayService {
public:
    static TrayService& instance();
    void init(WindowManager& window);
};

}  // namespace kestrova
