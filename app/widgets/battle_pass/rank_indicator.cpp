/*
 * Draws the player's pass level in a 150 px view that passes mouse events to what lies beneath.
 * When there is a paid pass and an image, a hidden RemotePicture child loads the decorator, and
 * each time it reports `loaded` this view repaints. Paint draws the decorator first, cover-fitted
 * and lifted 5 px, then the ring's disc, its track, the progress arc, the level number and the
 * label.
 */
#include "widgets/battle_pass/rank_indicator.h"

#include "theme/battle_pass_colors.h"
#include "theme/vantor_aura/theme.h"
#include "widgets/remote_picture.h"

#include <QPainter>

#include <algorithm>

namespace kestrova {

namespace {
namespace colors = battle_pass_colors;
constexpr qreal kStroke = 7;
constexpr int kDecoratorLift = 5;
}  // namespace

RankIndicator::RankIndicator(qint64 level, double fraction, QString label, bool hasPaidPass,
                             const QString& decoratorImage, QWidget* parent)
    : QWidget(parent), _level(level), _fraction(std::clamp(fraction, 0.0, 1.0)), _label(std::move(label)) {
    setFixedSize(kDecorator, kDecorator);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (hasPaidPass && !decoratorImage.isEmpty()) {
        // Loaded here, drawn by this view with cover fit.
        _decorator = new RemotePicture(decoratorImage, kDecorator, false, this);
        // The child is only a loader: it stays hidden and this view draws its picture.
        _decorator->hide();
        connect(_decorator, &RemotePicture::loaded, this, qOverload<>(&QWidget::update));
    }
}

void RankIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Until the picture has loaded it is null, and only the ring is drawn.
    if (_decorator != nullptr && !_decorator->picture().isNull()) {
        const QPixmap& picture = _decorator->picture();
        const QRectF target(0, -kDecoratorLift, kDecorator, kDecorator);
        const QSizeF source = picture.deviceIndependentSize();
        // The larger of the two ratios makes the picture cover the whole target. A 300 by 200
        // picture scales by 0.75 to 225 by 150, centred, with the sides cut off by the clip.
        const qreal scale = std::max(target.width() / source.width(), target.height() / source.height());
        const QSizeF shown = source * scale;
        const QRectF drawn(target.center().x() - shown.width() / 2, target.center().y() - shown.height() / 2,
                           shown.width(), shown.height());
        painter.save();
        painter.setClipRect(target);
        // The source rectangle is in the pixmap's device pixels, so a high-DPI picture is drawn
        // whole into the scaled rectangle.
        painter.drawPixmap(drawn, picture, QRectF(QPointF(0, 0), picture.size()));
        painter.restore();
    }
    // The 90 px ring sits centred in the 150 px view, at (30, 30).
    const QRectF ring((kDecorator - kRing) / 2.0, (kDecorator - kRing) / 2.0, kRing, kRing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors::ringDisc);
    painter.drawEllipse(ring);
    // Inset by half the 7 px stroke, so the track band lies within the disc's edge.
    const QRectF stroke = ring.adjusted(kStroke / 2, kStroke / 2, -kStroke / 2, -kStroke / 2);
    QPen pen(colors::ringTrack, kStroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(stroke);
    if (_fraction > 0) {
        pen.setColor(colors::ringProgress);
        painter.setPen(pen);
        // As for the mission ring, the arc starts at the top and runs clockwise; the span is in
        // sixteenths of a degree.
        painter.drawArc(stroke, 90 * 16, -int(std::lround(_fraction * 360 * 16)));
    }
    TextStyle number = vantorAura().displayMedium;
    number.size = 44;
    number.weight = 700;
    TextStyle label = vantorAura().bodyMedium;
    label.size = 14;
    painter.setPen(palette::white);
    painter.setFont(number.font());
    // The number sits at the bottom of the top 58% of the ring, starting 8 px down; the label
    // hangs from that line in a band 30% of the ring high.
    const QRectF top(ring.left(), ring.top() + 8, ring.width(), ring.height() * 0.58);
    painter.drawText(top, Qt::AlignHCenter | Qt::AlignBottom, QString::number(_level));
    painter.setFont(label.font());
    painter.setPen(withAlpha(palette::white, 200));
    const QRectF bottom(ring.left(), top.bottom(), ring.width(), ring.height() * 0.3);
    painter.drawText(bottom, Qt::AlignHCenter | Qt::AlignTop, _label);
}

}  // namespace kestrova
