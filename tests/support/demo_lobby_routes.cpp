// The development back end's lobby: the Steam record, the banners (pictures drawn here), the
// announcements, the inbox's last message time and the queue of the real-time link, which pairs
// a player who asks for a battle with the bot opponent.
#include "fake_backend.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

namespace kestrova::testing {

namespace {

constexpr std::int64_t kBotId = 9001;
constexpr const char* kBotName = "KestrovaBot";
constexpr const char* kQueueSwitch = "demoQueue";

// The queue of this back end: one offer at a time, withdrawn when the player leaves the queue.
struct QueueState {
    int matches = 0;
    QString matchId;
    QString game;
    std::int64_t playerId = 1;
    QString playerName = QStringLiteral("demo");
    QList<QPointer<QTimer>> pending;

    void cancel() {
        for (const QPointer<QTimer>& timer : pending)
            if (timer)
                timer->deleteLater();
        pending.clear();
    }
};

Json player(std::int64_t id, const QString& username, bool confirmed, const QString& matchId) {
    return {{"account_id", id},
            {"match_id", matchId.toStdString()},
            {"username", username.toStdString()},
            {"is_match_confirmed", confirmed},
            {"user", {{"account_id", id}, {"username", username.toStdString()}}}};
}

Json match(const QueueState& queue, bool playerConfirmed, bool botConfirmed) {
    return {{"id", queue.matchId.toStdString()},
            {"match_status", "PENDING"},
            {"is_bot_battle", true},
            {"game", queue.game.toStdString()},
            {"players", Json::array({player(queue.playerId, queue.playerName, playerConfirmed, queue.matchId),
                                     player(kBotId, QString::fromLatin1(kBotName), botConfirmed, queue.matchId)})}};
}

QString eventFrame(const char* event, const Json& data) {
    return QString::fromStdString(Json{{"event", event}, {"data", data}}.dump());
}

// Sends `frame` after `ms`, unless the queue is left first.
void later(FakeBackend& backend, QueueState& queue, int ms, QString frame) {
    auto* timer = new QTimer(&backend);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, &backend, [&backend, timer, frame] {
        backend.sendFrame(frame);
        timer->deleteLater();
    });
    queue.pending.append(timer);
    timer->start(ms);
}

// A banner picture: a glowing diagonal band on the app's dark purple, in two colourings.
QByteArray bannerPicture(int variant) {
    QImage image(560, 296, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 560, 296);
    back.setColorAt(0, QColor(0x19, 0x07, 0x38));
    back.setColorAt(1, variant == 0 ? QColor(0x62, 0x00, 0xC3) : QColor(0x0D, 0x5A, 0x4B));
    painter.fillRect(image.rect(), back);
    QPainterPath band;
    band.moveTo(180, 296);
    band.lineTo(330, 0);
    band.lineTo(430, 0);
    band.lineTo(280, 296);
    painter.fillPath(band, variant == 0 ? QColor(0x55, 0xFB, 0x24, 200) : QColor(0xF9, 0xD5, 0x1F, 200));
    painter.setPen(QPen(QColor(0xD4, 0xFF, 0xC7), 6));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(24, 24, 512, 248));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

void installDemoLobbyRoutes(FakeBackend& backend) {
    backend.setProperty(kQueueSwitch, true);
    backend.onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/steam_gamer_name/"),
                   {{"id", 31},
                    {"created_at", "2026-02-01T10:00:00.000000Z"},
                    {"updated_at", "2026-02-01T10:00:00.000000Z"},
                    {"provider_id", "76561190000000001"},
                    {"gamer_name", "demo"},
                    {"type", "STEAM"},
                    {"counter_strike_additional_data", {{"auth_code", "DEMO-AUTH-CODE"}, {"match_id", nullptr}}}});
    // The bot opponent's public account, as a match offer reads it.
    backend.onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/9001/"),
                   {{"id", kBotId},
                    {"username", kBotName},
                    {"avatar_id", 2},
                    {"role", "PLAYER"},
                    {"equipped_hero", {{"id", 70}, {"hero", {{"id", 5}, {"artboard_name", "Villager"}}}}}});
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/banners/"), [&backend](const RecordedRequest&) {
        Json results = Json::array();
        for (int i = 0; i < 2; ++i)
            results.push_back(
                {{"id", i + 1},
                 {"deeplink", i == 0 ? Json("/dashboard/store") : Json(nullptr)},
                 {"is_active", true},
                 {"created_at", "2026-11-20T12:00:00.000000Z"},
                 {"background_image",
                  (backend.baseUrl() + QStringLiteral("/media/banners/%1.png").arg(i + 1)).toStdString()}});
        return FakeReply::json({{"count", results.size()}, {"results", results}});
    });
    backend.on(QStringLiteral("GET"), QStringLiteral("/media/banners/:name"), [](const RecordedRequest& request) {
        return FakeReply::text(
            bannerPicture(request.params.value(QStringLiteral("name")).startsWith(QLatin1Char('1')) ? 0 : 1), 200,
            "image/png");
    });
    backend.onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/announcements/active/"),
                   {{"count", 0}, {"results", Json::array()}});
    backend.onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/messages/last_message_time/"),
                   {{"last_message_time", "2026-12-01T09:30:00.000000Z"}});

    // The queue: "matchmake" is acknowledged at once; the bot is found a moment later and confirms
    // at once; the player's "confirmMatch" starts the match. Leaving the queue withdraws the offer.
    // Tests that script the queue themselves set the back end's property "demoQueue" to false.
    auto queue = std::make_shared<QueueState>();
    backend.onFrame([&backend, queue](const QString& text) {
        if (!backend.property(kQueueSwitch).value<bool>())
            return;
        const std::optional<Json> message = parseJson(text);
        if (!message || !message->is_object())
            return;
        const std::string action = message->value("action", std::string());
        if (action == "matchmake" && !message->contains("match_id")) {
            queue->cancel();
            queue->game = QString::fromStdString(message->value("game", std::string()));
            queue->matchId = QStringLiteral("demo-match-%1").arg(++queue->matches);
            backend.sendFrame(QStringLiteral(R"({"event":"onUserConnected"})"));
            later(backend, *queue, 2500, eventFrame("onUserConnected", match(*queue, false, true)));
        } else if (action == "confirmMatch" &&
                   message->value("match_id", std::string()) == queue->matchId.toStdString()) {
            queue->cancel();
            backend.sendFrame(eventFrame("onUserConnected", match(*queue, true, true)));
            later(backend, *queue, 800, eventFrame("onMatchStarted", match(*queue, true, true)));
        } else if (action == "exitQueue" || action == "endMatch") {
            queue->cancel();
        }
    });
}

}  // namespace kestrova::testing
