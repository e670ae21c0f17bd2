/*
 * Drives the avatar-and-username choice. load starts the avatar read and the owned-hero read
 * together, then keeps the owned heroes that have a picture as carousel entries. select records an
 * owned position and writes that position's avatar into a working copy of the session's account.
 * submit sends that account and then equips the chosen hero, both as steps of the one Action.
 * readStoredAccount has to come before select, since select writes the avatar only into an account
 * already read, and a Liveness taken before each await keeps the coroutines from touching or
 * reporting through a state that has gone.
 */
#include "ui/heroes/select_avatar_and_username_state.h"

#include "core/log.h"
#include "session/session_manager_service.h"
#include "session/user_session.h"

#include <exception>

namespace kestrova {

namespace {

// Both reads; the first failure among them, in this order, once both have ended.
QCoro::Task<ChoiceData> bothOf(QCoro::Task<std::vector<Avatar>> avatarsCall,
                               QCoro::Task<std::vector<AccountHero>> ownedCall) {
    // settled records the first failure in `first` and yields no value for its task, so the second
    // read is still awaited when the first one fails.
    std::exception_ptr first;
    std::optional<std::vector<Avatar>> avatars = co_await settled(std::move(avatarsCall), first);
    std::optional<std::vector<AccountHero>> owned = co_await settled(std::move(ownedCall), first);
    if (first)
        std::rethrow_exception(first);
    co_return ChoiceData{std::move(*avatars), std::move(*owned)};
}

}  // namespace

SelectAvatarAndUsernameState::SelectAvatarAndUsernameState(ApiClientFactory& api, SessionManagerService& session,
                                                           QPointer<QObject> context, QObject* parent)
    : QObject(parent),
      _session(session),
      _accountRepository(api, context, true),
      _avatarRepository(api, context),
      _heroRepository(api, context, true),
      _submit(new Action(this)) {}

SelectAvatarAndUsernameState::~SelectAvatarAndUsernameState() = default;

void SelectAvatarAndUsernameState::readStoredAccount() {
    // A card chosen before wrote its avatar into nothing; the account keeps the session's.
    if (const UserSession* user = _session.user())
        _account = user->account();
}

QCoro::Task<> SelectAvatarAndUsernameState::load() {
    // Taken before any await and checked after it, because the state may be destroyed while the
    // reads run.
    const Liveness alive = _life.liveness();
    // Both requests are under way before either is awaited.
    QCoro::Task<std::vector<Avatar>> avatarsCall = _avatarRepository.getAvatars();
    QCoro::Task<std::vector<AccountHero>> ownedCall = _heroRepository.getInventory();
    QCoro::Task<ChoiceData> both = bothOf(std::move(avatarsCall), std::move(ownedCall));
    std::exception_ptr fault;
    bool taken = false;
    try {
        taken = co_await _choice.load(std::move(both));
    } catch (...) {
        // A fault of ours: the page still opens, then it is reported.
        fault = std::current_exception();
    }
    // When the state is gone, or the load was not taken and nothing was thrown, no member is
    // touched, neither signal is emitted and _loading keeps its value.
    if (!alive || (!taken && !fault))
        co_return;
    if (!fault && _choice.state() == Loadable<ChoiceData>::State::value) {
        _avatars = _choice.value()->avatars;
        _owned = _choice.value()->owned;
        _entries.clear();
        // Entries keep the owned index i rather than the carousel index, so select receives
        // positions into _owned: owned [A without a hero, B with an artboard, C with a hero but no
        // artboard, D with an artboard] gives the entries (1,B) and (3,D).
        for (std::size_t i = 0; i < _owned.size(); ++i) {
            const std::optional<Hero>& hero = _owned[i].hero();
            if (hero && hero->artboardName())
                _entries.emplace_back(int(i), _owned[i]);
        }
    } else if (const std::optional<Failure>& failure = _choice.failure()) {
        Q_EMIT loadFailed(*failure);
    }
    // Reached on success and on a reported failure alike, so the page leaves its loading look
    // either way; a fault is rethrown only after loaded has been emitted.
    _loading = false;
    Q_EMIT loaded();
    if (fault)
        std::rethrow_exception(fault);
}

bool SelectAvatarAndUsernameState::select(int ownedPosition) {
    if (_submit->isRunning())
        return false;
    // The position indexes both _avatars and _owned, so it must lie inside both.
    if (ownedPosition < 0 || ownedPosition >= int(_avatars.size()) || ownedPosition >= int(_owned.size()))
        return false;
    _selected = ownedPosition;
    // Without a stored account only the position is kept, and submit then sends nothing.
    if (_account)
        _account = _account->copyWith({.avatarId = _avatars[std::size_t(ownedPosition)].id()});
    return true;
}

QCoro::Task<std::optional<Account>> SelectAvatarAndUsernameState::submit() {
    if (!_account || !_account->avatarId())
        co_return std::nullopt;
    const Liveness alive = _life.liveness();
    // The lambdas get the repositories by reference and the account as a copy, so the request does
    // not read this state's members after it starts.
    AccountRepository& accounts = _accountRepository;
    HeroRepository& heroes = _heroRepository;
    const Account sent = *_account;
    // Running through the equipping and after: the page is on its way out once the choice is done.
    QCoro::Task<std::optional<ActionEnd<Account>>> naming =
        _submit->run([&accounts, sent] { return accounts.selectAvatarAndSetUsername(sent); },
                     Action::AfterValue::stayRunning);
    const std::optional<ActionEnd<Account>> updated = co_await std::move(naming);
    // The action gave no end: nothing to report, and no signal is emitted.
    if (!updated)
        co_return std::nullopt;
    if (updated->failure) {
        Q_EMIT submitFailed(*updated->failure);
        co_return std::nullopt;
    }
    const Account account = *updated->value;
    // A failure to store the account in the session is only logged; the hero is still equipped.
    try {
        if (UserSession* user = _session.user())
            user->setAccount(account);
    } catch (const std::exception& error) {
        logLine(QStringLiteral("The account could not be stored: ") + QString::fromUtf8(error.what()));
    }
    // Nothing chosen (an account that had its avatar already): no hero to equip.
    if (_selected >= 0 && _selected < int(_owned.size()) && _owned[std::size_t(_selected)].id()) {
        // A copy, so the equip request and updateEquippedHero below use this hero whatever happens
        // to _owned meanwhile.
        const AccountHero chosen = _owned[std::size_t(_selected)];
        // next runs the equip as a further step of the same action, which also stays running after
        // it.
        QCoro::Task<std::optional<ActionEnd<std::monostate>>> equipping =
            _submit->next([&heroes, chosen] { return heroes.equipHero(*chosen.id()); }, Action::AfterValue::stayRunning);
        const std::optional<ActionEnd<std::monostate>> equipped = co_await std::move(equipping);
        if (!equipped)
            co_return std::nullopt;
        if (equipped->failure) {
            Q_EMIT submitFailed(*equipped->failure);
            co_return std::nullopt;
        }
        // The session learns of the equipped hero only after the back end has confirmed it.
        QCoro::Task<> storing = _session.updateEquippedHero(chosen);
        co_await std::move(storing);
    }
    // Both requests went through but the state is gone, so no account is returned.
    if (!alive)
        co_return std::nullopt;
    co_return account;
}

}  // namespace kestrova
