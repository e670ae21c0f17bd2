// The development back end's help pages and inbox: the FAQ, the two legal texts, the messages and
// the seen mark, which moves the account's "message_seen_at".
#include "demo_accounts.h"
#include "fake_backend.h"

#include <QDateTime>
#include <QUrl>
#include <QUrlQuery>

#include <map>

namespace kestrova::testing {

namespace {

// Builds one FAQ item. The answer is taken as Json rather than text, so an item can carry null
// instead of Markdown, as item 4 below does.
Json faqEntry(int id, const char* question, Json answer) {
    return {{"id", id}, {"question", question}, {"answer", std::move(answer)}};
}

// Builds one inbox message. Only the expiry is formatted here, in UTC ISO form with milliseconds;
// the creation time arrives as a ready string. A null sender stands for a message sent by no
// account.
Json message(int id, const char* title, const char* content, const char* created, const QDateTime& expires,
             Json sender) {
    return {{"id", id},
            {"title", title},
            {"content", content},
            {"created_at", created},
            {"expiration_date", expires.toUTC().toString(Qt::ISODateWithMs).toStdString()},
            {"sender", std::move(sender)}};
}

// The Steam record of each account, by account id: the sign-in sets the name, the codes are saved.
struct SteamRecords {
    // Each field is Json so it can stay null until set. A null gamerName means the account has not
    // linked Steam.
    struct Record {
        Json gamerName;
        Json authCode;
        Json matchId;
    };
    // Keyed by account id and filled lazily by of(). It lives as long as the shared SteamRecords,
    // so values written by one request are seen by later ones.
    std::map<std::int64_t, Record> byAccount;

