#pragma once

#include "core/text_input_formatter.h"

#include <QList>

#include <memory>

class QLineEdit;

namespace kestrova {

// Runs every edit the user makes in `field` through `formatters`, in order, and shows the result
// with its selection.
void applyTextInputFormatters(QLineEdit* field, QList<std::shared_ptr<const TextInputFormatter>> formatters);

}  // namespace kestrova
