#pragma once

#include "app_router.h"
#include "app_services.h"
#include "demo_world.h"
#include "fake_backend.h"

#include <QObject>

namespace kestrova::testing {

// The test object of a page or state test over the demo world: the world, started by the test's
// init() (`_world.start()`, or `_world.startSignedIn()` for a signed-in player) and stopped by its
// cleanup(), and its parts by name.
class WorldTest : public QObject {
protected:
    FakeBackend& backend() const { return _world.backend(); }
    AppServices& services() const { return _world.services(); }
    AppRouter& router() const { return _world.router(); }

    DemoWorld _world;
};

}  // namespace kestrova::testing
