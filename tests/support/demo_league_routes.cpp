// The development back end's league list, the league FAQ, and the owner's create, update and
// publish, over the leagues the league page also serves (demo_leagues.h). What the league form
// only hints is the back end's own rule here: the owner is the caller, only staff may restrict who
// joins, and only a draft changes.
#include "demo_accounts.h"
#include "demo_leagues.h"
#include "fake_backend.h"

#include <QDateTime>

namespace kestrova::testing {

namespace {

FakeReply notFound() {
    // Built fresh on each call; it carries the same 404 body as the league page's.
    return FakeReply::json({{"detail", "Não encontrado."}}, 404);
}

std::int64_t idOf(const Json& account) {
    // Reads the account's id as an integer; it is used for both owner and owner_id of a new
    // league.
    return account["id"].get<std::int64_t>();
}

QString text(const Json& value) {
    // Anything but a string, a missing field included, reads as an empty text, so the checks below
    // treat it as blank or invalid.
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// The back end's checks of a league sent by a form: field errors in its usual shape, or a refusal.
std::optional<FakeReply> refusal(const Json& body, const Json& caller) {
    // A body that is not an object is refused outright, before any field check.
    if (!body.is_object())
        return FakeReply::json({{"detail", "Corpo inválido."}}, 400);
    Json errors = Json::object();
    const QString name = text(body.value("name", Json()));
    // The lower bound counts the trimmed name and the upper bound the raw one: "  ab  " fails with
    // 2 characters, and 100 letters plus a space fails at 101.
    if (name.trimmed().size() < 3 || name.size() > 100)
        errors["name"] = Json::array({"O nome deve ter entre 3 e 100 caracteres."});
    if (text(body.value("description", Json())).trimmed().isEmpty())
        errors["description"] = Json::array({"Este campo não pode ser em branco."});
    // A missing or non-string starts_at parses to an invalid date and gets the field error.
    const QDateTime startsAt = QDateTime::fromString(text(body.value("starts_at", Json())), Qt::ISODateWithMs);
    if (!startsAt.isValid())
        errors["starts_at"] = Json::array({"Informe uma data válida."});
    const Json cost = body.value("entry_cost", Json());
    // Only a non-negative integer passes; 2.5, "10" and -1 are all refused.
    if (!cost.is_number_integer() || cost.get<std::int64_t>() < 0)
        errors["entry_cost"] = Json::array({"Informe um número inteiro."});
    // Field errors are gathered into one 400 keyed by field, each holding a list of messages. The
    // access rule is checked only after they pass, so a body that fails both gets the 400.
    if (!errors.empty())
        return FakeReply::json(errors, 400);
    // A missing or non-string league_access counts as "ALL". Any other value needs a caller whose
    // role is exactly "STAFF", or the answer is 403.
    const std::string access = body.value("league_access", Json("ALL")).is_string()
                                   ? body["league_access"].get<std::string>()
                                   : std::string("ALL");
    if (access != "ALL" && caller.value("role", Json()) != Json("STAFF"))
        return FakeReply::json({{"detail", "Somente a equipe pode restringir o acesso à liga."}}, 403);
    // No reply means the body is accepted.
    return std::nullopt;
}

// The editable fields of `body` over `entry`; identity, owner and status stay the back end's.
void applyForm(Json& entry, const Json& body) {
    // Only these keys, and only those present in the body, are copied, so a form can't set id,
    // owner, status, totals or rewards. A key sent as null is copied as null.
    for (const char* key :
         {"name", "description", "starts_at", "game", "league_type", "league_team", "league_access", "minimum_players",
          "entry_cost", "rounds", "round_duration", "available_free_boosts", "can_buy_boost", "available_paid_boosts"})
        if (body.contains(key))
            entry[key] = body[key];
}

}  // namespace

void installDemoLeagueRoutes(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts) {
    // Uses the same DemoLeagues as the league page routes, whichever set is installed first.
    DemoLeagues* state = &DemoLeagues::of(backend, std::move(accounts));

    // The list: the asked statuses and types, a search by name, and the caller's own drafts.
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/"), [state](const RecordedRequest& request) {
        // Each route here except the FAQ answers 401 when no known caller matches the request.
        const DemoAccounts::Entry* caller = state->accounts().byAuthorization(request);
        if (caller == nullptr)
            return FakeReply::unauthorized();
        // A missing status or league_type parameter splits into a single empty string, which no
        // league's value matches. An absent league_type therefore lists nothing, and an absent
        // status leaves only the caller's drafts.
        const QStringList statuses =
            request.query.queryItemValue(QStringLiteral("status"), QUrl::FullyDecoded).split(QLatin1Char(','));
        const QStringList types =
            request.query.queryItemValue(QStringLiteral("league_type"), QUrl::FullyDecoded).split(QLatin1Char(','));
        const QString search = request.query.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded);
        Json results = Json::array();
        for (const DemoLeague& shown : state->all()) {
            const Json& entry = shown.league;
            const QString status = text(entry["status"]);
            // The caller's own drafts are listed even when DRAFT is not among the asked statuses.
            const bool listed = statuses.contains(status) ||
                                (status == QLatin1String("DRAFT") && DemoLeagues::ownedBy(entry, caller->account));
            if (!listed || !types.contains(text(entry["league_type"])))
                continue;
            // The search matches any case-insensitive part of the name; an empty search keeps all.
            if (!search.isEmpty() && !text(entry["name"]).contains(search, Qt::CaseInsensitive))
                continue;
            // answer copies the stored league and sets has_joined for this caller.
            results.push_back(DemoLeagues::answer(shown, caller));
        }
        // Everything comes in one page: count is the size of the results, and next and previous
        // are null.
        return FakeReply::json(
            {{"count", results.size()}, {"next", nullptr}, {"previous", nullptr}, {"results", results}});
    });
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/:id/"), [state](const RecordedRequest& request) {
        const DemoAccounts::Entry* caller = state->accounts().byAuthorization(request);
        if (caller == nullptr)
            return FakeReply::unauthorized();
        // find answers a draft only to its owner, so someone else's draft is a 404 here.
        const DemoLeague* entry = state->find(request.params.value(QStringLiteral("id")), caller);
        return entry == nullptr ? notFound() : FakeReply::json(DemoLeagues::answer(*entry, caller));
    });
    // A new league is the caller's draft, whoever the body names as its owner.
    backend.on(QStringLiteral("POST"), QStringLiteral("/api/v1/leagues/"), [state](const RecordedRequest& request) {
        const DemoAccounts::Entry* caller = state->accounts().byAuthorization(request);
        if (caller == nullptr)
            return FakeReply::unauthorized();
        const Json body = request.json();
        // The body is checked before takeNextId is called, so a refused create uses up no id.
        if (const std::optional<FakeReply> refused = refusal(body, caller->account))
            return *refused;
        // These are defaults for every field the form may leave out; applyForm then overwrites
        // those the body sends.
        Json entry = {{"id", state->takeNextId()},
                      {"name", ""},
                      {"description", ""},
                      {"starts_at", nullptr},
                      {"ends_at", nullptr},
                      {"game", "LEAGUE_OF_LEGENDS"},
                      {"league_type", "DAILY"},
                      {"league_team", "SOLO"},
                      {"league_access", "ALL"},
                      {"minimum_players", 16},
                      {"entry_cost", 0},
                      {"rounds", 1},
                      {"round_duration", 3.0},
                      {"available_free_boosts", 1},
                      {"can_buy_boost", true},
                      {"available_paid_boosts", 2},
                      {"status", "DRAFT"},
                      {"status_display", demoLeagueStatusDisplay("DRAFT")},
                      {"total_reward", 0},
                      {"amount_raised", 0},
                      {"has_joined", false},
                      {"rules", "Partidas ranqueadas contam pontos."},
                      {"cashback", 0},
                      {"can_players_join", false},
                      {"attribute_boost_json", Json::object()}};
        applyForm(entry, body);
        // Owner fields are written after the form and come from the caller alone; applyForm never
        // copies them.
        entry["owner"] = {{"id", idOf(caller->account)}, {"username", caller->account.value("username", Json())}};
        entry["owner_id"] = idOf(caller->account);
        // A new league starts with no participants and a fixed 40/20/10 prize table, whatever the
        // body holds.
        entry["total_participants"] = 0;
        entry["rewards"] = Json::array({{{"position", 1}, {"reward", 40.0}},
                                        {{"position", 2}, {"reward", 20.0}},
                                        {{"position", 3}, {"reward", 10.0}}});
        DemoLeague made;
        made.league = entry;
        // add stores the league and returns the stored copy, from which the 201 answer is built.
        return FakeReply::json(DemoLeagues::answer(state->add(std::move(made)), caller), 201);
    });
    backend.on(QStringLiteral("PUT"), QStringLiteral("/api/v1/leagues/:id/"), [state](const RecordedRequest& request) {
        const DemoAccounts::Entry* caller = state->accounts().byAuthorization(request);
        if (caller == nullptr)
            return FakeReply::unauthorized();
        // This uses byId, not find, so someone else's draft is found and then refused with 403
        // rather than hidden as a 404.
        DemoLeague* found = state->byId(request.params.value(QStringLiteral("id")));
        if (found == nullptr)
            return notFound();
        Json* entry = &found->league;
        // Checks run in order: caller (401), league (404), owner (403), draft (400), then the
        // body.
        if (!DemoLeagues::ownedBy(*entry, caller->account))
            return FakeReply::json({{"detail", "Você não tem permissão para executar essa ação."}}, 403);
        if ((*entry)["status"] != "DRAFT")
            return FakeReply::json({{"detail", "Somente rascunhos podem ser alterados."}}, 400);
        const Json body = request.json();
        if (const std::optional<FakeReply> refused = refusal(body, caller->account))
            return *refused;
        // Only the keys the body sends change, though refusal ensures name, description, starts_at
        // and entry_cost are sent, so those are replaced every time.
        applyForm(*entry, body);
        return FakeReply::json(DemoLeagues::answer(*found, caller));
    });
    backend.on(QStringLiteral("POST"), QStringLiteral("/api/v1/leagues/:id/publish/"),
               [state](const RecordedRequest& request) {
                   const DemoAccounts::Entry* caller = state->accounts().byAuthorization(request);
                   if (caller == nullptr)
                       return FakeReply::unauthorized();
                   // Same lookup and checks as the update, except that a non-draft is refused as
                   // already published.
                   DemoLeague* found = state->byId(request.params.value(QStringLiteral("id")));
                   if (found == nullptr)
                       return notFound();
                   Json* entry = &found->league;
                   if (!DemoLeagues::ownedBy(*entry, caller->account))
                       return FakeReply::json({{"detail", "Você não tem permissão para executar essa ação."}}, 403);
                   if ((*entry)["status"] != "DRAFT")
                       return FakeReply::json({{"detail", "Esta liga já foi publicada."}}, 400);
                   (*entry)["status"] = "PUBLISHED";
                   (*entry)["status_display"] = demoLeagueStatusDisplay("PUBLISHED");
                   (*entry)["can_players_join"] = true;
                   // Publishing opens entries and answers with the new status only, not the
                   // league.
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
