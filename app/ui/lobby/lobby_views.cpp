/*
 * Paints and drives three lobby widgets: a fixed-size box showing an ongoing battle's two scores,
 * the opponent's name and a bar splitting them; a game card that fades between full and partial
 * opacity with hover and selection and runs a callback on a left click; and a drawer holding one
 * card per game. The drawer writes the chosen game into a string it shares with its owner,
 * rebuilds every card so the highlight follows that string, then calls its save and select
 * callbacks in that order.
 */
#include "ui/lobby/lobby_views.h"

#include "core/shown_text.h"

#include "app_router.h"
#include "core/clock.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "theme/borders/custom_border.h"
#include "theme/curves.h"
#include "theme/fonts.h"
#include "theme/gradients.h"
#include "theme/standard_icons.h"
#include "theme/vantor_aura_icons.h"
#include "ui/lobby/lobby_rules.h"
#include "ui/lobby/lobby_style.h"
#include "widgets/animated_value.h"
#include "widgets/in_sight_ticker.h"
#include "widgets/kept_picture.h"
#include "widgets/text_label.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kestrova {

namespace style = lobby_style;

namespace {

// Corner points with every coordinate between 0 and 1; the two plate outlines mirror each other
// across the vertical axis (x becomes 1 - x, so 0.036 pairs with 0.964).
const QList<QPointF> kBoxOutline{{0, 0}, {1, 0}, {1, 0.7}, {0.95, 1}, {0, 1}};
const QList<QPointF> kPlayerPlate{{0.036, 0}, {1, 0}, {1, 1}, {0.0973, 1}, {0, 0.2951}};
const QList<QPointF> kOpponentPlate{{0, 0}, {0.964, 0}, {1, 0.2951}, {0.9027, 1}, {0, 1}};
const QList<QPointF> kVsOutline{{0.075, 0}, {0.915, 0}, {1, 0.2}, {0.8, 1}, {0.2, 1}, {0, 0.25}};

// The fill gradient is shaded for this box and painted inside save/restore so its brush does not
// leak into later drawing; the border with its side gradient is painted afterwards so it lies on
// top of the fill.
void plate(QPainter& painter, const QRectF& box, const QList<QPointF>& outline, const LinearGradient& fill,
           const LinearGradient& side) {
    const VantorAuraCustomBorder border(outline, BorderSide::solid(palette::white, 2), std::nullopt, side);
    painter.save();
    painter.fillPath(border.outerPath(box), QBrush(fill.shaderFor(box)));
    painter.restore();
    border.paint(painter, box);
}

// Truncates toward zero rather than rounding: 12.9 shows "12" and -3.7 shows "-3".
QString wholeScore(double score) {
    return QString::number(qint64(std::trunc(score)));
}

}  // namespace

// --- OngoingBattleBox ----------------------------------------------------------------------------

OngoingBattleBox::OngoingBattleBox(QString username, double opponentScore, double playerScore, QWidget* parent)
    : QWidget(parent), _username(std::move(username)), _opponentScore(opponentScore), _playerScore(playerScore) {
    setObjectName(QStringLiteral("ongoingBattleBox"));
    // Fixed to the same size sizeHint reports, so a layout cannot stretch the painted shapes.
    setFixedSize(style::kBoxSize);
}

QSize OngoingBattleBox::sizeHint() const {
    return style::kBoxSize;
}

void OngoingBattleBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF box = rect();
    const VantorAuraCustomBorder frame(kBoxOutline, BorderSide::solid(style::boxSide(), 1), style::boxFill);
    frame.paint(painter, box);

    painter.setFont(style::plain(14).font());
    painter.setPen(style::text);
    painter.drawText(QRectF(12, 6, box.width() - 24, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Batalha em andamento"));

    // The score row: the player's plate, 14 px, the opponent's with the name above it, "VS" between.
    const QRectF row(12, 32, box.width() - 24, 36);
    // With the row at x 12, y 32: the player's plate spans x 12..157 at y 36, and the opponent's
    // starts 14 px later at x 171, y 35, and is 135 px wide.
    const QRectF mine(row.left(), row.top() + 4, style::kPlayerPlate.width(), style::kPlayerPlate.height());
    const QRectF theirs(mine.right() + 14, row.top() + 3, style::kOpponentPlate.width(),
                        style::kOpponentPlate.height());
    plate(painter, mine, kPlayerPlate, playerScoreBackgroundGradient(), playerScoreGradient());
    plate(painter, theirs, kOpponentPlate, opponentScoreBackgroundGradient(), opponentScoreGradient());
    const QFont score = appFont(font_families::teko, 27, 700);
    painter.setFont(score);
    painter.setPen(style::text);
    // Each score is centred in its plate minus half the VS badge's width (27.5 px) on the side
    // facing the badge, so the badge never covers the number.
    painter.drawText(mine.adjusted(0, 0, -style::kVsBadge.width() / 2.0, 0), Qt::AlignCenter, wholeScore(_playerScore));
    painter.drawText(theirs.adjusted(style::kVsBadge.width() / 2.0, 0, 0, 0), Qt::AlignCenter,
                     wholeScore(_opponentScore));
    const QFont nameFont = style::plain(14, 700).font();
    painter.setFont(nameFont);
    painter.setPen(style::opponentName);
    // The name sits 29 px into the opponent's plate and 18 px above it (14 + 4): with the plate at
    // y 35 that is y 17..33, elided on the right to the box's width.
    const QRectF nameBox(theirs.left() + 29, theirs.top() - 14 - 4, theirs.width() - 29, 16);
    painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(nameFont).elidedText(shownOneLine(_username), Qt::ElideRight, nameBox.width()));

    // Centred between the plates' facing edges, (157 + 171) / 2 = 164, so x starts at 136.5; its
    // bottom meets the row's bottom at y 68.
    const QRectF vs((mine.right() + theirs.left()) / 2 - style::kVsBadge.width() / 2.0,
                    row.bottom() - style::kVsBadge.height(), style::kVsBadge.width(), style::kVsBadge.height());
    const VantorAuraCustomBorder badge(kVsOutline, BorderSide::solid(palette::white, 2), style::vsFill, vsGradient());
    badge.paint(painter, vs);
    painter.setFont(appFont(font_families::teko, 22, 700));
    painter.setPen(style::text);
    painter.drawText(vs, Qt::AlignCenter, QStringLiteral("VS"));

    // The share bar and its marker.
    const lobby::ScoreSplit split = lobby::scoreSplit(_playerScore, _opponentScore);
    // A 7 px bar ending 20 px above the box's bottom: y 83..90 in the 110 px box, 280 px wide from
    // x 18.
    const QRectF bar(18, box.height() - 20 - 7, box.width() - 36, 7);
    // Negative weights count as zero, and the total is at least 1, so two zero weights divide
    // safely and leave the whole bar in the opponent's colour; weights 3 and 1 give the player 210
    // px and the opponent 70 px.
    const int playerWeight = std::max(0, split.playerWeight);
    const int opponentWeight = std::max(0, split.opponentWeight);
    const qreal total = std::max(1, playerWeight + opponentWeight);
    const qreal playerWidth = bar.width() * playerWeight / total;
    painter.fillRect(QRectF(bar.left(), bar.top(), playerWidth, bar.height()), style::playerBar);
    painter.fillRect(QRectF(bar.left() + playerWidth, bar.top(), bar.width() - playerWidth, bar.height()),
                     style::opponentBar);
    // The marker stands at the fraction split.marker along the bar, 2 px wide and 9 px tall,
    // centred on the bar's middle.
    const qreal markerX = bar.left() + bar.width() * split.marker;
    painter.fillRect(QRectF(markerX - 1, bar.center().y() - 4.5, 2, 9), style::marker);
}

// --- GameItemCard --------------------------------------------------------------------------------

