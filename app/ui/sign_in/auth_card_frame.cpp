/*
 * Lays out and paints the card used by the standalone pages. The free helpers centre a fixed
 * 852×480 card in any area and paint the card's outline and its dark right panel. AuthCardFrame
 * takes the two half widgets as its own children, sets them over the card's halves and lays the
 * title bar over everything on each resize. It paints the scaled backdrop, the card and the panel
 * beneath them.
 */
#include "ui/sign_in/auth_card_frame.h"

#include "shell/title_bar.h"
#include "theme/colors.h"
#include "theme/containers.h"
#include "ui/sign_in/auth_card_style.h"

#include <QPainter>
#include <QPainterPath>

namespace kestrova {

QRect centredCard(const QRect& area) {
    // For a 1280×720 area the card starts at (214, 120). In an area smaller than the card, the
    // offsets turn negative and the card overflows equally on both sides.
    return QRect(area.left() + (area.width() - auth_card_style::kCardWidth) / 2,
                 area.top() + (area.height() - auth_card_style::kCardHeight) / 2, auth_card_style::kCardWidth,
                 auth_card_style::kCardHeight);
}

void paintCard(QPainter& painter, const QRect& card) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset puts the 1-pixel outline on pixel centres, so the line stays sharp and
    // inside the card.
    shape.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), auth_card_style::kCardRadius,
                         auth_card_style::kCardRadius);
    painter.fillPath(shape, auth_card_style::cardFill);
    painter.setPen(QPen(auth_card_style::cardOutline(), 1));
    painter.drawPath(shape);
    painter.restore();
}

void paintPanel(QPainter& painter, const QRect& panel) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const ContainerDecoration& look = containerDecoration();
    // The panel's radius, kept to half its shorter side.
    const qreal radius = qMin(look.radius, qMin(panel.width(), panel.height()) / 2.0);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(panel), radius, radius);
    painter.fillPath(shape, look.color);
    painter.restore();
}

AuthCardFrame::AuthCardFrame(QWidget* leftHalf, QWidget* rightHalf, QWidget* parent)
    : QWidget(parent), _left(leftHalf), _right(rightHalf) {
    // Reparenting makes the frame own both halves and draw them above its own painting.
    _left->setParent(this);
    _right->setParent(this);
    _titleBar = new VantorAuraTitleBar(this);
    _titleBar->setObjectName(QStringLiteral("titleBar"));
}

QRect AuthCardFrame::cardRect() const {
    return centredCard(rect());
}

QRect AuthCardFrame::leftRect() const {
    const QRect card = cardRect();
    return QRect(card.left(), card.top(), card.width() / 2, card.height());
}

QRect AuthCardFrame::rightRect() const {
    const QRect card = cardRect();
    // The right half takes the remainder, so an odd width loses no pixel: 852 gives 426 and 426,
    // and 853 would give 426 and 427.
    return QRect(card.left() + card.width() / 2, card.top(), card.width() - card.width() / 2, card.height());
}

void AuthCardFrame::resizeEvent(QResizeEvent*) {
    // Cover the window, centred; scaled once per size rather than on every paint.
    const QPixmap picture(QStringLiteral(":/assets/images/bg-login.png"));
    // A missing asset leaves a null pixmap, and only the plain fill is painted.
    _background =
        picture.isNull() ? QPixmap() : picture.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    _left->setGeometry(leftRect());
    _right->setGeometry(rightRect());
    _titleBar->setGeometry(0, 0, width(), VantorAuraTitleBar::kHeight);
    // Raised after the halves are placed, so the title bar stays on top of them.
    _titleBar->raise();
}

void AuthCardFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette::background);
    // The scaled picture is at least as large as the window, so both offsets are zero or negative
    // and the overflow is cut evenly.
    if (!_background.isNull())
        painter.drawPixmap(QPoint((width() - _background.width()) / 2, (height() - _background.height()) / 2),
                           _background);
    paintCard(painter, cardRect());
    // The panel is painted over the card's right half; the half widgets then draw above both.
    paintPanel(painter, rightRect());
}

}  // namespace kestrova
