/*
 * Hands out the process's one TrayService, built at the first call.
 */
#include "services/tray_service.h"

namespace kestrova {

TrayService& TrayService::instance() {
    static TrayService service;
    return service;
}

void TrayService::init(WindowManager&) {}

}  // namespace kestrova
