/*
 * Sets up the Windows process around the GUI. attachConsole gives a GUI program's standard output
 * and error a console: the one of the parent that started it, or a new one when running under a
 * debugger. ComApartment ties COM's apartment-threaded initialisation to an object's lifetime.
 * prepareDisplay has nothing to set on this platform.
 */
#include "platform/process_host.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#include <iostream>
#include <objbase.h>

namespace kestrova::platform {

void attachConsole() {
    // A new console is allocated only when attaching fails under a debugger; started from a shell
    // the parent's console is reused.
    if (!::AttachConsole(ATTACH_PARENT_PROCESS) && ::IsDebuggerPresent()) {
        if (!::AllocConsole())
            return;
    }
    FILE* unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0)
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0)
        _dup2(_fileno(stdout), 2);
    // Lets the C++ streams follow the re-opened C streams.
    std::ios::sync_with_stdio();
}

void prepareDisplay() {}

// Its result is not checked; the destructor calls CoUninitialize regardless.
ComApartment::ComApartment() {
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

ComApartment::~ComApartment() {
    ::CoUninitialize();
}

}  // namespace kestrova::platform
