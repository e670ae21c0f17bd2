#pragma once

namespace kestrova::platform {

// Attaches to the parent process's console, or opens one of its own under a debugger, and
// re-opens standard output and error on it. Nothing to do where programs always have one.
void attachConsole();

// Settles how the windows reach the display; before the application object, which opens it.
void prepareDisplay();

// COM for the main thread, apartment-threaded, for as long as the object lives.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
};

}  // namespace kestrova::platform
