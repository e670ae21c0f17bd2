#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kestrova {

// The wall-clock reading of a date-time, in its own zone (UTC or the machine's local zone).
struct DateParts {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int microsecond = 0;

    bool operator==(const DateParts&) const = default;
};

// An instant to the microsecond together with whether it is a UTC time or a local time of the
// machine. Two values are equal only when both the instant and the mark agree.
class DateTime {
public:
    // Farthest instant either side of the epoch, in microseconds (100 000 000 days).
    static constexpr std::int64_t maxMicroseconds = 8'640'000'000'000'000'000;

    DateTime() = default;  // the epoch, UTC

    // None when `micros` lies outside +-maxMicroseconds.
    static std::optional<DateTime> fromMicrosecondsSinceEpoch(std::int64_t micros, bool isUtc);
    // None for a reading that names no real date or time (month 13, 31 April, 25 o'clock) or lies
    // out of range. A local reading inside a daylight-saving gap moves forward past the gap.
    static std::optional<DateTime> fromParts(const DateParts& parts, bool isUtc);

    // ISO-8601: [+-]YYYY[YY]-?MM-?DD, then optionally "T" or a blank and HH[:?MM[:?SS[(.|,)fraction]]],
    // then optionally a zone ("Z", or +-HH[:?MM], an optional blank before it). A zone gives a UTC
    // time, no zone a local time. None for any other text.
    static std::optional<DateTime> parse(QStringView text);

    std::int64_t microsecondsSinceEpoch() const { return _micros; }
    bool isUtc() const { return _utc; }
    DateParts parts() const;

    DateTime toUtc() const;
    DateTime toLocal() const;

    // 2024-05-01T12:00:00.000Z; microseconds only when not zero; no "Z" for a local time.
    QString toIso8601String() const;
    // 2024-05-01 12:00:00.000Z: the same with a blank between date and time.
    QString toString() const;

    bool operator==(const DateTime&) const = default;
    bool isBefore(const DateTime& other) const { return _micros < other._micros; }
    bool isAfter(const DateTime& other) const { return _micros > other._micros; }
    std::size_t hash() const;

private:
    DateTime(std::int64_t micros, bool utc) : _micros(micros), _utc(utc) {}
    QString format(QChar separator) const;

    std::int64_t _micros = 0;
    bool _utc = true;
};

}  // namespace kestrova
