#pragma once

#include "fake_backend.h"

#include <QObject>
#include <QSet>

#include <memory>
#include <optional>

namespace kestrova::testing {

class DemoAccounts;

// The season ranking and the tournament of the fake back end. The demo player stands outside the
// ten ranked rows unless `playerInTop` is set (then second). The one tournament has id 1; each
// account joins it once.
class DemoRanking : public QObject {
    Q_OBJECT
public:
    DemoRanking(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts);

    // The ranking installed on that back end.
    static DemoRanking* of(FakeBackend& backend);

    bool playerInTop = false;
    // When set, the season read answers with it (a failure, a stall) instead of the season.
    std::optional<FakeReply> seasonReply;
    QSet<std::int64_t> joined;  // account ids

    static constexpr std::int64_t kTournamentId = 1;
    static constexpr std::int64_t kPlayerPosition = 57;

private:
    std::shared_ptr<DemoAccounts> _accounts;
};

}  // namespace kestrova::testing
