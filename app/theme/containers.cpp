/*
 * Builds the shared container look on first call and returns it by reference.
 */
#include "theme/containers.h"

#include "theme/colors.h"

namespace kestrova {

const ContainerDecoration& containerDecoration() {
    static const ContainerDecoration decoration{palette::containerFill, 50};
    return decoration;
}

}  // namespace kestrova
