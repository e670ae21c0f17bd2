#pragma once

#include "models/api/account.h"
#include "models/api/account_hero.h"
#include "models/api/avatar.h"
#include "repo/account_repo.h"
#include "repo/avatar_repo.h"
#include "repo/hero_repo.h"

#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QPropertyAnimation;
class QScrollArea;

namespace kestrova {

class AppServices;
class ScreenAction;
class StackRouter;
class VantorAuraAltElevatedButton;

// The first page of an account without an avatar or a username: the owned heroes in a carousel of
// three cards; the chosen one's avatar goes into the account, the hero is equipped and the
// dashboard starts again on the lobby (with the profile above it while the account still has no
// username, since usernames are set there).
class SelectAvatarAndUsernameScreen : public QWidget {
    Q_OBJECT
public:
    SelectAvatarAndUsernameScreen(AppServices& services, StackRouter& router, QWidget* parent = nullptr);
    ~SelectAvatarAndUsernameScreen() override;

    bool isLoading() const { return _loading; }
    bool isSubmitting() const;
    int selectedPosition() const { return _selected; }
    const std::optional<Account>& workingAccount() const { return _account; }
    // Owned position and hero of each card, in carousel order.
    const std::vector<std::pair<int, AccountHero>>& entries() const { return _entries; }
    QWidget* card(int carouselIndex) const;
    QWidget* leftArrow() const { return _left; }
    QWidget* rightArrow() const { return _right; }
    VantorAuraAltElevatedButton* chooseButton() const { return _choose; }
    QScrollArea* strip() const { return _strip; }

    void selectItem(int ownedPosition);
    // Moves the strip one card forward (true) or back.
    void onArrowClick(bool forward);
    QCoro::Task<> submit();

Q_SIGNALS:
    void loaded();
    void changed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> readStoredAccount();
    QCoro::Task<> fetchInitialData();
    void rebuildCards();
    void updateArrows();
    void updateButton();

    AppServices& _services;
    StackRouter& _router;
    AccountRepository _accountRepository;
    AvatarRepository _avatarRepository;
    HeroRepository _heroRepository;
    ScreenAction* _action;
    std::optional<Account> _account;
    std::vector<Avatar> _avatars;
    std::vector<AccountHero> _owned;
    std::vector<std::pair<int, AccountHero>> _entries;
    int _selected = -1;
    bool _loading = true;
    QWidget* _body = nullptr;
    QWidget* _spinner = nullptr;
    QScrollArea* _strip = nullptr;
    QWidget* _cards = nullptr;
    QWidget* _left = nullptr;
    QWidget* _right = nullptr;
    VantorAuraAltElevatedButton* _choose = nullptr;
    QPropertyAnimation* _scroll = nullptr;
    QWidget* _hint = nullptr;
};

}  // namespace kestrova
