#include "ui/heroes/wardrobe_state.h"

#include "core/api/custom_api_error.h"
#include "repo/api_client_factory.h"
#include "session/session_manager_service.h"
#include "session/user_session.h"

#include <exception>
#include <optional>
#include <utility>

namespace kestrova {

namespace {

// The three reads together; the first failure among them, in this order, once all have ended.
QCoro::Task<WardrobeData> allOf(QCoro::Task<std::vector<AccountHero>> inventoryCall,
                                QCoro::Task<std::vector<Hero>> catalogueCall, QCoro::Task<Account> accountCall) {
    std::exception_ptr first;
    std::optional<std::vector<AccountHero>> inventory = co_await settled(std::move(inventoryCall), first);
    std::optional<std::vector<Hero>> catalogue = co_await settled(std::move(catalogueCall), first);
    std::optional<Account> account = co_await settled(std::move(accountCall), first);
    if (first)
        std::rethrow_exception(first);
    co_return WardrobeData{std::move(*inventory), std::move(*catalogue), std::move(*account)};
}

// The session's account read again; a refusal when nobody is signed in.
QCoro::Task<Account> readAccount(SessionManagerService& session, QPointer<QObject> context) {
    UserSession* user = session.user();
    if (user == nullptr || !user->account().id())
        throw CustomApiError(QStringLiteral("Nenhuma conta armazenada"));
    QCoro::Task<Account> reading = user->refresh(std::move(context));
    co_return co_await std::move(reading);
}

// Touches nothing of the state after its first await: the page may go meanwhile.
QCoro::Task<Account> equipThenRead(QCoro::Task<> equipping, SessionManagerService& session, QPointer<QObject> context,
                                   AccountHero entry) {
    co_await std::move(equipping);
    QCoro::Task<> storing = session.updateEquippedHero(entry);
    co_await std::move(storing);
    QCoro::Task<Account> reading = readAccount(session, std::move(context));
    co_return co_await std::move(reading);
}

}  // namespace

WardrobeState::WardrobeState(ApiClientFactory& api, SessionManagerService& session, QPointer<QObject> context,
                             QObject* parent)
    : QObject(parent),
      _session(session),
      _context(context),
      _heroRepository(api, context, true),
      _equip(new Action(this)) {}

QCoro::Task<> WardrobeState::load() {
    // The three loads are under way together before any is awaited.
    QCoro::Task<std::vector<AccountHero>> inventoryCall = _heroRepository.getInventory();
    QCoro::Task<std::vector<Hero>> catalogueCall = _heroRepository.getStoreHeroes();
    QCoro::Task<Account> accountCall = readAccount(_session, _context);
    const bool taken = co_await _data.load(allOf(std::move(inventoryCall), std::move(catalogueCall), std::move(accountCall)));
    if (taken)
        Q_EMIT read();
}

QCoro::Task<> WardrobeState::equip(AccountHero entry) {
    QCoro::Task<std::optional<ActionEnd<Account>>> equipping =
        _equip->run([this, entry] { return equipThenRead(_heroRepository.equipHero(*entry.id()), _session, _context, entry); });
    const std::optional<ActionEnd<Account>> end = co_await std::move(equipping);
    if (!end)
        co_return;
    if (end->value)
        Q_EMIT equipped(entry, *end->value);
    else
        Q_EMIT equipFailed(*end->failure);
}

}  // namespace kestrova
