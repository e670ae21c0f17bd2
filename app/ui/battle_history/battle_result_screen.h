#pragma once

#include "models/api/battle.h"
#include "theme/colors.h"
#include "ui/battle_history/battle_texts.h"

#include <QColor>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace kestrova {

class AppServices;
class BattleResultState;
class VantorAuraSquaredIconButton;
class TextLinkButton;

// What lies around the result dialog: from the history a dim barrier that closes it when
// clicked; from the battle page a clear one that does nothing.
struct ResultBarrier {
    QColor color = palette::transparent;
    bool closes = false;
};

// One finished battle: the outcome, both players' scores, the score by metric and the gems won
// from the battle and from the extra mission, with details on hover. It covers the window it is
// shown in: a dialog layer of the router, or the page of its route. A view over its
// BattleResultState.
class BattleResultScreen : public QWidget {
    Q_OBJECT
public:
    using Barrier = ResultBarrier;
    static Barrier historyBarrier();

    // `onClose` runs instead of the dialog's own closing on the close button.
    BattleResultScreen(AppServices& services, QString publicId, std::function<void()> onClose = {},
                       Barrier barrier = {}, QWidget* parent = nullptr);
    ~BattleResultScreen() override;

    const QString& publicId() const;
    bool isLoading() const;
    const std::optional<Battle>& battle() const;
    BattleResultState& state() const { return *_state; }
    QString title() const;
    // The reward under the pointer (0 the extra mission, 1 the battle) and where the pointer is,
    // in this view's coordinates; none hides the details.
    void hoverReward(std::optional<int> index, QPoint position = {});
    std::optional<int> hoveredReward() const { return _hovered; }
    QWidget* tooltip() const { return _tooltip; }
    QWidget* panel() const { return _panel; }
    VantorAuraSquaredIconButton* closeButton() const { return _close; }
    TextLinkButton* helpButton() const { return _help; }

    // Runs the close button's action.
    void close();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void closeDialog();
    // After the click that asks for it is over: what it runs may take this view away.
    void later(const QString& where, std::function<void()> action);
    void showHelp();
    void rebuild();
    void place();
    void buildTooltip();

    AppServices& _services;
    std::function<void()> _onClose;
    Barrier _barrier;
    BattleResultState* _state;
    std::optional<int> _hovered;
    QPoint _tooltipPosition;

    QWidget* _panel;
    QWidget* _body = nullptr;
    QWidget* _tooltip = nullptr;
    VantorAuraSquaredIconButton* _close;
    TextLinkButton* _help = nullptr;
};

}  // namespace kestrova
