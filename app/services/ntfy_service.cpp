#include "services/ntfy_service.h"

namespace kestrova {

NtfyService& NtfyService::instance() {
    static NtfyService service;
    return service;
}

void NtfyService::init(WindowManager&) {}

}  // namespace kestrova
