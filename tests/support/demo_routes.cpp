#include "fake_backend.h"

namespace kestrova::testing {

void installDemoRoutes(FakeBackend&) {}

}  // namespace kestrova::testing
