// The development back end's wallet: the statement, the banks, the gem quote, PIX withdrawals with
// the last one's data, and the gem converter. Balances change on the run's accounts.
#include "demo_accounts.h"
#include "demo_store.h"
#include "fake_backend.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace kestrova::testing {

namespace {

// What the back end pays for one gem, in cents.
constexpr std::int64_t kGemCents = 10;
// The smallest withdrawal cash out accepts; its error text repeats this figure.
constexpr std::int64_t kMinimumGems = 100;
// Coins credited per gem converted, so 25 gems become 100 coins.
constexpr std::int64_t kCoinsPerGem = 4;

// A bank offered for withdrawals. Its code is the integer clients send as bank_code.
struct DemoBank {
    std::int64_t code;
    const char* name;
};

const DemoBank kBanks[] = {
    {1, "Banco do Brasil S.A."},      {33, "Banco Santander (Brasil) S.A."},
    {77, "Banco Inter S.A."},         {104, "Caixa Econômica Federal"},
    {237, "Banco Bradesco S.A."},     {260, "Nu Pagamentos S.A. - Instituição de Pagamento"},
    {290, "PagSeguro Internet S.A."}, {341, "Itaú Unibanco S.A."},
};

// Same fixed-width format as the shop's rows, so rows from both sort correctly when compared as
// text.
std::string walletIsoText(const QDateTime& time) {
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'")).toStdString();
}

// Cents as text with two decimals, so 5000 gives "50.00".
std::string walletDecimalText(std::int64_t cents) {
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0')).toStdString();
}

// The 401 reply every wallet route gives when the authorization matches no account.
FakeReply walletNotSignedIn() {
    return FakeReply::json({{"detail", "As credenciais de autenticação não foram fornecidas."}}, 401);
}

// Shared by every wallet route through a shared pointer each lambda captures, so it lives as long
// as the routes do.
struct WalletState {
    std::shared_ptr<DemoAccounts> accounts;
    QHash<std::int64_t, Json> rows;          // the account's own rows, newest last
    QHash<std::int64_t, Json> lastTransfer;  // the last withdrawal's PIX data
    int serial = 0;

