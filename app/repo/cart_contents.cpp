/*
 * Sums a shopping cart's lines into what the pages show: pack ids in order, total price, total
 * coins, total to pay and discount. The constructor walks every line once. Each field is read by a
 * helper that throws a DecodeError prefixed "ShoppingCart.items: " when the field is bad, and an
 * overflowing coin sum becomes the same error. quantityOf later counts how many lines name a given
 * pack's id.
 */
#include "repo/cart_contents.h"

#include "models/api/gem_pack.h"
#include "models/api/shopping_cart.h"
#include "models/converters.h"
#include "core/decode_error.h"

#include <stdexcept>

namespace kestrova {

namespace {

DecodeError badLine(const QString& why) {
    return DecodeError(DecodeError::Kind::WrongType, QStringLiteral("ShoppingCart.items: ") + why);
}

// The pack id as its text form read as a whole number: 7 and "7" are the same pack.
qint64 packIdOf(const Json& line) {
    const auto found = line.find("gem_pack_id");
    if (found == line.end())
        throw badLine(QStringLiteral("a line without \"gem_pack_id\""));
    // A string id and an integer id both become text parsed in base 10, so 7 and "7" both give 7.
    // Any other JSON type leaves the text empty, the parse fails, and the line throws.
    QString text;
    if (found->is_string())
        text = QString::fromStdString(found->get_ref<const std::string&>());
    else if (found->is_number_integer())
        text = QString::fromStdString(found->dump());
    bool ok = false;
    const qint64 id = text.toLongLong(&ok, 10);
    if (!ok)
        throw badLine(QStringLiteral("a pack id that is not a whole number"));
    return id;
}

Money priceOf(const Json& line) {
    const auto found = line.find("gem_pack__price");
    // A missing or null price counts as zero Money: the line still adds one unit of its pack but
    // leaves the price sum unchanged.
    if (found == line.end() || found->is_null())
        return Money();
    const std::optional<Money> price = Money::fromJson(*found);
    if (!price)
        throw badLine(QStringLiteral("a price that is not an amount of money"));
    return *price;
}

qint64 coinsOf(const Json& line) {
    const auto found = line.find("gem_pack__amount");
    if (found == line.end() || found->is_null())
        return 0;
    // Only JSON numbers reach toInt, so a string such as "5" is refused rather than read; toInt
    // decides which numbers count as whole.
    const std::optional<std::int64_t> coins = found->is_number() ? toInt(*found) : std::nullopt;
    if (!coins)
        throw badLine(QStringLiteral("coins that are not a whole number"));
    return *coins;
}

}  // namespace

CartContents::CartContents(const ShoppingCart& cart) {
    try {
        // A cart without items leaves the ids and sums empty, but the totals below are still read.
        if (cart.items()) {
            for (const Json& line : cart.items()->json()) {
                if (!line.is_object())
                    throw badLine(QStringLiteral("a line that is not an object"));
                _packIds.append(packIdOf(line));
                _price += priceOf(line);
                // __builtin_add_overflow catches a sum that would wrap. For example, _coins at
                // INT64_MAX plus 1 throws instead of turning negative.
                if (__builtin_add_overflow(_coins, coinsOf(line), &_coins))
                    throw std::overflow_error("coins out of range");
            }
        }
        _totalToPay = cart.totalToPay().value_or(Money());
        // Each absent total reads as zero. For example, total 50 with to-pay 40 gives a discount
        // of 10, while a missing total with to-pay 40 gives -40.
        _discount = cart.total().value_or(Money()) - _totalToPay;
    } catch (const std::overflow_error&) {
        throw badLine(QStringLiteral("sums out of range"));
    }
}

int CartContents::quantityOf(const GemPack& pack) const {
    // A pack without an id matches no line.
    if (!pack.id())
        return 0;
    return int(_packIds.count(*pack.id()));
}

}  // namespace kestrova
