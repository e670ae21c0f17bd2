#pragma once

#include <QPixmap>
#include <QRectF>
#include <QtGlobal>

#include <optional>

class QFont;
class QPainter;

namespace kestrova {

// The result's running line: "WINNER..." or "DERROTA!" moving right to left along its strip, at a
// speed that follows the clock.
class BattleMarquee {
public:
    // The line runs from now.
    void start();
    // Draws the line on `strip` of a page `pageWidth` wide, at `ratio` device pixels per pixel.
    void paint(QPainter& painter, const QRectF& strip, int pageWidth, qreal ratio, bool won, qreal opacity);

private:
    // One copy of the line, drawn again only when its size or text changes.
    void keepLine(const QFont& font, const QString& text, const QRectF& strip, qreal ratio, bool won);

    qint64 _start = 0;
    QPixmap _line;
    bool _lineWon = false;
    qreal _advance = 0;
    std::optional<bool> _advanceWon;  // which line `_advance` measures
};

}  // namespace kestrova
