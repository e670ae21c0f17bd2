#pragma once

#include <QWidget>

#include <functional>

class QLabel;

namespace kestrova {

class VantorAuraDivider;
struct BattleViewState;

// The centre of a running battle: its message between two rules, "Competir" once the player's
// game is over, and the reward below.
class BattleCentrePanel : public QWidget {
public:
    BattleCentrePanel(std::function<void()> compete, QWidget* parent);

    void setState(const BattleViewState& state);

    // The message grows with its text rather than cut it; the reward stays at the bottom.
    int preferredHeight() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int kGap = 6;
    static constexpr int kRule = 12;

    int messageHeight() const;
    void place();

    VantorAuraDivider* _topRule;
    VantorAuraDivider* _bottomRule;
    QLabel* _title;
    QLabel* _text;
    QWidget* _compete;
    QLabel* _rewardLabel;
    QLabel* _gem;
    QLabel* _prize;
    int _messageHeight = -1;  // of the texts shown, measured once per change
};

}  // namespace kestrova
