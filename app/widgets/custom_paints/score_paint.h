#pragma once

#include "theme/gradient.h"

#include <QColor>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRawFont>
#include <QRect>
#include <QRectF>
#include <QString>

#include <array>
#include <deque>

class QPainter;

namespace kestrova {

// The painting shared by the battle page and the overlay window: both draw the players' score
// cards with their scores in them.

// Scores in bold Teko, each centred in its box and smaller when it would not fit. A score is
// measured and drawn several times for each change, and a lively game changes it ten times a
// second: the layout and the ink of the last few texts are kept, and each glyph is drawn once into
// a picture that its later draws copy.
class FittedScores {
public:
    // `text` centred in `box` at `size`, smaller when it would not fit; nothing when none of its
    // glyphs falls where `painter` may draw now.
    void draw(QPainter& painter, const QRectF& box, const QString& text, qreal size, const QColor& colour);
    // Where the glyphs that draw puts down land (their ink, antialiased edges included): they may
    // reach beyond `box`.
    QRect ink(const QRectF& box, const QString& text, qreal size);

private:
    struct Fitted {
        QString text;
        qreal size = 0;
        QRectF box;
        QGlyphRun glyphs;
        QRect ink;
    };
    const Fitted& fitted(const QRectF& box, const QString& text, qreal size);
    struct Face {
        int pixelSize;
        QRawFont font;
    };
    static constexpr int kPhases = 2;
    struct GlyphPicture {
        quint32 glyph = 0;
        int pixelSize = 0;
        qreal scale = 1;
        QPoint phase;  // where the glyph's origin falls in its device pixel, in steps of kPhases
        QColor colour;
        QImage image;
        QPoint offset;  // of the picture's top left from the origin's device pixel
    };
    const GlyphPicture& glyphPicture(const QRawFont& font, quint32 glyph, qreal scale, QPoint phase,
                                     const QColor& colour);
    // The face at each pixel size met: the size given, and those a long number was fitted at.
    const QRawFont& face(int pixelSize);

    // A number's old and new texts, for each of a few boxes.
    std::array<Fitted, 8> _kept;
    size_t _next = 0;
    std::deque<Face> _faces;
    std::deque<GlyphPicture> _glyphPictures;
};

// A score card: `outline` (fractions of `box`) filled with `fill`, its side `sideWidth` wide in
// `side`, corners rounded by `radius`.
void drawScoreCard(QPainter& painter, const QRectF& box, const QList<QPointF>& outline, const LinearGradient& fill,
                   const LinearGradient& side, qreal sideWidth, qreal radius);

}  // namespace kestrova
