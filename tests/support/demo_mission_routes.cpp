// The development back end's extra missions: the player's choice of a mission and stake.
#include "fake_backend.h"

namespace kestrova::testing {

void installDemoMissionRoutes(FakeBackend& backend) {
    // Takes any battle's choice of whole numbers; the server's own rules on stakes are not played.
    backend.on(
        QStringLiteral("POST"), QStringLiteral("/api/v1/battles/:id/mission/"), [](const RecordedRequest& request) {
            const Json body = request.json();
            const bool whole = body.is_object() && body.contains("mission") && body["mission"].is_number_integer() &&
                               body.contains("stake_coins") && body["stake_coins"].is_number_integer();
            if (!whole)
                return FakeReply::json({{"detail", "Missão ou valor inválido."}}, 400);
            return FakeReply::json(Json::object(), 201);
        });
}

}  // namespace kestrova::testing
