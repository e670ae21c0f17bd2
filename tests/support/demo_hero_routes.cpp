// The development back end's avatars, hero catalogue and each account's inventory: the hero choice
// of a new account, the hero store (buying with coins or gems from the account's balances) and
// equipping an owned hero.
#include "demo_accounts.h"
#include "fake_backend.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>

namespace kestrova::testing {

namespace {

// One inventory entry. entryId is the entry's own id, used by the equip route; heroId points into
// the catalogue.
struct OwnedHero {
    std::int64_t entryId = 0;
    std::int64_t heroId = 0;
    std::string acquiredAt;
};

// Shared by every hero route. Inventories are created lazily per account. nextEntryId is one
// counter for all accounts, so entry ids are unique across the back end, starting at 100.
struct HeroShopState {
    std::shared_ptr<DemoAccounts> accounts;
    Json catalogue = Json::array();
    QHash<std::int64_t, QList<OwnedHero>> inventories;  // by account id
    std::int64_t nextEntryId = 100;
};

// A null price means the hero is not sold in that currency. The thumbnail reuses the artboard
// name, and is_owned starts false; the store and entryJson set it per caller.
Json demoHero(int id, const char* name, const char* rarity, Json gems, Json coins, Json artboard) {
    return {{"id", id},
            {"name", name},
            {"description", nullptr},
            {"rarity", rarity},
            {"price_gems", std::move(gems)},
            {"price_coins", std::move(coins)},
            {"discount_gems", nullptr},
            {"discount_coins", nullptr},
            {"artboard_name", artboard},
            {"thumbnail_name", artboard},
            {"is_owned", false}};
}

// Milliseconds followed by a literal "000Z" give six fractional digits, matching the other
// timestamps. For example, 10:00:00.123 becomes "10:00:00.123000Z".
std::string heroShopNow() {
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'000Z'")).toStdString();
}

std::int64_t accountIdOf(const DemoAccounts::Entry& entry) {
    return entry.account["id"].get<std::int64_t>();
}

// A linear scan of the catalogue, returning a pointer into it or null for an unknown id.
const Json* heroById(const HeroShopState& state, std::int64_t id) {
    for (const Json& hero : state.catalogue)
        if (hero["id"].get<std::int64_t>() == id)
            return &hero;
    return nullptr;
}

// Every account starts with the three heroes of the hero choice; the demo player also has the
// one it wears (entry 7).
QList<OwnedHero>& inventoryOf(HeroShopState& state, const DemoAccounts::Entry& entry) {
    const std::int64_t id = accountIdOf(entry);
    // The first call builds and caches the list; later calls return the cached one, so purchases
    // persist between requests.
    auto found = state.inventories.find(id);
    if (found != state.inventories.end())
        return *found;
    QList<OwnedHero> owned;
    // The account's equipped hero is kept, with its own entry id, only when equipped_hero has an
    // id and a hero object. It keeps its acquired_at, or takes now when there is none.
    const Json& equipped = entry.account.value("equipped_hero", Json());
    if (equipped.is_object() && equipped.contains("id") && equipped["hero"].is_object())
        owned.append({equipped["id"].get<std::int64_t>(), equipped["hero"]["id"].get<std::int64_t>(),
                      equipped.value("acquired_at", heroShopNow())});
    // Heroes 1, 2 and 3 are added unless already held, so an account wearing hero 2 does not get
    // it twice. Each new entry takes a fresh id.
    for (const std::int64_t heroId : {1, 2, 3})
        if (std::none_of(owned.begin(), owned.end(), [heroId](const OwnedHero& hero) { return hero.heroId == heroId; }))
            owned.append({state.nextEntryId++, heroId, heroShopNow()});
    // insert returns an iterator to the stored copy, so the reference points into the map, not at
    // the local list.
    return *state.inventories.insert(id, owned);
}

Json entryJson(const HeroShopState& state, const OwnedHero& owned) {
    // Requires owned.heroId to be in the catalogue, because the lookup result is dereferenced
    // unchecked.
    Json hero = *heroById(state, owned.heroId);
    hero["is_owned"] = true;
    return {{"id", owned.entryId}, {"acquired_at", owned.acquiredAt}, {"hero", hero}};
}

FakeReply heroShopUnauthorized() {
    return FakeReply::json({{"detail", "As credenciais de autenticação não foram fornecidas."}}, 401);
}

}  // namespace

// Four avatars, ids 1 to 4. The avatar route below validates against this same list, so the list
// and the check stay in step.
Json demoAvatars() {
    Json avatars = Json::array();
    for (int id = 1; id <= 4; ++id)
        avatars.push_back({{"id", id},
                           {"image", QStringLiteral("assets/avatars/avatar_%1.gif").arg(id).toStdString()},
                           {"profile_image", nullptr}});
    return avatars;
}

void installDemoHeroRoutes(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts) {
    auto state = std::make_shared<HeroShopState>();
    state->accounts = std::move(accounts);
    state->catalogue = Json::array({
        demoHero(1, "Aldeão", "COMMON", 50, 1000, "Villager"),
        demoHero(2, "Ronin", "RARE", 400, 8000, "Ronin"),
        demoHero(3, "Guardião", "EPIC", 900, 18000, "Guardian"),
        demoHero(4, "Aprendiz", "UNCOMMON", nullptr, 2500, "Villager"),
        demoHero(5, "Fênix", "LEGENDARY", 2500, nullptr, nullptr),
        demoHero(6, "Sentinela", "RARE", 250, 1200, "Guardian"),
    });

    // The avatar list is built once, at install time.
    backend.onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/avatars/"), demoAvatars());

    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/heroes/store/"), [state](const RecordedRequest& request) {
        const DemoAccounts::Entry* caller = state->accounts->byAuthorization(request);
        if (caller == nullptr)
            return heroShopUnauthorized();
        // Reading the store also creates the caller's inventory. The catalogue is copied so that
        // per-caller ownership flags never touch the shared catalogue.
        const QList<OwnedHero>& owned = inventoryOf(*state, *caller);
        Json heroes = state->catalogue;
        for (Json& hero : heroes) {
            const std::int64_t id = hero["id"].get<std::int64_t>();
            hero["is_owned"] =
                std::any_of(owned.begin(), owned.end(), [id](const OwnedHero& entry) { return entry.heroId == id; });
        }
        return FakeReply::json(heroes);
    });

    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/heroes/inventory/"),
               [state](const RecordedRequest& request) {
                   const DemoAccounts::Entry* caller = state->accounts->byAuthorization(request);
                   if (caller == nullptr)
                       return heroShopUnauthorized();
                   Json entries = Json::array();
                   // Each entry is expanded into the full hero object, marked as owned.
                   for (const OwnedHero& owned : inventoryOf(*state, *caller))
                       entries.push_back(entryJson(*state, owned));
                   return FakeReply::json(entries);
               });

    // Pays from the account's balance; the back end alone decides whether it is enough.
    backend.on(
        QStringLiteral("POST"), QStringLiteral("/api/v1/heroes/:id/buy/"),
        [state, &backend](const RecordedRequest& request) {
            DemoAccounts::Entry* caller = state->accounts->byAuthorization(request);
            if (caller == nullptr)
                return heroShopUnauthorized();
            // The checks run in order: 401 for no session, 404 for an unknown or non-numeric hero,
            // 400 for a bad currency, 400 for a hero already owned, 400 when there is no price in
            // that currency, and 400 for a low balance.
            bool numeric = false;
            const std::int64_t heroId = request.params.value(QStringLiteral("id")).toLongLong(&numeric);
            const Json* hero = numeric ? heroById(*state, heroId) : nullptr;
            if (hero == nullptr)
                return FakeReply::json({{"detail", "Não encontrado."}}, 404);
            const Json body = request.json();
            const std::string currency = body.is_object() ? body.value("currency", std::string()) : std::string();
            if (currency != "coin" && currency != "gem")
                return FakeReply::json({{"currency", Json::array({"Escolha uma moeda válida."})}}, 400);
            QList<OwnedHero>& owned = inventoryOf(*state, *caller);
            if (std::any_of(owned.begin(), owned.end(),
                            [heroId](const OwnedHero& entry) { return entry.heroId == heroId; }))
                return FakeReply::json({{"detail", "Você já possui este herói."}}, 400);
            // The currency picks both the price field and the balance field. Hero 4 bought with
            // gems has a null price_gems and stops at the next check.
            const char* priceKey = currency == "coin" ? "price_coins" : "price_gems";
            const char* balanceKey = currency == "coin" ? "coin_amount" : "gem_amount";
            if (!(*hero)[priceKey].is_number_integer())
                return FakeReply::json({{"detail", "Este herói não está à venda nesta moeda."}}, 400);
            const std::int64_t price = (*hero)[priceKey].get<std::int64_t>();
            const Json& balance = caller->account[balanceKey];
            // A missing or non-integer balance counts as 0, so any priced purchase then fails.
            const std::int64_t have = balance.is_number_integer() ? balance.get<std::int64_t>() : 0;
            if (have < price)
                return FakeReply::json({{"detail", "Saldo insuficiente."}}, 400);
            // For example, hero 2 bought with coins at coin_amount 10000 leaves 10000 - 8000 =
            // 2000. The new entry gets the next shared id and replies with 201.
            caller->account[balanceKey] = have - price;
            owned.append({state->nextEntryId++, heroId, backend.timestamp()});
            return FakeReply::json(entryJson(*state, owned.last()), 201);
        });

    backend.on(QStringLiteral("POST"), QStringLiteral("/api/v1/inventory/:id/equip/"),
               [state](const RecordedRequest& request) {
                   DemoAccounts::Entry* caller = state->accounts->byAuthorization(request);
                   if (caller == nullptr)
                       return heroShopUnauthorized();
                   // The path id is an inventory entry id, not a hero id. Text that does not parse
                   // reads as 0.
                   const std::int64_t entryId = request.params.value(QStringLiteral("id")).toLongLong();
                   for (const OwnedHero& owned : inventoryOf(*state, *caller))
                       if (owned.entryId == entryId) {
                           // A copy of the entry's JSON becomes the account's equipped_hero. An
                           // entry outside the caller's inventory gives 404.
                           caller->account["equipped_hero"] = entryJson(*state, owned);
                           return FakeReply::json(Json::object());
                       }
                   return FakeReply::json({{"detail", "Não encontrado."}}, 404);
               });

    // Writes the avatar (one of the list) and, when one is sent, the username.
    backend.on(QStringLiteral("PATCH"), QStringLiteral("/api/v1/accounts/:id/avatar_and_username/"),
               [state](const RecordedRequest& request) {
                   DemoAccounts::Entry* caller = state->accounts->byAuthorization(request);
                   if (caller == nullptr)
                       return heroShopUnauthorized();
                   // A path naming another account answers 404 here, unlike the 403 of the Steam
                   // routes.
                   if (request.params.value(QStringLiteral("id")) != QString::number(accountIdOf(*caller)))
                       return FakeReply::json({{"detail", "Não encontrado."}}, 404);
                   const Json body = request.json();
                   const Json avatar = body.is_object() ? body.value("avatar_id", Json()) : Json();
                   // The avatar must be an integer equal to one of the listed ids. A missing or
                   // string value is rejected.
                   bool known = false;
                   for (const Json& listed : demoAvatars())
                       known = known || (avatar.is_number_integer() && listed["id"] == avatar);
                   if (!known)
                       return FakeReply::json({{"avatar_id", Json::array({"Avatar inválido."})}}, 400);
                   caller->account["avatar_id"] = avatar;
                   // The username changes only for a non-empty string; otherwise the old one
                   // stays. The reply is the whole account.
                   const Json username = body.value("username", Json());
                   if (username.is_string() && !username.get<std::string>().empty())
                       caller->account["username"] = username;
                   return FakeReply::json(caller->account);
               });
}

}  // namespace kestrova::testing
