/*
 * Holds the named gradients of the design. Each is built once in a function-local static and
 * returned by reference. The local helpers fix the direction through pairs of `Alignment` points.
 * Stops outside 0..1 are resolved later by `GradientColors::qtStops` when a shader is built.
 */
#include "theme/gradients.h"

#include "theme/colors.h"

namespace kestrova {

namespace {

// Runs from the middle of the top edge to the middle of the bottom edge.
LinearGradient topToBottom(QList<QColor> colors, QList<qreal> stops = {}) {
    return LinearGradient(std::move(colors), std::move(stops), Alignment::topCenter(), Alignment::bottomCenter());
}

LinearGradient leftToRight(QList<QColor> colors, QList<qreal> stops = {}) {
    return LinearGradient(std::move(colors), std::move(stops), Alignment::centerLeft(), Alignment::centerRight());
}

// Stop 0 lies at the right edge, so the colours run leftward.
LinearGradient rightToLeft(QList<QColor> colors, QList<qreal> stops = {}) {
    return LinearGradient(std::move(colors), std::move(stops), Alignment::centerRight(), Alignment::centerLeft());
}

}  // namespace

const LinearGradient& goldGradient() {
    // With no stops, the three colours sit at 0, 0.5 and 1. The dark middle colour lands halfway
    // down.
    static const LinearGradient g = topToBottom({argb(0xFFF8C456), argb(0xFF0F1115), argb(0xFFF0E9DB)});
    return g;
}

const LinearGradient& silverGradient() {
    static const LinearGradient g = topToBottom({argb(0xFF979FB4), argb(0xFF0F1115), argb(0xFFDBE2F0)});
    return g;
}

const LinearGradient& copperGradient() {
    static const LinearGradient g = topToBottom({argb(0xFFB8722E), argb(0xFF0F1115), argb(0xFFFAE5D1)});
    return g;
}

const LinearGradient& battleRankGradient() {
    // It renders the same as `premiumAcquiredGradient`, but compares unequal with it, because
    // equality checks the stored stops, and only that one stores {0, 1}.
    static const LinearGradient g = topToBottom({argb(0x00999999), palette::white});
    return g;
}

const LinearGradient& vsGradient() {
    // The transparent middle colour sits at 0.8, so the fade lies low and the last fifth climbs to
    // the light colour.
    static const LinearGradient g = topToBottom({palette::bronze, argb(0x007A5C29), argb(0xFFC6C1B1)}, {0, 0.8, 1});
    return g;
}

const LinearGradient& playerScoreGradient() {
    // It is solid green up to 1.5% of the width, then fades until it is fully transparent from 75%
    // on.
    static const LinearGradient g = leftToRight({palette::accentGreen, argb(0x0055FB53)}, {0.015, 0.75});
    return g;
}

const LinearGradient& playerScoreBackgroundGradient() {
    static const LinearGradient g = rightToLeft({argb(0x99000E00), argb(0x990AA40A)}, {0, 0.8715});
    return g;
}

const LinearGradient& opponentScoreGradient() {
    // It mirrors the player's score gradient, running from the right edge.
    static const LinearGradient g = rightToLeft({palette::opponentPurple, argb(0x006200C3)}, {0.07, 0.81});
    return g;
}

const LinearGradient& opponentScoreBackgroundGradient() {
    // It uses the same stops as the player's background, mirrored left to right, with the
    // opponent's purple.
    static const LinearGradient g = leftToRight({argb(0x99000E00), argb(0x996200C3)}, {0, 0.8715});
    return g;
}

const LinearGradient& premiumAcquiredGradient() {
    static const LinearGradient g = topToBottom({argb(0x00999999), palette::white}, {0, 1});
    return g;
}

const LinearGradient& referralBoxGradient() {
    static const LinearGradient g = rightToLeft({argb(0xFF8A38F5), palette::accentGreen}, {0.0112, 0.9899});
    return g;
}

const LinearGradient& commonGradient() {
    // The top 15% stays fully transparent, then it fades in to grey at the bottom. The next two
    // gradients use the same layout.
    static const LinearGradient g = topToBottom({argb(0x00FFFFFF), argb(0xFF999999)}, {0.15, 1});
    return g;
}

const LinearGradient& selectedGradient() {
    static const LinearGradient g = topToBottom({argb(0x0028251E), argb(0xFFBBA037)}, {0.15, 1});
    return g;
}

const LinearGradient& obtainedGradient() {
    static const LinearGradient g = topToBottom({argb(0x001E2328), argb(0xFF259B02)}, {0.15, 1});
    return g;
}

const LinearGradient& legendaryGradient() {
    static const LinearGradient g =
        topToBottom({argb(0xFFFFCC00), argb(0xFF322D22), argb(0xFFFFE063)}, {0.01, 0.945, 1.04});
    return g;
}

}  // namespace kestrova
