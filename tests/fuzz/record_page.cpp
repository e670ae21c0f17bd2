// A page's list read straight from its text into records (recordsInPage), against the reading it
// stands for: parseJson, the list under "results", recordsFromJson.
//
// Input: the page's JSON text as the back end sends it. Both readings give the same shape, and then
// the same battles or the same DecodeError; nothing else may escape either.

#include "fuzz_support.h"

#include "core/json.h"
#include "models/api/battle.h"
#include "core/decode_error.h"
#include "models/record_page.h"

using namespace kestrova;

namespace {

struct Reading {
    PageShape shape = PageShape::NotAnObject;
    std::vector<Battle> battles;
    QString failure;
};

template <class Read>
Reading readingOf(Read read) {
    Reading reading;
    try {
        RecordPage<Battle> page = read();
        reading.shape = page.shape;
        reading.battles = std::move(page.records);
    } catch (const DecodeError& error) {
        reading.shape = PageShape::List;
        reading.failure = QString::number(int(error.kind())) + QLatin1Char(' ') + error.message();
    }
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray text = fuzz::bytesOf(data, size);
    const Reading straight = readingOf([&] { return recordsInPage<Battle>(text, "results"); });
    const Reading tree = readingOf([&] {
        RecordPage<Battle> page;
        const std::optional<Json> document = parseJson(text);
        if (!document || !document->is_object())
            return page;
        const auto list = document->find("results");
        page.shape = list != document->end() && list->is_array() ? PageShape::List : PageShape::NoList;
        if (page.shape == PageShape::List)
            page.records = recordsFromJson<Battle>(*list);
        return page;
    });
    if (straight.shape != tree.shape)
        fuzz::fail("the page reads as another shape than its tree", QString::number(int(straight.shape)));
    if (straight.failure != tree.failure)
        fuzz::fail("the page fails otherwise than its tree", straight.failure + QStringLiteral(" / ") + tree.failure);
    if (straight.battles.size() != tree.battles.size())
        fuzz::fail("the page holds another number of battles than its tree");
    for (std::size_t i = 0; i < straight.battles.size(); ++i)
        if (!(straight.battles[i] == tree.battles[i]) || straight.battles[i].toString() != tree.battles[i].toString())
            fuzz::fail("a battle of the page differs from its tree's", straight.battles[i].toString());
    return 0;
}