    // Stamps a row with the current time and the next serial, such as "T0005". order__public_id
    // stays null because these rows come from no shop order.
    Json row(const char* type, const char* typeDisplay, const char* status, const char* statusDisplay,
             const char* currency, std::int64_t amount, std::int64_t cents) {
        return {{"public_id", QStringLiteral("T%1").arg(++serial, 4, 10, QLatin1Char('0')).toStdString()},
                {"created_at", walletIsoText(QDateTime::currentDateTimeUtc())},
                {"value", walletDecimalText(cents)},
                {"type", type},
                {"type_display", typeDisplay},
                {"status", status},
                {"status_display", statusDisplay},
                {"currency", currency},
                {"amount", amount},
                {"order__public_id", nullptr}};
    }
    // operator[] inserts a null Json for a new account, which is turned into an empty list before
    // appending.
    void add(std::int64_t accountId, Json row) {
        Json& list = rows[accountId];
        if (!list.is_array())
            list = Json::array();
        list.push_back(std::move(row));
    }
};

std::int64_t walletIdOf(const DemoAccounts::Entry& entry) {
    return entry.account["id"].get<std::int64_t>();
}

// A missing or non-integer balance reads as 0, so an account without the field can still be
// checked and credited.
std::int64_t balanceOf(const DemoAccounts::Entry& entry, const char* key) {
    const Json& value = entry.account.value(key, Json());
    return value.is_number_integer() ? value.get<std::int64_t>() : 0;
}

// A whole number sent as a JSON integer (or integral text for the quote's query).
std::optional<std::int64_t> wholeNumber(const Json& value) {
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    return std::nullopt;
}

// Gives empty text for a missing key or a non-string value, which the checks then treat as blank.
QString textOf(const Json& body, const char* key) {
    const auto found = body.find(key);
    return found != body.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

const DemoBank* bankByCode(std::int64_t code) {
    for (const DemoBank& bank : kBanks)
        if (bank.code == code)
            return &bank;
    return nullptr;
}

// The back end's checks of a withdrawal: field errors, as the server words them.
Json withdrawalErrors(const Json& body) {
    Json errors = Json::object();
    // Blank text wins over the field's own message, and ok is only consulted when there is text.
    const auto blankOr = [&](const char* key, const QString& text, const char* wrong, bool ok) {
        if (text.trimmed().isEmpty())
            errors[key] = Json::array({"Este campo não pode ser em branco."});
        else if (!ok)
            errors[key] = Json::array({wrong});
    };
    const QString name = textOf(body, "full_name");
    // A full name needs a space after trimming, so a single word fails and two words pass.
    blankOr("full_name", name, "Informe o nome completo do titular.", name.trimmed().contains(QLatin1Char(' ')));
    const std::optional<std::int64_t> code = wholeNumber(body.value("bank_code", Json()));
    // bank_code must be a JSON integer found in the bank table; a string such as "1" fails.
    if (!code || bankByCode(*code) == nullptr)
        errors["bank_code"] = Json::array({"Banco inválido."});
    const QString type = textOf(body, "pix_key_type");
    const QString key = textOf(body, "pix_key");
    static const QRegularExpression elevenDigits(QStringLiteral("^[0-9]{11}$"));
    static const QRegularExpression email(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    // Phone and CPF keys both need exactly eleven digits with no punctuation. An email needs one @
    // with a dot somewhere after it.
    if (type != QLatin1String("PHONE_NUMBER") && type != QLatin1String("CPF") && type != QLatin1String("EMAIL"))
        errors["pix_key_type"] = Json::array({"Tipo de chave inválido."});
    else if (type == QLatin1String("EMAIL"))
        blankOr("pix_key", key, "Chave Pix inválida.", email.match(key).hasMatch());
    else
        blankOr("pix_key", key, "Chave Pix inválida.", elevenDigits.match(key).hasMatch());
    return errors;
}

}  // namespace

// Registers the wallet routes on the back end with their own state. The statement route looks up
// the shop with DemoStore::of on every request.
void installDemoWalletRoutes(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts) {
    auto state = std::make_shared<WalletState>();
    state->accounts = std::move(accounts);
    // The demo player's history before this run.
    {
        // The seeded rows take serials T0001 to T0004, so rows added during the run start at
        // T0005. Their creation times are then overwritten with fixed past ones.
        Json seeded = Json::array();
        const auto past = [&](const char* when, const char* type, const char* typeDisplay, const char* status,
                              const char* statusDisplay, const char* currency, std::int64_t amount,
                              std::int64_t cents) {
            Json entry = state->row(type, typeDisplay, status, statusDisplay, currency, amount, cents);
            entry["created_at"] = when;
            seeded.push_back(entry);
        };
        past("2026-11-02T14:07:00.000Z", "PURCHASE", "Compra de moedas", "APPROVED", "Aprovado", "coin", 1000, 4990);
        past("2026-11-09T21:45:00.000Z", "BATTLE_PRIZE", "Prêmio de batalha", "APPROVED", "Aprovado", "gem", 350, 0);
        past("2026-11-18T10:30:00.000Z", "CASH_OUT", "Saque via Pix", "APPROVED", "Pago", "gem", 500, 5000);
        past("2026-12-01T09:12:00.000Z", "CONVERSION", "Conversão de gemas", "APPROVED", "Aprovado", "coin", 400, 0);
        // The history is seeded for account id 1 only.
        state->rows.insert(1, seeded);
    }

    const auto caller = [state](const RecordedRequest& request) { return state->accounts->byAuthorization(request); };

    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/transactions/"),
               [state, caller, &backend](const RecordedRequest& r) {
                   const DemoAccounts::Entry* entry = caller(r);
                   if (entry == nullptr)
                       return walletNotSignedIn();
                   const std::int64_t id = walletIdOf(*entry);
                   // Copies the account's own rows, then appends the shop's order rows if a shop
                   // is installed.
                   Json all = state->rows.value(id, Json::array());
                   if (const DemoStore* store = DemoStore::of(backend))
                       for (const Json& row : store->orderTransactions(id))
                           all.push_back(row);
                   std::vector<Json> sorted(all.begin(), all.end());
                   // Timestamps in one fixed ISO format order like time, so descending string
                   // order is newest first. stable_sort keeps rows with equal times in insertion
                   // order.
                   std::stable_sort(sorted.begin(), sorted.end(), [](const Json& a, const Json& b) {
                       return a["created_at"].get<std::string>() > b["created_at"].get<std::string>();
                   });
                   // Pages of ten, newest first; the client reads the first.
                   Json results = Json::array();
                   // Takes at most ten rows, while count still reports the full number. Any page
                   // query is ignored, so this route always answers with the first page.
                   for (std::size_t i = 0; i < sorted.size() && i < 10; ++i)
                       results.push_back(sorted[i]);
                   const Json next = sorted.size() > 10 ? Json("/api/v1/transactions/?page=2") : Json(nullptr);
                   return FakeReply::json(
                       {{"count", sorted.size()}, {"next", next}, {"previous", nullptr}, {"results", results}});
               });
    // Banks are listed in table order to any signed-in caller.
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/bank_records/"), [caller](const RecordedRequest& r) {
        if (caller(r) == nullptr)
            return walletNotSignedIn();
        Json list = Json::array();
        for (const DemoBank& bank : kBanks)
            list.push_back({{"bank_code", bank.code}, {"bank_name", bank.name}});
        return FakeReply::json(list);
    });
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/gems_value/"), [caller](const RecordedRequest& r) {
        if (caller(r) == nullptr)
            return walletNotSignedIn();
        bool ok = false;
        // A missing or non-numeric gem_amount fails the parse and is refused like a negative one.
        // The upper bound keeps gems*10 far inside int64, so 250 gems quote "25.00".
        const qint64 gems = r.query.queryItemValue(QStringLiteral("gem_amount")).toLongLong(&ok);
        if (!ok || gems < 0 || gems > 1'000'000'000'000LL)
            return FakeReply::json({{"gem_amount", Json::array({"Informe um número válido."})}}, 400);
        return FakeReply::json({{"gems_value", walletDecimalText(gems * kGemCents)}});
    });
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/pix_transfer_data/"),
               [state, caller](const RecordedRequest& r) {
                   const DemoAccounts::Entry* entry = caller(r);
                   if (entry == nullptr)
                       return walletNotSignedIn();
                   // The path id must be the caller's own account id; any other id gets 404.
                   if (r.params.value(QStringLiteral("id")) != QString::number(walletIdOf(*entry)))
                       return FakeReply::json({{"detail", "Não encontrado."}}, 404);
                   const auto found = state->lastTransfer.find(walletIdOf(*entry));
                   // Before any withdrawal, the reply is 204 with an empty body.
                   if (found == state->lastTransfer.end())
                       return FakeReply::text(QByteArray(), 204);
                   return FakeReply::json(*found);
               });
    // Checks run in order: object body, then amount and minimum, then field errors, then balance.
    // Only after all pass is the balance debited.
    backend.on(QStringLiteral("POST"), QStringLiteral("/api/v1/cash_out/"), [state, caller](const RecordedRequest& r) {
        DemoAccounts::Entry* entry = caller(r);
        if (entry == nullptr)
            return walletNotSignedIn();
        const Json body = r.json();
        if (!body.is_object())
            return FakeReply::json({{"detail", "Requisição inválida."}}, 400);
        const std::optional<std::int64_t> gems = wholeNumber(body.value("gem_amount", Json()));
        if (!gems || *gems < kMinimumGems)
            return FakeReply::json({{"gem_amount", Json::array({"O valor mínimo de saque é de 100 gemas."})}}, 400);
        // Field errors alone, as the back end words them; a "detail" would hide them.
        const Json errors = withdrawalErrors(body);
        if (!errors.empty())
            return FakeReply::json(errors, 400);
        if (balanceOf(*entry, "gem_amount") < *gems)
            return FakeReply::json({{"detail", "Saldo insuficiente."}}, 400);
        const std::int64_t id = walletIdOf(*entry);
        // Gems leave the balance at once while the new row stays in review. For example, 500 gems
        // are recorded as 5000 cents.
        entry->account["gem_amount"] = balanceOf(*entry, "gem_amount") - *gems;
        state->add(id,
                   state->row("CASH_OUT", "Saque via Pix", "IN_REVIEW", "Em análise", "gem", *gems, *gems * kGemCents));
        // withdrawalErrors already required an integer bank_code present in the table, so this
        // read and the bank lookup both find a value.
        const std::int64_t code = body["bank_code"].get<std::int64_t>();
        // Replaces any earlier withdrawal's data, so only the latest one per account is kept.
        state->lastTransfer.insert(id, {{"gem_amount", *gems},
                                        {"full_name", body["full_name"]},
                                        {"bank_name", bankByCode(code)->name},
                                        {"bank_code", code},
                                        {"pix_key", body["pix_key"]},
                                        {"pix_key_type", body["pix_key_type"]}});
        return FakeReply::json(Json::object(), 201);
    });
    backend.on(QStringLiteral("POST"), QStringLiteral("/api/v1/gem_converter/"),
               [state, caller](const RecordedRequest& r) {
                   DemoAccounts::Entry* entry = caller(r);
                   if (entry == nullptr)
                       return walletNotSignedIn();
                   const Json body = r.json();
                   const std::optional<std::int64_t> gems =
                       body.is_object() ? wholeNumber(body.value("gems", Json())) : std::nullopt;
                   // Zero, negative, missing or non-integer amounts are refused before the balance
                   // is checked.
                   if (!gems || *gems <= 0)
                       return FakeReply::json({{"gems", Json::array({"Informe um número válido."})}}, 400);
                   if (balanceOf(*entry, "gem_amount") < *gems)
                       return FakeReply::json({{"detail", "Saldo de gemas insuficiente."}}, 400);
                   entry->account["gem_amount"] = balanceOf(*entry, "gem_amount") - *gems;
                   // Gems convert at four coins each, so 25 gems take 25 from the gem balance and
                   // add 100 coins.
                   entry->account["coin_amount"] = balanceOf(*entry, "coin_amount") + *gems * kCoinsPerGem;
                   state->add(walletIdOf(*entry), state->row("CONVERSION", "Conversão de gemas", "APPROVED", "Aprovado",
                                                             "coin", *gems * kCoinsPerGem, 0));
                   // Replies with the whole updated account, balances included.
                   return FakeReply::json(entry->account);
               });
}

}  // namespace kestrova::testing
