// The development back end's battle pass: the season, the pass with its levels, rewards and
// missions, and each account's progress, claims and purchase of the paid track.
#include "demo_accounts.h"
#include "demo_battle_pass.h"
#include "fake_backend.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSet>

namespace kestrova::testing {

// Named: the fake back end compiles as one unit with the other routes.
namespace demo_pass {

// One reward of either track. `id` is unique across both tracks, and the claim route addresses a
// reward by it. `level` is the level at which the reward unlocks. `category` is "FREE" or "PAID",
// and `type` is "COIN", "GEM" or "HERO".
struct Reward {
    std::int64_t id;
    std::int64_t level;
    const char* category;
    const char* type;
    std::int64_t amount;
};

// XP at which each level is reached.
const std::pair<std::int64_t, std::int64_t> kLevels[] = {{1, 0},    {2, 100},  {3, 250},  {4, 450},  {5, 700},
                                                         {6, 1000}, {7, 1350}, {8, 1750}, {9, 2200}, {10, 2700}};

// The paid row in the order the back end sends it; the free row has no reward at level 7.
const Reward kRewards[] = {
    {1, 1, "FREE", "COIN", 100},    {2, 2, "FREE", "GEM", 20},    {3, 3, "FREE", "COIN", 150},
    {4, 4, "FREE", "COIN", 200},    {5, 5, "FREE", "HERO", 1},    {6, 6, "FREE", "GEM", 40},
    {8, 8, "FREE", "COIN", 300},    {9, 9, "FREE", "GEM", 60},    {10, 10, "FREE", "COIN", 500},
    {11, 1, "PAID", "GEM", 50},     {12, 2, "PAID", "COIN", 400}, {13, 3, "PAID", "HERO", 1},
    {14, 4, "PAID", "GEM", 80},     {15, 5, "PAID", "COIN", 600}, {16, 6, "PAID", "GEM", 120},
    {17, 7, "PAID", "COIN", 800},   {18, 8, "PAID", "HERO", 1},   {19, 9, "PAID", "GEM", 200},
    {20, 10, "PAID", "COIN", 1500},
};

// The paid track's price in each currency. The buy route charges exactly one of the two.
constexpr std::int64_t kPriceCoins = 1200;
constexpr std::int64_t kPriceGems = 600;

// The progress every account starts from: level 4 with 520 XP (between level 4 at 450 and level 5
// at 700), the free track only, and rewards 1 and 2 already claimed.
struct Progress {
    std::int64_t level = 4;
    std::int64_t xp = 520;
    bool paid = false;
    QSet<std::int64_t> claimed = {1, 2};
};

// Shared by every handler through one shared_ptr. Progress is kept per account id and lasts as
// long as the routes do.
struct PassState {
    std::shared_ptr<DemoAccounts> accounts;
    QHash<std::int64_t, Progress> progress;

