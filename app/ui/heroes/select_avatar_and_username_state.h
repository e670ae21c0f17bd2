#pragma once

#include "core/api/action.h"
#include "core/api/loadable.h"
#include "core/lifeline.h"
#include "models/api/account.h"
#include "models/api/account_hero.h"
#include "models/api/avatar.h"
#include "repo/account_repo.h"
#include "repo/avatar_repo.h"
#include "repo/hero_repo.h"

#include <QObject>
#include <QPointer>

#include <qcoro6/qcoro/qcorotask.h>

#include <optional>
#include <utility>
#include <vector>

namespace kestrova {

class ApiClientFactory;
class SessionManagerService;

// What the hero choice reads when it opens.
struct ChoiceData {
    std::vector<Avatar> avatars;
    std::vector<AccountHero> owned;
};

// The hero choice without its widgets: the avatars and owned heroes read when it opens, the card
// chosen with the account it makes, and the choice sent (the account's avatar, then the hero
// equipped) as one action.
class SelectAvatarAndUsernameState : public QObject {
    Q_OBJECT
public:
    // `context` is the view on which the HTTP client tells a failed request.
    SelectAvatarAndUsernameState(ApiClientFactory& api, SessionManagerService& session, QPointer<QObject> context,
                                 QObject* parent = nullptr);
    ~SelectAvatarAndUsernameState() override;

    bool isLoading() const { return _loading; }
    bool isSubmitting() const { return _submit->isRunning(); }
    // The choice sent, which the view's button binds to.
    Action& submitting() const { return *_submit; }
    int selectedPosition() const { return _selected; }
    const std::optional<Account>& workingAccount() const { return _account; }
    // Owned position and hero of each card, in carousel order (owned heroes with a picture).
    const std::vector<std::pair<int, AccountHero>>& entries() const { return _entries; }

    // The session's account, which a chosen card writes its avatar into.
    void readStoredAccount();
    // Reads the avatars and the owned heroes; `loaded` either way, a failure told first. A fault of
    // ours passes on after `loaded`.
    QCoro::Task<> load();
    // Chooses the owned hero at `ownedPosition`; false (nothing changes) while the choice is being
    // sent or for a position without an avatar and a hero.
    bool select(int ownedPosition);
    // Sends the choice: the account's avatar, then the chosen hero equipped, one request at a time.
    // The account the back end keeps once both are done, the action still running (the page is on
    // its way out); none when nothing was sent, a step failed (told through submitFailed) or the
    // state went. A fault of ours passes on.
    QCoro::Task<std::optional<Account>> submit();

Q_SIGNALS:
    void loaded();
    void loadFailed(const Failure& failure);
    void submitFailed(const Failure& failure);

private:
    Lifeline _life{this};
    SessionManagerService& _session;
    AccountRepository _accountRepository;
    AvatarRepository _avatarRepository;
    HeroRepository _heroRepository;
    Action* _submit;
    Loadable<ChoiceData> _choice;
    std::optional<Account> _account;
    std::vector<Avatar> _avatars;
    std::vector<AccountHero> _owned;
    std::vector<std::pair<int, AccountHero>> _entries;
    int _selected = -1;
    bool _loading = true;
};

}  // namespace kestrova
