#include "demo_accounts.h"

#include <QUuid>

namespace kestrova::testing {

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
    const QByteArray header = request.header("Authorization");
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

void DemoAccounts::deactivate(Entry& entry) {
    entry.token.clear();
    entry.password = QUuid::createUuid().toString(QUuid::WithoutBraces);
}

}  // namespace kestrova::testing
