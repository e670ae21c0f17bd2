#pragma once

#include <QPointer>

namespace kestrova {

class WebSocketManager;

// Holds the main window's real-time link for code that has no view (the end of a session, the
// route guard), so it can stop the link.
class WebSocketService {
public:
    static WebSocketService& instance();

    QPointer<WebSocketManager> manager;

    // Stops the link when there is one; never fails.
    void disconnect();
};

}  // namespace kestrova
