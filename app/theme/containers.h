#pragma once

#include <QColor>

namespace kestrova {

// A rounded-rectangle box look: fill, corner radius, no outline.
struct ContainerDecoration {
    QColor color;
    qreal radius = 0;
};

// 0xFF161721 with corner radius 50: the guided-tour and transaction dialogs.
const ContainerDecoration& containerDecoration();

}  // namespace kestrova
