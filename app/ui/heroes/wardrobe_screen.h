#pragma once

#include "core/api/loadable.h"
#include "models/api/account.h"
#include "models/api/account_hero.h"
#include "models/api/hero.h"
#include "repo/account_repo.h"
#include "repo/hero_repo.h"

#include <QWidget>

#include <optional>
#include <vector>

class QGridLayout;

namespace kestrova {

class AppServices;
class ScreenAction;
class StackRouter;
class StoreSkinRive;
class VantorAuraElevatedButton;

// What the wardrobe reads when it opens.
struct WardrobeData {
    std::vector<AccountHero> inventory;
    std::vector<Hero> catalogue;
    Account account;
};

// The heroes the player owns as tiles, the selected one previewed large and animated; saving
// equips it. Nothing is equipped until the player saves.
class WardrobeScreen : public QWidget {
    Q_OBJECT
public:
    WardrobeScreen(AppServices& services, StackRouter& router, QWidget* parent = nullptr);

    bool isLoading() const { return _loading; }
    const std::vector<AccountHero>& inventory() const { return _inventory; }
    int selectedIndex() const { return _selected; }
    const std::optional<Account>& account() const { return _account; }
    // Whether the selection differs from the equipped entry.
    bool hasUnsavedChange() const;
    bool isEquipped(int index) const;
    QWidget* tile(int index) const;
    StoreSkinRive* preview() const { return _preview; }
    VantorAuraElevatedButton* saveButton() const { return _save; }
    VantorAuraElevatedButton* cancelButton() const { return _cancel; }

    void onEquipVisual(int index);
    QCoro::Task<> onSaveEquipped();

Q_SIGNALS:
    void loaded();
    void saved();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> reloadData();
    QCoro::Task<Account> getAccountData();
    void rebuild();

    AppServices& _services;
    StackRouter& _router;
    HeroRepository _heroRepository;
    ScreenAction* _action;
    Loadable<WardrobeData> _data;
    std::vector<AccountHero> _inventory;
    std::vector<Hero> _catalogue;
    std::optional<Account> _account;
    int _selected = 0;
    bool _loading = true;
    QWidget* _spinner = nullptr;
    QWidget* _panel = nullptr;
    QWidget* _tiles = nullptr;
    QGridLayout* _grid = nullptr;
    StoreSkinRive* _preview = nullptr;
    VantorAuraElevatedButton* _save = nullptr;
    VantorAuraElevatedButton* _cancel = nullptr;
};

}  // namespace kestrova
