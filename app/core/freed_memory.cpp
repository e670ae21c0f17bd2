#include "core/freed_memory.h"

#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kestrova {

namespace {
bool pending = false;
int releases = 0;
}  // namespace

void releaseFreedMemorySoon() {
    if (pending)
        return;
    pending = true;
    // Several pages going at once (a route replaced with its dialogs) cost one release.
    QTimer::singleShot(0, [] {
        pending = false;
        ++releases;
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    });
}

int freedMemoryReleases() {
    return releases;
}

}  // namespace kestrova
