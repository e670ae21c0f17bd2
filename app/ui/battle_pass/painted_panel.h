#pragma once

#include "widgets/painted_box.h"

namespace kestrova {

// A panel of the battle pass drawn by a painter behind its children, antialiased; a press on it
// goes no further.
class PaintedPanel : public PaintedBox {
public:
    explicit PaintedPanel(Paint paint, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace kestrova
