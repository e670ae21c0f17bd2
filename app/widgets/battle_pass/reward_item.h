#pragma once

#include "models/api/battle_pass_reward.h"
#include "widgets/custom_paints/gradient_border_painter.h"

#include <QWidget>

#include <functional>

namespace kestrova {

class CircularProgressIndicator;
class RiveAssetCache;

enum class RewardStatus { available, locked, obtained };
enum class RewardRarity { common, legendary };

// "Disponível" can be claimed, "Reivindicado" has been; any other status is locked.
RewardStatus rewardStatusOf(const QString& status);
RewardRarity rewardRarityOf(const QString& rewardType);
// Coins and gems sit in a rounded square, heroes and anything else in a circle.
BorderShape rewardShapeOf(const QString& rewardType);

// The 100 px frame of a reward: its content over a dark gradient, the border of its rarity or of
// an obtained reward, darkened with a lock when locked, a spinner alone while its claim runs.
// Only an available reward that is not being claimed answers a click.
class RewardIcon : public QWidget {
    Q_OBJECT
public:
    RewardIcon(QWidget* content, RewardStatus status, const BattlePassReward& reward, std::function<void()> onClaim,
               bool claiming, QWidget* parent = nullptr);

    RewardStatus status() const { return _status; }
    RewardRarity rarity() const { return _rarity; }
    BorderShape shape() const { return _shape; }
    bool isClaiming() const { return _claiming; }
    bool isClickable() const;
    // The badge's asset, empty when none shows.
    QString badge() const;
    QWidget* content() const { return _content; }
    CircularProgressIndicator* spinner() const { return _spinner; }
    QPainterPath outline() const;

    static constexpr int kSide = 100;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class RewardIconFront;
    void paintFront(QPainter& painter) const;

    RewardStatus _status;
    RewardRarity _rarity;
    BorderShape _shape;
    std::function<void()> _onClaim;
    bool _claiming;
    QWidget* _content = nullptr;
    CircularProgressIndicator* _spinner = nullptr;
};

// One reward of the pass track: coins or gems by their icon and amount, a hero by its still
// artwork. A reward of level 0 is an empty cell of the tile's width.
class RewardItem : public QWidget {
    Q_OBJECT
public:
    RewardItem(RiveAssetCache& heroes, const BattlePassReward& reward, std::function<void()> onClaim, bool claiming,
               QWidget* parent = nullptr);

    // None for a reward of level 0.
    RewardIcon* icon() const { return _icon; }

private:
    RewardIcon* _icon = nullptr;
};

}  // namespace kestrova
