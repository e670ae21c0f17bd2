#pragma once

#include "core/date_time.h"
#include "models/api/account_hero.h"
#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct AccountFields {
    std::optional<std::int64_t> id;  // the account's number, in its request paths and push topic
    std::optional<DateTime> createdAt;
    std::optional<DateTime> updatedAt;
    std::optional<QString> email;  // the sign-in name
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> documentNumber;  // the identity document number (digits only)
    std::optional<QString> countryCode;
    std::optional<QString> phoneNumber;
    std::optional<DateTime> birthdate;     // year-month-day on the wire
    std::optional<QString> username;       // the player's public name
    std::optional<std::int64_t> avatarId;  // the chosen Avatar
    std::optional<QString> avatarImage;
    std::optional<QString> gamerName;  // the linked League of Legends game name
    std::optional<std::int64_t> gemAmount;
    std::optional<std::int64_t> coinAmount;
    std::optional<QString> password;
    std::optional<QString> newPassword;
    std::optional<QString> confirmPassword;
    std::optional<QString> confirmNewPassword;
    std::optional<QString> token;  // the session token, in the sign-in reply
    std::optional<QString> profileImage;
    std::optional<QString> role;
    std::optional<DateTime> messageSeenAt;  // a newer inbox message counts as unread
    std::optional<AccountHero> equippedHero;
    std::optional<QString> discordUsername;
    std::optional<QString> instagramUsername;
    std::optional<QString> twitchUsername;
    std::optional<QString> xUsername;
    std::optional<bool> isKycApproved;
    std::optional<std::int64_t> rankingPosition;  // a number or an integer text; anything else gives none
    std::optional<std::int64_t> seasonPoints;     // a number or an integer text; anything else gives none
    std::optional<bool> isTrusted;
};

// The arguments of Account::copyWith, in the account's field order; each left out keeps its value.
struct AccountChanges {
    Change<std::optional<QString>> email;
    Change<std::optional<QString>> firstName;
    Change<std::optional<QString>> lastName;
    Change<std::optional<QString>> documentNumber;
    Change<std::optional<QString>> countryCode;
    Change<std::optional<QString>> phoneNumber;
    Change<std::optional<DateTime>> birthdate;
    Change<std::optional<QString>> username;
    Change<std::optional<std::int64_t>> avatarId;
    Change<std::optional<QString>> gamerName;
    Change<std::optional<QString>> password;
    Change<std::optional<QString>> newPassword;
    Change<std::optional<QString>> confirmNewPassword;
    Change<std::optional<AccountHero>> equippedHero;
};

// The player account: session, header, balances, equipped hero, linked game and social
// names, identity-check and trusted flags. Also the body of every account write.
class Account final : public Record<Account, AccountFields> {
public:
    using Record::Record;

    const auto& id() const { return d().id; }
    const auto& createdAt() const { return d().createdAt; }
    const auto& updatedAt() const { return d().updatedAt; }
    const auto& email() const { return d().email; }
    const auto& firstName() const { return d().firstName; }
    const auto& lastName() const { return d().lastName; }
    const auto& documentNumber() const { return d().documentNumber; }
    const auto& countryCode() const { return d().countryCode; }
    const auto& phoneNumber() const { return d().phoneNumber; }
    const auto& birthdate() const { return d().birthdate; }
    const auto& username() const { return d().username; }
    const auto& avatarId() const { return d().avatarId; }
    const auto& avatarImage() const { return d().avatarImage; }
    const auto& gamerName() const { return d().gamerName; }
    const auto& gemAmount() const { return d().gemAmount; }
    const auto& coinAmount() const { return d().coinAmount; }
    const auto& password() const { return d().password; }
    const auto& newPassword() const { return d().newPassword; }
    const auto& confirmPassword() const { return d().confirmPassword; }
    const auto& confirmNewPassword() const { return d().confirmNewPassword; }
    const auto& token() const { return d().token; }
    const auto& profileImage() const { return d().profileImage; }
    const auto& role() const { return d().role; }
    const auto& messageSeenAt() const { return d().messageSeenAt; }
    const auto& equippedHero() const { return d().equippedHero; }
    const auto& discordUsername() const { return d().discordUsername; }
    const auto& instagramUsername() const { return d().instagramUsername; }
    const auto& twitchUsername() const { return d().twitchUsername; }
    const auto& xUsername() const { return d().xUsername; }
    const auto& isKycApproved() const { return d().isKycApproved; }
    const auto& rankingPosition() const { return d().rankingPosition; }
    const auto& seasonPoints() const { return d().seasonPoints; }
    const auto& isTrusted() const { return d().isTrusted; }

    // A new account with the given fields replaced; the id, dates, balances, token and the other
    // fields the back end owns are always copied.
    Account copyWith(const AccountChanges& changes) const;
};

template <>
const RecordSchema& recordSchema<Account>();
extern template class Record<Account, AccountFields>;

// The body of an account write: every key of toJson in order, each text trimmed with its inner runs
// of white space made one blank, and a text left empty sent as null. Never fails.
Json cleanedAccountJson(const Account& account);

}  // namespace kestrova
