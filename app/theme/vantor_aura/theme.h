#pragma once

#include "theme/borders/shape_border.h"
#include "theme/text_style.h"

#include <QColor>
#include <QMargins>
#include <QSize>
#include <QString>

class QApplication;

namespace kestrova {

// The text-field look that every field takes unless its decoration says otherwise.
struct InputDecorationTheme {
    TextStyle hintStyle;
    TextStyle errorStyle;
    QMargins contentPadding;
    QColor hoverColor;
    bool filled = false;
    bool isDense = false;
    bool isCollapsed = false;
    bool floatingLabelAuto = true;
    bool floatingLabelAlignedToStart = true;
    bool alignLabelWithHint = false;
    // One border per state; `border` is the fallback, used only where no state slot applies.
    ShapeBorderPtr enabledBorder;
    ShapeBorderPtr disabledBorder;
    ShapeBorderPtr focusedBorder;
    ShapeBorderPtr errorBorder;
    ShapeBorderPtr focusedErrorBorder;
    ShapeBorderPtr border;
};

// What the theme gives every elevated button whose own style leaves it unset.
struct ElevatedButtonTheme {
    ShapeBorderPtr shape;
    QColor backgroundColor;
    QColor foregroundColor;
    TextStyle textStyle;
    QSize maximumSize;
    bool splash = false;
};

// The application theme: a light-brightness base in which only these values are the design's.
struct VantorAuraTheme {
    QColor scaffoldBackground;
    QString defaultFontFamily;
    TextStyle displayMedium;
    TextStyle tabBarLabel;
    TextStyle bodyMedium;  // plain body text: 14 px, regular weight, the default family
    QColor primary;        // the blue accent of controls that set no colour of their own (spinners)
    InputDecorationTheme inputDecorationTheme;
    ElevatedButtonTheme elevatedButtonTheme;

    // Which input border shows for a field's state, as the theme's slots resolve it.
    ShapeBorderPtr inputBorderFor(bool enabled, bool focused, bool hasError) const;
};

const VantorAuraTheme& vantorAura();

// Makes the theme the application's: bundled fonts loaded, default font and window colour set.
void installTheme(QApplication& application);

}  // namespace kestrova
