#pragma once

#include "fake_backend.h"
#include "models/api/score_attribute.h"

#include <QObject>
#include <QString>

#include <map>
#include <vector>

namespace kestrova::testing {

// The battles played in one run of the demo back end, by account: the bot records each finished
// battle here (match_script.cpp) and the battle history reads them (demo_battle_history_routes.cpp).
class DemoBattles : public QObject {
    Q_OBJECT
public:
    // The set of `backend`, made on the first call.
    static DemoBattles& of(FakeBackend& backend);

    // `battle` as the battle's read answers it (public id, result, scores, ...); newest first.
    void add(std::int64_t accountId, Json battle);
    const std::vector<Json>& playedBy(std::int64_t accountId) const;
    const Json* find(std::int64_t accountId, const QString& publicId) const;

private:
    explicit DemoBattles(FakeBackend& backend);

    std::map<std::int64_t, std::vector<Json>> _played;
};

// A game's score columns, as every battle of that game lists them: those the client's points
// drawer weighs, then a few it shows for interest.
std::vector<ScoreAttribute> scoreOrderOf(const QString& game);

}  // namespace kestrova::testing
