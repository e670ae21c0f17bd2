#pragma once

#include "core/lifeline.h"
#include "models/api/battle_pass.h"
#include "models/api/battle_pass_mission.h"
#include "models/api/battle_pass_reward.h"
#include "models/api/season.h"
#include "repo/account_repo.h"
#include "repo/battle_pass_repo.h"
#include "repo/ranking_repo.h"
#include "widgets/vantor_aura/default_alert_dialog.h"

#include <QImage>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QScrollArea;
class QVariantAnimation;

namespace kestrova {

class BaseAppScreen;

class AppServices;
class CustomApiError;
class RewardItem;
class ScreenAction;
class StackRouter;
class VantorAuraElevatedButton;

// The current season's battle pass: the player's level ring, the pass and its end date, the level
// track with the paid rewards above and the free ones below, and the missions panel. Available
// rewards are claimed here; without the paid track the pass is bought with coins or gems.
class BattlePassScreen : public QWidget {
    Q_OBJECT
public:
    BattlePassScreen(AppServices& services, StackRouter& router, QWidget* parent = nullptr);
    ~BattlePassScreen() override;

    bool isLoading() const { return _loading; }
    const std::optional<BattlePass>& pass() const { return _pass; }
    const std::optional<Season>& season() const { return _season; }
    const std::vector<BattlePassReward>& rewards() const { return _rewards; }
    const std::vector<BattlePassMission>& missions() const { return _missions; }
    const QSet<qint64>& claimingRewardIds() const { return _claimingRewardIds; }
    bool missionsExpanded() const { return _missionsExpanded; }
    // The tile of a reward on the track, or none.
    RewardItem* rewardItem(qint64 rewardId) const;
    QScrollArea* track() const { return _track; }
    // The panel holding the track, its arrows and scroll bar.
    QWidget* trackPanel() const { return _trackPanel; }
    // How far the track stands in from the column's left edge to keep clear of the collapsed
    // missions panel: 0 where the page has the panel's room below the track.
    int trackInset() const;
    QWidget* missionsPanel() const { return _missionsPanel; }
    // The open purchase dialog, or none.
    DefaultAlertDialog* purchaseDialog() const { return _dialog; }
    // The free row's rewards, one per level in the order of the levels (none for an empty cell),
    // and the paid row's, in the order received.
    static std::vector<std::optional<BattlePassReward>> freeRow(const BattlePass& pass,
                                                                const std::vector<BattlePassReward>& rewards);
    static std::vector<BattlePassReward> paidRow(const std::vector<BattlePassReward>& rewards);
    // "dd/MM/yy" of the season's end in local time, or "--/--/--" without one.
    static QString endDateText(const std::optional<Season>& season);
    // What a refused purchase says: the first field error, or which currency is missing when the
    // back end refused it without field errors, or the failure's own message otherwise.
    static QString purchaseFailureText(const CustomApiError& error, const QString& currency);

    // Opens the purchase dialog.
    void openPurchaseDialog();
    void scrollRewards(int delta);
    void setMissionsExpanded(bool expanded);

Q_SIGNALS:
    // After each change of what the page shows.
    void updated();
    // After a claim or a purchase has ended, either way.
    void claimEnded(qint64 rewardId);
    void purchaseEnded(bool bought);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> loadBattlePassData();
    QCoro::Task<> fetchAccount();
    QCoro::Task<> fetchAccountQuietly();
    QCoro::Task<> fetchSeason();
    QCoro::Task<> claimReward(qint64 rewardId);
    QCoro::Task<> buyPass(QString currency);
    void closePurchaseDialog();
    void purchaseFailed(const std::optional<CustomApiError>& refusal, const QString& currency);
    void rebuild();
    QWidget* buildPassView();
    QWidget* buildHeader();
    QWidget* buildOffer(QWidget* info);
    QWidget* buildTrackPanel();
    QWidget* buildTrackContent();
    void buildMissionsPanel();
    void fillMissions();
    void placeOverlays();

    Lifeline _life{this};
    AppServices& _services;
    StackRouter& _router;
    RankingRepository _rankingRepository;
    BattlePassRepository _battlePassRepository;
    AccountRepository _accountRepository;
    std::optional<BattlePass> _pass;
    std::optional<Season> _season;
    std::vector<BattlePassReward> _rewards;
    std::vector<BattlePassMission> _missions;
    bool _loading = true;
    bool _missionsExpanded = false;
    QSet<qint64> _claimingRewardIds;

    ScreenAction* _purchase;
    QPointer<DefaultAlertDialog> _dialog;
    QList<VantorAuraElevatedButton*> _dialogButtons;
    QWidget* _body = nullptr;
    QScrollArea* _track = nullptr;
    QWidget* _passHeader = nullptr;
    QWidget* _trackPanel = nullptr;
    QWidget* _trackInset = nullptr;
    QVariantAnimation* _scroll = nullptr;
    int _trackOffset = 0;
    QWidget* _dim = nullptr;
    QWidget* _missionsPanel = nullptr;
    QWidget* _missionsList = nullptr;
    QVariantAnimation* _missionsSize = nullptr;
    QImage _backdrop;
    QPointer<BaseAppScreen> _frame;  // the dashboard's frame this page lies over, once found
};

}  // namespace kestrova
