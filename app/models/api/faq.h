/*
 * Declares one FAQ entry, with three optional fields, and the Faq record whose accessors return
 * const references into them. The schema and the instantiation are defined in faq.cpp.
 */
#pragma once

#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct FaqFields {
    std::optional<std::int64_t> id;
    std::optional<QString> question;
    std::optional<QString> answer;
};

// One question with its answer.
class Faq final : public Record<Faq, FaqFields> {
public:
    using Record::Record;

    const auto& id() const { return d().id; }
    const auto& question() const { return d().question; }
    const auto& answer() const { return d().answer; }
};

template <>
const RecordSchema& recordSchema<Faq>();
extern template class Record<Faq, FaqFields>;

}  // namespace kestrova
