#include "models/api/account_hero.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<AccountHero>() {
    using namespace schema;
    static const RecordSchema instance{
        "AccountHero",
        field("id", "id", &AccountHeroFields::id),
        field("acquired_at", "acquiredAt", &AccountHeroFields::acquiredAt),
        field("hero", "hero", &AccountHeroFields::hero),
    };
    return instance;
}

template class Record<AccountHero, AccountHeroFields>;

}  // namespace kestrova
