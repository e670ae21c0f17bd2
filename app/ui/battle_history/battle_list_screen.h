#pragma once

#include "models/api/account.h"
#include "models/api/battle.h"
#include "models/api/battle_summary.h"
#include "widgets/list_model.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace kestrova {

class AppServices;
class BattleHistoryState;
class ListView;
class StackRouter;

// "Histórico de batalha": the player's header, three summary figures and the first page of the
// player's battles; a row opens that battle's result dialog. Loads once as it opens. A view over
// its BattleHistoryState.
class BattleListScreen : public QWidget {
    Q_OBJECT
public:
    explicit BattleListScreen(AppServices& services, QWidget* parent = nullptr);
    ~BattleListScreen() override;

    const std::vector<Battle>& battles() const { return _rowsModel->records(); }
    const std::optional<BattleSummary>& summary() const;
    const std::optional<Account>& account() const;
    bool isLoadingBattles() const;
    bool isLoadingSummary() const;
    BattleHistoryState& state() const { return *_state; }

    // Opens the result dialog of one battle of the list.
    void openBattle(int row);

private:
    void rebuildHeader();
    void rebuildSummary();
    void rebuildTable();
    QWidget* summaryBlock(const QString& value, const QString& label, const QString& name);

    AppServices& _services;
    BattleHistoryState* _state;

    QVBoxLayout* _header;
    QVBoxLayout* _summaryRow;
    QStackedLayout* _table;
    QWidget* _empty;
    RecordListModel<Battle>* _rowsModel;
    ListView* _rowsView;
};

}  // namespace kestrova
