// The five economy repositories over real HTTP against the fake back end: every call's method,
// path and body byte for byte, the cart's reply rules, first pages only, and which failures the
// HTTP layer shows on the screen.
#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "core/app_config.h"
#include "fake_backend.h"
#include "models/api/account.h"
#include "models/api/account_hero.h"
#include "models/api/bank.h"
#include "models/api/battle_pass.h"
#include "models/api/battle_pass_mission.h"
#include "models/api/battle_pass_reward.h"
#include "models/api/cash_out.h"
#include "models/api/gem_pack.h"
#include "models/api/hero.h"
#include "models/api/order.h"
#include "models/api/shopping_cart.h"
#include "models/api/transaction.h"
#include "core/decode_error.h"
#include "repo/battle_pass_repo.h"
#include "repo/cart_contents.h"
#include "repo/gem_conversion_repo.h"
#include "repo/gem_pack_repo.h"
#include "repo/hero_repo.h"
#include "repo/shopping_cart_repo.h"
#include "test_support.h"
#include "wait.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// One call of a repository, run against the fake back end; `check` looks at its result.
using Call = std::function<void(ApiClientFactory& api, QObject* context)>;

const Json kCart = {
    {"id", 4},
    {"total", "100.10"},
    {"total_to_pay", 90.05},
    {"items", Json::array({{{"gem_pack_id", 7}, {"gem_pack__price", "50.05"}, {"gem_pack__amount", 500}},
                           {{"gem_pack_id", "7"}, {"gem_pack__price", 50.05}, {"gem_pack__amount", 500}}})},
    {"coupon__name", "KESTROVA10"}};

// The public id holds a blank and "?x=2", so the read-order row can check it travels as one
// encoded path segment.
const Json kOrder = {{"public_id", "ped 1?x=2"}, {"total_to_pay", "19.90"}, {"transaction__status", "PENDING"}};

// price_coins 200 is what the current-pass row reads back.
const Json kPass = {{"id", 1},
                    {"name", "Temporada"},
                    {"description", "Passe"},
                    {"price_gems", 10},
                    {"price_coins", 200},
                    {"levels", Json::array({{{"level", 1}, {"xp_to_unlock", 0}}})},
                    {"player_progress", {{"level", 1}, {"current_xp", 0}, {"has_paid_pass", false}}}};

// Wraps results in a page whose next link points at page 2; everyCall expects exactly one request,
// so a repository that followed the link would fail.
Json page(Json results) {
    return {{"count", 40}, {"next", "http://127.0.0.1/api/v1/x/?page=2"}, {"previous", nullptr}, {"results", results}};
}

// Shorthand for waitFor, with T taken from the task.
template <typename T>
T run(QCoro::Task<T> task) {
    return testing::waitFor(std::move(task));
}

}  // namespace

// Registers Call with the meta-type system so it can be a QTest data column.
Q_DECLARE_METATYPE(Call)

class EconomyReposTest : public QObject {
    Q_OBJECT
private:
    // Its path is the config directory handed to makeServices in every init.
    QTemporaryDir _config;
    std::unique_ptr<FakeBackend> _backend;
    std::unique_ptr<AppServices> _services;

private Q_SLOTS:
    // Runs before every test: fresh services, then a back end with no routes, started by
    // startBackendForApi.
    void init() {
        _services = makeServices(_config.path());
        _backend = std::make_unique<FakeBackend>();
        startBackendForApi(*_backend);
    }
    // Runs after every test; services go first, the back end second.
    void cleanup() {
        _services.reset();
        _backend.reset();
    }

    // Each call sends exactly this request and reads the reply into its result.
    void everyCall_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");  // as it reaches the back end, encoded
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("body");  // empty: no body at all
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<Call>("call");

