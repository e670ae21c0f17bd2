// Date-times and birth dates: the ISO-8601 reader of every date-time on the wire, the birth-date
// converter, and the day/month/year text that the forms read.
//
// Input: the text. A date-time that reads writes itself back as ISO-8601 text that reads again into
// the same value (a local time into the same wall-clock reading: in the hour that repeats when the
// clocks go back, the text cannot tell which of the two instants it was). A birth date that reads
// writes itself back as the same date.

#include "fuzz_support.h"

#include "core/date_time.h"
#include "core/formatters.h"
#include "core/json.h"
#include "models/converters.h"
#include "core/decode_error.h"

#include <stdexcept>

using namespace kestrova;

namespace {

void checkDateTime(const QString& text) {
    const std::optional<DateTime> read = DateTime::parse(text);
    if (!read)
        return;
    const QString written = read->toIso8601String();
    const std::optional<DateTime> again = DateTime::parse(written);
    if (!again)
        fuzz::fail("a date-time does not read its own ISO-8601 text", text + QStringLiteral(" -> ") + written);
    if (again->isUtc() != read->isUtc() || again->parts() != read->parts())
        fuzz::fail("a date-time reads its own ISO-8601 text as another reading",
                   text + QStringLiteral(" -> ") + written + QStringLiteral(" -> ") + again->toIso8601String());
    if (read->isUtc() && again->microsecondsSinceEpoch() != read->microsecondsSinceEpoch())
        fuzz::fail("a UTC date-time reads its own ISO-8601 text as another instant", text);
    (void)read->toString();
    (void)read->toLocal().toIso8601String();
    (void)read->toUtc().toIso8601String();
    (void)read->hash();
}

void checkBirthdate(const QString& text) {
    std::optional<DateTime> read;
    try {
        read = BirthdateConverter::fromJson(jsonFrom(text));
    } catch (const DecodeError&) {
        return;
    }
    const Json written = BirthdateConverter::toJson(read);
    std::optional<DateTime> again;
    try {
        again = BirthdateConverter::fromJson(written);
    } catch (const DecodeError&) {
        fuzz::fail("a birth date does not read its own text",
                   text + QStringLiteral(" -> ") + QString::fromStdString(written.dump()));
    }
    if (again != read)
        fuzz::fail("a birth date reads its own text as another date", text);
}

void checkTypedDate(const QString& text) {
    try {
        (void)toDateTime(text).toIso8601String();
    } catch (const std::invalid_argument&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = fuzz::textOf(data, size);
    checkDateTime(text);
    checkBirthdate(text);
    checkTypedDate(text);
    return 0;
}
