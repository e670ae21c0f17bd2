#pragma once

#include "core/date_time.h"
#include "models/api/account.h"
#include "models/api/league.h"

#include <QString>

#include <optional>
#include <vector>

namespace kestrova::league_rules {

inline const QString kDraft = QStringLiteral("DRAFT");
inline const QString kPublished = QStringLiteral("PUBLISHED");
inline const QString kDaily = QStringLiteral("DAILY");
inline const QString kSeries = QStringLiteral("SERIES");
inline const QString kAccessAll = QStringLiteral("ALL");
inline const QString kStaff = QStringLiteral("STAFF");

// The list's two parts: the two leagues that start latest, then the rest, latest first; leagues
// without a start come last, in the order they came.
struct LeagueSplit {
    std::vector<League> highlights;
    std::vector<League> others;
};
LeagueSplit splitLeagues(const std::vector<League>& leagues);

// A card's start as local "dd/MM/yyyy" and "HH:mm"; "--" without one.
QString cardDate(const std::optional<DateTime>& startsAt);
QString cardTime(const std::optional<DateTime>& startsAt);
// "Top " and the number of prize places (0 without a prize table).
QString topText(const League& league);
QString openLabel(const League& league);
// Whether the player's card offers "Editar": the player's own draft.
bool canEdit(const League& league, const std::optional<Account>& player);
bool isEditableDraft(const League& league);

// What the form holds when it is saved.
struct LeagueForm {
    QString name;
    QString description;
    QString game;
    QString leagueType = kDaily;
    QString leagueAccess = kAccessAll;
    QString entryCost = QStringLiteral("400");
    QString roundDuration = QStringLiteral("2");
    QString freeBoosts = QStringLiteral("0");
    QString paidBoosts = QStringLiteral("0");
    QString startsAt;  // "dd/MM/yyyy HH:mm", local time
};

// The form's checks; none when the field passes. A server error for the field shows when the
// field's own rule passes.
std::optional<QString> nameError(const QString& name, const std::optional<QString>& serverError = std::nullopt);
std::optional<QString> requiredError(const QString& text, const std::optional<QString>& serverError = std::nullopt);

// The start typed as "dd/MM/yyyy HH:mm" in local time; none when it is no such date and time.
std::optional<DateTime> parseStartsAt(const QString& text);
QString startsAtText(const DateTime& startsAt);

// The league to send: `current` with the form's fields and the owner put in; everything else of
// `current` goes back as it was.
League leagueToSend(const League& current, const LeagueForm& form, const DateTime& startsAt, qint64 ownerId);

// The form's fill from a loaded league; a value the league lacks keeps the form's own.
LeagueForm formOf(const League& league, const LeagueForm& defaults = LeagueForm());

}  // namespace kestrova::league_rules
