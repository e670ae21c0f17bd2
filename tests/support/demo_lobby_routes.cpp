// The development back end's lobby: the Steam record, the banners (pictures drawn here), the
// announcements and the inbox's last message time. The queue is the bot opponent's
// (match_script.h).
#include "fake_backend.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace kestrova::testing {

namespace {

// A banner picture: a glowing diagonal band on the app's dark purple, in two colourings.
QByteArray bannerPicture(int variant) {
    // A 560 by 296 picture, cleared to fully transparent before anything is drawn on it.
    QImage image(560, 296, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The background gradient runs along the diagonal from the top-left corner to the bottom-right
    // one: variant 0 ends in one colour and any other variant in the second.
    QLinearGradient back(0, 0, 560, 296);
    back.setColorAt(0, QColor(0x19, 0x07, 0x38));
    back.setColorAt(1, variant == 0 ? QColor(0x62, 0x00, 0xC3) : QColor(0x0D, 0x5A, 0x4B));
    painter.fillRect(image.rect(), back);
    // A slanted band 100 pixels wide at both edges, from the bottom (180 to 280) up to the top
    // (330 to 430), so it crosses the whole height; alpha 200 of 255 lets the gradient show
    // through.
    QPainterPath band;
    band.moveTo(180, 296);
    band.lineTo(330, 0);
    band.lineTo(430, 0);
    band.lineTo(280, 296);
    painter.fillPath(band, variant == 0 ? QColor(0x55, 0xFB, 0x24, 200) : QColor(0xF9, 0xD5, 0x1F, 200));
    // An unfilled frame inset 24 pixels on every side: 24 + 512 = 536 = 560 - 24 and 24 + 248 =
    // 272 = 296 - 24.
    painter.setPen(QPen(QColor(0xD4, 0xFF, 0xC7), 6));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(24, 24, 512, 248));
    // Painting is ended before the image is encoded, so the saved picture holds every stroke.
    painter.end();
    // The PNG is written into memory through a buffer over `bytes`, which becomes the reply body.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

void installDemoLobbyRoutes(FakeBackend& backend) {
    backend.onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/steam_gamer_name/"),
                   {{"id", 31},
                    {"created_at", "2026-02-01T10:00:00.000000Z"},
                    {"updated_at", "2026-02-01T10:00:00.000000Z"},
                    {"provider_id", "11111111111111111"},  // the recorded game documents' player
                    {"gamer_name", "demo"},
                    {"type", "STEAM"},
                    {"counter_strike_additional_data", {{"auth_code", "DEMO-AUTH-CODE"}, {"match_id", nullptr}}}});
    // Two banners with ids 1 and 2, and only the first carries a deeplink; their picture addresses
    // are built on this back end's base URL, so the client asks this back end for
    // /media/banners/1.png and 2.png.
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
    // A name starting with '1', such as "1.png", draws variant 0; "2.png" and any other name draw
    // variant 1.
    backend.on(QStringLiteral("GET"), QStringLiteral("/media/banners/:name"), [](const RecordedRequest& request) {
        return FakeReply::text(
            bannerPicture(request.params.value(QStringLiteral("name")).startsWith(QLatin1Char('1')) ? 0 : 1), 200,
            "image/png");
    });
    backend.onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/announcements/active/"),
                   {{"count", 0}, {"results", Json::array()}});
    backend.onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/messages/last_message_time/"),
                   {{"last_message_time", "2026-12-01T09:30:00.000000Z"}});
}

}  // namespace kestrova::testing
