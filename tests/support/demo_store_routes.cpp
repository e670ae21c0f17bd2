// The development back end's coin shop (see demo_store.h).
#include "demo_accounts.h"
#include "demo_store.h"

#include "core/qr_code.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace kestrova::testing {

namespace {

struct Pack {
    std::int64_t id;
    std::int64_t coins;
    std::int64_t cents;
};

// Priced as the back end's decimal fields go out: text with two decimals.
const Pack kPacks[] = {{1, 500, 2490}, {2, 1000, 4990}, {3, 2500, 11990}, {4, 5000, 22990}};

// Splits cents into whole units and a two-digit remainder. For example, 11990 gives "119.90" and 7
// gives "0.07".
std::string decimalText(std::int64_t cents) {
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0')).toStdString();
}

// Linear search over the fixed table that returns null for an unknown id. The add-to-cart route
// checks for null, so carts and orders only ever hold ids found here.
const Pack* packById(std::int64_t id) {
    for (const Pack& pack : kPacks)
        if (pack.id == id)
            return &pack;
    return nullptr;
}

// Renders UTC with milliseconds and a literal Z, the one form every timestamp in these replies
// takes.
std::string isoText(const QDateTime& time) {
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'")).toStdString();
}

// A pack's picture: stacks of gold coins on a transparent ground, more stacks for a bigger pack.
QImage packPicture(std::int64_t id) {
    // Draws a fixed 300-pixel square. Filling with 0 in premultiplied ARGB gives a fully
    // transparent ground.
    constexpr int kSide = 300;
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stack count follows the id, clamped to 1..4. Any parsed id still draws a picture,
    // including 0 from a name that is not a number.
    const int stacks = int(std::clamp<std::int64_t>(id, 1, 4));
    const qreal coinWidth = 84;
    const qreal coinHeight = 28;
    const qreal step = 11;
    for (int s = 0; s < stacks; ++s) {
        // Centres the row of stacks, each shifted by 72% of a coin width from the last. With 2
        // stacks, s=0 gives x = 150 - 0.5*60.48 - 42 ≈ 77.8.
        const qreal x = kSide / 2.0 + (s - (stacks - 1) / 2.0) * (coinWidth * 0.72) - coinWidth / 2;
        // Each stack holds 4, 6 or 8 coins, cycling with s+id modulo 3. For example, pack 1's
        // first stack has 4+2*1 = 6.
        const int coins = 4 + 2 * ((s + int(id)) % 3);
        // Odd-numbered stacks sit 16 pixels higher than even ones.
        const qreal baseY = 150 - (s % 2) * 16;
        // Coins are drawn bottom up, each 11 pixels above the last, so each later coin paints over
        // the one below.
        for (int c = 0; c < coins; ++c) {
            const QRectF coin(x, baseY - c * step, coinWidth, coinHeight);
            painter.setPen(QPen(QColor(0x8A, 0x5A, 0x00), 2));
            painter.setBrush(QColor(0xC8, 0x8A, 0x0A));
            // A darker ellipse shifted 5 pixels down is drawn first as the coin's rim, then the
            // gradient face covers all but its lower edge.
            painter.drawEllipse(coin.translated(0, 5));
            QLinearGradient face(coin.topLeft(), coin.bottomRight());
            face.setColorAt(0, QColor(0xFF, 0xE6, 0x6B));
            face.setColorAt(1, QColor(0xF2, 0xB1, 0x1B));
            painter.setBrush(face);
            painter.drawEllipse(coin);
        }
    }
    // Ends painting before the image is returned, so the copy handed back is not still bound to an
    // active painter.
    painter.end();
    return image;
}

// The 401 reply every shop route gives when the request's authorization matches no account.
FakeReply notSignedIn() {
    return FakeReply::json({{"detail", "As credenciais de autenticação não foram fornecidas."}}, 401);
}

}  // namespace