GameItemCard::GameItemCard(const QString& imagePath, bool selected, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent),
      _image(imagePath),
      _selected(selected),
      _onTap(std::move(onTap)),
      _fade(new AnimatedValue(selected ? 1 : style::kIdleCardOpacity, 150, easingCurve(Curve::linear), this)) {
    setFixedSize(style::kGameCard);
    setCursor(Qt::PointingHandCursor);
    // Each step of the fade repaints the card.
    connect(_fade, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

qreal GameItemCard::opacity() const {
    return _fade->value();
}

QSize GameItemCard::sizeHint() const {
    return style::kGameCard;
}

void GameItemCard::enterEvent(QEnterEvent*) {
    _hovered = true;
    // Hovering brings any card to full opacity; leaving returns it to 1 when selected, else 0.4.
    _fade->animateTo(1);
}

void GameItemCard::leaveEvent(QEvent*) {
    _hovered = false;
    _fade->animateTo(_selected ? 1 : style::kIdleCardOpacity);
}

void GameItemCard::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left release inside the card counts, so dragging off it before releasing cancels the
    // tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap)
        guarded(QStringLiteral("game card"), [&] { _onTap(); });
}

void GameItemCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The opacity is set before the null check, and a picture that failed to load paints nothing
    // at all.
    painter.setOpacity(_fade->value());
    if (_image.isNull())
        return;
    // Cover the card, centred.
    const QSizeF scaled = QSizeF(_image.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
    // The picture is scaled to cover the card and its centre is cut out: a 900x300 picture on the
    // 450x156 card scales to 468x156, so the source is x 17.3, width 865.4, y 0, height 300.
    const QRectF source((scaled.width() - width()) / 2 * _image.width() / scaled.width(),
                        (scaled.height() - height()) / 2 * _image.height() / scaled.height(),
                        width() * _image.width() / scaled.width(), height() * _image.height() / scaled.height());
    painter.drawPixmap(QRectF(rect()), _image, source);
}

// --- GameListDrawer ------------------------------------------------------------------------------

GameListDrawer::GameListDrawer(QString& currentGame, std::function<void()> save, std::function<void()> onSelect,
                               QWidget* parent)
    : QWidget(parent), _currentGame(currentGame), _save(std::move(save)), _onSelect(std::move(onSelect)) {
    setObjectName(QStringLiteral("gameListDrawer"));
    // _currentGame is a reference into the owner's string, which must outlive the drawer.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(64, 24, 64, 24);
    column->setSpacing(16);
    column->addWidget(textLabel(QStringLiteral("Escolha um campo de batalha"), style::plain(16)));
    _row = new QWidget(this);
    auto* row = new QHBoxLayout(_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(style::kGameCardGap);
    // The stretch goes in first and cards are inserted before it from index 0, so the cards line
    // up on the left.
    row->addStretch();
    column->addWidget(_row);
    column->addStretch();
    rebuild();
}

GameItemCard* GameListDrawer::card(const QString& game) const {
    // A linear search; nullptr when no card carries that game.
    for (const auto& [value, card] : _cards)
        if (value == game)
            return card;
    return nullptr;
}

void GameListDrawer::selectGame(const QString& game) {
    // The string is written before rebuild so the new cards take their selected state from it, and
    // before save so the saved value is the new game.
    _currentGame = game;
    rebuild();
    if (_save)
        _save();
    if (_onSelect)
        _onSelect();
}

void GameListDrawer::rebuild() {
    auto* row = static_cast<QHBoxLayout*>(_row->layout());
    // Deletion is deferred because selectGame runs from inside a card's own mouseReleaseEvent;
    // deleting the card at once would destroy it while its handler is still running. The list is
    // cleared at once, so card() stops finding the old cards.
    for (auto& [value, card] : _cards)
        card->deleteLater();
    _cards.clear();
    const std::pair<QString, QString> games[] = {
        {lobby::kLeagueOfLegends, QStringLiteral(":/assets/images/lol-card-game.png")},
        {lobby::kCounterStrike, QStringLiteral(":/assets/images/counter-strike-card-game.png")},
    };
    int at = 0;
    for (const auto& [value, image] : games) {
        const QString game = value;
        // Each card's callback holds its own copy of the game's name and selects it through this
        // drawer.
        auto* card = new GameItemCard(
            image, _currentGame == game, [this, game] { selectGame(game); }, _row);
        card->setObjectName(QStringLiteral("gameCard_") + game);
        row->insertWidget(at++, card);
        _cards.emplace_back(game, card);
    }
}

}  // namespace kestrova
