#include "platform/process_host.h"

#include <cstdlib>

namespace kestrova::platform {

void attachConsole() {}

void prepareDisplay() {
    // Drawings go to the X server over its socket, not through shared memory. Through shared memory
    // Qt waits for the server to have read a part before it draws over that part again: a round
    // trip for every frame of a small animation (the header's glow, a banner sliding), which wakes
    // both the GUI thread and Qt's event reader. Over the socket a small frame is one write.
    setenv("QT_XCB_NO_MITSHM", "1", 0);
}

ComApartment::ComApartment() = default;
ComApartment::~ComApartment() = default;

}  // namespace kestrova::platform
