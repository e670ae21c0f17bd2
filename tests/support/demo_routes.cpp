#include "fake_backend.h"

#include <QFile>
#include <QUuid>

namespace kestrova::testing {

namespace {

// The least state the client's flows need: one demo player and the token of its session.
struct DemoState {
    QByteArray token = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    Json account = {
        {"id", 1},
        {"created_at", "2026-01-10T12:00:00.000000Z"},
        {"updated_at", "2026-12-01T09:30:00.000000Z"},
        {"email", "demo@kestrova.gg"},
        {"first_name", "Demo"},
        {"last_name", "Kestrova"},
        {"document_number", nullptr},
        {"country_code", "+55"},
        {"phone_number", nullptr},
        {"birthdate", "1998-04-12"},
        {"username", "demo"},
        {"avatar_id", 1},
        {"avatar_image", nullptr},
        {"gamer_name", nullptr},
        {"gem_amount", 1250},
        {"coin_amount", 3400},
        {"token", nullptr},
        {"profile_image", nullptr},
        {"role", "PLAYER"},
        {"message_seen_at", nullptr},
        {"equipped_hero",
         {{"id", 7},
          {"acquired_at", "2026-03-02T18:20:00.000000Z"},
          {"hero",
           {{"id", 3},
            {"name", "Guardião"},
            {"description", "Sentinela das arenas."},
            {"rarity", "EPIC"},
            {"price_gems", 900},
            {"price_coins", 18000},
            {"discount_gems", nullptr},
            {"discount_coins", nullptr},
            {"artboard_name", "Guardian"},
            {"thumbnail_name", "Guardian"},
            {"is_owned", true}}}}},
        {"discord_username", nullptr},
        {"instagram_username", nullptr},
        {"twitch_username", nullptr},
        {"x_username", nullptr},
        {"is_kyc_approved", false},
        {"ranking_position", 12},
        {"season_points", 480},
        {"is_trusted", false},
    };

    bool authorized(const RecordedRequest& request) const { return request.header("Authorization") == "Token " + token; }
};

FakeReply unauthorized() {
    return FakeReply::json({{"detail", "As credenciais de autenticação não foram fornecidas."}}, 401);
}

}  // namespace

DemoSession installDemoRoutes(FakeBackend& backend) {
    auto state = std::make_shared<DemoState>();

    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/"), [state](const RecordedRequest& request) {
        if (!state->authorized(request))
            return unauthorized();
        if (request.params.value(QStringLiteral("id")) != QString::number(state->account["id"].get<int>()))
            return FakeReply::json({{"detail", "Não encontrado."}}, 404);
        return FakeReply::json(state->account);
    });
    backend.onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/feature-flags/"),
                   {{"results", Json::array({{{"name", "extra-missions"}, {"is_active", true}}})}});
    backend.onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/minimum_version/"),
                   {{"build_number", 82}, {"latest_version_name", "2.12.20"}, {"latest_build_url", nullptr}});
    backend.on(QStringLiteral("POST"), QStringLiteral("/api/v1/accounts/set_app_version/"),
               [state](const RecordedRequest& request) {
                   return state->authorized(request) ? FakeReply::json(Json::object()) : unauthorized();
               });
    // The public asset store: the heroes' file as the app ships it.
    backend.on(QStringLiteral("GET"), QStringLiteral("/assets/ks_avatars.riv"), [](const RecordedRequest&) {
        QFile shipped(QStringLiteral(":/assets/rive/heroes/ks_avatars.riv"));
        if (!shipped.open(QIODevice::ReadOnly))
            return FakeReply::text("not found", 404);
        return FakeReply::text(shipped.readAll(), 200, "application/octet-stream");
    });
    // The demo player's password is a setting of the development back end, not a constant.
    const QString password = qEnvironmentVariable("KESTROVA_DEMO_PASSWORD", QStringLiteral("kestrova123"));
    DemoSession session{QString::fromLatin1(state->token), state->account, password};

    // --- sign-in, registration and password recovery (demo_account_routes.cpp) ---
    installDemoAccountRoutes(backend, session);
    return session;
}

}  // namespace kestrova::testing