// Parenting to the back end lets of() find the store by object name. Every route below captures
// this pointer and works on the store's carts and orders.
DemoStore::DemoStore(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts)
    : QObject(&backend), _accounts(std::move(accounts)) {
    setObjectName(QStringLiteral("demoStore"));
    // Looks the request's authorization up in the shared accounts; a null entry means the caller
    // is not signed in.
    const auto caller = [this](const RecordedRequest& request) -> DemoAccounts::Entry* {
        return _accounts->byAuthorization(request);
    };
    // Lists every pack as a single page, with both pagination links null.
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/gem_packs/"), [this](const RecordedRequest&) {
        Json results = Json::array();
        for (const Pack& pack : kPacks)
            results.push_back(packJson(pack.id));
        return FakeReply::json(
            {{"count", results.size()}, {"next", nullptr}, {"previous", nullptr}, {"results", results}});
    });
    // The part of the picture name before the first dot becomes the pack id, so "3.png" draws
    // three stacks.
    backend.on(QStringLiteral("GET"), QStringLiteral("/media/gem-packs/:name"), [](const RecordedRequest& request) {
        return FakeReply::png(
            packPicture(request.params.value(QStringLiteral("name")).section(QLatin1Char('.'), 0, 0).toLongLong()));
    });
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/shopping_cart/"),
               [this, caller](const RecordedRequest& r) {
                   const DemoAccounts::Entry* entry = caller(r);
                   return entry ? FakeReply::json(cartJson(entry->account["id"].get<std::int64_t>())) : notSignedIn();
               });
    // Appends one more of the pack on each call, so a cart may hold the same pack several times.
    backend.on(QStringLiteral("PATCH"), QStringLiteral("/api/v1/shopping_cart/item/:id/"),
               [this, caller](const RecordedRequest& r) {
                   const DemoAccounts::Entry* entry = caller(r);
                   if (!entry)
                       return notSignedIn();
                   const Pack* pack = packById(r.params.value(QStringLiteral("id")).toLongLong());
                   if (!pack)
                       return FakeReply::json({{"detail", "Pacote não encontrado."}}, 404);
                   const std::int64_t id = entry->account["id"].get<std::int64_t>();
                   _carts[id].packIds.append(pack->id);
                   return FakeReply::json(cartJson(id));
               });
    // Removes one occurrence of the id; an id not in the cart changes nothing and the cart is
    // still returned. An emptied cart also loses its coupon.
    backend.on(QStringLiteral("DELETE"), QStringLiteral("/api/v1/shopping_cart/item/:id/"),
               [this, caller](const RecordedRequest& r) {
                   const DemoAccounts::Entry* entry = caller(r);
                   if (!entry)
                       return notSignedIn();
                   const std::int64_t id = entry->account["id"].get<std::int64_t>();
                   Cart& cart = _carts[id];
                   cart.packIds.removeOne(r.params.value(QStringLiteral("id")).toLongLong());
                   if (cart.packIds.isEmpty())
                       cart.coupon.clear();
                   return FakeReply::json(cartJson(id));
               });
    backend.on(QStringLiteral("PATCH"), QStringLiteral("/api/v1/shopping_cart/coupon/"),
               [this, caller](const RecordedRequest& r) {
                   const DemoAccounts::Entry* entry = caller(r);
                   if (!entry)
                       return notSignedIn();
                   // A body that is not an object, or whose name is missing or not a string,
                   // counts as blank.
                   const Json body = r.json();
                   const QString name = body.is_object() && body.value("name", Json()).is_string()
                                            ? QString::fromStdString(body["name"].get<std::string>())
                                            : QString();
                   if (name.isEmpty())
                       return FakeReply::json({{"name", Json::array({"Este campo não pode ser em branco."})}}, 400);
                   // Validity is probed against a 100.00 total: a coupon that gives no discount
                   // there is refused.
                   if (discountCents(name, 10000) == 0)
                       return FakeReply::json({{"detail", "Cupom inválido ou expirado."}}, 400);
                   const std::int64_t id = entry->account["id"].get<std::int64_t>();
                   _carts[id].coupon = name;
                   return FakeReply::json(cartJson(id));
               });
    // Turns the caller's cart into an order holding a snapshot of its lines and sums, then drops
    // the cart.
    backend.on(QStringLiteral("POST"), QStringLiteral("/api/v1/orders/"), [this, caller](const RecordedRequest& r) {
        const DemoAccounts::Entry* entry = caller(r);
        if (!entry)
            return notSignedIn();
        const std::int64_t id = entry->account["id"].get<std::int64_t>();
        // The cart JSON is built before the empty check; its items become the order's lines.
        const Json cart = cartJson(id);
        // value() reads without inserting, so an account with no cart is not given an empty one.
        if (_carts.value(id).packIds.isEmpty())
            return FakeReply::json({{"detail", "Seu carrinho está vazio."}}, 400);
        Order order;
        // Ids count up from one and are padded to four digits, so the first order is "ped-0001".
        order.publicId = QStringLiteral("ped-%1").arg(++_orderCount, 4, 10, QLatin1Char('0'));
        order.accountId = id;
        order.lines = cart["items"];
        for (const std::int64_t packId : _carts[id].packIds) {
            order.totalCents += packById(packId)->cents;
            order.coins += packById(packId)->coins;
        }
        order.coupon = _carts[id].coupon;
        // The discount applies to the summed total. For example, two of pack 1 total 4980, and
        // with KESTROVA10 they pay 4980 - 498 = 4482.
        order.toPayCents = order.totalCents - discountCents(order.coupon, order.totalCents);
        order.createdAt = QDateTime::currentDateTimeUtc();
        // Expiry is creation plus paymentWindow, 30 minutes by default. It is only reported here;
        // no route acts on it.
        order.expiresAt = order.createdAt.addSecs(std::chrono::seconds(paymentWindow).count());
        _orders.insert(order.publicId, order);
        // Removing the cart drops its coupon along with its packs, so the next cart starts clean.
        _carts.remove(id);
        return FakeReply::json(orderJson(order), 201);
    });
    // Reading an order is what advances it: each read is counted and may settle the order before
    // the reply is built.
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/orders/:id/"), [this, caller](const RecordedRequest& r) {
        DemoAccounts::Entry* entry = caller(r);
        if (!entry)
            return notSignedIn();
        const auto found = _orders.find(r.params.value(QStringLiteral("id")));
        // Another account's order answers exactly as a missing one does.
        if (found == _orders.end() || found->accountId != entry->account["id"].get<std::int64_t>())
            return FakeReply::json({{"detail", "Não encontrado."}}, 404);
        Order& order = *found;
        ++order.reads;
        // With approveAfterReads at, say, 3, the third read settles the order. With 0, the first
        // read at least approveAfter (6 s by default) after creation settles it.
        const bool due = approveAfterReads > 0
                             ? order.reads >= approveAfterReads
                             : order.createdAt.msecsTo(QDateTime::currentDateTimeUtc()) >= approveAfter.count();
        // Only a pending order changes, so coins are credited at most once. Any finalStatus other
        // than APPROVED settles the order without crediting.
        if (order.status == QLatin1String("PENDING") && due) {
            order.status = finalStatus;
            if (finalStatus == QLatin1String("APPROVED"))
                entry->account["coin_amount"] = entry->account.value("coin_amount", std::int64_t(0)) + order.coins;
        }
        return FakeReply::json(orderJson(order));
    });
}

