#pragma once

#include "models/api/account.h"
#include "models/api/account_hero.h"
#include "models/api/hero.h"
#include "ui/heroes/wardrobe_state.h"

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
    void takeData();
    void rebuild();

    AppServices& _services;
    StackRouter& _router;
    WardrobeState* _state;
    ScreenAction* _action;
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