    // try_emplace inserts an all-null Record only when the id is absent; otherwise it returns the
    // stored one. The preset for account 1 therefore applies once, and a later PATCH that clears
    // its codes is not undone on the next lookup.
    Record& of(std::int64_t id) {
        // The demo player starts signed in to Steam with one code saved, as the lobby expects.
        auto [found, fresh] = byAccount.try_emplace(id);
        if (fresh && id == 1)
            found->second = {"demo", "DEMO-AUTH-CODE", nullptr};
        return found->second;
    }
    // Goes through of(), so even reading an unknown account creates its record. Only the name,
    // provider id and the two codes vary; every other field is fixed.
    Json json(std::int64_t id) {
        Record& record = of(id);
        return {{"id", 31},
                {"created_at", "2026-02-01T10:00:00.000000Z"},
                {"updated_at", "2026-02-01T10:00:00.000000Z"},
                // The Steam id of the player in the recorded game documents (tests/fixtures/cs2), so
                // that a battle played with them scores for this account.
                {"provider_id", record.gamerName.is_null() ? Json() : Json("11111111111111111")},
                {"gamer_name", record.gamerName},
                {"type", "STEAM"},
                {"counter_strike_additional_data", {{"auth_code", record.authCode}, {"match_id", record.matchId}}}};
    }
};

// The account a request's path names, when it is the caller's own.
DemoAccounts::Entry* ownAccount(DemoAccounts& accounts, const RecordedRequest& request) {
    // The session's account id is compared with the path's :id as decimal text. An account without
    // an id reads as 0, so it only matches a path of "0". A signed-out caller and a path naming
    // another account both yield null, and the routes below answer both with the same 403.
    DemoAccounts::Entry* entry = accounts.byAuthorization(request);
    if (entry == nullptr ||
        QString::number(entry->account.value("id", std::int64_t(0))) != request.params.value(QStringLiteral("id")))
        return nullptr;
    return entry;
}

// Only a non-empty string counts. Null, a number or "" all read as not set.
bool filled(const Json& value) {
    return value.is_string() && !value.get<std::string>().empty();
}

}  // namespace

// Registers the help, inbox and Steam routes. The accounts pointer is shared into the handlers
// that need the caller's account.
void installDemoHelpRoutes(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts) {
    // Served as fixed JSON; the answers are Markdown. Item 4's null answer gives the client a
    // question with no answer text.
    backend.onJson(
        QStringLiteral("GET"), QStringLiteral("/api/v1/faq/"),
        Json::array({faqEntry(1, "Como funcionam as batalhas?",
                              "Cada batalha é um **1v1**: você e o oponente pagam a taxa em moedas e quem fizer mais "
                              "pontos leva o prêmio.\n\n- Counter-Strike 2: 5 pontos por abate, 2 por assistência e "
                              "2 por round vencido, mais 25 pelo empate ou 50 pela vitória da partida\n- League of "
                              "Legends: KDA x30 (limitado a 8), 5 por torre, 1 por ponto de visão, 10 por dragão "
                              "elemental, mais a vitória, o ouro por minuto e os grandes objetivos"),
                     faqEntry(2, "Como compro moedas?",
                              "Na **Loja**, escolha um pacote, confira o carrinho e pague com PIX. As moedas chegam "
                              "assim que o pagamento é aprovado."),
                     faqEntry(3, "Como saco minhas gemas?",
                              "Na **Carteira**, toque em SACAR. É preciso ter a identidade verificada. Veja as "
                              "regras em [kestrova.gg](https://kestrova.gg/regras)."),
                     faqEntry(4, "Posso jogar sem vincular minha conta?", nullptr)}));
    // The terms come as a JSON string, the privacy policy as plain text: the client reads both.
    backend.onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/use_terms/"),
                   "# Termos de Uso\n\nAo usar a KESTROVA você concorda com estas regras.\n\n## 1. Contas\n\n"
                   "Cada jogador mantém **uma** conta, com dados verdadeiros.\n\n## 2. Batalhas\n\n"
                   "Resultados são apurados pelos dados das partidas.");
    // Replied through FakeReply::text with an explicit status and charset, so the body goes out as
    // plain text rather than JSON-encoded like the terms above.
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/privacy_policy/"), [](const RecordedRequest&) {
        return FakeReply::text(
            "# Políticas de Privacidade\n\nGuardamos apenas os dados necessários para as batalhas e os "
            "pagamentos.\n\n- Dados de conta\n- Histórico de partidas\n",
            200, "text/plain; charset=utf-8");
    });
    // Built on each request so the expiry dates are relative to now. Message 3 expires in 5 days,
    // message 2 in 20 * 3600 s = 20 hours, and message 1 expired two days ago, giving the client
    // future, near and past expiries.
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/messages/"), [](const RecordedRequest&) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        Json sender = {{"id", 2}, {"username", "rival"}};
        Json results = Json::array(
            {message(3, "Bem-vindo à temporada!",
                     "## Nova temporada\n\nA temporada de **dezembro** começou. Suba no ranking e ganhe prêmios.",
                     "2026-12-10T12:00:00.000000Z", now.addDays(5), nullptr),
             message(2, "Revanche?", "Boa partida ontem. Bora uma revanche hoje à noite?",
                     "2026-11-20T20:00:00.000000Z", now.addSecs(20 * 3600), sender),
             message(1, "Manutenção programada", "O servidor ficou fora do ar das 3h às 4h.",
                     "2026-11-01T08:00:00.000000Z", now.addDays(-2), nullptr)});
        // A single page: next is null and count is taken from results.size() (3), so the two
        // always agree.
        return FakeReply::json({{"count", results.size()}, {"next", nullptr}, {"results", results}});
    });
    // Reads no body. It needs only a session, answering 401 without one, then stamps the account
    // with the back end's timestamp and replies with an empty object.
    backend.on(QStringLiteral("POST"), QStringLiteral("/api/v1/accounts/update_message_seen/"),
               [accounts, &backend](const RecordedRequest& request) {
                   DemoAccounts::Entry* entry = accounts->byAuthorization(request);
                   if (entry == nullptr)
                       return FakeReply::unauthorized();
                   entry->account["message_seen_at"] = backend.timestamp();
                   return FakeReply::json(Json::object());
               });

    // One SteamRecords is shared by the Steam routes below, so the name written by link_steam is
    // what steam_gamer_name later reports.
    auto steam = std::make_shared<SteamRecords>();
    // The same 403 body serves every Steam route whose path does not name the caller's own
    // account.
    const auto refused = [] {
        return FakeReply::json({{"detail", "Você não tem permissão para executar essa ação."}}, 403);
    };
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/steam_gamer_name/"),
               [accounts, steam, refused](const RecordedRequest& request) {
                   DemoAccounts::Entry* entry = ownAccount(*accounts, request);
                   if (entry == nullptr)
                       return refused();
                   // The first read for an account creates its record, so an unlinked account gets
                   // nulls rather than an error.
                   return FakeReply::json(steam->json(entry->account["id"].get<std::int64_t>()));
               });
    backend.on(QStringLiteral("PATCH"), QStringLiteral("/api/v1/accounts/:id/steam_additional_data/"),
               [accounts, steam, refused](const RecordedRequest& request) {
                   DemoAccounts::Entry* entry = ownAccount(*accounts, request);
                   if (entry == nullptr)
                       return refused();
                   // Both codes are overwritten from the body. A key missing from the body becomes
                   // null, so sending only auth_code clears a stored match_id. The reply echoes
                   // what was stored.
                   const Json body = request.json();
                   SteamRecords::Record& record = steam->of(entry->account["id"].get<std::int64_t>());
                   record.authCode = body.value("auth_code", Json());
                   record.matchId = body.value("match_id", Json());
                   return FakeReply::json({{"auth_code", record.authCode}, {"match_id", record.matchId}});
               });
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/last_counter_strike_match_id/"),
               [accounts, steam, refused](const RecordedRequest& request) {
                   DemoAccounts::Entry* entry = ownAccount(*accounts, request);
                   if (entry == nullptr)
                       return refused();
                   const SteamRecords::Record& record = steam->of(entry->account["id"].get<std::int64_t>());
                   // Both codes must be non-empty strings. The demo player starts with an auth
                   // code but a null match id, so it gets this 404 until a PATCH sets match_id;
                   // after that the reply is the fixed 4242.
                   if (!filled(record.authCode) || !filled(record.matchId))
                       return FakeReply::json({{"detail", "Não encontramos sua última partida."}}, 404);
                   return FakeReply::json({{"match_id", 4242}});
               });
    // The sign-in's return address: Steam's answer stands verified here, so the name is stored.
    // The development back end also plays Steam's login page (KESTROVA_STEAM_OPENID_URL), which
    // sends the browser straight back.
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/link_steam"),
               [steam](const RecordedRequest& request) {
                   // No session is checked here. The id comes only from the path, so any numeric
                   // id gets a record, while text that toLongLong cannot parse gets a 400.
                   bool ok = false;
                   const std::int64_t id = request.params.value(QStringLiteral("id")).toLongLong(&ok);
                   if (!ok)
                       return FakeReply::text("Conta inválida.", 400, "text/plain; charset=utf-8");
                   // Every account links under the same name "demo". Once it is set, json() also
                   // reports the fixed provider id.
                   steam->of(id).gamerName = "demo";
                   return FakeReply::text("Conta Steam vinculada. Volte para a KESTROVA.", 200,
                                          "text/plain; charset=utf-8");
               });
    backend.on(QStringLiteral("GET"), QStringLiteral("/openid/login"), [&backend](const RecordedRequest& request) {
        const QUrl back(request.query.queryItemValue(QStringLiteral("openid.return_to"), QUrl::FullyDecoded));
        // Only back to this back end.
        if (!back.isValid() || back.port() != QUrl(backend.baseUrl()).port() ||
            back.host() != QLatin1String("127.0.0.1"))
            return FakeReply::text("Endereço de retorno recusado.", 400, "text/plain; charset=utf-8");
        // An empty 302 whose Location is the encoded return address, sending the browser straight
        // to link_steam.
        FakeReply reply = FakeReply::text(QByteArray(), 302, "text/plain");
        reply.extraHeaders.append({"Location", back.toEncoded()});
        return reply;
    });
}

}  // namespace kestrova::testing
