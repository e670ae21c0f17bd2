#pragma once

#include "platform/toast_notifier.h"

#include <memory>

class QSystemTrayIcon;
class QWidget;

namespace kestrova {

class NtfyService;
class WindowManager;

// The notifier of this platform: the message of the tray icon while the icon is in a tray (the
// desktop's own notification, which Windows presents as a toast), else the main window's in-app
// toast. `tray` and `window` may be null.
std::unique_ptr<ToastNotifier> createToastNotifier(QSystemTrayIcon* tray, QWidget* window);

// The push stream's toasts: the messages of `tray` (when there is one), else `window`'s own toasts;
// a click on one shows and focuses `window`.
void initPushToasts(NtfyService& ntfy, WindowManager& window, QSystemTrayIcon* tray);

}  // namespace kestrova
