#pragma once

#include <QString>
#include <QStringList>

#include <qcoro6/qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace kestrova {

class AppServices;
class WindowEngine;

enum class WindowRole { Main, Overlay };

// Thrown for an extra window whose argument is malformed.
class WindowArgumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Start-up decided the process ends here, with this exit code and no window (a second start that
// handed its arguments to the running instance).
class AppExit : public std::exception {
public:
    explicit AppExit(int code) : code(code) {}
    int code;
};

// The overlay role is "multi_window", an id and a JSON object whose "type" is "overlay";
// every other list is the main window.
WindowRole windowRoleFor(const QStringList& arguments);

// Builds the services of one window.
using ServicesFactory = std::function<std::unique_ptr<AppServices>()>;

// What a window's start reads: the main window builds its services; the overlay builds none and
// keeps only its place, in a file beside the preferences.
struct WindowStart {
    ServicesFactory makeServices;  // the system's stores when none
    QString preferencesFile;       // the system's preferences when empty
};

// The app's entry point in one window's engine; done when start-up is. The main window gets
// services of its own over the system's stores.
QCoro::Task<> appMain(WindowEngine& engine);
// The same over the stores of `start` (tools and tests give their own).
QCoro::Task<> appMainWith(WindowEngine& engine, WindowStart start);

}  // namespace kestrova
