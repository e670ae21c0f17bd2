#pragma once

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

// The app's entry point in one window's engine; done when start-up is. Each window gets services
// of its own over the system's stores.
QCoro::Task<> appMain(WindowEngine& engine);
// The same, with services from `makeServices` (tools and tests give their own stores).
QCoro::Task<> appMainWithServices(WindowEngine& engine, ServicesFactory makeServices);

}  // namespace kestrova
