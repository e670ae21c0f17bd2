#pragma once

#include "core/api/loadable.h"
#include "core/lifeline.h"
#include "models/api/account.h"
#include "models/api/avatar.h"
#include "models/battle/battle_player.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kestrova {

class ApiClientFactory;

// What the battle page shows of the opponent beyond the match's frames, read from the back end:
// the account (its name, its equipped hero) and the avatar's picture. Either may be missing: the
// battle goes on without them.
class OpponentLook {
public:
    // Failed requests are shown in `context`; `changed` runs when a part came.
    OpponentLook(ApiClientFactory& api, QPointer<QObject> context, std::function<void()> changed);

    const std::optional<Account>& account() const { return _account; }
    const std::optional<QString>& image() const { return _image; }
    const std::optional<QString>& artboard() const { return _artboard; }

    // Reads the avatars, whose pictures the opponent's avatar names, unless they are known.
    QCoro::Task<> fetchAvatars();
    // Reads the look of the first of `players` who is not `myId`.
    QCoro::Task<> read(std::vector<BattlePlayer> players, std::optional<std::int64_t> myId);
    // A picture known without a read (the bot's).
    void setImage(QString image) { _image = std::move(image); }
    // The opponent left: the next one gets a fresh picture and hero.
    void forgetPicture();

private:
    ApiClientFactory& _api;
    QPointer<QObject> _context;
    std::function<void()> _changed;
    // What its reads belong to.
    QObject _anchor;
    Lifeline _lifeline{&_anchor};
    Loadable<std::vector<Avatar>> _avatars;
    std::optional<Account> _account;
    std::optional<QString> _image;
    std::optional<QString> _artboard;
};

}  // namespace kestrova
