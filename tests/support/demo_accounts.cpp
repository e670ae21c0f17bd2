/*
 * Keeps the run's accounts as entries, each pairing the account JSON with its password and a
 * sign-in token. Entries are found by e-mail or by a "Token …" Authorization header. add() mints
 * the token; deactivate() clears it and replaces the password so the entry can no longer sign in
 * either way.
 */
#include "demo_accounts.h"

#include <QUuid>

namespace kestrova::testing {

// The stored JSON always has token null; the real token sits beside it in the entry, and the login
// route copies it in for each answer.
DemoAccounts::Entry& DemoAccounts::add(Json account, QString password) {
    account["token"] = nullptr;
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return _entries.emplace_back(Entry{.account = std::move(account), .password = std::move(password), .token = token});
}

DemoAccounts::Entry* DemoAccounts::byEmail(const QString& email) {
    for (Entry& entry : _entries)
        if (entry.account.contains("email") && entry.account["email"].is_string() &&
            jsonText(entry.account["email"]) == email)
            return &entry;
    return nullptr;
}

DemoAccounts::Entry* DemoAccounts::byAuthorization(const RecordedRequest& request) {
    return byAuthorizationHeader(request.header("Authorization"));
}

// Uses everything after the six-character "Token " prefix. An empty token never matches, so an
// entry cleared by deactivate() can't be reached with a bare "Token " header.
DemoAccounts::Entry* DemoAccounts::byAuthorizationHeader(const QByteArray& header) {
    if (!header.startsWith("Token "))
        return nullptr;
    const QString token = QString::fromLatin1(header.mid(6));
    for (Entry& entry : _entries)
        if (!token.isEmpty() && entry.token == token)
            return &entry;
    return nullptr;
}

bool DemoAccounts::any(const std::function<bool(const Entry&)>& test) const {
    for (const Entry& entry : _entries)
        if (test(entry))
            return true;
    return false;
}

// The new random password makes sign-in fail as well. The entry stays in the list, so byEmail
// still finds it and registration still sees the e-mail as taken.
void DemoAccounts::deactivate(Entry& entry) {
    entry.token.clear();
    entry.password = QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A fixed account with id 2, starting with 300 gems and 1500 coins and no token of its own.
Json newcomerDemoAccount() {
    return {
        {"id", 2},
        {"created_at", "2026-12-14T10:00:00.000000Z"},
        {"updated_at", "2026-12-14T10:00:00.000000Z"},
        {"email", kNewcomerEmail},
        {"first_name", "Novato"},
        {"last_name", "Kestrova"},
        {"document_number", nullptr},
        {"country_code", "+55"},
        {"phone_number", nullptr},
        {"birthdate", "2001-09-30"},
        {"username", "novato"},
        {"avatar_id", nullptr},
        {"avatar_image", nullptr},
        {"gamer_name", nullptr},
        {"gem_amount", 300},
        {"coin_amount", 1500},
        {"token", nullptr},
        {"profile_image", nullptr},
        {"role", "PLAYER"},
        {"message_seen_at", nullptr},
        {"equipped_hero", nullptr},
        {"discord_username", nullptr},
        {"instagram_username", nullptr},
        {"twitch_username", nullptr},
        {"x_username", nullptr},
        {"is_kyc_approved", false},
        {"ranking_position", nullptr},
        {"season_points", 0},
        {"is_trusted", false},
    };
}

}  // namespace kestrova::testing
