/*
 * Tests for the account-related records, each built either from the full Account reply in the
 * "account" fixture or from designated-initializer options. Results are checked through accessors,
 * through toJson, or through dumped text, where key order counts. The two helpers supply that
 * fixture object and its keys in their written order. The time zone is fixed before any test runs.
 * Failing reads go through decodeFailure, which catches the DecodeError and hands back its message
 * for comparison.
 */
#include "model_fixtures.h"

#include "models/api/account.h"
#include "models/api/cash_out.h"
#include "models/api/counter_strike_additional_data.h"
#include "models/api/message.h"
#include "models/api/trusted_user_data.h"

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// The fixture's "records" object holds one complete reply per record type; this takes the Account
// one, with every key filled.
Json fullAccountJson() {
    return modelFixture(QStringLiteral("account")).at("records").at("Account");
}

// Keys in the object's own iteration order, so comparing two of these lists checks order as well
// as names.
QStringList keysOf(const Json& object) {
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

}  // namespace

// What the account family adds to the shared rules: loose integers, copy-with, the cleaned request
// body, the lenient trusted-user reader and the safe text form.
class AccountModelsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Pins the zone so that dates read and written back, such as the birthdate, come out the same
    // on any machine.
    void initTestCase() { qputenv("TZ", "America/Sao_Paulo"); }

    // Whole values, whether numeric text or a decimal with no fraction, are written back as an
    // integer; anything else becomes null instead of failing the read.
    void rankingPositionIsALooseInteger_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("written");
        QTest::newRow("integer text") << "\"12\""
                                      << "12";
        QTest::newRow("whole decimal") << "12.0"
                                       << "12";
        QTest::newRow("ordinal text") << "\"12th\""
                                      << "null";
        QTest::newRow("flag") << "false"
                              << "null";
        QTest::newRow("list") << "[12]"
                              << "null";
    }
    void rankingPositionIsALooseInteger() {
        QFETCH(QString, json);
        QFETCH(QString, written);
        Json reply = fullAccountJson();
        // Both fields get the same input, so one row checks that both follow the same rule.
        reply["ranking_position"] = Json::parse(json.toStdString());
        reply["season_points"] = Json::parse(json.toStdString());
        const Account account = Account::fromJson(reply);
        QCOMPARE(dumped(account.toJson().at("ranking_position")), written);
        QCOMPARE(dumped(account.toJson().at("season_points")), written);
    }

    // An Account built from only email and password still writes all 33 keys, in the fixture's
    // order: 33 minus the 2 given leaves 31 nulls.
    void everyKeyIsWrittenForARequestBody() {
        const Account body({.email = QStringLiteral("ana@example.com"), .password = QStringLiteral("segredo")});
        const Json json = body.toJson();
        QCOMPARE(keysOf(json), keysOf(fullAccountJson()));
        QCOMPARE(json.size(), std::size_t{33});
        int nulls = 0;
        for (const Json& value : json)
            nulls += value.is_null() ? 1 : 0;
        QCOMPARE(nulls, 31);
    }

    void copyWithReplacesOnlyWhatIsGiven() {
        const Account account = Account::fromJson(fullAccountJson());
        const AccountHero hero({.id = 99, .hero = Hero({.name = QStringLiteral("Villager")})});

        // Only the equipped hero is named, so every other key must match the fixture exactly.
        const Account equipped = account.copyWith({.equippedHero = hero});
        QCOMPARE(*equipped.equippedHero(), hero);
        Json expected = fullAccountJson();
        expected["equipped_hero"] = hero.toJson();
        QCOMPARE(dumped(equipped.toJson()), dumped(expected));
        QCOMPARE(dumped(account.toJson()), dumped(fullAccountJson()));  // the receiver is unchanged

        // An explicit std::nullopt clears a field; fields left out of the options, such as token
        // and amounts, keep the receiver's values.
        const Account cleared = account.copyWith({.password = std::nullopt, .confirmNewPassword = std::nullopt});
        QVERIFY(!cleared.password());
        QVERIFY(!cleared.confirmNewPassword());
        QCOMPARE(cleared.token(), account.token());
        QCOMPARE(cleared.gemAmount(), account.gemAmount());
        QCOMPARE(cleared.coinAmount(), account.coinAmount());

        // Empty options change nothing, so the copy equals the original.
        QCOMPARE(account.copyWith({}), account);
    }

    // Top-level texts lose their leading and trailing blanks and have inner runs collapsed to one
    // space, so "  Ana   Maria \t " becomes "Ana Maria". A text that is only blanks becomes null.
    // Nested records, numbers and flags pass through untouched.
    void cleanedBodyTrimsEveryText() {
        Json reply = fullAccountJson();
        reply["first_name"] = "  Ana   Maria \t ";
        reply["last_name"] = " \n ";
        reply["password"] = " duas  palavras ";
        reply["equipped_hero"]["hero"]["name"] = "  kept  as is  ";
        const Json cleaned = cleanedAccountJson(Account::fromJson(reply));

        QCOMPARE(keysOf(cleaned), keysOf(reply));
        QCOMPARE(dumped(cleaned.at("first_name")), QStringLiteral("\"Ana Maria\""));
        QVERIFY(cleaned.at("last_name").is_null());
        QCOMPARE(dumped(cleaned.at("password")), QStringLiteral("\"duas palavras\""));
        QCOMPARE(dumped(cleaned.at("equipped_hero")), dumped(reply.at("equipped_hero")));
        QCOMPARE(dumped(cleaned.at("gem_amount")), dumped(reply.at("gem_amount")));
        QCOMPARE(dumped(cleaned.at("is_trusted")), dumped(reply.at("is_trusted")));
        QCOMPARE(dumped(cleaned.at("birthdate")), QStringLiteral("\"1990-01-05\""));

        // Even a default Account gives the full set of 33 keys.
        const Json empty = cleanedAccountJson(Account());
        QCOMPARE(empty.size(), std::size_t{33});
    }

    void textFormHidesSecrets() {
        const Account account = Account::fromJson(fullAccountJson());
        const QString text = account.toString();
        // Each secret field is printed as "<redacted>", and none of the secret values shows up
        // anywhere in the text.
        QVERIFY(text.startsWith(QStringLiteral("Account(id: ")));
        QVERIFY(text.contains(QStringLiteral("email: ana.souza@example.com")));
        for (const char* secret :
             {"token", "password", "newPassword", "confirmPassword", "confirmNewPassword", "documentNumber"})
            QVERIFY2(text.contains(QStringLiteral(", %1: <redacted>").arg(QLatin1String(secret))), secret);
        for (const QString& value :
             {*account.token(), *account.password(), *account.newPassword(), *account.documentNumber()})
            QVERIFY2(!text.contains(value), qPrintable(value));

        // Absent secrets print as absent; a nested account is as safe as a top-level one.
        QVERIFY(Account().toString().contains(QStringLiteral("token: null")));
        // The sender's token must not leak through the Message's own text form.
        const Message message({.sender = account});
        QVERIFY(!message.toString().contains(*account.token()));
        QVERIFY(CounterStrikeAdditionalData({.authCode = QStringLiteral("AAAA-BBBBB-CCCC")})
                    .toString()
                    .contains(QStringLiteral("authCode: <redacted>")));
        QVERIFY(CashOut({.pixKey = QStringLiteral("12345678909")})
                    .toString()
                    .contains(QStringLiteral("pixKey: <redacted>")));

        // The wire form keeps them: it is the request body.
        QCOMPARE(dumped(account.toJson()), dumped(fullAccountJson()));
    }

    // Missing keys default to zero or false instead of failing the read.
    void trustedUserDataFromAnEmptyObject() {
        const TrustedUserData data = TrustedUserData::fromJson(Json::object());
        QCOMPARE(data.battleCount(), 0);
        QCOMPARE(data.cashoutCount(), 0);
        QCOMPARE(data.coinPurchaseValue(), 0.0);
        QCOMPARE(data.coinPurchaseValueTarget(), 0.0);
        QVERIFY(!data.kycCompleted());
        QVERIFY(!data.isTrusted());
        QVERIFY(!data.hasPendingTrustedRequest());
    }

    void trustedUserDataIsLenient() {
        // Counts are truncated, so 7.9 reads as 7. Amounts accept numeric text with blanks and
        // exponents, so " 1e3 " reads as 1000. Flags accept only true booleans: "true" and 1 both
        // read as false. A null count reads as 0.
        const TrustedUserData data = TrustedUserData::fromJson(parsed(R"({
            "battle_count": 7.9, "kyc_completed": "true", "coin_purchase_value": "150.50",
            "coin_purchase_value_target": " 1e3 ", "cashout_count": null, "is_trusted": true,
            "trusted_request_status": "PENDING", "has_pending_trusted_request": 1})"));
        QCOMPARE(data.battleCount(), 7);
        QVERIFY(!data.kycCompleted());
        QCOMPARE(data.coinPurchaseValue(), 150.5);
        QCOMPARE(data.coinPurchaseValueTarget(), 1000.0);
        QCOMPARE(data.cashoutCount(), 0);
        QVERIFY(data.isTrusted());
        QVERIFY(!data.hasPendingTrustedRequest());
        // Amount text that is not a number, or a flag in its place, falls back to 0.0 rather than
        // failing.
        QCOMPARE(TrustedUserData::fromJson({{"coin_purchase_value", "abc"}}).coinPurchaseValue(), 0.0);
        QCOMPARE(TrustedUserData::fromJson({{"coin_purchase_value", true}}).coinPurchaseValue(), 0.0);
    }

    // Counts are strict about type where amounts are lenient: text or a flag for a count fails,
    // and the message names the record, the key and the expected kind.
    void trustedUserDataFailures_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("message");
        QTest::newRow("count as text") << R"({"battle_count": "3"})"
                                       << "TrustedUserData.battle_count: expected a number";
        QTest::newRow("count as flag") << R"({"cashout_count": true})"
                                       << "TrustedUserData.cashout_count: expected a number";
        QTest::newRow("request status as number") << R"({"trusted_request_status": 2})"
                                                  << "TrustedUserData.trusted_request_status: expected a text";
    }
    void trustedUserDataFailures() {
        QFETCH(QString, json);
        QFETCH(QString, message);
        QCOMPARE(decodeFailure([&] { TrustedUserData::fromJson(Json::parse(json.toStdString())); }), message);
    }
};

QTEST_GUILESS_MAIN(AccountModelsTest)
#include "tst_account_models.moc"
