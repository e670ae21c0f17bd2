#include "repo/shopping_cart_repo.h"

#include "repo/back_end.h"
#include "core/api/path.h"
#include "models/api/bank.h"
#include "models/api/cash_out.h"
#include "models/api/coupon.h"
#include "models/api/gem_pack.h"
#include "models/api/order.h"
#include "models/api/shopping_cart.h"
#include "models/api/transaction.h"
#include "repo/economy_reply.h"

#include <stdexcept>

namespace kestrova {

namespace {

QString cartItemPath(qint64 packId) {
    return QStringLiteral("/shopping_cart/item/") + pathSegment(packId) + QLatin1Char('/');
}

}  // namespace

ShoppingCartRepository::ShoppingCartRepository(ApiClientFactory& api, QPointer<QObject> context)
    : _api(api), _context(std::move(context)) {}

QCoro::Task<ShoppingCart> ShoppingCartRepository::retrieveShoppingCart() {
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, true, getRequest(QStringLiteral("/shopping_cart/")));
    const HttpResponse reply = co_await std::move(call);
    const bool emptyText = reply.isJson && reply.data.is_string() && reply.data.get_ref<const std::string&>().empty();
    if (economy_reply::isEmpty(reply) || emptyText)
        co_return ShoppingCart();
    co_return economy_reply::record<ShoppingCart>(reply);
}

QCoro::Task<ShoppingCart> ShoppingCartRepository::addItem(GemPack pack) {
    if (!pack.id())
        throw std::invalid_argument("The pack has no id");
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, true, economy_reply::bodiless("PATCH", cartItemPath(*pack.id())));
    const HttpResponse reply = co_await std::move(call);
    if (economy_reply::isEmpty(reply))
        co_return ShoppingCart();
    co_return economy_reply::record<ShoppingCart>(reply);
}

QCoro::Task<ShoppingCart> ShoppingCartRepository::removeItem(qint64 packId) {
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, true, economy_reply::bodiless("DELETE", cartItemPath(packId)));
    const HttpResponse reply = co_await std::move(call);
    if (economy_reply::isEmpty(reply) || economy_reply::isText(reply))
        co_return ShoppingCart();
    co_return economy_reply::record<ShoppingCart>(reply);
}

QCoro::Task<ShoppingCart> ShoppingCartRepository::applyCoupon(QString code) {
    const Coupon coupon({.name = code});
    QCoro::Task<HttpResponse> call = callBackEnd(
        _api, _context, false, sendRequest("PATCH", QStringLiteral("/shopping_cart/coupon/"), coupon.toJson()));
    const HttpResponse reply = co_await std::move(call);
    co_return economy_reply::record<ShoppingCart>(reply);
}

QCoro::Task<Order> ShoppingCartRepository::createOrder() {
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, true, economy_reply::bodiless("POST", QStringLiteral("/orders/")));
    const HttpResponse reply = co_await std::move(call);
    co_return economy_reply::record<Order>(reply);
}

QCoro::Task<Order> ShoppingCartRepository::getOrder(QString publicId) {
    HttpRequest request = getRequest(QStringLiteral("/orders/") + pathSegment(publicId) + QLatin1Char('/'));
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, true, std::move(request));
    const HttpResponse reply = co_await std::move(call);
    co_return economy_reply::record<Order>(reply);
}

QCoro::Task<std::vector<Transaction>> ShoppingCartRepository::listTransactions() {
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, true, getRequest(QStringLiteral("/transactions/")));
    const HttpResponse reply = co_await std::move(call);
    co_return economy_reply::results<Transaction>(reply);
}

QCoro::Task<std::vector<Bank>> ShoppingCartRepository::listBanks() {
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, true, getRequest(QStringLiteral("/bank_records/")));
    const HttpResponse reply = co_await std::move(call);
    co_return economy_reply::list<Bank>(reply);
}

QCoro::Task<Money> ShoppingCartRepository::calculateGems(qint64 gemAmount) {
    HttpRequest request = getRequest(QStringLiteral("/gems_value/"),
                                     queryParam(QStringLiteral("gem_amount"), QString::number(gemAmount)));
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, false, std::move(request));
    const HttpResponse reply = co_await std::move(call);
    const Json& object = economy_reply::object(reply);
    const auto found = object.find("gems_value");
    if (found == object.end() || found->is_null())
        throw DecodeError(DecodeError::Kind::MissingKey, QStringLiteral("The reply has no \"gems_value\""));
    const std::optional<Money> value = Money::fromJson(*found);
    if (!value)
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("\"gems_value\" is not an amount of money"));
    co_return *value;
}

QCoro::Task<> ShoppingCartRepository::withdraw(CashOut cashOut) {
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, false, sendRequest("POST", QStringLiteral("/cash_out/"), cashOut.toJson()));
    co_await std::move(call);
}

}  // namespace kestrova
