/*
 * One process-wide holder; its QPointer empties itself once the manager is destroyed, so
 * disconnect then does nothing.
 */
#include "core/services/web_socket_service.h"

#include "core/services/web_socket_manager.h"

namespace kestrova {

WebSocketService& WebSocketService::instance() {
    static WebSocketService service;
    return service;
}

void WebSocketService::disconnect() {
    if (manager)
        manager->disconnect();
}

}  // namespace kestrova
