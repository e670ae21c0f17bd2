#pragma once

#include "core/date_time.h"
#include "models/api/hero.h"
#include "models/record.h"

#include <cstdint>
#include <optional>

namespace kestrova {

struct AccountHeroFields {
    std::optional<std::int64_t> id;  // the ownership entry's number
    std::optional<DateTime> acquiredAt;
    std::optional<Hero> hero;
};

// A hero that the player owns: an inventory entry, and the equipped hero.
class AccountHero final : public Record<AccountHero, AccountHeroFields> {
public:
    using Record::Record;

    const auto& id() const { return d().id; }
    const auto& acquiredAt() const { return d().acquiredAt; }
    const auto& hero() const { return d().hero; }
};

template <>
const RecordSchema& recordSchema<AccountHero>();
extern template class Record<AccountHero, AccountHeroFields>;

}  // namespace kestrova
