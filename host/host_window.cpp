/*
 * Runs the main window: a fixed start title and geometry, a quit that happens only when a close is
 * accepted, and a re-theme whenever the system's colours change.
 */
#include "host_window.h"

#include "platform/window_theme.h"

#include <QApplication>
#include <QCloseEvent>

namespace kestrova {

HostWindow::HostWindow() {
    setWindowTitle(QStringLiteral("kestrova_app"));
    setGeometry(10, 10, 1280, 720);
}

// The base handler accepts the close. Any other handling that ignores the event keeps the program
// running.
void HostWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted())
        QApplication::quit();
}

// The theme is applied to this window's native handle, and the event still goes on to the base
// class.
bool HostWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (platform::isSystemColoursChange(message))
        platform::applySystemTheme(reinterpret_cast<void*>(winId()));
    return QWidget::nativeEvent(eventType, message, result);
}

}  // namespace kestrova