    // `operator[]` creates a default Progress on an account's first request, so every account,
    // including one registered later, starts from the same state.
    Progress& of(const DemoAccounts::Entry& entry) { return progress[entry.account["id"].get<std::int64_t>()]; }
};

// The 401 answer for any pass route called without a session.
FakeReply notSignedIn() {
    return FakeReply::json({{"detail", "As credenciais de autenticação não foram fornecidas."}}, 401);
}

// Linear search over both tracks. It gives nullptr for an id not in the table, such as 7, because
// the free track has no level-7 reward.
const Reward* rewardById(std::int64_t id) {
    for (const Reward& reward : kRewards)
        if (reward.id == id)
            return &reward;
    return nullptr;
}

// A claimed reward always reads as claimed. Otherwise a reward is open once the player's level
// reaches it, and a paid reward also needs the pass. With the starting progress, reward 3 (free,
// level 3) is available, reward 5 (free, level 5) is locked, and reward 11 (paid, level 1) stays
// locked until the purchase.
QString statusOf(const Reward& reward, const Progress& progress) {
    if (progress.claimed.contains(reward.id))
        return QStringLiteral("Reivindicado");
    const bool open = reward.level <= progress.level && (QLatin1String(reward.category) == "FREE" || progress.paid);
    return open ? QStringLiteral("Disponível") : QStringLiteral("Bloqueado");
}

// Only a HERO reward carries a hero object; every other reward sends null.
Json rewardJson(const Reward& reward, const Progress& progress) {
    Json hero = nullptr;
    if (QLatin1String(reward.type) == "HERO")
        hero = {{"name", "Guardião"}, {"thumbnail_name", "Guardian"}};
    return {{"id", reward.id},
            {"level", reward.level},
            {"category", reward.category},
            {"reward_type", reward.type},
            {"reward_amount", reward.amount},
            {"hero", hero},
            {"status", statusOf(reward, progress).toStdString()}};
}

// The level table is sent whole, and the progress is the caller's. The image URLs are built from
// the back end's own base URL, so they point at the two picture routes installed at the end of
// installDemoBattlePassRoutes.
Json passJson(const QString& baseUrl, const Progress& progress) {
    Json levels = Json::array();
    for (const auto& [level, xp] : kLevels)
        levels.push_back({{"level", level}, {"xp_to_unlock", xp}});
    const std::string media = (baseUrl + QStringLiteral("/media/battle-pass/")).toStdString();
    return {
        {"id", 3},
        {"name", "Passe Aurora"},
        {"description", "Dez níveis de moedas, gemas e o herói Guardião na trilha paga."},
        {"price_gems", kPriceGems},
        {"price_coins", kPriceCoins},
        {"levels", levels},
        {"player_progress", {{"level", progress.level}, {"current_xp", progress.xp}, {"has_paid_pass", progress.paid}}},
        {"level_decorator_image", media + "decorator.png"},
        {"background_image", nullptr},
        {"rewards_preview_image", media + "preview.png"},
        {"buy_modal_background_image", nullptr}};
}

// The same five daily missions for every account. `is_completed` is derived from the numbers:
// mission 3 (1 of 1) is complete, while mission 2 (12 of 100) is not.
Json missionsJson() {
    const auto mission = [](std::int64_t id, const char* name, const char* description, std::int64_t xp,
                            std::int64_t target, std::int64_t done) {
        return Json{{"id", id},
                    {"category", "DAILY"},
                    {"name", name},
                    {"description", description},
                    {"xp_reward", xp},
                    {"target_value", target},
                    {"player_progress", {{"current_progress", done}, {"is_completed", done >= target}}}};
    };
    return Json::array({
        mission(1, "Vença 3 batalhas", "Vença três batalhas de qualquer jogo hoje.", 120, 3, 1),
        mission(2, "Abates em sequência", "Faça 100 abates somando as suas partidas da semana.", 250, 100, 12),
        mission(3, "Primeira do dia", "Jogue uma batalha.", 50, 1, 1),
        mission(4, "Visão de jogo", "Coloque 40 sentinelas em partidas de League of Legends.", 150, 40, 27),
        mission(5, "Maratona", "Jogue 10 batalhas nesta temporada.", 300, 10, 4),
    });
}

// The pass's pictures, drawn here so that the development back end needs no files: a gold
// laurel ring behind the level, and a stack of prizes for the purchase dialog.
FakeReply picture(bool decorator) {
    // A 300×300 canvas, cleared to transparent so only the drawn shapes show.
    QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (decorator) {
        // A glow centred on the canvas, fading out to fully transparent at its edge.
        QRadialGradient glow(150, 150, 150);
        glow.setColorAt(0.35, QColor(255, 224, 99, 200));
        glow.setColorAt(0.55, QColor(153, 134, 59, 120));
        glow.setColorAt(1, QColor(153, 134, 59, 0));
        painter.setBrush(glow);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(0, 0, 300, 300));
        painter.setPen(QPen(QColor(255, 224, 99), 10));
        // Twelve gold strokes, one every 30 degrees, running from radius 78 to radius 118 around
        // the centre. save and restore undo each stroke's translate and rotate before the next
        // one.
        for (int i = 0; i < 12; ++i) {
            painter.save();
            painter.translate(150, 150);
            painter.rotate(i * 30);
            painter.drawLine(QPointF(0, -78), QPointF(0, -118));
            painter.restore();
        }
    } else {
        // Three rounded cards. Each one sits 30 pixels further right and 60 pixels higher than the
        // one before, so they overlap like a stack.
        const QColor colours[] = {QColor(98, 0, 195), QColor(249, 213, 31), QColor(247, 110, 225)};
        for (int i = 0; i < 3; ++i) {
            painter.setBrush(colours[i]);
            painter.setPen(QPen(QColor(212, 255, 199), 6));
            painter.drawRoundedRect(QRectF(40 + i * 30, 190 - i * 60, 160, 90), 12, 12);
        }
    }
    // Painting is ended before the image is encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The PNG is encoded into memory and served as image/png, so no file is read or written.
    image.save(&buffer, "PNG");
    return FakeReply::text(bytes, 200, "image/png");
}

}  // namespace demo_pass

