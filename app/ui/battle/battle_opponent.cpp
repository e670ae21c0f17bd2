#include "ui/battle/battle_opponent.h"

#include "core/log.h"
#include "repo/account_repo.h"
#include "repo/avatar_repo.h"

#include <algorithm>
#include <utility>

namespace kestrova {

OpponentLook::OpponentLook(ApiClientFactory& api, QPointer<QObject> context, std::function<void()> changed)
    : _api(api), _context(std::move(context)), _changed(std::move(changed)) {}

QCoro::Task<> OpponentLook::fetchAvatars() {
    if (_avatars.hasValue() && !_avatars.value()->empty())
        co_return;
    AvatarRepository avatars(_api, _context);
    // False once the look has gone, or a later read took over.
    const bool taken = co_await _avatars.load(avatars.getAvatars());
    if (!taken)
        co_return;
    if (const std::optional<Failure>& failure = _avatars.failure())
        logLine(failure->error ? QString::fromUtf8(failure->error->what()) : failure->text);
}

QCoro::Task<> OpponentLook::read(std::vector<BattlePlayer> players, std::optional<std::int64_t> myId) {
    const Liveness alive = _lifeline.liveness();
    const auto other = std::find_if(players.begin(), players.end(),
                                    [&](const BattlePlayer& player) { return player.accountId() != myId; });
    if (other == players.end())
        co_return;
    const BattlePlayer opponent = *other;
    if (opponent.accountId()) {
        AccountRepository accounts(_api, _context, true);
        QCoro::Task<Account> reading = accounts.getAccount(*opponent.accountId());
        QCoro::Task<std::optional<Account>> optional =
            valueOrNone(std::move(reading), QStringLiteral("Não foi possível carregar o oponente"));
        const std::optional<Account> account = co_await std::move(optional);
        if (!alive)
            co_return;
        if (account) {
            _account = account;
            const auto& hero = account->equippedHero();
            _artboard = hero && hero->hero() ? hero->hero()->artboardName() : std::nullopt;
            _changed();
        }
    }
    if (_image || !opponent.user() || !opponent.user()->avatar())
        co_return;
    if (!_avatars.hasValue() || _avatars.value()->empty()) {
        co_await fetchAvatars();
        if (!alive)
            co_return;
    }
    const std::optional<std::int64_t> avatarId = opponent.user()->avatar()->id();
    for (const Avatar& avatar : _avatars.value().value_or(std::vector<Avatar>())) {
        if (avatarId && avatar.id() == avatarId) {
            if (!_image)
                _image = avatar.image();
            break;
        }
    }
    _changed();
}

void OpponentLook::forgetPicture() {
    _image.reset();
    _artboard.reset();
}

}  // namespace kestrova
