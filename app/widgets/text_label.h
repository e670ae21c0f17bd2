#pragma once

#include "theme/text_style.h"

#include <QColor>
#include <QString>
#include <Qt>

#include <optional>

class QLabel;
class QWidget;

namespace kestrova {

struct LabelOptions {
    bool wordWrap = false;
    Qt::Alignment alignment = {};  // none: the label's own
    Qt::TextFormat format = Qt::AutoText;
    std::optional<QColor> linkColor;
};

// A label drawn in `style`: its font and its colour (white where the style sets none).
QLabel* textLabel(const QString& text, const TextStyle& style, const LabelOptions& options = {},
                  QWidget* parent = nullptr);
// The same look for a label made otherwise (a subclass, say).
void applyTextStyle(QLabel* label, const TextStyle& style, const LabelOptions& options = {});

}  // namespace kestrova
