/*
 * Resolves a text style into a font and builds the shared named styles. Each named style is a
 * function-local static, built once on first call and returned by reference. Callers derive
 * variants through the with* copies, which leave the shared object unchanged.
 */
#include "theme/text_style.h"

#include "theme/colors.h"
#include "theme/fonts.h"

namespace kestrova {

QString TextStyle::resolvedFamily() const {
    return family.isEmpty() ? font_families::proximaNova : family;
}

QFont TextStyle::font() const {
    QFont result = appFont(resolvedFamily(), size, weight);
    // Zero leaves the font's own spacing alone. Any other value is set in absolute pixels, so
    // tabTooltipText's 1 adds one pixel between letters.
    if (letterSpacing != 0)
        result.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return result;
}

TextStyle TextStyle::withSize(qreal value) const {
    // Returns a changed copy; the original, often a shared static, is left as it was.
    TextStyle copy = *this;
    copy.size = value;
    return copy;
}

TextStyle TextStyle::withWeight(int value) const {
    TextStyle copy = *this;
    copy.weight = value;
    return copy;
}

TextStyle TextStyle::withColor(const QColor& value) const {
    TextStyle copy = *this;
    copy.color = value;
    return copy;
}

const TextStyle& onContainer() {
    static const TextStyle style{font_families::poppins, 12, 700, palette::white};
    return style;
}

const TextStyle& shadowedOnContainer() {
    static const TextStyle style = [] {
        // Starts from onContainer's values so the two styles stay alike except for the shadow. The
        // shadow is black, offset 4 right and 4 down, with blur 0, which gives a hard edge.
        TextStyle s = onContainer();
        s.shadow = TextShadow{palette::black, QPointF(4, 4), 0};
        return s;
    }();
    return style;
}

const TextStyle& tableHistoryTitle() {
    static const TextStyle style{font_families::teko, 16, 500, palette::tableHead};
    return style;
}

const TextStyle& headline4() {
    static const TextStyle style{font_families::satoshi, 24, 700, palette::white};
    return style;
}

const TextStyle& base() {
    static const TextStyle style{font_families::satoshi, 16, 500, palette::mutedLabel};
    return style;
}

const TextStyle& snackBarText() {
    // Sets no family and no colour: resolvedFamily supplies the default family, and the colour
    // comes from whatever the caller passes to resolvedColor.
    static const TextStyle style{QString(), 16, 400};
    return style;
}

const TextStyle& checkboxErrorText() {
    static const TextStyle style{font_families::proximaNova, 14, 400, feedback_colors::formError};
    return style;
}

const TextStyle& tabTooltipText() {
    static const TextStyle style{
        .family = font_families::teko, .size = 14, .weight = 400, .color = palette::white, .letterSpacing = 1};
    return style;
}

}  // namespace kestrova
