/*
 * Adapts the tray icon's messages to the ToastNotifier interface and hands that notifier to the
 * push stream. Each show tries the tray message first. It falls back to an in-app notification on
 * the window when the icon is missing, hidden, or cannot show messages. Tray and window are both
 * held as QPointers, so either may be deleted after the notifier is made.
 */
#include "shell/tray_toast_notifier.h"

#include "services/ntfy_service.h"
#include "shell/window_manager.h"
#include "theme/colors.h"
#include "widgets/feedback/toast.h"

#include <QLabel>
#include <QPointer>
#include <QSystemTrayIcon>

namespace kestrova {

namespace {

// Tray messages are asked to stay 10000 ms, ten seconds.
constexpr int kMessageMs = 10000;

class TrayToastNotifier : public ToastNotifier {
public:
    TrayToastNotifier(QSystemTrayIcon* tray, QWidget* window) : _tray(tray), _window(window) {
        // Clicks on tray messages are re-emitted as the notifier's clicked signal; with a null
        // tray, no click is reported from here.
        if (_tray)
            connect(_tray, &QSystemTrayIcon::messageClicked, this, &ToastNotifier::clicked);
    }

    // The tray's messages appear under the program's own name.
    void initialize(const QString&) override {}

    // The first argument is ignored; only title and body are shown.
    void show(const QString&, const QString& title, const QString& body) override {
        if (_tray && _tray->isVisible() && QSystemTrayIcon::supportsMessages()) {
            _tray->showMessage(title, body, _tray->icon(), kMessageMs);
            return;
        }
        // Without a tray the window's own toast is the one place left to show it.
        if (!_window)
            return;
        auto* description = new QLabel(body);
        // Text from outside (the push stream): never markup.
        description->setTextFormat(Qt::PlainText);
        description->setWordWrap(true);
        description->setObjectName(QStringLiteral("toastBody"));
        QPalette colours = description->palette();
        // The text colour is set on the label's own palette, so the body shows in palette::white.
        colours.setColor(QPalette::WindowText, palette::white);
        description->setPalette(colours);
        NotificationOptions options;
        options.description = description;
        throwNotification(_window, title, options);
    }

private:
    QPointer<QSystemTrayIcon> _tray;
    QPointer<QWidget> _window;
};

}  // namespace

std::unique_ptr<ToastNotifier> createToastNotifier(QSystemTrayIcon* tray, QWidget* window) {
    return std::make_unique<TrayToastNotifier>(tray, window);
}

void initPushToasts(NtfyService& ntfy, WindowManager& window, QSystemTrayIcon* tray) {
    // The click callback holds a QPointer, so a click after the window manager is gone does
    // nothing.
    const QPointer<WindowManager> target = &window;
    ntfy.init(createToastNotifier(tray, window.window()), [target] {
        if (target) {
            target->show();
            target->focus();
        }
    });
}

}  // namespace kestrova
