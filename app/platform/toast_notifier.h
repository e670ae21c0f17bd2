#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QSystemTrayIcon;
class QWidget;

namespace kestrova {

// The platform's desktop notifications ("toasts"): one shown per call, and a signal when the user
// clicks any of them.
class ToastNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The name the toasts appear under.
    virtual void initialize(const QString& appName) = 0;
    // A toast with a plain title and body; a later toast with the same tag may replace it.
    virtual void show(const QString& tag, const QString& title, const QString& body) = 0;

Q_SIGNALS:
    void clicked();
};

// The notifier of this platform: the message of the tray icon while the icon is in a tray (the
// desktop's own notification, which Windows presents as a toast), else the main window's in-app
// toast. `tray` and `window` may be null.
std::unique_ptr<ToastNotifier> createToastNotifier(QSystemTrayIcon* tray, QWidget* window);

}  // namespace kestrova
