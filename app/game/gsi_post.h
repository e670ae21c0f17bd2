#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>

namespace kestrova {

// The fields of a Counter-Strike 2 game-state post that the score depends on.
enum class GsiField {
    authToken,        // auth.token
    mapPhase,         // map.phase
    mapRound,         // map.round
    teamTScore,       // map.team_t.score
    teamCtScore,      // map.team_ct.score
    providerSteamId,  // provider.steamid
    playerSteamId,    // player.steamid
    playerTeam,       // player.team
    kills,            // player.match_stats.kills
    assists,          // player.match_stats.assists
    roundPhase,       // round.phase
    roundWinTeam,     // round.win_team
};
inline constexpr int kGsiFieldCount = 12;

// A game-state post read in one pass, without building the document: the whole body is checked
// as JSON exactly as parseJson checks it (strict UTF-8, the depth limit, the same grammar, the last
// of repeated keys wins), and only the fields above are kept, each as the walk through objects
// alone would find it.
class GsiPost {
public:
    enum class Outcome { object, notObject, notJson };

    // What one field holds.
    struct Value {
        enum class Kind : std::uint8_t { absent, null, text, number, other };
        Kind kind = Kind::absent;
        QByteArray bytes;  // text: its characters in UTF-8, escapes resolved; number: as written
    };

    static GsiPost read(QByteArrayView body);

    Outcome outcome() const { return _outcome; }
    const Value& operator[](GsiField field) const { return _values[std::size_t(field)]; }

    // The field's dotted path, for messages.
    static const char* pathOf(GsiField field);

    // A text field's characters in UTF-8: absent or null reads as empty; any other kind throws
    // std::runtime_error.
    QByteArrayView text(GsiField field) const;
    // A count the game keeps: absent or null reads as `fallback`; anything but a whole number in
    // 0..kMaxCount throws std::runtime_error.
    std::int64_t count(GsiField field, std::int64_t fallback) const;

    // No match comes near it: kills, assists, rounds and team scores are all far below. A count
    // beyond it is not the game's.
    static constexpr std::int64_t kMaxCount = 1000;

private:
    friend class GsiPostScanner;
    Outcome _outcome = Outcome::notJson;
    std::array<Value, kGsiFieldCount> _values;
};

}  // namespace kestrova
