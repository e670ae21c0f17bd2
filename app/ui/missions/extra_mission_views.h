#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QStackedWidget;

namespace kestrova {

class ExtraMissionRow;
class ExtraMissionStakeBox;
class ExtraMissionState;
class VantorAuraElevatedButton;

// The extra missions' panel, a view over the offer's ExtraMissionState: the time left, the tier's
// lives and the balance, the stake boxes, the level, the missions and the reward with the two ways
// out. The player's taps go to the state; refresh() shows what the state holds now.
class ExtraMissionPanel : public QWidget {
    Q_OBJECT
public:
    // `coins` is the player's balance, shown as it was when the offer came.
    ExtraMissionPanel(ExtraMissionState& state, qint64 coins, QWidget* parent);

    void refresh();

private:
    ExtraMissionState* _state;
    QLabel* _time = nullptr;
    QLabel* _stakeError = nullptr;
    QLineEdit* _stakeField = nullptr;
    ExtraMissionStakeBox* _typedBox = nullptr;
    QList<ExtraMissionStakeBox*> _presetBoxes;
    QList<ExtraMissionRow*> _rows;
    QLabel* _footerGems = nullptr;
    QLabel* _footerMoney = nullptr;
    VantorAuraElevatedButton* _accept = nullptr;
    QStackedWidget* _acceptSlot = nullptr;
};

}  // namespace kestrova