// Returns the store the constructor attached to this back end, or null when none was installed.
DemoStore* DemoStore::of(FakeBackend& backend) {
    return backend.findChild<DemoStore*>(QStringLiteral("demoStore"), Qt::FindDirectChildrenOnly);
}

// The public id is placed inside the code, so each order carries a distinct code and QR picture.
QString DemoStore::pixCode(const QString& publicId) const {
    // The shape of a PIX payload, with a demo key; nothing pays it.
    return QStringLiteral(
               "00020126580014br.gov.bcb.pix0136demo-kestrova-pix-key-%1520400005303986540"
               "55802BR5913KESTROVA DEMO6009SAO PAULO62070503***6304ABCD")
        .arg(publicId);
}

QByteArray DemoStore::qrPng(const QString& text, int scale) {
    // Asks for a quiet zone of four modules. A null image from the encoder makes this return an
    // empty byte array.
    const QImage image = qrCodeImage(text.toUtf8(), scale, 4);
    if (image.isNull())
        return {};
    // Encodes into memory through a QBuffer that writes straight into the returned array.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Rows come in hash order, one per order of the account; the statement route sorts them.
Json DemoStore::orderTransactions(std::int64_t accountId) const {
    Json rows = Json::array();
    for (const Order& order : _orders) {
        if (order.accountId != accountId)
            continue;
        // Any status other than PENDING or APPROVED is displayed as refused.
        const bool pending = order.status == QLatin1String("PENDING");
        const bool paid = order.status == QLatin1String("APPROVED");
        // The row id is "C" plus the part after the dash, so "ped-0007" gives "C0007". Its value
        // is the amount left to pay after the discount.
        rows.push_back(
            {{"public_id", QStringLiteral("C%1").arg(order.publicId.section(QLatin1Char('-'), 1)).toStdString()},
             {"created_at", isoText(order.createdAt)},
             {"value", decimalText(order.toPayCents)},
             {"type", "PURCHASE"},
             {"type_display", "Compra de moedas"},
             {"status", order.status.toStdString()},
             {"status_display", pending ? "Aguardando pagamento"
                                : paid  ? "Aprovado"
                                        : "Recusado"},
             {"currency", "coin"},
             {"amount", order.coins},
             {"order__public_id", order.publicId.toStdString()}});
    }
    return rows;
}

// The price equals the full price with no discount. Pack 3 alone is flagged as the best choice.
Json DemoStore::packJson(std::int64_t id) const {
    const Pack* pack = packById(id);
    return {{"id", pack->id},
            {"amount", pack->coins},
            {"price", decimalText(pack->cents)},
            {"full_price", decimalText(pack->cents)},
            {"discount", 0},
            {"best_choice", pack->id == 3},
            {"image_url", (mediaBase() + QStringLiteral("/media/gem-packs/%1.png").arg(pack->id)).toStdString()}};
}

// Falls back to empty when the parent is not a FakeBackend, which leaves image URLs as bare paths.
QString DemoStore::mediaBase() const {
    const auto* backend = qobject_cast<const FakeBackend*>(parent());
    return backend != nullptr ? backend->baseUrl() : QString();
}

// KESTROVA10 takes a tenth, rounded down in cents, so 4990 gives 499. BEMVINDO5 takes 500 cents,
// never more than the total. Any other text, including empty, gives 0.
std::int64_t DemoStore::discountCents(const QString& coupon, std::int64_t totalCents) const {
    if (coupon == QLatin1String("KESTROVA10"))
        return totalCents / 10;
    if (coupon == QLatin1String("BEMVINDO5"))
        return std::min<std::int64_t>(totalCents, 500);
    return 0;
}

// Built afresh on each call: an account with no cart gets an empty one with zero totals. The cart
// id is the account id, and both timestamps are the current time.
Json DemoStore::cartJson(std::int64_t accountId) const {
    const Cart cart = _carts.value(accountId);
    Json items = Json::array();
    std::int64_t total = 0;
    for (const std::int64_t packId : cart.packIds) {
        const Pack* pack = packById(packId);
        items.push_back({{"gem_pack_id", pack->id},
                         {"gem_pack__price", decimalText(pack->cents)},
                         {"gem_pack__amount", pack->coins}});
        total += pack->cents;
    }
    const std::string now = isoText(QDateTime::currentDateTimeUtc());
    return {{"id", accountId},
            {"created_at", now},
            {"updated_at", now},
            {"total", decimalText(total)},
            {"total_to_pay", decimalText(total - discountCents(cart.coupon, total))},
            {"items", items},
            {"coupon__name", cart.coupon.isEmpty() ? Json(nullptr) : Json(cart.coupon.toStdString())}};
}

// The QR picture is encoded again from the payment code on every call, including each status read.
Json DemoStore::orderJson(const Order& order) const {
    const QString code = pixCode(order.publicId);
    return {{"public_id", order.publicId.toStdString()},
            {"total", decimalText(order.totalCents)},
            {"total_to_pay", decimalText(order.toPayCents)},
            {"discounts", decimalText(order.totalCents - order.toPayCents)},
            {"coupon__name", order.coupon.isEmpty() ? Json(nullptr) : Json(order.coupon.toStdString())},
            {"payment_expiration_datetime", isoText(order.expiresAt)},
            {"qr_code_base64", qrPng(code).toBase64().toStdString()},
            {"pix_copy_and_paste", code.toStdString()},
            {"items", order.lines},
            {"transaction__status", order.status.toStdString()}};
}

}  // namespace kestrova::testing
