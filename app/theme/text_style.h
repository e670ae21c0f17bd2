#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

#include <optional>

namespace kestrova {

struct TextShadow {
    QColor color;
    QPointF offset;
    qreal blurRadius = 0;
};

// A named text look: sizes are logical pixels; an empty family or an unset colour is inherited
// (the family from the theme's default, the colour from where the text is drawn).
struct TextStyle {
    QString family;
    qreal size = 14;
    int weight = 400;
    std::optional<QColor> color;
    qreal letterSpacing = 0;
    std::optional<qreal> height;  // line height as a multiple of the size
    std::optional<TextShadow> shadow;

    // The font, with the default family filled in when the style leaves it blank.
    QFont font() const;
    QString resolvedFamily() const;
    // The colour, or `inherited` when the style sets none.
    QColor resolvedColor(const QColor& inherited) const { return color.value_or(inherited); }

    TextStyle withSize(qreal value) const;
    TextStyle withWeight(int value) const;
    TextStyle withColor(const QColor& value) const;
};

// Shared styles of the common screens.
const TextStyle& onContainer();          // Poppins 12 w700 white
const TextStyle& shadowedOnContainer();  // onContainer with a hard black shadow at (4, 4)
const TextStyle& tableHistoryTitle();    // Teko 16 w500 0xFFB9B9B9
const TextStyle& headline4();            // Satoshi 24 w700 white
const TextStyle& base();                 // Satoshi 16 w500 0xFF777E90
const TextStyle& snackBarText();         // 16 w400, default family, colour from the request
const TextStyle& checkboxErrorText();    // ProximaNova 14 w400 0xFFFE1A59
const TextStyle& tabTooltipText();       // Teko 14 w400 white, letter spacing 1

}  // namespace kestrova
