#pragma once

#include <QtGlobal>

namespace kestrova {

// The platform's figures as the real-time link last told them: the window's services keep them,
// so a lobby built again (after a visit to another tab) shows them at once rather than zeros.
struct PlatformNumbers {
    qint64 onlineUsers = 0;
    qint64 queueTime = 0;  // seconds
};

}  // namespace kestrova
