#pragma once

namespace kestrova {

// Hands the memory freed by something that went (a page, with its widgets, pictures and records)
// back to the system, once on the event loop after the current work. The C library keeps freed
// heap for reuse; what a page leaves between objects that stay is never reused by smaller pages
// and would stay with the process for good.
void releaseFreedMemorySoon();

// How many times freed memory has been handed back.
int freedMemoryReleases();

}  // namespace kestrova
