#pragma once

#include "core/json.h"

#include <QString>

#include <cstdint>
#include <string>
#include <unordered_map>

namespace kestrova {

// What each of the game's items costs in gold, by item id: the bundled "assets/files/items.json",
// an object whose keys are ids in decimal text and whose values hold a "price" (a number, or a
// text that reads as one).
class ItemPriceTable {
public:
    ItemPriceTable() = default;

    // A table from its JSON; an entry whose price reads as no finite number is left out, and so is
    // everything of a document that is no object.
    static ItemPriceTable fromJson(const Json& table);
    // The bundled table, read at its first use and kept for the run.
    static const ItemPriceTable& shipped();

    // The price of an item, 0 for an id the table does not hold.
    double priceOf(std::int64_t itemId) const;
    std::size_t size() const { return _prices.size(); }

private:
    std::unordered_map<std::string, double> _prices;  // keyed as the file writes the ids
};

}  // namespace kestrova
