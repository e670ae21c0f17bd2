/*
 * Reads the body of a game-state post in one pass over its bytes. GsiPost::read runs a
 * GsiPostScanner, which checks the whole body against the JSON grammar while lookup steers it
 * along the objects it tracks (Node). On that path the value of each tracked field goes into the
 * post's slot for its GsiField, and a repeated key clears the fields its earlier value held
 * (kFieldsUnder). Lists and untracked objects pass through skipComposite, which keeps nothing.
 * text() and count() then give a field's value and throw std::runtime_error, naming the field's
 * path from pathOf, when it is of the wrong kind or out of range.
 */
#include "game/gsi_post.h"

#include "core/json.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace kestrova {

namespace {

// The objects on the way to the fields; any other object is walked through without a look.
enum Node : std::int8_t { untracked = -1, root, auth, map, teamT, teamCt, provider, player, matchStats, round };

// One bit per field, at the field's GsiField value, for the masks of kFieldsUnder and forget.
constexpr std::uint16_t bit(GsiField field) {
    return std::uint16_t(1u << unsigned(field));
}

// The fields a node's value holds, forgotten when a repeated key gives the node a new value.
constexpr std::uint16_t kFieldsUnder[] = {
    0xffff,
    bit(GsiField::authToken),
    bit(GsiField::mapPhase) | bit(GsiField::mapRound) | bit(GsiField::teamTScore) | bit(GsiField::teamCtScore),
    bit(GsiField::teamTScore),
    bit(GsiField::teamCtScore),
    bit(GsiField::providerSteamId),
    bit(GsiField::playerSteamId) | bit(GsiField::playerTeam) | bit(GsiField::kills) | bit(GsiField::assists),
    bit(GsiField::kills) | bit(GsiField::assists),
    bit(GsiField::roundPhase) | bit(GsiField::roundWinTeam),
};

// What `key` names inside `node`: an object on the way, a field, or nothing of ours.
void lookup(std::int8_t node, QByteArrayView key, std::int8_t& childNode, int& field) {
    // By default nothing is found: a key unknown to its node leaves both marks empty, and the
    // scanner reads its value without keeping it.
    childNode = untracked;
    field = -1;
    const auto is = [&](const char* name) { return key == name; };
    switch (node) {
        case root:
            // At the top, only objects lead on. A name can mean something else deeper down:
            // "round" is an object here but a field under "map".
            childNode = is("auth")       ? auth
                        : is("map")      ? map
                        : is("provider") ? provider
                        : is("player")   ? player
                        : is("round")    ? round
                                         : untracked;
            return;
        case auth:
            field = is("token") ? int(GsiField::authToken) : -1;
            return;
        case map:
            // Two keys under map lead to objects; any other key can only be a field.
            if (is("team_t"))
                childNode = teamT;
            else if (is("team_ct"))
                childNode = teamCt;
            else
                field = is("phase") ? int(GsiField::mapPhase) : is("round") ? int(GsiField::mapRound) : -1;
            return;
        case teamT:
            field = is("score") ? int(GsiField::teamTScore) : -1;
            return;
        case teamCt:
            field = is("score") ? int(GsiField::teamCtScore) : -1;
            return;
        case provider:
            field = is("steamid") ? int(GsiField::providerSteamId) : -1;
            return;
        case player:
            if (is("match_stats"))
                childNode = matchStats;
            else
                field = is("steamid") ? int(GsiField::playerSteamId) : is("team") ? int(GsiField::playerTeam) : -1;
            return;
        case matchStats:
            field = is("kills") ? int(GsiField::kills) : is("assists") ? int(GsiField::assists) : -1;
            return;
        case round:
            field = is("phase") ? int(GsiField::roundPhase) : is("win_team") ? int(GsiField::roundWinTeam) : -1;
            return;
        default:
            return;
    }
}

int hexDigit(unsigned char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Encodes one code point as UTF-8. escape() only passes values up to 0x10FFFF that are not lone
// surrogates, so four bytes always suffice. For 0xE9 it appends 0xC3 0xA9.
void appendUtf8(QByteArray& out, char32_t code) {
    if (code < 0x80) {
        out.append(char(code));
    } else if (code < 0x800) {
        out.append(char(0xC0 | (code >> 6)));
        out.append(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.append(char(0xE0 | (code >> 12)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    } else {
        out.append(char(0xF0 | (code >> 18)));
        out.append(char(0x80 | ((code >> 12) & 0x3F)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    }
}

}  // namespace

// The reader itself: a loop over the bytes with a stack of the open lists and objects, the same
// grammar as the JSON reader's (a NUL byte where a token may start ends the input, as it does
// there).
class GsiPostScanner {
public:
    // Reads the body in place through byte pointers and writes `post` as the scan goes; only the
    // text of tracked keys and values is copied.
    GsiPostScanner(QByteArrayView body, GsiPost& post)
        : _p(reinterpret_cast<const unsigned char*>(body.data())), _end(_p + body.size()), _post(post) {}

    // True when the whole body is one JSON value with nothing but space after it; the values of
    // the tracked fields are then in the post. On false the post may hold part of a scan, which
    // read() throws away.
    bool run() {
        // A leading 0xEF must start a full UTF-8 byte order mark, which is skipped; a partial one
        // refuses the body.
        if (_p < _end && *_p == 0xEF) {
            if (_end - _p < 3 || _p[1] != 0xBB || _p[2] != 0xBF)
                return false;
            _p += 3;
        }
        skipSpace();
        if (_p == _end)
            return false;
        // Judged from the first byte; read() clears the fields of any root that is not an object.
        _rootIsObject = *_p == '{';
        std::int8_t node = root;
        int field = -1;
        // node and field tell what the next value belongs to: at the start, the root node and no
        // field.
        enum class State { value, key, afterValue } state = State::value;
        for (;;) {
            switch (state) {
                case State::value: {
                    skipSpace();
                    if (_p == _end)
                        return false;
                    const unsigned char c = *_p;
                    // An object or list given to a field marks that field `other`, so text() and
                    // count() refuse it. Its contents are never that field's value.
                    if (c == '{' || c == '[') {
                        if (_depth == kMaxJsonDepth)
                            return false;
                        set(field, GsiPost::Value::Kind::other);
                        // Nothing in a list is ours, nor in an object off our way.
                        if (c == '[' || node == untracked) {
                            // skipComposite walks to the matching close under the same depth
                            // limit, keeps nothing, and leaves _p just past it.
                            if (!skipComposite())
                                return false;
                            state = State::afterValue;
                            break;
                        }
                        const bool object = c == '{';
                        // A tracked object pushes its node, so that each of its keys is looked up
                        // in that node, taken back from the stack.
                        _stack[_depth++] = Level{object, object ? node : std::int8_t(untracked)};
                        ++_p;
                        skipSpace();
                        if (_p == _end)
                            return false;
                        // An empty object closes at once and counts as a finished value.
                        if (*_p == (object ? '}' : ']')) {
                            ++_p;
                            --_depth;
                            state = State::afterValue;
                        } else if (object) {
                            state = State::key;
                        } else {
                            node = untracked;
                            field = -1;
                        }
                        break;
                    }
                    // A string is copied into _text only when it is a field's value; any other
                    // string is checked for escapes and UTF-8 but not kept.
                    if (c == '"') {
                        if (!(field >= 0 ? string<true>(&_text) : string<false>(nullptr)))
                            return false;
                        set(field, GsiPost::Value::Kind::text, _text);
                    } else if (c == '-' || (c >= '0' && c <= '9')) {
                        // Kept as written, e.g. "-12", for count() to judge; number() has already
                        // checked its grammar.
                        const unsigned char* start = _p;
                        if (!number())
                            return false;
                        // Most numbers are none of ours: no copy of those.
                        if (field >= 0)
                            set(field, GsiPost::Value::Kind::number,
                                QByteArray(reinterpret_cast<const char*>(start), _p - start));
                    } else if (c == 't' && word("true")) {
                        set(field, GsiPost::Value::Kind::other);
                    } else if (c == 'f' && word("false")) {
                        set(field, GsiPost::Value::Kind::other);
                    } else if (c == 'n' && word("null")) {
                        set(field, GsiPost::Value::Kind::null);
                    } else {
                        // Any other byte, or a cut-off word such as "tru", cannot start a value.
                        return false;
                    }
                    state = State::afterValue;
                    break;
                }
                // Reached only with _p inside the body and past space, after a '{' or a ',' that
                // checked for the end.
                case State::key: {
                    if (*_p != '"')
                        return false;
                    // A key is judged against the object it sits in; inside an untracked object it
                    // is only checked.
                    const std::int8_t parent = _stack[_depth - 1].node;
                    if (!(parent != untracked ? string<true>(&_text) : string<false>(nullptr)))
                        return false;
                    skipSpace();
                    if (_p == _end || *_p != ':')
                        return false;
                    ++_p;
                    // Each key starts afresh: a key that lookup does not know leaves its value
                    // untracked and with no field.
                    node = untracked;
                    field = -1;
                    if (parent != untracked)
                        lookup(parent, _text, node, field);
                    // The last of repeated keys wins, whatever the first one held.
                    if (node != untracked)
                        forget(kFieldsUnder[node]);
                    state = State::value;
                    break;
                }
                case State::afterValue: {
                    skipSpace();
                    // At depth 0 the root value is done. Any byte left but space fails, so "{} x"
                    // is refused, while a NUL there ends the input (skipSpace), so "{}" followed
                    // by a NUL passes.
                    if (_depth == 0) {
                        if (_p != _end)
                            return false;
                        _post._outcome = _rootIsObject ? GsiPost::Outcome::object : GsiPost::Outcome::notObject;
                        return true;
                    }
                    if (_p == _end)
                        return false;
                    // The open composite decides whether a comma leads to a key or a value, and
                    // which bracket closes it.
                    const Level& top = _stack[_depth - 1];
                    // A comma must be followed by another member, so "{"a":1,}" fails at the key
                    // that should follow.
                    if (*_p == ',') {
                        ++_p;
                        skipSpace();
                        if (_p == _end)
                            return false;
                        if (top.object) {
                            state = State::key;
                        } else {
                            node = untracked;
                            field = -1;
                            state = State::value;
                        }
                    } else if (*_p == (top.object ? '}' : ']')) {
                        // A close pops the level. The state stays afterValue, since the closed
                        // composite is itself a finished value of its parent.
                        ++_p;
                        --_depth;
                    } else {
                        return false;
                    }
                    break;
                }
            }
        }
    }

private:
    struct Level {
        bool object = false;
        std::int8_t node = untracked;  // the object's place among ours
    };

    // At a list or an object none of whose fields are ours: past its end, checked as run() checks
    // the rest, without a look at what it holds.
    bool skipComposite() {
        // floor is the depth at which the skipped value began; the value is over once a close
        // brings the stack back to it. Nested levels share _stack and kMaxJsonDepth with run(), so
        // a deep list is refused just like a deep object.
        const int floor = _depth;
        for (;;) {
            // At a value, past the space before it.
            const unsigned char c = *_p;
            if (c == '{' || c == '[') {
                if (_depth == kMaxJsonDepth)
                    return false;
                const bool object = c == '{';
                // Every level here is untracked: nothing below a skipped value is looked up.
                _stack[_depth++] = Level{object, untracked};
                ++_p;
                skipSpace();
                if (_p == _end)
                    return false;
                if (*_p == (object ? '}' : ']')) {
                    ++_p;
                    --_depth;
                } else if (object) {
                    // The first key of a non-empty object is passed over with its colon, leaving
                    // _p at its value.
                    if (!skipKey())
                        return false;
                    continue;
                } else {
                    continue;
                }
            } else if (c == '"') {
                if (!string<false>(nullptr))
                    return false;
            } else if (c == '-' || (c >= '0' && c <= '9')) {
                if (!number())
                    return false;
            } else if (!(c == 't' && word("true")) && !(c == 'f' && word("false")) && !(c == 'n' && word("null"))) {
                return false;
            }
            // After a value: the next one, or the ends of what it closes.
            for (;;) {
                // Back at the floor, _p is just past the skipped value and run() goes on from
                // there.
                if (_depth == floor)
                    return true;
                skipSpace();
                if (_p == _end)
                    return false;
                const bool object = _stack[_depth - 1].object;
                if (*_p == ',') {
                    ++_p;
                    skipSpace();
                    if (_p == _end)
                        return false;
                    // In an object a comma must lead to a key; in a list it leads straight to a
                    // value.
                    if (object && !skipKey())
                        return false;
                    break;
                }
                if (*_p != (object ? '}' : ']'))
                    return false;
                ++_p;
                --_depth;
            }
        }
    }

    // At a key's quote: past the key and its colon, and the space before the value.
    bool skipKey() {
        // True only with a byte left for the value, so that the next pass may read *_p.
        if (*_p != '"' || !string<false>(nullptr))
            return false;
        skipSpace();
        if (_p == _end || *_p != ':')
            return false;
        ++_p;
        skipSpace();
        return _p != _end;
    }

    // Skips JSON's four space bytes. A NUL where the next token would start becomes the end of the
    // input. A NUL inside a string never gets here, since strings refuse bytes below 0x20.
    void skipSpace() {
        while (_p < _end && (*_p == ' ' || *_p == '\t' || *_p == '\n' || *_p == '\r'))
            ++_p;
        if (_p < _end && *_p == '\0')
            _end = _p;
    }

    // Records a field's value; field -1 (none of ours) records nothing. A later value for the same
    // field replaces kind and bytes together.
    void set(int field, GsiPost::Value::Kind kind, const QByteArray& bytes = {}) {
        if (field < 0)
            return;
        GsiPost::Value& value = _post._values[std::size_t(field)];
        value.kind = kind;
        value.bytes = bytes;
    }

    // Clears every field in the mask back to absent. E.g. in {"player":{"team":"CT"},"player":{}}
    // the second "player" key clears team, kills, assists and the player's steamid, so nothing
    // from the first object is left.
    void forget(std::uint16_t fields) {
        for (int i = 0; i < kGsiFieldCount; ++i)
            if (fields & (1u << unsigned(i)))
                _post._values[std::size_t(i)] = {};
    }

    // Matches a literal in full. The bytes left are checked first, so memcmp never reads past the
    // end.
    bool word(const char* text) {
        const std::size_t length = std::strlen(text);
        if (std::size_t(_end - _p) < length || std::memcmp(_p, text, length) != 0)
            return false;
        _p += length;
        return true;
    }

    // At least one digit, then every digit that follows.
    bool digits() {
        if (_p == _end || *_p < '0' || *_p > '9')
            return false;
        while (_p < _end && *_p >= '0' && *_p <= '9')
            ++_p;
        return true;
    }

    // Checks JSON's number grammar: an optional minus, then 0 or a digit run, then an optional
    // fraction and exponent that each need a digit. It is called only at '-' or a digit. In "01"
    // it stops after the 0, and the 1 then fails as what follows the value.
    bool number() {
        const unsigned char* start = _p;
        if (*_p == '-')
            ++_p;
        if (_p == _end)
            return false;
        if (*_p == '0')
            ++_p;
        else if (!digits())
            return false;
        if (_p < _end && *_p == '.') {
            ++_p;
            if (!digits())
                return false;
        }
        bool exponent = false;
        if (_p < _end && (*_p == 'e' || *_p == 'E')) {
            exponent = true;
            ++_p;
            if (_p < _end && (*_p == '+' || *_p == '-'))
                ++_p;
            if (!digits())
                return false;
        }
        // The JSON reader refuses a number too large for a double (and takes one too small as 0);
        // only an exponent or some 300 digits can make either.
        if (exponent || _p - start > 300) {
            const QByteArrayView text(start, _p);
            bool ok = false;
            QByteArray::fromRawData(text.data(), text.size()).toDouble(&ok);
            if (!ok && overflows(text))
                return false;
        }
        return true;
    }

    // Whether a number that no double holds is too large rather than too small: by the power of
    // ten of its first significant digit.
    static bool overflows(QByteArrayView number) {
        // The sign does not matter: a number too large either way is refused.
        if (number.startsWith('-'))
            number = number.sliced(1);
        // A number holds at most one of 'e' and 'E', so the larger index is its place, or -1 when
        // it has none.
        const qsizetype e = std::max(number.indexOf('e'), number.indexOf('E'));
        const QByteArrayView mantissa = e < 0 ? number : number.first(e);
        std::int64_t power = 0;
        if (e >= 0) {
            QByteArrayView digits = number.sliced(e + 1);
            const bool negative = digits.startsWith('-');
            if (negative || digits.startsWith('+'))
                digits = digits.sliced(1);
            // The exponent's digits, capped at a billion so that a long run of them cannot
            // overflow; the cap lies far beyond any double's range.
            for (const char c : digits)
                power = std::min<std::int64_t>(power * 10 + (c - '0'), 1'000'000'000);
            if (negative)
                power = -power;
        }
        const qsizetype point = mantissa.indexOf('.');
        const QByteArrayView whole = point < 0 ? mantissa : mantissa.first(point);
        // This runs only when no double holds the number, so any power of ten above 0 means too
        // large. With the first nonzero whole digit at i, the power is the exponent plus the
        // digits after it: "123e400" gives 402, too large, while "1e-400" gives -400, too small.
        for (qsizetype i = 0; i < whole.size(); ++i) {
            if (whole[i] != '0')
                return power + (whole.size() - 1 - i) > 0;
        }
        // With no nonzero digit before the point, the first nonzero one after it, i + 1 places in,
        // gives the power: "0.001e-400" gives -400 - 3.
        const QByteArrayView fraction = point < 0 ? QByteArrayView() : mantissa.sliced(point + 1);
        for (qsizetype i = 0; i < fraction.size(); ++i) {
            if (fraction[i] != '0')
                return power - (i + 1) > 0;
        }
        // All zeros make zero, which never overflows.
        return false;
    }

    // At a quote: reads the string to its closing quote, into `out` when kept.
    template <bool keep>
    bool string(QByteArray* out) {
        // Past the opening quote; out is only touched when keep is true.
        ++_p;
        if (keep)
            out->resize(0);  // keeps its room for the next one
        // run marks where the current stretch without escapes began. flush appends it in one go,
        // so a string with no escapes costs one append.
        const unsigned char* run = _p;
        const auto flush = [&] {
            if (keep && _p > run)
                out->append(reinterpret_cast<const char*>(run), _p - run);
        };
        for (;;) {
            skipPlain();
            if (_p == _end)
                return false;
            const unsigned char c = *_p;
            if (c == '"') {
                flush();
                ++_p;
                return true;
            }
            if (c == '\\') {
                flush();
                ++_p;
                if (!escape(keep ? out : nullptr))
                    return false;
                run = _p;
                continue;
            }
            // Raw control bytes are refused inside strings; they must come as escapes.
            if (c < 0x20)
                return false;
            if (c < 0x80) {
                ++_p;
                continue;
            }
            // A byte of 0x80 or above must start one whole valid UTF-8 sequence, which is passed
            // over as it is.
            const int length = sequenceLength();
            if (length == 0)
                return false;
            _p += length;
        }
    }

    // Past the run of printable ASCII at _p other than quote and backslash, eight bytes at a time
    // while there are eight: most of a document's strings are nothing else. A flag of the "below
    // 0x20" test may be false only above a byte that truly is below it.
    void skipPlain() {
        constexpr std::uint64_t ones = 0x0101010101010101u;
        constexpr std::uint64_t highs = 0x8080808080808080u;
        while (_end - _p >= 8) {
            std::uint64_t word;
            // memcpy reads eight bytes at any alignment; on a little-endian machine the byte at _p
            // is the lowest of the word.
            std::memcpy(&word, _p, 8);
            const auto zeroIn = [&](std::uint64_t x) { return (x - ones) & ~x & highs; };
            // A byte of 0x80 or more, below 0x20, a quote or a backslash ends the run.
            const std::uint64_t stop =
                (word & highs) | ((word - ones * 0x20) & ~word & highs) | zeroIn(word ^ (ones * '"')) |
                zeroIn(word ^ (ones * '\\'));
            // E.g. at the bytes ab"cdefg the quote is byte 2 and its flag is bit 23, so 23 / 8
            // moves _p by 2. On a big-endian machine _p stays put and string() goes on byte by
            // byte.
            if (stop != 0) {
                // The lowest flag is a true one: straight to that byte.
                if constexpr (std::endian::native == std::endian::little)
                    _p += std::countr_zero(stop) / 8;
                return;
            }
            // A tail of fewer than eight bytes is left to string()'s loop over single bytes.
            _p += 8;
        }
    }

    // The length of the UTF-8 sequence at _p, 0 when it is not a valid one.
    int sequenceLength() const {
        // Whether the byte i past _p exists and lies within [low, high]; a sequence cut off by the
        // end of the body fails.
        const auto in = [&](std::ptrdiff_t i, unsigned char low, unsigned char high) {
            return _p + i < _end && _p[i] >= low && _p[i] <= high;
        };
        const unsigned char c = *_p;
        // The ranges refuse what UTF-8 does not allow. C0, C1 and F5 to FF never lead. E0 and F0
        // need a high enough second byte to rule out overlong forms, ED a low enough one to rule
        // out surrogates, and F4 one that keeps the code point at or below 0x10FFFF.
        if (c >= 0xC2 && c <= 0xDF)
            return in(1, 0x80, 0xBF) ? 2 : 0;
        if (c == 0xE0)
            return in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
        if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
            return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
        if (c == 0xED)
            return in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
        if (c == 0xF0)
            return in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
        if (c >= 0xF1 && c <= 0xF3)
            return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
        if (c == 0xF4)
            return in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
        return 0;
    }

    // Reads four hex digits into code and moves _p past them only on success.
    bool hex4(char32_t& code) {
        if (_end - _p < 4)
            return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigit(_p[i]);
            if (digit < 0)
                return false;
            code = code * 16 + char32_t(digit);
        }
        _p += 4;
        return true;
    }

    // After a backslash.
    bool escape(QByteArray* out) {
        if (_p == _end)
            return false;
        const unsigned char c = *_p++;
        char plain = 0;
        switch (c) {
            case '"':
            case '\\':
            case '/':
                plain = char(c);
                break;
            case 'b':
                plain = '\b';
                break;
            case 'f':
                plain = '\f';
                break;
            case 'n':
                plain = '\n';
                break;
            case 'r':
                plain = '\r';
                break;
            case 't':
                plain = '\t';
                break;
            case 'u': {
                char32_t code = 0;
                if (!hex4(code))
                    return false;
                // A low surrogate cannot come first.
                if (code >= 0xDC00 && code <= 0xDFFF)
                    return false;
                if (code >= 0xD800 && code <= 0xDBFF) {
                    char32_t low = 0;
                    if (_end - _p < 2 || _p[0] != '\\' || _p[1] != 'u')
                        return false;
                    _p += 2;
                    if (!hex4(low) || low < 0xDC00 || low > 0xDFFF)
                        return false;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                // With out null, for a string that is not kept, the escape is only checked.
                if (out)
                    appendUtf8(*out, code);
                return true;
            }
            default:
                return false;
        }
        if (out)
            out->append(plain);
        return true;
    }

    const unsigned char* _p;
    const unsigned char* _end;
    GsiPost& _post;
    Level _stack[kMaxJsonDepth];
    int _depth = 0;
    bool _rootIsObject = false;
    QByteArray _text;  // the last key or value read for one of our objects
};

GsiPost GsiPost::read(QByteArrayView body) {
    GsiPost post;
    // A failed scan drops whatever it had set, so a post either is read in full or holds no field.
    if (!GsiPostScanner(body, post).run()) {
        post = GsiPost();
        post._outcome = Outcome::notJson;
    } else if (post._outcome != Outcome::object) {
        post._values = {};
    }
    return post;
}

// The dotted path of a field in the document, for the error messages; "?" for a value outside the
// enum.
const char* GsiPost::pathOf(GsiField field) {
    switch (field) {
        case GsiField::authToken:
            return "auth.token";
        case GsiField::mapPhase:
            return "map.phase";
        case GsiField::mapRound:
            return "map.round";
        case GsiField::teamTScore:
            return "map.team_t.score";
        case GsiField::teamCtScore:
            return "map.team_ct.score";
        case GsiField::providerSteamId:
            return "provider.steamid";
        case GsiField::playerSteamId:
            return "player.steamid";
        case GsiField::playerTeam:
            return "player.team";
        case GsiField::kills:
            return "player.match_stats.kills";
        case GsiField::assists:
            return "player.match_stats.assists";
        case GsiField::roundPhase:
            return "round.phase";
        case GsiField::roundWinTeam:
            return "round.win_team";
    }
    return "?";
}

// A missing or null field reads as empty; a number or any other kind throws, naming the path. The
// view points into the post and lasts as long as the post does.
QByteArrayView GsiPost::text(GsiField field) const {
    const Value& value = (*this)[field];
    switch (value.kind) {
        case Value::Kind::absent:
        case Value::Kind::null:
            return {};
        case Value::Kind::text:
            return value.bytes;
        default:
            throw std::runtime_error(std::string("\"") + pathOf(field) + "\" não é texto");
    }
}

// A missing or null field gives fallback; anything else must be a number written as a whole count.
std::int64_t GsiPost::count(GsiField field, std::int64_t fallback) const {
    const Value& value = (*this)[field];
    if (value.kind == Value::Kind::absent || value.kind == Value::Kind::null)
        return fallback;
    if (value.kind == Value::Kind::number) {
        QByteArrayView digits = value.bytes;
        if (digits.startsWith('-'))
            digits = digits.sliced(1);
        // Only up to four digits are parsed, so toLongLong cannot overflow: "12.0", "1e2" and
        // "12345" all fail here and throw.
        const bool whole = !digits.isEmpty() && digits.size() <= 4 &&
                           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (whole) {
            // The sign is put back for the range check: "-0" gives 0 and passes, while "-3" gives
            // -3 and throws.
            const std::int64_t number = (value.bytes.startsWith('-') ? -1 : 1) * digits.toLongLong();
            if (number >= 0 && number <= kMaxCount)
                return number;
        }
    }
    // Reached by text, a list or object, true or false, or a number out of form or range.
    throw std::runtime_error(std::string("\"") + pathOf(field) + "\" não é uma contagem válida (0 a " +
                             std::to_string(kMaxCount) + ")");
}

}  // namespace kestrova