        // Method and query are read as Latin-1, the path as UTF-8; the reply is stored as its JSON
        // dump, the exact bytes everyCall serves.
        const auto row = [](const char* name, const char* method, const char* path, const char* query, QByteArray body,
                            const Json& reply, Call call) {
            QTest::newRow(name) << QString::fromLatin1(method) << QString::fromUtf8(path) << QString::fromLatin1(query)
                                << body << QByteArray::fromStdString(reply.dump()) << call;
        };
        // The only pass row built with the flag off; the reply must still decode to a price of 200
        // coins.
        row("current pass", "GET", "/api/v1/seasons/current/pass/", "", {}, kPass,
            [](ApiClientFactory& api, QObject* c) {
                QCOMPARE(run(BattlePassRepository(api, c, false).getCurrentBattlePass()).priceCoins(), 200);
            });
        row("rewards", "GET", "/api/v1/seasons/current/pass/rewards/", "", {},
            Json::array({{{"id", 3},
                          {"level", 2},
                          {"category", "FREE"},
                          {"reward_type", "COIN"},
                          {"reward_amount", 50},
                          {"status", "Disponível"}}}),
            [](ApiClientFactory& api, QObject* c) {
                QCOMPARE(run(BattlePassRepository(api, c, true).getBattlePassRewards()).size(), std::size_t(1));
            });
        row("missions", "GET", "/api/v1/seasons/current/pass/missions/", "", {}, Json::array(),
            [](ApiClientFactory& api, QObject* c) {
                QVERIFY(run(BattlePassRepository(api, c, true).getBattlePassMissions()).empty());
            });
        // A POST with no body; the reply is the JSON string "ok", which the call takes without
        // failing.
        row("claim", "POST", "/api/v1/seasons/current/pass/rewards/12/claim/", "", {}, Json("ok"),
            [](ApiClientFactory& api, QObject* c) { run(BattlePassRepository(api, c, true).claimReward(12)); });
        // The body must be exactly {"currency":"gem"}, byte for byte.
        row("buy pass", "POST", "/api/v1/seasons/current/pass/buy/", "", R"({"currency":"gem"})", Json::object(),
            [](ApiClientFactory& api, QObject* c) { run(BattlePassRepository(api, c, true).buyBattlePass("gem")); });
        row("store heroes", "GET", "/api/v1/heroes/store/", "", {}, Json::array({{{"id", 3}, {"price_coins", 100}}}),
            [](ApiClientFactory& api, QObject* c) {
                QCOMPARE(run(HeroRepository(api, c, true).getStoreHeroes()).at(0).id(), std::optional<std::int64_t>(3));
            });
        row("inventory", "GET", "/api/v1/heroes/inventory/", "", {}, Json::array({{{"id", 70}, {"hero", {{"id", 3}}}}}),
            [](ApiClientFactory& api, QObject* c) {
                QCOMPARE(run(HeroRepository(api, c, true).getInventory()).at(0).id(), std::optional<std::int64_t>(70));
            });
        row("buy hero", "POST", "/api/v1/heroes/3/buy/", "", R"({"currency":"coin"})", Json::object(),
            [](ApiClientFactory& api, QObject* c) { run(HeroRepository(api, c, true).buyHero("coin", 3)); });
        // The inventory entry, never the hero's own id.
        row("equip", "POST", "/api/v1/inventory/70/equip/", "", {}, Json::object(),
            [](ApiClientFactory& api, QObject* c) { run(HeroRepository(api, c, true).equipHero(70)); });
        // The text total "100.10" reads as 10010 cents.
        row("cart", "GET", "/api/v1/shopping_cart/", "", {}, kCart, [](ApiClientFactory& api, QObject* c) {
            const ShoppingCart cart = run(ShoppingCartRepository(api, c).retrieveShoppingCart());
            QCOMPARE(cart.total()->cents(), 10010);
        });
        // The pack's id goes into the path and no body is sent; the reply is the cart with id 4.
        row("add", "PATCH", "/api/v1/shopping_cart/item/7/", "", {}, kCart, [](ApiClientFactory& api, QObject* c) {
            QCOMPARE(run(ShoppingCartRepository(api, c).addItem(GemPack({.id = 7}))).id(),
                     std::optional<std::int64_t>(4));
        });
        // Remove takes the bare id and answers with the cart.
        row("remove", "DELETE", "/api/v1/shopping_cart/item/7/", "", {}, kCart, [](ApiClientFactory& api, QObject* c) {
            QCOMPARE(run(ShoppingCartRepository(api, c).removeItem(7)).id(), std::optional<std::int64_t>(4));
        });
        // Sent as typed: upper case, blanks kept.
        row("coupon", "PATCH", "/api/v1/shopping_cart/coupon/", "", R"({"id":null,"name":" KESTROVA10"})", kCart,
            [](ApiClientFactory& api, QObject* c) {
                run(ShoppingCartRepository(api, c).applyCoupon(QStringLiteral(" KESTROVA10")));
            });
        // POST with no body; "19.90" becomes 1990 cents.
        row("order", "POST", "/api/v1/orders/", "", {}, kOrder, [](ApiClientFactory& api, QObject* c) {
            QCOMPARE(run(ShoppingCartRepository(api, c).createOrder()).totalToPay()->cents(), 1990);
        });
        // A public id is one path segment, whatever it holds: its "?" starts no query.
        row("read order", "GET", "/api/v1/orders/ped 1?x=2/", "", {}, kOrder, [](ApiClientFactory& api, QObject* c) {
            // The id read back from the reply equals the one sent, blank and "?" included.
            QCOMPARE(run(ShoppingCartRepository(api, c).getOrder(QStringLiteral("ped 1?x=2"))).publicId(),
                     std::optional<QString>(QStringLiteral("ped 1?x=2")));
        });
        // The page has two rows and a next link; the single recorded request shows page 2 is not
        // asked for, and "5.00" reads as 500 cents.
        row("transactions, first page only", "GET", "/api/v1/transactions/", "", {},
            page(Json::array({{{"public_id", "a"}, {"value", "5.00"}}, {{"public_id", "b"}}})),
            [](ApiClientFactory& api, QObject* c) {
                const auto rows = run(ShoppingCartRepository(api, c).listTransactions());
                QCOMPARE(rows.size(), std::size_t(2));
                QCOMPARE(rows.at(0).value()->cents(), 500);
            });
        // Banks come as a bare list, not a page.
        row("banks", "GET", "/api/v1/bank_records/", "", {}, Json::array({{{"bank_code", 1}, {"bank_name", "Banco"}}}),
            [](ApiClientFactory& api, QObject* c) {
                QCOMPARE(run(ShoppingCartRepository(api, c).listBanks()).size(), std::size_t(1));
            });
        // The amount goes in the query as gem_amount=150, and the quote "7.50" reads as 750 cents.
        row("gem quote", "GET", "/api/v1/gems_value/", "gem_amount=150", {}, Json{{"gems_value", "7.50"}},
            [](ApiClientFactory& api, QObject* c) {
                QCOMPARE(run(ShoppingCartRepository(api, c).calculateGems(150)).cents(), 750);
            });
        // The body keeps this key order and sends bank_name as null, since the CashOut below sets
        // no bank name.
        row("withdraw", "POST", "/api/v1/cash_out/", "",
            R"({"gem_amount":300,"full_name":"Ana","bank_name":null,"bank_code":260,"pix_key":"ana@kestrova.gg","pix_key_type":"EMAIL"})",
            Json::object(), [](ApiClientFactory& api, QObject* c) {
                run(ShoppingCartRepository(api, c).withdraw(CashOut({.gemAmount = 300,
                                                                     .fullName = QStringLiteral("Ana"),
                                                                     .bankCode = 260,
                                                                     .pixKey = QStringLiteral("ana@kestrova.gg"),
                                                                     .pixKeyType = QStringLiteral("EMAIL")})));
            });
        // Packs come paged; only the first page's pack is read, its "24.90" as 2490 cents.
        row("packs, first page only", "GET", "/api/v1/gem_packs/", "", {},
            page(Json::array({{{"id", 1}, {"amount", 500}, {"price", "24.90"}}})),
            [](ApiClientFactory& api, QObject* c) {
                QCOMPARE(run(GemPackRepository(api, c).getGemPacks()).at(0).price()->cents(), 2490);
            });
        // The gem count goes in the body as {"gems":40}; coin_amount 900 comes back as an
        // optional.
        row("convert", "POST", "/api/v1/gem_converter/", "", R"({"gems":40})", Json{{"id", 1}, {"coin_amount", 900}},
            [](ApiClientFactory& api, QObject* c) {
                QCOMPARE(run(GemConversionRepository(api, c).convert(40)).coinAmount(),
                         std::optional<std::int64_t>(900));
            });
    }
    // Registers the row's reply on its exact method and path, runs the call, then checks the one
    // recorded request field by field; a CustomApiError from the call becomes a failure naming its
    // message and the first path sent.
    void everyCall() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, reply);
        QFETCH(Call, call);
        // Only the read-order row starts with this prefix; it is routed by the :id pattern rather
        // than its literal path, whose id holds a blank and a "?".
        const bool order = path.startsWith(QLatin1String("/api/v1/orders/ped"));
        _backend->on(method, order ? QStringLiteral("/api/v1/orders/:id/") : path,
                     [reply](const RecordedRequest&) { return FakeReply::text(reply, 200, "application/json"); });
        // A fresh context object for this call only.
        QObject context;
        try {
            call(_services->api, &context);
        } catch (const CustomApiError& error) {
            // value(0) gives a default request when none was recorded, so the message can be built
            // even then.
            QFAIL(qPrintable(error.message + QStringLiteral(" at ") + _backend->requests().value(0).path));
        }
        QCOMPARE(_backend->requests().size(), 1);
        const RecordedRequest& sent = _backend->requests().first();
        QCOMPARE(sent.method, method);
        QCOMPARE(sent.path, path);
        // The query is compared fully encoded, so rows without one expect an empty string.
        QCOMPARE(sent.query.toString(QUrl::FullyEncoded), query);
        // Byte comparison: key order, spacing and null fields all count.
        QCOMPARE(sent.body, body);
        // A row with no body also allows no Content-Length other than zero.
        if (body.isEmpty())
            QVERIFY(!sent.hasHeader("Content-Length") || sent.header("Content-Length") == "0");
    }

    // What the cart calls make of replies that are not a cart object.
    void cartReplyRules_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("emptyCart");  // else a decoding failure
        // Reading takes no body, or the JSON empty string, as an empty cart.
        QTest::newRow("read, no body") << "retrieve" << QByteArray() << QByteArray("application/json") << true;
        QTest::newRow("read, empty text") << "retrieve" << QByteArray("\"\"") << QByteArray("application/json") << true;
        // Plain text other than empty fails the read.
        QTest::newRow("read, text") << "retrieve" << QByteArray("carrinho") << QByteArray("text/plain") << false;
        QTest::newRow("add, no body") << "add" << QByteArray() << QByteArray("application/json") << true;
        // Add fails on a JSON string that is not empty.
        QTest::newRow("add, text") << "add" << QByteArray("\"ok\"") << QByteArray("application/json") << false;
        // Remove takes any text reply, JSON or plain, as an empty cart.
        QTest::newRow("remove, no body") << "remove" << QByteArray() << QByteArray("text/plain") << true;
        QTest::newRow("remove, JSON text")
            << "remove" << QByteArray("\"removido\"") << QByteArray("application/json") << true;
        QTest::newRow("remove, plain text") << "remove" << QByteArray("removido") << QByteArray("text/plain") << true;
        // A JSON list is still no cart, even for remove.
        QTest::newRow("remove, a list") << "remove" << QByteArray("[]") << QByteArray("application/json") << false;
    }
    // The same answer is served on all three cart routes, and the row's call name picks which
    // method runs.
    void cartReplyRules() {
        QFETCH(QString, call);
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, contentType);
        QFETCH(bool, emptyCart);
        const auto answer = [reply, contentType](const RecordedRequest&) {
            return FakeReply::text(reply, 200, contentType);
        };
        _backend->on(QStringLiteral("GET"), QStringLiteral("/api/v1/shopping_cart/"), answer);
        _backend->on(QStringLiteral("PATCH"), QStringLiteral("/api/v1/shopping_cart/item/:id/"), answer);
        _backend->on(QStringLiteral("DELETE"), QStringLiteral("/api/v1/shopping_cart/item/:id/"), answer);
        ShoppingCartRepository repo(_services->api, nullptr);
        // The lambda returns the task without awaiting it; repo is captured by reference and lives
        // to the end of this function.
        const auto task = [&]() -> QCoro::Task<ShoppingCart> {
            if (call == QLatin1String("retrieve"))
                return repo.retrieveShoppingCart();
            if (call == QLatin1String("add"))
                return repo.addItem(GemPack({.id = 2}));
            return repo.removeItem(2);
        };
        if (emptyCart) {
            // An accepted reply must equal a default-constructed cart.
            QCOMPARE(run(task()), ShoppingCart());
        } else {
            QVERIFY_THROWS_EXCEPTION(DecodeError, run(task()));
        }
    }

    // The coupon, the quote and the withdrawal show nothing themselves; the others show the detail.
    void errorSnack_data() {
        QTest::addColumn<Call>("call");
        QTest::addColumn<bool>("shown");
        QTest::newRow("coupon") << Call([](ApiClientFactory& api, QObject* c) {
            run(ShoppingCartRepository(api, c).applyCoupon(QStringLiteral("X")));
        }) << false;
        QTest::newRow("quote") << Call([](ApiClientFactory& api, QObject* c) {
            run(ShoppingCartRepository(api, c).calculateGems(1));
        }) << false;
        QTest::newRow("withdraw") << Call([](ApiClientFactory& api, QObject* c) {
            run(ShoppingCartRepository(api, c).withdraw(CashOut()));
        }) << false;
        // The pass read shows its error only when built with the flag on; the error is raised
        // either way.
        QTest::newRow("pass, flag off") << Call([](ApiClientFactory& api, QObject* c) {
            run(BattlePassRepository(api, c, false).getCurrentBattlePass());
        }) << false;
        QTest::newRow("pass, flag on") << Call([](ApiClientFactory& api, QObject* c) {
            run(BattlePassRepository(api, c, true).getCurrentBattlePass());
        }) << true;
        QTest::newRow("order") << Call([](ApiClientFactory& api, QObject* c) {
            run(ShoppingCartRepository(api, c).createOrder());
        }) << true;
        QTest::newRow("packs") << Call([](ApiClientFactory& api, QObject* c) {
            run(GemPackRepository(api, c).getGemPacks());
        }) << true;
    }
    // Every GET, POST and PATCH on a one- or two-segment path under /api/v1/ answers 400 with the
    // same detail, e.g. /api/v1/cash_out/ and /api/v1/shopping_cart/coupon/; the pass path has
    // three segments, so it gets its own route.
    void errorSnack() {
        QFETCH(Call, call);
        QFETCH(bool, shown);
        for (const char* method : {"GET", "POST", "PATCH"})
            _backend->on(QString::fromLatin1(method), QStringLiteral("/api/v1/:a/"), [](const RecordedRequest&) {
                return FakeReply::json({{"detail", "Cupom inválido."}}, 400);
            });
        for (const char* method : {"GET", "POST", "PATCH"})
            _backend->on(QString::fromLatin1(method), QStringLiteral("/api/v1/:a/:b/"), [](const RecordedRequest&) {
                return FakeReply::json({{"detail", "Cupom inválido."}}, 400);
            });
        _backend->on(QStringLiteral("GET"), QStringLiteral("/api/v1/seasons/current/pass/"),
                     [](const RecordedRequest&) {
                         return FakeReply::json({{"detail", "Cupom inválido."}}, 400);
                     });
        // Created before the call, so any presentation during it is recorded.
        RecordingErrorPresenter presenter;
        QObject context;
        try {
            call(_services->api, &context);
            QFAIL("the call did not fail");
        } catch (const CustomApiError& error) {
            // The detail reaches the error in every row, shown or not.
            QCOMPARE(error.detail, std::optional<QString>(QStringLiteral("Cupom inválido.")));
        }
        QCOMPARE(presenter.presented.size(), shown ? 1 : 0);
    }

    // A page reply without "results" is malformed, not an empty list.
    void pageWithoutResults() {
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/gem_packs/"), Json{{"count", 0}});
        QVERIFY_THROWS_EXCEPTION(DecodeError, run(GemPackRepository(_services->api, nullptr).getGemPacks()));
    }

    // The sums the pages show, in cents: a number and a text of the same id are one pack.
    void cartContents() {
        // Reads kCart through ShoppingCart::fromJson; pack 7 appears twice under two id forms and
        // counts as quantity 2.
        const CartContents contents(ShoppingCart::fromJson(kCart));
        QCOMPARE(contents.quantityOf(GemPack({.id = 7})), 2);
        // Sums show with a comma as the decimal mark.
        QCOMPARE(contents.price().text(), QStringLiteral("100,10"));
        // 1000 coins: the two items' amounts of 500 added together.
        QCOMPARE(contents.coinAmount(), qint64(1000));
        // Discount is total minus total to pay: 100.10 − 90.05 = 10.05.
        QCOMPARE(contents.discount().text(), QStringLiteral("10,05"));
        QCOMPARE(contents.totalToPay().text(), QStringLiteral("90,05"));
        // An empty cart gives a zero discount rather than failing.
        QCOMPARE(CartContents(ShoppingCart()).discount().text(), QStringLiteral("0,00"));
        Json bad = kCart;
        // An id that is text but no number makes reading the cart or building its contents throw
        // DecodeError.
        bad["items"][0]["gem_pack_id"] = "sete";
        QVERIFY_THROWS_EXCEPTION(DecodeError, CartContents(ShoppingCart::fromJson(bad)));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(EconomyReposTest)
#include "tst_economy_repos.moc"
