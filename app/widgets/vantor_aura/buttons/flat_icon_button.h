#pragma once

#include "widgets/vantor_aura/buttons/button_base.h"

#include <qcoro6/qcoro/qcorotask.h>

namespace kestrova {

// The header's buy-coins button: a small hexagon with a gold inner outline. Its callback is
// awaited; until it ends the button is busy (disabled, in its resting colours), and the busy
// state clears however the callback ends.
class VantorAuraFlatIconButton : public VantorAuraButtonBase {
    Q_OBJECT
public:
    struct Params {
        ButtonIcon icon;    // required; drawn 20 wide whatever its own size
        QColor hoverColor;  // required
        std::function<QCoro::Task<>()> onPressed;
        QColor color;  // required
    };

    explicit VantorAuraFlatIconButton(Params params, QWidget* parent = nullptr);

    void setParams(Params params);
    bool isBusy() const { return _busy; }
    ResolvedButtonLook look() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr qreal kIconSize = 20;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QCoro::Task<> _runPressed();
    void _setBusy(bool busy);

    Params _params;
    bool _busy = false;
};

}  // namespace kestrova
