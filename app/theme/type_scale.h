#pragma once

#include <QtGlobal>

// The steps text comes in: sizes in logical pixels, smallest first, and the weights. A style
// header names the step it takes (`.withSize(type_scale::lead)`), as an area's colours name the
// palette's tokens, so that the scale stays in one place and the meaning in the style's own name.
// A size the scale lacks is a new step here, never a number in a style header.
namespace kestrova::type_scale {

inline constexpr qreal micro = 11;         // notes under a figure, hints
inline constexpr qreal caption = 12;       // small print, a field's word
inline constexpr qreal footnote = 13;      // a tooltip's lines
inline constexpr qreal body = 14;          // running text
inline constexpr qreal bodyLarge = 15;     // a table's cells
inline constexpr qreal lead = 16;          // the first line of a box, labels on teko
inline constexpr qreal subtitle = 18;      // a column's head
inline constexpr qreal title = 20;         // a section's heading
inline constexpr qreal headline = 24;      // a figure that stands out
inline constexpr qreal dialogTitle = 28;   // a dialog's title
inline constexpr qreal display = 32;       // a page's or panel's title
inline constexpr qreal displayMid = 36;    // a step's number
inline constexpr qreal displayLarge = 40;  // the battle button's word
inline constexpr qreal hero = 44;          // a page's headline

inline constexpr int regular = 400;
inline constexpr int medium = 500;
inline constexpr int semiBold = 600;
inline constexpr int bold = 700;

}  // namespace kestrova::type_scale
