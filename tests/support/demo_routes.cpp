#include "demo_accounts.h"
#include "demo_identity.h"
#include "demo_store.h"
#include "demo_ranking.h"
#include "fake_backend.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace kestrova::testing {

namespace {

// The least state the client's flows need: the accounts of the run, the demo player first, and the
// push server's subscriptions.
struct DemoState {
    std::shared_ptr<DemoAccounts> accounts = std::make_shared<DemoAccounts>();
    Json demoAccount = {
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

    // The open subscriptions of the push server, by topic.
    QList<QPair<QString, std::shared_ptr<FakeStream>>> subscriptions;
    int pushedEvents = 0;

    Json pushEvent(const QString& topic, const char* event) {
        return {{"id", QStringLiteral("demo%1").arg(++pushedEvents).toStdString()},
                {"time", QDateTime::currentSecsSinceEpoch()},
                {"event", event},
                {"topic", topic.toStdString()}};
    }
};

// The installer the demo offers: a few bytes that look like a program and are not signed.
QByteArray demoInstaller() {
    QByteArray bytes("MZ");
    bytes += QByteArray(64 * 1024 - 2, '\x5a');
    return bytes;
}

// The heroes' file as the asset store serves it: the shipped one with each SVG drawing made a PNG
// picture of its artboard, since the app reads no SVG from outside. Empty when it cannot be made
// (drawing text needs a GUI application).
QByteArray servedHeroesFile() {
    QFile shipped(QStringLiteral(":/assets/rive/heroes/ks_avatars.riv"));
    if (!shipped.open(QIODevice::ReadOnly) || qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return {};
    std::optional<Json> document = parseJson(shipped.readAll());
    if (!document || !document->is_object() || !document->contains("artboards"))
        return {};
    for (Json& board : (*document)["artboards"]) {
        Json& artwork = board["artwork"];
        if (artwork.value("type", std::string()) != "image/svg+xml")
            continue;
        QSvgRenderer drawing(QByteArray::fromStdString(artwork.value("data", std::string())));
        drawing.setAspectRatioMode(Qt::KeepAspectRatio);
        QImage picture(QSize(board.value("width", 400), board.value("height", 400)),
                       QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        drawing.render(&painter, QRectF(picture.rect()));
        painter.end();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        artwork = {{"type", "image/png"}, {"data", png.toBase64().toStdString()}};
    }
    return QByteArray::fromStdString(document->dump());
}

}  // namespace

DemoSession installDemoRoutes(FakeBackend& backend) {
    auto state = std::make_shared<DemoState>();

    // Each session reads its own account only.
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/"), [state](const RecordedRequest& request) {
        const DemoAccounts::Entry* caller = state->accounts->byAuthorization(request);
        if (caller == nullptr)
            return FakeReply::unauthorized();
        if (request.params.value(QStringLiteral("id")) != QString::number(caller->account["id"].get<std::int64_t>()))
            return FakeReply::json({{"detail", "Não encontrado."}}, 404);
        return FakeReply::json(caller->account);
    });
    backend.onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/feature-flags/"),
                   {{"results", Json::array({{{"name", "extra-missions"}, {"is_active", true}}})}});
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/minimum_version/"), [&backend](const RecordedRequest&) {
        const QString installer = backend.baseUrl() + QStringLiteral("/downloads/kestrova-setup-2.12.20.exe");
        return FakeReply::json(
            {{"build_number", 82}, {"latest_version_name", "2.12.20"}, {"latest_build_url", installer.toStdString()}});
    });
    backend.on(
        QStringLiteral("GET"), QStringLiteral("/downloads/kestrova-setup-2.12.20.exe"),
        [](const RecordedRequest&) { return FakeReply::text(demoInstaller(), 200, "application/octet-stream"); });
    // The push server (ntfy's protocol): GET <topic>/json subscribes to a stream of JSON lines that
    // opens with an "open" event; POST <topic> publishes its body as a message, titled by the
    // "Title" header.
    backend.on(QStringLiteral("GET"), QStringLiteral("/push/:topic/json"), [state](const RecordedRequest& request) {
        const QString topic = request.params.value(QStringLiteral("topic"));
        auto stream = std::make_shared<FakeStream>();
        stream->writeJsonLine(state->pushEvent(topic, "open"));
        state->subscriptions.removeIf([](const auto& entry) { return !entry.second->isOpen(); });
        state->subscriptions.append({topic, stream});
        return FakeReply::streamed(stream);
    });
    backend.on(QStringLiteral("POST"), QStringLiteral("/push/:topic"), [state](const RecordedRequest& request) {
        const QString topic = request.params.value(QStringLiteral("topic"));
        Json event = state->pushEvent(topic, "message");
        const QByteArray title = request.hasHeader("Title") ? request.header("Title") : request.header("X-Title");
        if (!title.isEmpty())
            event["title"] = title.toStdString();
        event["message"] = request.body.toStdString();
        for (const auto& [subscribed, stream] : state->subscriptions)
            if (subscribed == topic && stream->isOpen())
                stream->writeJsonLine(event);
        return FakeReply::json(event);
    });
    backend.on(QStringLiteral("POST"), QStringLiteral("/api/v1/accounts/set_app_version/"),
               [state](const RecordedRequest& request) {
                   return state->accounts->byAuthorization(request) != nullptr ? FakeReply::json(Json::object())
                                                                               : FakeReply::unauthorized();
               });
    // The real-time link knows the sessions REST knows: an earlier run's token is refused there too.
    backend.admitLinks([accounts = state->accounts](const QByteArray& authorization) {
        return accounts->byAuthorizationHeader(authorization) != nullptr;
    });
    // The real-time link as the lobby first sees it: the platform's figures on arrival and no
    // battle under way.
    backend.greetWith({QStringLiteral(R"({"event":"onUpdatePlatform","online_users":128,"queue_time":42})")});
    backend.onFrame([&backend](const QString& frame) {
        const std::optional<Json> message = parseJson(frame);
        if (message && message->is_object() && message->value("action", std::string()) == "getActiveMatches")
            backend.sendFrame(QStringLiteral(R"({"event":"activeMatches","matches":[]})"));
    });
    // The update feed: the running build is the newest one.
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/appcast.xml"), [](const RecordedRequest&) {
        return FakeReply::text(R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:update="https://kestrova.gg/xml/update">
  <channel>
    <title>Kestrova</title>
    <item>
      <title>2.12.20</title>
      <enclosure url="/downloads/kestrova-2.12.20.exe" length="0" type="application/octet-stream"
                 update:version="82" update:shortVersionString="2.12.20" update:dsaSignature=""/>
    </item>
  </channel>
</rss>
)",
                               200, "application/xml");
    });
    // The public asset store: the heroes the app ships, drawn as pictures; made at the first ask.
    auto heroes = std::make_shared<QByteArray>();
    backend.on(QStringLiteral("GET"), QStringLiteral("/assets/ks_avatars.riv"), [heroes](const RecordedRequest&) {
        if (heroes->isEmpty())
            *heroes = servedHeroesFile();
        if (heroes->isEmpty())
            return FakeReply::text("not found", 404);
        return FakeReply::text(*heroes, 200, "application/octet-stream");
    });
    // The demo player's password is a setting of the development back end, not a constant.
    const QString password = qEnvironmentVariable("KESTROVA_DEMO_PASSWORD", QStringLiteral("kestrova123"));
    const DemoAccounts::Entry& demo = state->accounts->add(state->demoAccount, password);
    DemoSession session{.token = demo.token, .account = demo.account, .password = password, .accounts = state->accounts};
    state->accounts->add(newcomerDemoAccount(), password);

    // --- sign-in, registration and password recovery (demo_account_routes.cpp) ---
    // Before the account routes: "/accounts/:id/" must not shadow their named paths.
    installDemoProfileRoutes(backend, state->accounts);
    installDemoAccountRoutes(backend, state->accounts);
    installDemoFriendsRoutes(backend, state->accounts);
    installDemoBattleHistoryRoutes(backend, state->accounts);
    installDemoLeagueRoutes(backend, state->accounts);
    // --- the choice of an extra mission (demo_mission_routes.cpp) ---
    installDemoMissionRoutes(backend);
    // --- the battle pass (demo_battle_pass_routes.cpp) ---
    installDemoBattlePassRoutes(backend, state->accounts);
    new DemoStore(backend, state->accounts);
    new DemoRanking(backend, state->accounts);
    installDemoWalletRoutes(backend, state->accounts);
    new DemoIdentity(backend, state->accounts);
    // --- the lobby (demo_lobby_routes.cpp) ---
    installDemoLobbyRoutes(backend);
    // --- avatars, heroes and inventories (demo_hero_routes.cpp) ---
    installDemoHeroRoutes(backend, state->accounts);
    // --- the help pages, the inbox and the Steam link (demo_help_routes.cpp) ---
    installDemoHelpRoutes(backend, state->accounts);
    installDemoLeaguePageRoutes(backend, state->accounts);
    return session;
}

}  // namespace kestrova::testing
