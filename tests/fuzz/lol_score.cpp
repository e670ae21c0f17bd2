// League of Legends scores: a live-client document as the game client serves it, read and scored
// as the battle's poll and the live-match page do; and an item price table.
//
// Input: the document's bytes. A document that reads must either lack its active player (the one
// failure of the calculator) or give a score of digits, one point and three decimals.

#include "fuzz_support.h"

#include "game/calculator.h"
#include "game/item_price_table.h"
#include "core/decode_error.h"
#include "models/lol_game_data.h"

#include <QRegularExpression>

using namespace kestrova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<Json> json = parseJson(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!json)
        return 0;
    const ItemPriceTable prices = ItemPriceTable::fromJson(*json);
    std::optional<LOLGameData> document;
    try {
        document = LOLGameData::fromJson(*json);
    } catch (const DecodeError&) {
        return 0;
    }
    try {
        const Calculator calculator(*document, prices);
        static const QRegularExpression form(QStringLiteral("^-?[0-9]+\\.[0-9]{3}$"));
        const QString score = calculator.score();
        if (!form.match(score).hasMatch())
            fuzz::fail("a score that is not written with three decimals");
    } catch (const DecodeError&) {
        // No player bears the active player's name.
    }
    return 0;
}
