/*
 * Turns league, round, reward and player models into the values and texts that the league page
 * shows, with no widgets involved. It covers the starting tab, countdown arithmetic and clock
 * texts, prize amounts and badges, round states and dates, the join confirmation, and the sorting,
 * splitting and filtering of matches and standings. Missing optional fields get explicit defaults
 * here, so callers can pass model values straight through. Every function returns a fresh value
 * except matchRows, which builds its table once and hands out the same one on every call.
 */
#include "ui/league_page/league_page_rules.h"

#include "core/formatters.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestrova::league_page_rules {

namespace {

// The value is zero-padded to at least two digits, and wider values are kept whole: 7 gives "07"
// and 123 gives "123".
QString twoDigits(std::int64_t value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString toString(LeagueTab tab) {
    switch (tab) {
        case LeagueTab::overview:
            return QStringLiteral("LeagueTab.overview");
        case LeagueTab::ranking:
            return QStringLiteral("LeagueTab.ranking");
        case LeagueTab::matches:
            return QStringLiteral("LeagueTab.matches");
    }
    // This is reached only for a value outside the enumerators, which an enum class can still
    // hold.
    return {};
}

bool opensOnRanking(const League& league) {
    // A missing status counts as empty and matches neither status.
    const QString status = league.status().value_or(QString());
    // A missing membership flag counts as joined, so an unknown player in a running league stays
    // on the overview.
    const bool joined = league.hasJoined().value_or(true);
    return (!joined && status == QLatin1String("IN_PROGRESS")) || status == QLatin1String("FINISHED");
}

std::int64_t secondsUntil(const DateTime& now, const DateTime& at) {
    // Integer division truncates toward zero, as the countdown expects. Two dates at the far ends of
    // the range lie further apart than the microseconds can count: the seconds are taken first.
    std::int64_t micros = 0;
    // The builtin returns true when the subtraction overflows; otherwise 1,500,000 microseconds
    // give 1 and -1,500,000 give -1.
    if (!__builtin_sub_overflow(at.microsecondsSinceEpoch(), now.microsecondsSinceEpoch(), &micros))
        return micros / 1'000'000;
    // Dividing each side first drops each one's fraction separately, so this result can differ by
    // one second from the exact one.
    return at.microsecondsSinceEpoch() / 1'000'000 - now.microsecondsSinceEpoch() / 1'000'000;
}

QString formattedTime(std::int64_t seconds) {
    // Hours are not wrapped at a day: 90000 seconds give "25:00:00".
    return twoDigits(seconds / 3600) + QLatin1Char(':') + twoDigits((seconds % 3600) / 60) + QLatin1Char(':') +
           twoDigits(seconds % 60);
}

QString printDuration(std::int64_t seconds) {
    return twoDigits(seconds / 60) + QLatin1Char(':') + twoDigits(seconds % 60);
}

std::int64_t prizeAmount(std::optional<std::int64_t> amountRaised, double percent) {
    // The division comes first, as the back end computes it: 29% of 100 gives 28.
    const double gems = std::trunc(double(amountRaised.value_or(0)) * (percent / 100.0));
    // A prize table from the back end is not trusted to stay in range.
    if (!std::isfinite(gems))
        return 0;
    // The limit sits below the int64 maximum of about 9.22e18, so the cast after clamping stays in
    // range; converting an out-of-range double to an integer is undefined.
    constexpr double limit = 9.0e18;
    return std::int64_t(std::clamp(gems, -limit, limit));
}

QString prizeText(std::int64_t gems) {
    return QString::number(gems) + QStringLiteral(" gemas");
}

std::optional<std::int64_t> rankingPrize(const League& league, std::optional<std::int64_t> rank) {
    if (!rank || !league.rewards())
        return std::nullopt;
    const auto& rewards = *league.rewards();
    const auto found =
        std::find_if(rewards.begin(), rewards.end(), [&](const LeagueReward& r) { return r.position() == rank; });
    if (found == rewards.end() || !found->reward())
        return std::nullopt;
    return prizeAmount(league.amountRaised(), *found->reward());
}

std::int64_t gridPrize(const League& league, const LeagueReward& reward) {
    // For example, a pool of 1000 and a reward of 12.5 give 125.
    return prizeAmount(league.amountRaised(), reward.reward().value_or(0));
}

Badge badgeFor(std::optional<std::int64_t> rank, const std::optional<std::vector<LeagueReward>>& rewards) {
    if (!rank)
        return Badge::none;
    // The podium depends on the rank alone, even when the rewards list no such position.
    switch (*rank) {
        case 1:
            return Badge::gold;
        case 2:
            return Badge::silver;
        case 3:
            return Badge::copper;
        default:
            break;
    }
    // Ranks past third get the standard badge only when some reward names exactly that position;
    // without rewards, they get none.
    if (rewards && std::any_of(rewards->begin(), rewards->end(),
                               [&](const LeagueReward& reward) { return reward.position() == rank; }))
        return Badge::standard;
    return Badge::none;
}

QString badgeImage(Badge badge) {
    switch (badge) {
        case Badge::gold:
            return QStringLiteral(":/assets/images/rebranding/Gold_Badge.png");
        case Badge::silver:
            return QStringLiteral(":/assets/images/rebranding/Silver_Badge.png");
        case Badge::copper:
            return QStringLiteral(":/assets/images/rebranding/Copper_Badge.png");
        case Badge::standard:
            return QStringLiteral(":/assets/images/rebranding/League_Default_Badge.png");
        case Badge::none:
            break;
    }
    return {};
}

QString positionText(std::optional<std::int64_t> rank) {
    return rank ? QString::number(*rank) + QStringLiteral("º") : QStringLiteral("-");
}

RoundState roundState(const LeagueRound& round, const DateTime& now) {
    // The round type wins over the dates; after that, a start strictly after now means scheduled,
    // and a missing, equal or past start means finished.
    if (round.type() == RoundType::CURRENT_ROUND)
        return RoundState::current;
    if (round.startsAt() && round.startsAt()->isAfter(now))
        return RoundState::scheduled;
    return RoundState::finished;
}

QString roundStateText(RoundState state) {
    switch (state) {
        case RoundState::current:
            return QStringLiteral("EM ANDAMENTO");
        case RoundState::scheduled:
            return QStringLiteral("AGENDADO");
        case RoundState::finished:
            return QStringLiteral("FINALIZADO");
    }
    return {};
}

QString dayText(const std::optional<DateTime>& at) {
    if (!at)
        return QStringLiteral("--");
    // The time is converted to local time before the parts are read, and the year is padded to
    // four digits.
    const DateParts parts = at->toLocal().parts();
    return twoDigits(parts.day) + QLatin1Char('/') + twoDigits(parts.month) + QLatin1Char('/') +
           QStringLiteral("%1").arg(parts.year, 4, 10, QLatin1Char('0'));
}

QString hourText(const std::optional<DateTime>& at) {
    if (!at)
        return QStringLiteral("--");
    const DateParts parts = at->toLocal().parts();
    return twoDigits(parts.hour) + QLatin1Char(':') + twoDigits(parts.minute);
}

QString confirmationText(std::optional<std::int64_t> entryCost, std::optional<std::int64_t> cashback) {
    // A missing fee shows as 0, and the fee line always ends in a newline, so without cashback the
    // text ends with that newline.
    QString text = QStringLiteral("Taxa de participação: %1 moedas\n").arg(entryCost.value_or(0));
    // Missing, zero or negative cashback leaves out the second line.
    if (cashback.value_or(0) >= 1)
        text += QStringLiteral("Cashback: %1 moedas").arg(*cashback);
    return text;
}

double scoreValue(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

MatchSplit splitMatches(const std::optional<std::vector<LeagueRoundScore>>& roundScores) {
    MatchSplit split;
    if (!roundScores || roundScores->empty())
        return split;
    // Only the first round score's matches are used; any others are ignored.
    std::vector<LeagueMatchResult> sorted = roundScores->front().allMatches();
    // The stable sort keeps the API order among equal scores, and unreadable scores count as 0, so
    // they fall below positive ones.
    std::stable_sort(sorted.begin(), sorted.end(), [](const LeagueMatchResult& a, const LeagueMatchResult& b) {
        return scoreValue(a.score()) > scoreValue(b.score());
    });
    // With 5 matches, the best two go to best and 3 go to others; with one match, it alone is best
    // and others is empty.
    const std::size_t bestCount = std::min<std::size_t>(2, sorted.size());
    split.best.assign(sorted.begin(), sorted.begin() + std::ptrdiff_t(bestCount));
    split.others.assign(sorted.begin() + std::ptrdiff_t(bestCount), sorted.end());
    return split;
}

const std::vector<MatchRow>& matchRows() {
    // The function-local static is built on the first call and lives for the whole program, so the
    // returned reference stays valid; the order is the table's row order, with the total last.
    static const std::vector<MatchRow> rows{
        {QStringLiteral("Vitória"), [](const LeagueMatchResult& m) { return m.won(); }},
        {QStringLiteral("KDA"), [](const LeagueMatchResult& m) { return m.kda(); }},
        {QStringLiteral("Zero Mortes"), [](const LeagueMatchResult& m) { return m.deathZeroBonus(); }},
        {QStringLiteral("Torres"), [](const LeagueMatchResult& m) { return m.turrets(); }},
        {QStringLiteral("Ouro"), [](const LeagueMatchResult& m) { return m.goldScore(); }},
        {QStringLiteral("Visão"), [](const LeagueMatchResult& m) { return m.visionScore(); }},
        {QStringLiteral("Baron"), [](const LeagueMatchResult& m) { return m.baron(); }},
        {QStringLiteral("D. Ancião"), [](const LeagueMatchResult& m) { return m.elderDragon(); }},
        {QStringLiteral("D. Elemental"), [](const LeagueMatchResult& m) { return m.elementalDragon(); }},
        {QStringLiteral("Arauto"), [](const LeagueMatchResult& m) { return m.herald(); }},
        {QStringLiteral("Vastilarva"), [](const LeagueMatchResult& m) { return m.horde(); }},
        {QStringLiteral("Total"), [](const LeagueMatchResult& m) { return m.score(); }},
    };
    return rows;
}

std::vector<LeaguePlayer> filterRanking(const std::vector<LeaguePlayer>& ranking, const QString& search) {
    // Both sides are lowered before contains runs, so "  Ana" becomes "ana" and matches "Mariana".
    const QString query = search.toLower().trimmed();
    std::vector<LeaguePlayer> rows;
    for (const LeaguePlayer& player : ranking) {
        if (query.isEmpty() || (player.username() && player.username()->toLower().contains(query)))
            rows.push_back(player);
    }
    return rows;
}

QString standingsScore(std::optional<double> score) {
    // An absent score is formatted as zero through scoreText.
    return scoreText(score.value_or(0.0));
}

}  // namespace kestrova::league_page_rules
