#include "ui/leagues/league_rules.h"

#include <QRegularExpression>

#include <algorithm>

namespace kestrova::league_rules {

namespace {

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

std::optional<qint64> wholeNumber(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QString numberText(double value) {
    // 2.0 reads "2", 2.5 reads "2.5": the duration choices are whole hours.
    return QString::number(value, 'g', 15);
}

}  // namespace

LeagueSplit splitLeagues(const std::vector<League>& leagues) {
    std::vector<League> sorted = leagues;
    std::stable_sort(sorted.begin(), sorted.end(), [](const League& a, const League& b) {
        if (!a.startsAt() || !b.startsAt())
            return a.startsAt().has_value() && !b.startsAt().has_value();
        return a.startsAt()->isAfter(*b.startsAt());
    });
    LeagueSplit split;
    const std::size_t highlights = std::min<std::size_t>(2, sorted.size());
    split.highlights.assign(sorted.begin(), sorted.begin() + qsizetype(highlights));
    split.others.assign(sorted.begin() + qsizetype(highlights), sorted.end());
    return split;
}

QString cardDate(const std::optional<DateTime>& startsAt) {
    if (!startsAt)
        return QStringLiteral("--");
    const DateParts parts = startsAt->toLocal().parts();
    return twoDigits(parts.day) + QLatin1Char('/') + twoDigits(parts.month) + QLatin1Char('/') +
           QStringLiteral("%1").arg(parts.year, 4, 10, QLatin1Char('0'));
}

QString cardTime(const std::optional<DateTime>& startsAt) {
    if (!startsAt)
        return QStringLiteral("--");
    const DateParts parts = startsAt->toLocal().parts();
    return twoDigits(parts.hour) + QLatin1Char(':') + twoDigits(parts.minute);
}

QString topText(const League& league) {
    return QStringLiteral("Top %1").arg(league.rewards() ? qint64(league.rewards()->size()) : 0);
}

QString openLabel(const League& league) {
    return league.status() == kPublished ? QStringLiteral("Saiba mais") : QStringLiteral("Ver");
}

bool canEdit(const League& league, const std::optional<Account>& player) {
    return player && player->id() && league.ownerId() && *player->id() == *league.ownerId() &&
           league.status() == kDraft;
}

bool isEditableDraft(const League& league) {
    return league.id().has_value() && league.status() == kDraft;
}

std::optional<QString> nameError(const QString& name, const std::optional<QString>& serverError) {
    if (name.size() < 3)
        return QStringLiteral("Nome da liga muito curto");
    if (name.size() > 100)
        return QStringLiteral("nome da liga muito grande");
    return serverError;
}

std::optional<QString> requiredError(const QString& text, const std::optional<QString>& serverError) {
    if (text.isEmpty())
        return QStringLiteral("Campo obrigatório");
    return serverError;
}

std::optional<DateTime> parseStartsAt(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4}) (\\d{2}):(\\d{2})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    DateParts parts;
    parts.day = match.captured(1).toInt();
    parts.month = match.captured(2).toInt();
    parts.year = match.captured(3).toInt();
    parts.hour = match.captured(4).toInt();
    parts.minute = match.captured(5).toInt();
    return DateTime::fromParts(parts, false);
}

QString startsAtText(const DateTime& startsAt) {
    return cardDate(startsAt) + QLatin1Char(' ') + cardTime(startsAt);
}

League leagueToSend(const League& current, const LeagueForm& form, const DateTime& startsAt, qint64 ownerId) {
    const bool daily = form.leagueType == kDaily;
    std::optional<double> duration = 5.0;
    if (daily) {
        bool ok = false;
        const double hours = form.roundDuration.trimmed().toDouble(&ok);
        duration = ok ? std::optional<double>(hours) : std::nullopt;
    }
    // A paid-boost number that cannot be read offers no boost for sale.
    const std::optional<qint64> paid = wholeNumber(form.paidBoosts);
    LeagueChanges changes;
    changes.name = std::optional<QString>(form.name);
    changes.description = std::optional<QString>(form.description);
    changes.startsAt = std::optional<DateTime>(startsAt.toUtc());
    changes.game = std::optional<QString>(form.game);
    changes.leagueType = std::optional<QString>(form.leagueType);
    changes.leagueTeam = std::optional<QString>(QStringLiteral("SOLO"));
    changes.leagueAccess = std::optional<QString>(form.leagueAccess);
    changes.minimumPlayers = std::optional<std::int64_t>(form.leagueAccess == kAccessAll ? 16 : 2);
    changes.entryCost = wholeNumber(form.entryCost);
    changes.rounds = std::optional<std::int64_t>(daily ? 1 : 2);
    changes.roundDuration = duration;
    changes.availableFreeBoosts = wholeNumber(form.freeBoosts);
    changes.canBuyBoost = std::optional<bool>(paid.value_or(0) > 0);
    changes.availablePaidBoosts = paid;
    changes.ownerId = std::optional<std::int64_t>(ownerId);
    return current.copyWith(changes);
}

LeagueForm formOf(const League& league, const LeagueForm& defaults) {
    LeagueForm form = defaults;
    form.name = league.name().value_or(QString());
    form.description = league.description().value_or(QString());
    form.game = league.game().value_or(QString());
    if (league.entryCost())
        form.entryCost = QString::number(*league.entryCost());
    if (league.roundDuration())
        form.roundDuration = numberText(*league.roundDuration());
    if (league.availableFreeBoosts())
        form.freeBoosts = QString::number(*league.availableFreeBoosts());
    if (league.availablePaidBoosts())
        form.paidBoosts = QString::number(*league.availablePaidBoosts());
    // Only a start the field can take back: one past year 9999 (or before year 0) leaves the field
    // to be chosen again rather than holding a text that saving would refuse.
    form.startsAt = QString();
    if (league.startsAt()) {
        const QString text = startsAtText(*league.startsAt());
        if (parseStartsAt(text))
            form.startsAt = text;
    }
    if (league.leagueType())
        form.leagueType = *league.leagueType();
    if (league.leagueAccess())
        form.leagueAccess = *league.leagueAccess();
    return form;
}

}  // namespace kestrova::league_rules
