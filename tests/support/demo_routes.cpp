#include "fake_backend.h"

#include <QFile>

namespace kestrova::testing {

void installDemoRoutes(FakeBackend& backend) {
    // The public asset store: the heroes' file as the app ships it.
    backend.on(QStringLiteral("GET"), QStringLiteral("/assets/ks_avatars.riv"), [](const RecordedRequest&) {
        QFile shipped(QStringLiteral(":/assets/rive/heroes/ks_avatars.riv"));
        if (!shipped.open(QIODevice::ReadOnly))
            return FakeReply::text("not found", 404);
        return FakeReply::text(shipped.readAll(), 200, "application/octet-stream");
    });
}

}  // namespace kestrova::testing
