/*
 * Turns battle records as the back end sends them (JSON score objects, optional counts, rates and
 * dates, game and result codes) into the strings and colours that the history list and the result
 * dialog display. The functions stand alone. The only chain is splitScores, whose two score
 * objects feed metricRows and sideText. Missing or malformed data leads to "-", an empty string or
 * a fallback colour, never to an error.
 */
#include "ui/battle_history/battle_texts.h"

#include "core/formatters.h"
#include "theme/colors.h"

#include <cmath>

namespace kestrova::battle_texts {

namespace {

// Zero-padded to width 2: 7 gives "07". A value of three or more digits is kept whole, not cut.
QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString plainValue(const Json& value) {
    if (value.is_string())
        return jsonText(value);
    if (value.is_boolean())
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    // The JSON library's integer test is true for both signed and unsigned numbers, so unsigned is
    // checked first: a value above the signed 64-bit maximum is then read without wrapping
    // negative.
    if (value.is_number_integer())
        return value.is_number_unsigned() ? QString::number(value.get<std::uint64_t>())
                                          : QString::number(value.get<std::int64_t>());
    if (value.is_number_float())
        return scoreText(value.get<double>());
    // Null, objects and arrays all fall through to an empty string.
    return QString();
}

QString countText(std::optional<qint64> value) {
    return value ? QString::number(*value) : QStringLiteral("-");
}

QString winRateText(std::optional<double> rate) {
    if (!rate || !std::isfinite(*rate))
        return QStringLiteral("-");
    // std::trunc cuts toward zero: 66.9 gives "66%" and -0.5 gives "0%". NaN and infinities stop
    // at the check above with "-".
    return QString::number(static_cast<qint64>(std::trunc(*rate))) + QLatin1Char('%');
}

QColor rankingColor(std::optional<qint64> position) {
    // With no position, 999 sends the badge to the last branch (mint). So do 0 and negative
    // positions, since only 1 to 10 have their own colours.
    const qint64 place = position.value_or(999);
    if (place == 1)
        return palette::goldYellow;
    if (place == 2)
        return palette::lightIcon;
    if (place == 3)
        return palette::bronze;
    if (place >= 4 && place <= 10)
        return palette::placeBlue;
    return palette::mint;
}

QString historyDate(const std::optional<DateTime>& createdAt) {
    if (!createdAt)
        return QString();
    // Converted to local time before splitting, so a battle near midnight can show a different day
    // than its stored time. The year is padded to four digits.
    const DateParts parts = createdAt->toLocal().parts();
    return twoDigits(parts.day) + QLatin1Char('/') + twoDigits(parts.month) + QLatin1Char('/') +
           QStringLiteral("%1").arg(parts.year, 4, 10, QLatin1Char('0'));
}

QString historyTime(const std::optional<DateTime>& createdAt) {
    if (!createdAt)
        return QString();
    const DateParts parts = createdAt->toLocal().parts();
    return twoDigits(parts.hour) + QLatin1Char(':') + twoDigits(parts.minute);
}

GameCell gameCell(const std::optional<QString>& game) {
    if (!game || game->isEmpty())
        return {QString(), QString(), QStringLiteral("-")};
    // Compared upper-cased, so "counter_strike" also matches. An unknown game is shown in its
    // original case, not upper-cased.
    const QString upper = game->toUpper();
    if (upper == QLatin1String("LEAGUE_OF_LEGENDS"))
        return {QStringLiteral(":/assets/images/lol_60.png"), QStringLiteral("LoL"), QString()};
    if (upper == QLatin1String("COUNTER_STRIKE"))
        return {QStringLiteral(":/assets/images/counterstrike_60.png"), QStringLiteral("CS2"), QString()};
    return {QString(), QString(), *game};
}

QString resultTitle(bool loading, const std::optional<Battle>& battle) {
    // Loading is tested first, so the title stays "Carregando" even if a battle is already
    // present.
    if (loading)
        return QStringLiteral("Carregando");
    if (!battle)
        return QString();
    // A missing result becomes empty and matches no code. The last line tests battle->result()
    // again to show "null" instead of an empty pair of quotes.
    const QString result = battle->result().value_or(QString());
    if (result == QLatin1String("WON"))
        return QStringLiteral("Você venceu!");
    if (result == QLatin1String("LOST"))
        return QStringLiteral("Você perdeu!");
    if (result == QLatin1String("IN_PROGRESS"))
        return QStringLiteral("Em andamento");
    if (result == QLatin1String("SURRENDERED"))
        return QStringLiteral("Você abandonou a partida");
    if (result == QLatin1String("FORFEIT"))
        return QStringLiteral("Você foi desclassificado");
    return QStringLiteral("Result: \"%1\"").arg(battle->result() ? result : QStringLiteral("null"));
}

Sides splitScores(const Battle& battle, std::optional<qint64> accountId) {
    Sides sides;
    if (!battle.scores())
        return sides;
    // Each object entry goes to one side, and a later entry overwrites an earlier one on the same
    // side. Without an accountId, every entry lands in theirs. An id sent as a string never
    // matches, and entries that are not objects are skipped.
    for (const RawJson& entry : *battle.scores()) {
        const Json& object = entry.json();
        if (!object.is_object())
            continue;
        const auto id = object.find("account_id");
        const bool isMine =
            accountId && id != object.end() && id->is_number_integer() && id->get<std::int64_t>() == *accountId;
        (isMine ? sides.mine : sides.theirs) = object;
    }
    return sides;
}

std::vector<MetricRow> metricRows(const Battle& battle, const Sides& sides) {
    std::vector<MetricRow> rows;
    // Without the player's own object or a score order there are no rows, even if the opponent's
    // object is present.
    if (!sides.mine || !battle.scoreOrder())
        return rows;
    for (const ScoreAttribute& metric : *battle.scoreOrder()) {
        // Rows follow the score order and only cover attributes the player's object has. Checking
        // contains first keeps the at() calls below from throwing.
        if (!metric.attribute() || !sides.mine->contains(metric.attribute()->toStdString()))
            continue;
        const std::string key = metric.attribute()->toStdString();
        MetricRow row;
        row.label = metric.label().value_or(QStringLiteral("-"));
        row.mine = plainValue(sides.mine->at(key));
        // When the opponent lacks the key, theirs keeps MetricRow's empty default rather than "-".
        if (sides.theirs && sides.theirs->contains(key))
            row.theirs = plainValue(sides.theirs->at(key));
        rows.push_back(std::move(row));
    }
    return rows;
}

QString sideText(const std::optional<Json>& side, const char* key) {
    if (!side)
        return QStringLiteral("-");
    const auto found = side->find(key);
    // A null or absent key gives "-". A key holding an object or array still goes through
    // plainValue and comes back empty, not "-".
    if (found == side->end() || found->is_null())
        return QStringLiteral("-");
    return plainValue(*found);
}

}  // namespace kestrova::battle_texts
