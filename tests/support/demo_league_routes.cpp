// The development back end's leagues: a few of every status, the league FAQ, and the owner's
// create, update and publish. What the league form only hints is the back end's own rule here:
// the owner is the caller, only staff may restrict who joins, and only a draft changes.
#include "demo_accounts.h"
#include "fake_backend.h"

#include <QDateTime>

namespace kestrova::testing {

namespace {

Json owner(std::int64_t id, const char* username) {
    return {{"id", id}, {"username", username}, {"role", "PLAYER"}};
}

Json rewards(int places) {
    Json list = Json::array();
    const double shares[] = {40, 20, 10, 5, 5};
    for (int i = 0; i < places && i < 5; ++i)
        list.push_back({{"position", i + 1}, {"reward", shares[i]}});
    return list;
}

const char* statusDisplay(const std::string& status) {
    if (status == "DRAFT")
        return "Rascunho";
    if (status == "PUBLISHED")
        return "Inscrições abertas";
    if (status == "IN_PROGRESS")
        return "Em andamento";
    return "Encerrada";
}

Json league(std::int64_t id, const char* name, const char* status, const char* type, const char* startsAt,
            Json leagueOwner, std::int64_t totalReward, std::int64_t entryCost, int places) {
    const bool daily = std::string(type) == "DAILY";
    return {{"id", id},
            {"name", name},
            {"description", "Liga de League of Legends entre jogadores da comunidade."},
            {"starts_at", startsAt},
            {"ends_at", nullptr},
            {"game", "LEAGUE_OF_LEGENDS"},
            {"league_type", type},
            {"league_team", "SOLO"},
            {"league_access", "ALL"},
            {"minimum_players", 16},
            {"entry_cost", entryCost},
            {"rounds", daily ? 1 : 2},
            {"round_duration", daily ? 3.0 : 5.0},
            {"available_free_boosts", 1},
            {"can_buy_boost", true},
            {"available_paid_boosts", 2},
            {"status", status},
            {"status_display", statusDisplay(status)},
            {"owner", leagueOwner},
            {"owner_id", leagueOwner["id"]},
            {"total_reward", totalReward},
            {"amount_raised", totalReward},
            {"total_participants", 12},
            {"rewards", rewards(places)},
            {"has_joined", false},
            {"rules", "Partidas ranqueadas contam pontos."},
            {"cashback", 0},
            {"can_players_join", std::string(status) == "PUBLISHED"},
            {"attribute_boost_json", Json::object()}};
}

struct DemoLeagues {
    std::shared_ptr<DemoAccounts> accounts;
    std::vector<Json> leagues;
    std::int64_t nextId = 100;

