#include "widgets/custom_paints/score_paint.h"

#include "theme/borders/custom_border.h"
#include "theme/fonts.h"
#include "widgets/kept_picture.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestrova {

void FittedScores::draw(QPainter& painter, const QRectF& box, const QString& text, qreal size,
                        const QColor& colour) {
    const Fitted& score = fitted(box, text, size);
    // A new score repaints its own number alone: the other is not drawn to be clipped away.
    if (score.ink.isEmpty() || KeptPicture::paintable(painter, score.ink).isEmpty())
        return;
    const QTransform& toDevice = painter.deviceTransform();
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() != toDevice.m22() || toDevice.m11() <= 0) {
        painter.setPen(colour);
        painter.drawGlyphRun(QPointF(), score.glyphs);
        return;
    }
    // Glyphs this large are filled from their outlines on every draw (the raster engine keeps only
    // glyphs up to 64 pixels rendered): each is drawn once into a picture and copied from then on.
    const QList<quint32> glyphs = score.glyphs.glyphIndexes();
    const QList<QPointF> positions = score.glyphs.positions();
    const QRawFont font = score.glyphs.rawFont();
    const qreal scale = toDevice.m11();
    const QTransform toLogical = toDevice.inverted();
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const QPointF onDevice = toDevice.map(positions[i]);
        // Half a pixel is as near as glyphs are placed: at these sizes a quarter of a pixel off
        // shows nowhere.
        const QPointF steps(std::round(onDevice.x() * kPhases), std::round(onDevice.y() * kPhases));
        const QPoint whole(int(std::floor(steps.x() / kPhases)), int(std::floor(steps.y() / kPhases)));
        const QPoint phase(int(steps.x()) - whole.x() * kPhases, int(steps.y()) - whole.y() * kPhases);
        const GlyphPicture& picture = glyphPicture(font, glyphs[i], scale, phase, colour);
        if (!picture.image.isNull())
            painter.drawImage(toLogical.map(QPointF(whole + picture.offset)), picture.image);
    }
}

const FittedScores::GlyphPicture& FittedScores::glyphPicture(const QRawFont& font, quint32 glyph, qreal scale,
                                                            QPoint phase, const QColor& colour) {
    const int pixelSize = int(font.pixelSize());
    for (const GlyphPicture& kept : _glyphPictures)
        if (kept.glyph == glyph && kept.pixelSize == pixelSize && kept.scale == scale && kept.phase == phase &&
            kept.colour == colour)
            return kept;
    // Figures, a point and a sign at a size or two, over a few phases: a long game stays well within.
    constexpr size_t kMostKept = 128;
    if (_glyphPictures.size() >= kMostKept)
        _glyphPictures.clear();
    GlyphPicture& picture = _glyphPictures.emplace_back();
    picture.glyph = glyph;
    picture.pixelSize = pixelSize;
    picture.scale = scale;
    picture.phase = phase;
    picture.colour = colour;
    const QRectF bounds = font.boundingRect(glyph);
    if (bounds.isEmpty())
        return picture;  // nothing to draw: no picture
    const QPointF origin = QPointF(phase) / kPhases;
    // An antialiased edge may reach a pixel past the outline's bounds.
    const QRect area = QRectF(bounds.topLeft() * scale + origin, bounds.size() * scale)
                           .toAlignedRect()
                           .adjusted(-1, -1, 1, 1);
    picture.image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    picture.image.fill(Qt::transparent);
    picture.offset = area.topLeft();
    QPainter into(&picture.image);
    into.setRenderHint(QPainter::Antialiasing);
    into.translate(origin - QPointF(area.topLeft()));
    into.scale(scale, scale);
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF()});
    into.setPen(colour);
    into.drawGlyphRun(QPointF(), run);
    into.end();
    // Drawn at the device's own scale, one pixel of it to one pixel of the device.
    picture.image.setDevicePixelRatio(scale);
    return picture;
}

QRect FittedScores::ink(const QRectF& box, const QString& text, qreal size) {
    return fitted(box, text, size).ink;
}

const QRawFont& FittedScores::face(int pixelSize) {
    for (const Face& face : _faces)
        if (face.pixelSize == pixelSize)
            return face.font;
    return _faces.emplace_back(Face{pixelSize, QRawFont::fromFont(appFont(font_families::teko, pixelSize, 700))}).font;
}

const FittedScores::Fitted& FittedScores::fitted(const QRectF& box, const QString& text, qreal size) {
    for (const Fitted& kept : _kept)
        if (kept.size == size && kept.box == box && kept.text == text)
            return kept;
    Fitted& score = _kept[_next++ % _kept.size()];
    score.text = text;
    score.size = size;
    score.box = box;

    // A score is figures, a point and a sign, which no shaping changes: each glyph is placed by its
    // own advance, kerning included, and the line is not laid out again for each new number.
    const auto layOut = [&text](const QRawFont& font, QList<quint32>& glyphs, QList<QPointF>& advances) {
        glyphs = font.glyphIndexesForString(text);
        advances = font.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
        qreal width = 0;
        for (const QPointF& advance : std::as_const(advances))
            width += advance.x();
        return width;
    };
    int pixelSize = std::max(1, int(std::lround(size)));
    QList<quint32> glyphs;
    QList<QPointF> advances;
    qreal width = layOut(face(pixelSize), glyphs, advances);
    if (width > box.width() && width > 0) {
        // Down a sixteenth of the size at a time: the glyphs of a growing number are drawn at a few
        // sizes over a game, not at a new one with each of its widths.
        const int step = std::max(1, int(std::lround(size / 16)));
        pixelSize = std::max(1, int(size * box.width() / width) / step * step);
        width = layOut(face(pixelSize), glyphs, advances);
    }
    const QRawFont& font = face(pixelSize);

    // Centred in the box, the line's ascent and descent with it, as a label centres its text.
    const qreal baseline = box.top() + (box.height() - font.ascent() - font.descent()) / 2 + font.ascent();
    QPointF at(box.left() + (box.width() - width) / 2, baseline);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    QRectF ink;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        positions.append(at);
        ink |= font.boundingRect(glyphs[i]).translated(at);
        at += advances[i];
    }
    score.glyphs = QGlyphRun();
    score.glyphs.setRawFont(font);
    score.glyphs.setGlyphIndexes(glyphs);
    score.glyphs.setPositions(positions);
    // An antialiased edge may reach a pixel past the outline's bounds.
    constexpr int kFringe = 1;
    score.ink = ink.isEmpty() ? QRect() : ink.toAlignedRect().adjusted(-kFringe, -kFringe, kFringe, kFringe);
    return score;
}

void drawScoreCard(QPainter& painter, const QRectF& box, const QList<QPointF>& outline, const LinearGradient& fill,
                   const LinearGradient& side, qreal sideWidth, qreal radius) {
    const VantorAuraCustomBorder card(outline, BorderSide::solid(palette::white, sideWidth), std::nullopt, side,
                                      radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(card.outerPath(box), QBrush(fill.shaderFor(box)));
    painter.restore();
    card.paint(painter, box);
}

}  // namespace kestrova
