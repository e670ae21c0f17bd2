#include "ui/battle/battle_marquee.h"

#include "ui/battle/battle_view_style.h"
#include "widgets/kept_picture.h"

#include <QDateTime>
#include <QPainter>
#include <QRegion>

#include <cmath>

namespace kestrova {

namespace style = battle_view_style;

void BattleMarquee::start() {
    _start = QDateTime::currentMSecsSinceEpoch();
}

void BattleMarquee::paint(QPainter& painter, const QRectF& strip, int pageWidth, qreal ratio, bool won, qreal opacity) {
    const QString text = won ? style::kWinnerText : style::kLoserText;
    const QFont font = appFont(font_families::teko, style::kMarqueeSize, 700);
    // Measured once per text: laying the line out again at every frame costs more than its copy.
    if (_advanceWon != won) {
        _advance = QFontMetricsF(font).horizontalAdvance(text);
        _advanceWon = won;
    }
    const qreal advance = _advance;
    keepLine(font, text, strip, ratio, won);
    const qreal elapsed = (QDateTime::currentMSecsSinceEpoch() - _start) / 1000.0;
    const qreal shift = advance > 0 ? std::fmod(elapsed * style::kMarqueeSpeed, advance) : 0;
    painter.save();
    painter.setOpacity(opacity);
    painter.setClipRect(strip);
    // At whole pixels: a copy, where a line placed between pixels would be resampled each frame.
    const QRegion seen = KeptPicture::paintable(painter, strip.toRect());
    for (qreal x = -shift; advance > 0 && x < pageWidth; x += advance)
        KeptPicture::copy(painter, seen, _line, QPoint(qRound(x), int(strip.top())));
    painter.restore();
}

void BattleMarquee::keepLine(const QFont& font, const QString& text, const QRectF& strip, qreal ratio, bool won) {
    const qreal advance = _advance;
    // One copy of the line, drawn once: the tint runs top to bottom, so every copy looks alike.
    const QSize line = (QSizeF(advance + 1, strip.height()) * ratio).toSize();
    if (!(advance > 0 && (_line.size() != line || _lineWon != won)))
        return;
    QLinearGradient tint(0, 0, 0, strip.height());
    if (won) {
        tint.setColorAt(0, palette::white);
        tint.setColorAt(1, withAlpha(palette::accentGreen, 128));
    } else {
        tint.setColorAt(0, withAlpha(palette::white, 128));
        tint.setColorAt(0.6, palette::defeatPurple);
    }
    QPixmap picture(line);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter into(&picture);
    into.setFont(font);
    into.setPen(QPen(QBrush(tint), 1));
    into.drawText(QRectF(0, 0, advance + 1, strip.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
    into.end();
    _line = picture;
    _lineWon = won;
}

}  // namespace kestrova
