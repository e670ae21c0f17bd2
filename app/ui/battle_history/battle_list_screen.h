#pragma once

#include "core/lifeline.h"
#include "models/api/account.h"
#include "models/api/battle.h"
#include "models/api/battle_summary.h"
#include "repo/account_repo.h"
#include "repo/battle_repo.h"
#include "widgets/list_model.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace kestrova {

class AppServices;
class ListView;
class StackRouter;

// "Histórico de batalha": the player's header, three summary figures and the first page of the
// player's battles; a row opens that battle's result dialog. Loads once as it opens.
class BattleListScreen : public QWidget {
    Q_OBJECT
public:
    explicit BattleListScreen(AppServices& services, QWidget* parent = nullptr);
    ~BattleListScreen() override;

    const std::vector<Battle>& battles() const { return _rowsModel->records(); }
    const std::optional<BattleSummary>& summary() const { return _summary; }
    const std::optional<Account>& account() const { return _account; }
    bool isLoadingBattles() const { return _battlesLoading; }
    bool isLoadingSummary() const { return _summaryLoading; }

    // Opens the result dialog of one battle of the list.
    void openBattle(int row);

private:
    QCoro::Task<> fetchBattles();
    QCoro::Task<> fetchBattleSummary();
    QCoro::Task<> fetchLocalAccount();
    QCoro::Task<> fetchAccount();
    void rebuildHeader();
    void rebuildSummary();
    void rebuildTable();
    QWidget* summaryBlock(const QString& value, const QString& label, const QString& name);

    AppServices& _services;
    Lifeline _life{this};
    BattleRepository _battleRepository;
    bool _battlesLoading = false;
    bool _summaryLoading = false;
    std::optional<BattleSummary> _summary;
    std::optional<Account> _account;

    QVBoxLayout* _header;
    QVBoxLayout* _summaryRow;
    QStackedLayout* _table;
    QWidget* _empty;
    RecordListModel<Battle>* _rowsModel;
    ListView* _rowsView;
};

}  // namespace kestrova
