#include "game/item_price_table.h"

#include "core/log.h"
#include "core/string_to_double_converter.h"

#include <QFile>

#include <cmath>

namespace kestrova {

namespace {

std::optional<double> priceFrom(const Json& entry) {
    if (!entry.is_object())
        return std::nullopt;
    const auto price = entry.find("price");
    if (price == entry.end())
        return std::nullopt;
    std::optional<double> value;
    if (price->is_number())
        value = price->get<double>();
    else if (price->is_string())
        value = parseDecimalText(jsonText(*price));
    // NaN or an infinity would carry into every score it touches.
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

}  // namespace

ItemPriceTable ItemPriceTable::fromJson(const Json& table) {
    ItemPriceTable result;
    if (!table.is_object())
        return result;
    for (const auto& [id, entry] : table.items()) {
        if (const std::optional<double> price = priceFrom(entry))
            result._prices.emplace(id, *price);
    }
    return result;
}

const ItemPriceTable& ItemPriceTable::shipped() {
    static const ItemPriceTable table = [] {
        QFile file(QStringLiteral(":/assets/files/items.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            logLine(QStringLiteral("Tabela de preços dos itens não encontrada"));
            return ItemPriceTable();
        }
        const std::optional<Json> json = parseJson(file.readAll());
        if (!json || !json->is_object())
            logLine(QStringLiteral("Tabela de preços dos itens ilegível"));
        return json ? fromJson(*json) : ItemPriceTable();
    }();
    return table;
}

double ItemPriceTable::priceOf(std::int64_t itemId) const {
    const auto found = _prices.find(std::to_string(itemId));
    return found != _prices.end() ? found->second : 0.0;
}

}  // namespace kestrova
