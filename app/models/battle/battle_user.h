/*
 * Describes the connected user on one side of a battle as an immutable record whose fields are all
 * optional, so a JSON object that lacks any of these keys still reads. The accessors return
 * references into the shared field struct.
 */
#pragma once

#include "models/api/avatar.h"
#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct BattleUserFields {
    std::optional<QString> connectedId;
    std::optional<std::int64_t> accountId;
    std::optional<bool> isConnectionVerified;
    std::optional<bool> isInMatch;
    std::optional<QString> gamerName;
    std::optional<QString> username;
    std::optional<Avatar> avatar;
};

// The connected user behind a side of a battle.
class BattleUser final : public Record<BattleUser, BattleUserFields> {
public:
    using Record::Record;

    const auto& connectedId() const { return d().connectedId; }
    const auto& accountId() const { return d().accountId; }
    const auto& isConnectionVerified() const { return d().isConnectionVerified; }
    const auto& isInMatch() const { return d().isInMatch; }
    const auto& gamerName() const { return d().gamerName; }
    const auto& username() const { return d().username; }
    const auto& avatar() const { return d().avatar; }
};

// The extern declaration stops each including file from instantiating Record for this type, so
// exactly one translation unit must instantiate it.
template <>
const RecordSchema& recordSchema<BattleUser>();
extern template class Record<BattleUser, BattleUserFields>;

}  // namespace kestrova
