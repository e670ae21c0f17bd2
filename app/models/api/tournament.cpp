/*
 * Defines the Tournament schema, mapping twelve reply keys, four of them dates and one a joined
 * flag, to their members, and compiles its Record code here.
 */
#include "models/api/tournament.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<Tournament>() {
    using namespace schema;
    // Each entry pairs a snake_case key with the camelCase member of the same words, so renaming a
    // member needs a matching change here.
    static const RecordSchema instance{
        "Tournament",
        field("id", "id", &TournamentFields::id),
        field("created_at", "createdAt", &TournamentFields::createdAt),
        field("updated_at", "updatedAt", &TournamentFields::updatedAt),
        field("public_id", "publicId", &TournamentFields::publicId),
        field("name", "name", &TournamentFields::name),
        field("description", "description", &TournamentFields::description),
        field("starts_at", "startsAt", &TournamentFields::startsAt),
        field("ends_at", "endsAt", &TournamentFields::endsAt),
        field("status", "status", &TournamentFields::status),
        field("status_display", "statusDisplay", &TournamentFields::statusDisplay),
        field("reward", "reward", &TournamentFields::reward),
        field("has_joined", "hasJoined", &TournamentFields::hasJoined),
    };
    return instance;
}

template class Record<Tournament, TournamentFields>;

}  // namespace kestrova
