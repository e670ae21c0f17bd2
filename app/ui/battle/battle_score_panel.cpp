#include "ui/battle/battle_score_panel.h"

#include "core/formatters.h"
#include "theme/borders/custom_border.h"
#include "ui/battle/battle_view_pieces.h"
#include "ui/battle/battle_view_rules.h"
#include "ui/battle/battle_view_style.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kestrova {

namespace style = battle_view_style;

BattleScorePanel::BattleScorePanel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BattleScorePanel::setState(const BattleViewState& state) {
    const double mine = state.myPlayer ? state.myPlayer->score().value_or(0.0) : 0.0;
    const double theirs = state.opponent ? state.opponent->score().value_or(0.0) : 0.0;
    const std::pair<int, int> shares = battle_view::getVantorSizes(state);
    if (mine == _mine && theirs == _theirs && shares == _shares)
        return;
    // Only what changed is drawn again, kept and sent to the display: the old and the new glyphs
    // of a number, the bar. Each apart, as the display takes them: their bounding box is most of
    // the panel.
    QRegion dirty;
    if (mine != _mine)
        dirty += numberChange(myNumber(), _mine, mine);
    if (theirs != _theirs)
        dirty += numberChange(theirNumber(), _theirs, theirs);
    if (shares != _shares)
        dirty += barBox().toAlignedRect().adjusted(-kBarFringe, -kBarFringe, kBarFringe, kBarFringe);
    _mine = mine;
    _theirs = theirs;
    _shares = shares;
    dirty &= drawn();
    _picture.markStale(dirty);
    update(dirty);
}

void BattleScorePanel::setOpacity(qreal opacity) {
    if (opacity == _opacity)
        return;
    _opacity = opacity;
    update(drawn());
}

void BattleScorePanel::paintEvent(QPaintEvent*) {
    if (_opacity <= 0)
        return;
    // Drawn once per score; the result's running line repaints across it many times a second.
    QPainter painter(this);
    painter.setOpacity(_opacity);
    _picture.paint(
        *this, painter, [this](QPainter& into) { draw(into); }, drawn());
}

QRect BattleScorePanel::drawn() const {
    const int half = std::max({style::kScoreCard.width() + style::kScoreCardGap / 2, style::kVs.width() / 2,
                               style::kBar.width() / 2}) +
                     kEdgeRoom;
    return QRect(width() / 2 - half, 0, 2 * half, height());
}

QRectF BattleScorePanel::myCard() const {
    const qreal cardsWidth = 2 * style::kScoreCard.width() + style::kScoreCardGap;
    return QRectF(width() / 2.0 - cardsWidth / 2, 0, style::kScoreCard.width(), style::kScoreCard.height());
}

QRectF BattleScorePanel::theirCard() const {
    return QRectF(width() / 2.0 + style::kScoreCardGap / 2.0, 0, style::kScoreCard.width(), style::kScoreCard.height());
}

QRectF BattleScorePanel::myNumber() const {
    return myCard().adjusted(style::kScoreOuterPad, 0, -style::kScoreInnerPad, 0);
}

QRectF BattleScorePanel::theirNumber() const {
    return theirCard().adjusted(style::kScoreInnerPad, 0, -style::kScoreOuterPad, 0);
}

QRect BattleScorePanel::numberChange(const QRectF& number, double from, double to) {
    return _scores.ink(number, scoreText(from), style::kScoreSize) |
           _scores.ink(number, scoreText(to), style::kScoreSize);
}

QRectF BattleScorePanel::barBox() const {
    return QRectF(width() / 2.0 - style::kBar.width() / 2.0, height() - style::kBar.height(), style::kBar.width(),
                  style::kBar.height());
}

void BattleScorePanel::drawFrame(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    drawScoreCard(painter, myCard(), style::kPlayerCard, playerScoreBackgroundGradient(), playerScoreGradient(),
                  style::kScoreCardSide, 4);
    drawScoreCard(painter, theirCard(), style::kOpponentCard, opponentScoreBackgroundGradient(),
                  opponentScoreGradient(), style::kScoreCardSide, 4);
    const QRectF vs(width() / 2.0 - style::kVs.width() / 2.0, height() - style::kVsBottom - style::kVs.height(),
                    style::kVs.width(), style::kVs.height());
    VantorAuraCustomBorder(style::kVsOutline, BorderSide::solid(palette::white, 4), style::vsFill, vsGradient(), 4)
        .paint(painter, vs);
    _scores.draw(painter, vs, QStringLiteral("VS"), style::kVsSize, palette::white);
}

void BattleScorePanel::draw(QPainter& painter) {
    // The cards and the badge are drawn once; a new score draws only its numbers and the bar on them.
    _frame.paint(
        *this, painter, [this](QPainter& into) { drawFrame(into); }, drawn());
    painter.setRenderHint(QPainter::Antialiasing);
    _scores.draw(painter, myNumber(), scoreText(_mine), style::kScoreSize, palette::white);
    _scores.draw(painter, theirNumber(), scoreText(_theirs), style::kScoreSize, palette::white);

    // The bar: the two shares beside the divider.
    const QRectF bar = barBox();
    const int shares = _shares.first + _shares.second;
    const qreal room = bar.width() - style::kDivider.width();
    const qreal green = shares > 0 ? room * _shares.first / shares : 0;
    const qreal segmentTop = bar.center().y() - style::kBarSegmentHeight / 2.0;
    if (green > 0)
        battle_view::drawShape(painter, QRectF(bar.left(), segmentTop, green, style::kBarSegmentHeight),
                               style::kPlayerSegment, style::playerSide);
    const qreal purple = room - green;
    if (purple > 0 && _shares.second > 0)
        battle_view::drawShape(
            painter, QRectF(bar.left() + green + style::kDivider.width(), segmentTop, purple, style::kBarSegmentHeight),
            style::kOpponentSegment, palette::opponentPurple);
    QPainterPath divider;
    divider.addRoundedRect(QRectF(bar.left() + green, bar.top(), style::kDivider.width(), style::kDivider.height()), 2,
                           2);
    painter.fillPath(divider, palette::white);
}

}  // namespace kestrova
