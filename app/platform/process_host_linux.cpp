#include "platform/process_host.h"

namespace kestrova::platform {

void attachConsole() {}

ComApartment::ComApartment() = default;
ComApartment::~ComApartment() = default;

}  // namespace kestrova::platform
