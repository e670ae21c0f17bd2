#pragma once

#include "fake_backend.h"

#include <deque>
#include <functional>

namespace kestrova::testing {

// The accounts of one run of the demo back end: the demo player and every account registered
// since, each with its password and session token. They last as long as the back end does.
class DemoAccounts {
public:
    struct Entry {
        Json account;  // as the account read returns it, without the token
        QString password;
        QString token;
    };

    // Keeps `account` under a session token of its own.
    Entry& add(Json account, QString password);
    Entry* byEmail(const QString& email);
    // The account whose token the request's "Authorization: Token ..." header carries.
    Entry* byAuthorization(const RecordedRequest& request);
    // The same from the header's value (a real-time connection's).
    Entry* byAuthorizationHeader(const QByteArray& header);
    std::int64_t takeNextId() { return _nextId++; }
    // Whether some account answers `test`.
    bool any(const std::function<bool(const Entry&)>& test) const;
    // Ends the account for good: its session and its password stop working.
    void deactivate(Entry& entry);

private:
    std::deque<Entry> _entries;  // stable addresses for the handlers
    std::int64_t _nextId = 1001;
};

// The second demo player: a username but no avatar and no hero worn yet, so its sign-in goes
// through the hero choice. It signs in with the demo player's password.
Json newcomerDemoAccount();
inline constexpr const char* kNewcomerEmail = "novato@kestrova.gg";

}  // namespace kestrova::testing
