#pragma once

#include "core/date_time.h"
#include "core/json.h"
#include "models/api/battle.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

// The texts the battle history and the result dialog show, from the records as the back end
// sends them.
namespace kestrova::battle_texts {

// A value of a score object as players read it: a whole number as such, a real number always with
// a fraction part ("150.0"), a text as it is; nothing for null or an object.
QString plainValue(const Json& value);

// A count of the summary, "-" without one.
QString countText(std::optional<qint64> value);
// The whole part of a win rate (cut toward zero) and "%"; "-" without one.
QString winRateText(std::optional<double> rate);
// The ranking badge's colour for a position; none counts as far down the list.
QColor rankingColor(std::optional<qint64> position);

// A battle's date and time of day in the machine's zone; empty without a date.
QString historyDate(const std::optional<DateTime>& createdAt);
QString historyTime(const std::optional<DateTime>& createdAt);

// The "JOGO" cell: a picture of one of the two games (with its short name for when the picture
// cannot be read), else the game's own text, else "-".
struct GameCell {
    QString image;     // a resource path, or empty
    QString fallback;  // the short name in place of the picture
    QString text;      // shown when there is no picture
};
GameCell gameCell(const std::optional<QString>& game);

// The dialog's title for a battle read (none when the read failed) or still loading.
QString resultTitle(bool loading, const std::optional<Battle>& battle);

// Both players' score objects: the one of `accountId`, and the other.
struct Sides {
    std::optional<Json> mine;
    std::optional<Json> theirs;
};
Sides splitScores(const Battle& battle, std::optional<qint64> accountId);

// One row of the metrics table: the metrics of the score order that the player's own object has.
struct MetricRow {
    QString label;
    QString mine;
    QString theirs;
};
std::vector<MetricRow> metricRows(const Battle& battle, const Sides& sides);

// A score object's text value (its "score" or "account__username"), "-" when it has none.
QString sideText(const std::optional<Json>& side, const char* key);

}  // namespace kestrova::battle_texts
