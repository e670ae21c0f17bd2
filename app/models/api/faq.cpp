/*
 * Defines the Faq schema over its id, question and answer, and provides the single explicit
 * instantiation of Record for Faq.
 */
#include "models/api/faq.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<Faq>() {
    using namespace schema;
    static const RecordSchema instance{
        "Faq",
        field("id", "id", &FaqFields::id),
        field("question", "question", &FaqFields::question),
        field("answer", "answer", &FaqFields::answer),
    };
    return instance;
}

template class Record<Faq, FaqFields>;

}  // namespace kestrova
