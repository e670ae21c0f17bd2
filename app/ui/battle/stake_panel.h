#pragma once

#include <QWidget>

#include <optional>
#include <tuple>

class QLabel;
class QLineEdit;
class QStackedWidget;

namespace kestrova {

class AnimatedValue;
class BattleSession;
class VantorAuraElevatedButton;
class VantorAuraIconButton;

// The stake negotiation's panel: both names, the header, the stake and the prize it gives, and
// the player's three actions with the countdown that decides for them. It shows the session and
// acts through it.
class StakePanel : public QWidget {
    Q_OBJECT
public:
    explicit StakePanel(BattleSession& session, QWidget* parent = nullptr);

    // Reads the session again.
    void refresh();
    // Ends the number animations at once (tests, pictures).
    void finishAnimations();

    QLabel* header() const { return _header; }
    QLabel* playerName() const { return _playerName; }
    QLabel* opponentName() const { return _opponentName; }
    QLabel* stakeValue() const { return _value; }
    QLineEdit* stakeField() const { return _field; }
    bool isEditorShown() const;
    QLabel* stakeMoney() const { return _stakeMoney; }
    QLabel* balance() const { return _balance; }
    QLabel* prizeGems() const { return _prizeGems; }
    QLabel* prizeMoney() const { return _prizeMoney; }
    VantorAuraIconButton* minus() const { return _minus; }
    VantorAuraIconButton* plus() const { return _plus; }
    VantorAuraElevatedButton* refuse() const { return _refuse; }
    VantorAuraElevatedButton* change() const { return _change; }
    VantorAuraElevatedButton* accept() const { return _accept; }
    QLabel* countdown() const { return _countdown; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Everything of the session the panel shows.
    using Shown = std::tuple<QString, QString, QString, qint64, bool, bool, qint64, int, bool, bool, bool, bool,
                             std::optional<qint64>>;
    Shown shownOf() const;
    void showNumbers();

    BattleSession& _session;
    QLabel* _playerName;
    QLabel* _opponentName;
    QLabel* _header;
    QStackedWidget* _valueStack;
    QLabel* _value;
    QLineEdit* _field;
    VantorAuraIconButton* _minus;
    VantorAuraIconButton* _plus;
    QLabel* _stakeMoney;
    QLabel* _balance;
    QLabel* _prizeGems;
    QLabel* _prizeMoney;
    QWidget* _actionRow;
    QWidget* _gap;
    VantorAuraElevatedButton* _refuse;
    VantorAuraElevatedButton* _change;
    VantorAuraElevatedButton* _accept;
    QLabel* _countdown;
    AnimatedValue* _stakeCents;
    AnimatedValue* _gems;
    AnimatedValue* _prizeCents;
    std::optional<Shown> _shown;
    bool _behind = false;  // a refresh skipped while hidden
};

}  // namespace kestrova
