// The development back end's help pages and inbox: the FAQ, the two legal texts, the messages and
// the seen mark, which moves the account's "message_seen_at".
#include "demo_accounts.h"
#include "fake_backend.h"

#include <QDateTime>

namespace kestrova::testing {

namespace {

Json faqEntry(int id, const char* question, Json answer) {
    return {{"id", id}, {"question", question}, {"answer", std::move(answer)}};
}

Json message(int id, const char* title, const char* content, const char* created, const QDateTime& expires,
             Json sender) {
    return {{"id", id},
            {"title", title},
            {"content", content},
            {"created_at", created},
            {"expiration_date", expires.toUTC().toString(Qt::ISODateWithMs).toStdString()},
            {"sender", std::move(sender)}};
}

}  // namespace

void installDemoHelpRoutes(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts) {
    backend.onJson(
        QStringLiteral("GET"), QStringLiteral("/api/v1/faq/"),
        Json::array({faqEntry(1, "Como funcionam as batalhas?",
                              "Cada batalha é um **1v1**: você e o oponente pagam a taxa em moedas e quem fizer mais "
                              "pontos leva o prêmio.\n\n- Counter-Strike 2: abates na partida\n- League of Legends: "
                              "pontuação calculada ao vivo"),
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
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/privacy_policy/"), [](const RecordedRequest&) {
        return FakeReply::text(
            "# Políticas de Privacidade\n\nGuardamos apenas os dados necessários para as batalhas e os "
            "pagamentos.\n\n- Dados de conta\n- Histórico de partidas\n",
            200, "text/plain; charset=utf-8");
    });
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
        return FakeReply::json({{"count", results.size()}, {"next", nullptr}, {"results", results}});
    });
    backend.on(QStringLiteral("POST"), QStringLiteral("/api/v1/accounts/update_message_seen/"),
               [accounts](const RecordedRequest& request) {
                   DemoAccounts::Entry* entry = accounts->byAuthorization(request);
                   if (entry == nullptr)
                       return FakeReply::json({{"detail", "As credenciais não foram fornecidas."}}, 401);
                   entry->account["message_seen_at"] =
                       QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
                   return FakeReply::json(Json::object());
               });
}

}  // namespace kestrova::testing
