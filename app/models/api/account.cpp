#include "models/api/account.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<Account>() {
    using namespace schema;
    static const RecordSchema instance{
        "Account",
        field("id", "id", &AccountFields::id),
        field("created_at", "createdAt", &AccountFields::createdAt),
        field("updated_at", "updatedAt", &AccountFields::updatedAt),
        field("email", "email", &AccountFields::email),
        field("first_name", "firstName", &AccountFields::firstName),
        field("last_name", "lastName", &AccountFields::lastName),
        redacted(field("document_number", "documentNumber", &AccountFields::documentNumber)),
        field("country_code", "countryCode", &AccountFields::countryCode),
        field("phone_number", "phoneNumber", &AccountFields::phoneNumber),
        field("birthdate", "birthdate", &AccountFields::birthdate, birthdate),
        field("username", "username", &AccountFields::username),
        field("avatar_id", "avatarId", &AccountFields::avatarId),
        field("avatar_image", "avatarImage", &AccountFields::avatarImage),
        field("gamer_name", "gamerName", &AccountFields::gamerName),
        field("gem_amount", "gemAmount", &AccountFields::gemAmount),
        field("coin_amount", "coinAmount", &AccountFields::coinAmount),
        redacted(field("password", "password", &AccountFields::password)),
        redacted(field("new_password", "newPassword", &AccountFields::newPassword)),
        redacted(field("confirm_password", "confirmPassword", &AccountFields::confirmPassword)),
        redacted(field("confirm_new_password", "confirmNewPassword", &AccountFields::confirmNewPassword)),
        redacted(field("token", "token", &AccountFields::token)),
        field("profile_image", "profileImage", &AccountFields::profileImage),
        field("role", "role", &AccountFields::role),
        field("message_seen_at", "messageSeenAt", &AccountFields::messageSeenAt),
        field("equipped_hero", "equippedHero", &AccountFields::equippedHero),
        field("discord_username", "discordUsername", &AccountFields::discordUsername),
        field("instagram_username", "instagramUsername", &AccountFields::instagramUsername),
        field("twitch_username", "twitchUsername", &AccountFields::twitchUsername),
        field("x_username", "xUsername", &AccountFields::xUsername),
        field("is_kyc_approved", "isKycApproved", &AccountFields::isKycApproved),
        field("ranking_position", "rankingPosition", &AccountFields::rankingPosition, looseInteger),
        field("season_points", "seasonPoints", &AccountFields::seasonPoints, looseInteger),
        field("is_trusted", "isTrusted", &AccountFields::isTrusted),
    };
    return instance;
}

template class Record<Account, AccountFields>;

Account Account::copyWith(const AccountChanges& changes) const {
    AccountFields next = fields();
    changes.email.applyTo(next.email);
    changes.firstName.applyTo(next.firstName);
    changes.lastName.applyTo(next.lastName);
    changes.documentNumber.applyTo(next.documentNumber);
    changes.countryCode.applyTo(next.countryCode);
    changes.phoneNumber.applyTo(next.phoneNumber);
    changes.birthdate.applyTo(next.birthdate);
    changes.username.applyTo(next.username);
    changes.avatarId.applyTo(next.avatarId);
    changes.gamerName.applyTo(next.gamerName);
    changes.password.applyTo(next.password);
    changes.newPassword.applyTo(next.newPassword);
    changes.confirmNewPassword.applyTo(next.confirmNewPassword);
    changes.equippedHero.applyTo(next.equippedHero);
    return Account(std::move(next));
}

Json cleanedAccountJson(const Account& account) {
    Json body = account.toJson();
    for (auto& [key, value] : body.items()) {
        if (!value.is_string())
            continue;
        const QString cleaned = QString::fromStdString(value.get_ref<const std::string&>()).simplified();
        value = cleaned.isEmpty() ? Json(nullptr) : Json(cleaned.toStdString());
    }
    return body;
}

}  // namespace kestrova