    Json* find(const QString& id) {
        for (Json& entry : leagues)
            if (QString::number(entry["id"].get<std::int64_t>()) == id)
                return &entry;
        return nullptr;
    }
};

FakeReply notFound() {
    return FakeReply::json({{"detail", "Não encontrado."}}, 404);
}

std::int64_t idOf(const Json& account) {
    return account["id"].get<std::int64_t>();
}

bool ownedBy(const Json& entry, const Json& account) {
    return entry["owner_id"].is_number_integer() && entry["owner_id"].get<std::int64_t>() == idOf(account);
}

QString text(const Json& value) {
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// The back end's checks of a league sent by a form: field errors in its usual shape, or a refusal.
std::optional<FakeReply> refusal(const Json& body, const Json& caller) {
    if (!body.is_object())
        return FakeReply::json({{"detail", "Corpo inválido."}}, 400);
    Json errors = Json::object();
    const QString name = text(body.value("name", Json()));
    if (name.trimmed().size() < 3 || name.size() > 100)
        errors["name"] = Json::array({"O nome deve ter entre 3 e 100 caracteres."});
    if (text(body.value("description", Json())).trimmed().isEmpty())
        errors["description"] = Json::array({"Este campo não pode ser em branco."});
    const QDateTime startsAt = QDateTime::fromString(text(body.value("starts_at", Json())), Qt::ISODateWithMs);
    if (!startsAt.isValid())
        errors["starts_at"] = Json::array({"Informe uma data válida."});
    const Json cost = body.value("entry_cost", Json());
    if (!cost.is_number_integer() || cost.get<std::int64_t>() < 0)
        errors["entry_cost"] = Json::array({"Informe um número inteiro."});
    if (!errors.empty())
        return FakeReply::json(errors, 400);
    const std::string access = body.value("league_access", Json("ALL")).is_string()
                                   ? body["league_access"].get<std::string>()
                                   : std::string("ALL");
    if (access != "ALL" && caller.value("role", Json()) != Json("STAFF"))
        return FakeReply::json({{"detail", "Somente a equipe pode restringir o acesso à liga."}}, 403);
    return std::nullopt;
}

// The editable fields of `body` over `entry`; identity, owner and status stay the back end's.
void applyForm(Json& entry, const Json& body) {
    for (const char* key :
         {"name", "description", "starts_at", "game", "league_type", "league_team", "league_access", "minimum_players",
          "entry_cost", "rounds", "round_duration", "available_free_boosts", "can_buy_boost", "available_paid_boosts"})
        if (body.contains(key))
            entry[key] = body[key];
}

}  // namespace

void installDemoLeagueRoutes(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts) {
    auto state = std::make_shared<DemoLeagues>();
    state->accounts = std::move(accounts);
    const Json demo = owner(1, "demo");
    state->leagues = {
        league(11, "Liga Relâmpago de Sexta", "PUBLISHED", "DAILY", "2026-12-18T23:00:00Z", owner(42, "kaiser"), 12000,
               400, 3),
        league(12, "Série dos Campeões", "IN_PROGRESS", "SERIES", "2026-12-12T21:00:00Z", owner(43, "aurora"), 25000,
               400, 5),
        league(13, "Copa da Madrugada", "FINISHED", "DAILY", "2026-11-28T03:00:00Z", owner(44, "vortex"), 6400, 400, 3),
        league(14, "Liga dos Novatos", "PUBLISHED", "DAILY", "2026-12-20T22:00:00Z", owner(45, "luna_x"), 3200, 400, 3),
        league(15, "Série de Inverno", "PUBLISHED", "SERIES", "2027-01-09T20:00:00Z", owner(42, "kaiser"), 18000, 400,
               5),
        league(16, "Minha liga de teste", "DRAFT", "SERIES", "2026-12-30T23:00:00Z", demo, 0, 400, 0),
    };

    // The list: the asked statuses and types, a search by name, and the caller's own drafts.
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/"), [state](const RecordedRequest& request) {
        const DemoAccounts::Entry* caller = state->accounts->byAuthorization(request);
        if (caller == nullptr)
            return FakeReply::unauthorized();
        const QStringList statuses =
            request.query.queryItemValue(QStringLiteral("status"), QUrl::FullyDecoded).split(QLatin1Char(','));
        const QStringList types =
            request.query.queryItemValue(QStringLiteral("league_type"), QUrl::FullyDecoded).split(QLatin1Char(','));
        const QString search = request.query.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded);
        Json results = Json::array();
        for (const Json& entry : state->leagues) {
            const QString status = text(entry["status"]);
            const bool listed =
                statuses.contains(status) || (status == QLatin1String("DRAFT") && ownedBy(entry, caller->account));
            if (!listed || !types.contains(text(entry["league_type"])))
                continue;
            if (!search.isEmpty() && !text(entry["name"]).contains(search, Qt::CaseInsensitive))
                continue;
            results.push_back(entry);
        }
        return FakeReply::json(
            {{"count", results.size()}, {"next", nullptr}, {"previous", nullptr}, {"results", results}});
    });
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/:id/"), [state](const RecordedRequest& request) {
        const DemoAccounts::Entry* caller = state->accounts->byAuthorization(request);
        if (caller == nullptr)
            return FakeReply::unauthorized();
        const Json* entry = state->find(request.params.value(QStringLiteral("id")));
        if (entry == nullptr || ((*entry)["status"] == "DRAFT" && !ownedBy(*entry, caller->account)))
            return notFound();
        return FakeReply::json(*entry);
    });
    // A new league is the caller's draft, whoever the body names as its owner.
    backend.on(QStringLiteral("POST"), QStringLiteral("/api/v1/leagues/"), [state](const RecordedRequest& request) {
        const DemoAccounts::Entry* caller = state->accounts->byAuthorization(request);
        if (caller == nullptr)
            return FakeReply::unauthorized();
        const Json body = request.json();
        if (const std::optional<FakeReply> refused = refusal(body, caller->account))
            return *refused;
        Json entry = league(state->nextId++, "", "DRAFT", "DAILY", "", Json(), 0, 0, 0);
        applyForm(entry, body);
        entry["owner"] = {{"id", idOf(caller->account)}, {"username", caller->account.value("username", Json())}};
        entry["owner_id"] = idOf(caller->account);
        entry["total_participants"] = 0;
        entry["rewards"] = rewards(3);
        state->leagues.push_back(entry);
        return FakeReply::json(entry, 201);
    });
    backend.on(QStringLiteral("PUT"), QStringLiteral("/api/v1/leagues/:id/"), [state](const RecordedRequest& request) {
        const DemoAccounts::Entry* caller = state->accounts->byAuthorization(request);
        if (caller == nullptr)
            return FakeReply::unauthorized();
        Json* entry = state->find(request.params.value(QStringLiteral("id")));
        if (entry == nullptr)
            return notFound();
        if (!ownedBy(*entry, caller->account))
            return FakeReply::json({{"detail", "Você não tem permissão para executar essa ação."}}, 403);
        if ((*entry)["status"] != "DRAFT")
            return FakeReply::json({{"detail", "Somente rascunhos podem ser alterados."}}, 400);
        const Json body = request.json();
        if (const std::optional<FakeReply> refused = refusal(body, caller->account))
            return *refused;
        applyForm(*entry, body);
        return FakeReply::json(*entry);
    });
    backend.on(QStringLiteral("POST"), QStringLiteral("/api/v1/leagues/:id/publish/"),
               [state](const RecordedRequest& request) {
                   const DemoAccounts::Entry* caller = state->accounts->byAuthorization(request);
                   if (caller == nullptr)
                       return FakeReply::unauthorized();
                   Json* entry = state->find(request.params.value(QStringLiteral("id")));
                   if (entry == nullptr)
                       return notFound();
                   if (!ownedBy(*entry, caller->account))
                       return FakeReply::json({{"detail", "Você não tem permissão para executar essa ação."}}, 403);
                   if ((*entry)["status"] != "DRAFT")
                       return FakeReply::json({{"detail", "Esta liga já foi publicada."}}, 400);
                   (*entry)["status"] = "PUBLISHED";
                   (*entry)["status_display"] = statusDisplay("PUBLISHED");
                   (*entry)["can_players_join"] = true;
                   return FakeReply::json({{"status", "PUBLISHED"}});
               });
    // Answers are Markdown; one carries markup and a remote picture that the page must not load.
    backend.onJson(
        QStringLiteral("GET"), QStringLiteral("/api/v1/leaguefaq/"),
        Json::array({{{"id", 1},
                      {"question", "O que é uma liga?"},
                      {"answer",
                       "Uma **liga** é uma competição entre jogadores com rodadas e premiação.\n\n"
                       "- Inscreva-se pagando o custo de entrada\n- Jogue partidas ranqueadas\n"
                       "- Os melhores colocados dividem o prêmio"}},
                     {{"id", 2},
                      {"question", "Como a pontuação é calculada?"},
                      {"answer",
                       "Cada partida soma pontos por *abates*, *torres*, *dragões* e visão.\n\n"
                       "<b>Importante:</b> só partidas ranqueadas contam. "
                       "![regras](https://exemplo.invalid/regras.png)"}},
                     {{"id", 3}, {"question", "Posso sair de uma liga?"}, {"answer", nullptr}},
                     {{"id", 4},
                      {"question", "O que são boosts?"},
                      {"answer", "Boosts multiplicam a pontuação de uma partida. Boosts pagos custam moedas."}}}));
}

}  // namespace kestrova::testing