void installDemoBattlePassRoutes(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts) {
    using namespace demo_pass;
    // The switches are a QObject child of the back end, which owns them. A test reaches them
    // through DemoBattlePass::of.
    auto* switches = new DemoBattlePass(backend);
    auto state = std::make_shared<PassState>();
    state->accounts = std::move(accounts);
    // `failing` reads the flag at request time, so a test can flip it after the routes are
    // installed.
    const auto caller = [state](const RecordedRequest& request) { return state->accounts->byAuthorization(request); };
    const auto failing = [switches] { return switches->failReads; };

    // The season itself, with its ranking, is the ranking's (demo_ranking_routes.cpp).
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/seasons/current/pass/"),
               [state, caller, &backend, failing](const RecordedRequest& request) {
                   // The failure switch is checked before the session, so even a caller without a
                   // session gets 500 while it is on.
                   if (failing())
                       return FakeReply::json({{"detail", "Erro interno."}}, 500);
                   const DemoAccounts::Entry* entry = caller(request);
                   return entry ? FakeReply::json(passJson(backend.baseUrl(), state->of(*entry))) : notSignedIn();
               });
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/seasons/current/pass/rewards/"),
               [state, caller, failing](const RecordedRequest& request) {
                   if (failing())
                       return FakeReply::json({{"detail", "Erro interno."}}, 500);
                   const DemoAccounts::Entry* entry = caller(request);
                   if (!entry)
                       return notSignedIn();
                   Json rewards = Json::array();
                   // Every reward of both tracks, in table order, with its status for this caller.
                   for (const Reward& reward : kRewards)
                       rewards.push_back(rewardJson(reward, state->of(*entry)));
                   return FakeReply::json(rewards);
               });
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/seasons/current/pass/missions/"),
               [caller, failing](const RecordedRequest& request) {
                   if (failing())
                       return FakeReply::json({{"detail", "Erro interno."}}, 500);
                   // The missions do not depend on progress; a session is all they need.
                   return caller(request) ? FakeReply::json(missionsJson()) : notSignedIn();
               });
    // A claim credits coins and gems at once; a hero goes to the inventory, which this back end
    // does not keep.
    backend.on(QStringLiteral("POST"), QStringLiteral("/api/v1/seasons/current/pass/rewards/:id/claim/"),
               [state, caller, switches](const RecordedRequest& request) {
                   // While stalled, the claim is never recorded and no balance changes.
                   if (switches->stallClaims)
                       return FakeReply::stalled(FakeReply::Stall::BeforeHeaders);
                   DemoAccounts::Entry* entry = caller(request);
                   if (!entry)
                       return notSignedIn();
                   // An id that is not a number converts to 0, which matches no reward and answers
                   // 404.
                   const Reward* reward = rewardById(request.params.value(QStringLiteral("id")).toLongLong());
                   if (!reward)
                       return FakeReply::json({{"detail", "Recompensa não encontrada."}}, 404);
                   Progress& progress = state->of(*entry);
                   // Only an available reward can be claimed. Claiming one twice, or claiming a
                   // locked one, answers 400 and changes nothing.
                   if (statusOf(*reward, progress) != QStringLiteral("Disponível"))
                       return FakeReply::json({{"detail", "Esta recompensa não está disponível."}}, 400);
                   progress.claimed.insert(reward->id);
                   // A HERO reward has no balance to credit; it is only marked as claimed.
                   const char* balance = QLatin1String(reward->type) == "COIN"  ? "coin_amount"
                                         : QLatin1String(reward->type) == "GEM" ? "gem_amount"
                                                                                : nullptr;
                   if (balance != nullptr)
                       entry->account[balance] = entry->account.value(balance, std::int64_t(0)) + reward->amount;
                   return FakeReply::json({{"detail", "Recompensa resgatada."}});
               });
    backend.on(QStringLiteral("POST"), QStringLiteral("/api/v1/seasons/current/pass/buy/"),
               [state, caller](const RecordedRequest& request) {
                   DemoAccounts::Entry* entry = caller(request);
                   if (!entry)
                       return notSignedIn();
                   // The currency must be the string "coin" or "gem". A missing body, a missing
                   // field or any other value answers 400 on the field.
                   const Json body = request.json();
                   const std::string currency =
                       body.is_object() && body.contains("currency") && body["currency"].is_string()
                           ? body["currency"].get<std::string>()
                           : std::string();
                   if (currency != "coin" && currency != "gem")
                       return FakeReply::json({{"currency", Json::array({"Moeda inválida."})}}, 400);
                   Progress& progress = state->of(*entry);
                   // A second purchase is refused before the balance is looked at.
                   if (progress.paid)
                       return FakeReply::json({{"detail", "Você já possui o passe."}}, 400);
                   const char* balance = currency == "coin" ? "coin_amount" : "gem_amount";
                   const std::int64_t price = currency == "coin" ? kPriceCoins : kPriceGems;
                   const std::int64_t held = entry->account.value(balance, std::int64_t(0));
                   // For example, 1000 coins against the price of 1200 answers 400 and changes
                   // nothing, while 1500 coins leaves 300.
                   if (held < price)
                       return FakeReply::json({{"detail", "Saldo insuficiente."}}, 400);
                   entry->account[balance] = held - price;
                   // From here on, statusOf opens every paid reward up to the player's current
                   // level.
                   progress.paid = true;
                   return FakeReply::json({{"detail", "Passe adquirido."}});
               });
    // The pictures need no session, and the failure switch does not affect them.
    backend.on(QStringLiteral("GET"), QStringLiteral("/media/battle-pass/decorator.png"),
               [](const RecordedRequest&) { return picture(true); });
    backend.on(QStringLiteral("GET"), QStringLiteral("/media/battle-pass/preview.png"),
               [](const RecordedRequest&) { return picture(false); });
}

}  // namespace kestrova::testing
