#include "ui/battle/battle_players_header.h"

#include "app_services.h"
#include "core/shown_text.h"
#include "ui/battle/battle_view_pieces.h"
#include "ui/battle/battle_view_rules.h"
#include "ui/battle/battle_view_style.h"
#include "widgets/custom_paints/gradient_border_painter.h"
#include "widgets/rive/avatar_profile.h"

#include <QPainter>
#include <QPainterPath>

namespace kestrova {

namespace style = battle_view_style;

BattlePlayersHeader::BattlePlayersHeader(AppServices& services, QWidget* parent) : QWidget(parent) {
    _mine = new AvatarProfile(services.heroes, {std::nullopt, style::kAvatarFrame, style::kAvatarHero, true}, this);
    _theirs = new AvatarProfile(services.heroes, {std::nullopt, style::kAvatarFrame, style::kAvatarHero, true}, this);
    _mine->setObjectName(QStringLiteral("myAvatar"));
    _theirs->setObjectName(QStringLiteral("opponentAvatar"));
}

void BattlePlayersHeader::setState(const BattleViewState& state) {
    // Handed over at every score, which it does not show.
    if (state.account == _account && state.opponentAccount == _opponent)
        return;
    _account = state.account;
    _opponent = state.opponentAccount;
    // A spinner while an account is on its way; a known account without a hero shows the
    // placeholder hero rather than spinning for ever.
    const auto avatar = [](const std::optional<Account>& account) {
        return AvatarProfile::Params{
            .equippedHero = account ? account->equippedHero() : std::nullopt,
            .frameSize = style::kAvatarFrame,
            .heroSize = style::kAvatarHero,
            .flip = true,
            .fallbackArtboard = account ? QString::fromLatin1(AvatarProfile::kPlaceholderArtboard) : QString()};
    };
    _mine->setParams(avatar(_account));
    _theirs->setParams(avatar(_opponent));
    update();
}

void BattlePlayersHeader::resizeEvent(QResizeEvent*) {
    const QSize avatar = _mine->sizeHint();
    const int top = (height() - style::kHeaderBlock.height()) / 2;
    _mine->setGeometry(style::kHeaderSide, top, avatar.width(), avatar.height());
    _theirs->setGeometry(width() - style::kHeaderSide - avatar.width(), top, avatar.width(), avatar.height());
}

void BattlePlayersHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int top = (height() - style::kHeaderBlock.height()) / 2;
    const int avatarWidth = _mine->sizeHint().width();
    // The player's avatar is mirrored: the hero looks toward the middle.
    const qreal leftColumn = style::kHeaderSide + avatarWidth + 8;
    const qreal rightColumn = width() - style::kHeaderSide - avatarWidth - 8;
    drawPlayer(painter, QRectF(leftColumn, top, style::kHeaderBlock.width() - avatarWidth - 8, 72), _account,
               style::playerText, false);
    drawPlayer(painter,
               QRectF(rightColumn - (style::kHeaderBlock.width() - avatarWidth - 8), top,
                      style::kHeaderBlock.width() - avatarWidth - 8, 72),
               _opponent, style::opponentText, true);
}

void BattlePlayersHeader::drawPlayer(QPainter& painter, const QRectF& column, const std::optional<Account>& account,
                                     const QColor& colour, bool alignRight) {
    const std::optional<std::int64_t> position = account ? account->rankingPosition() : std::nullopt;
    const QRectF badge(alignRight ? column.right() - style::kPositionBadge.width() : column.left(), column.top() + 6,
                       style::kPositionBadge.width(), style::kPositionBadge.height());
    QPainterPath pill;
    pill.addRoundedRect(badge.adjusted(1, 1, -1, -1), 14, 14);
    QLinearGradient fill(badge.topLeft(), badge.bottomLeft());
    fill.setColorAt(0, palette::positionPill);
    fill.setColorAt(1, withAlpha(palette::black, 242));
    painter.fillPath(pill, fill);
    painter.save();
    painter.translate(badge.topLeft());
    GradientBorderPainter(battle_view::positionGradient(position), 1, BorderShape::roundedSquare, 100)
        .paint(painter, badge.size());
    painter.restore();
    const QString number = position ? QString::number(*position) : QStringLiteral("-");
    const QFont numberFont = appFont(font_families::teko, 20, 500);
    const qreal numberWidth = QFontMetricsF(numberFont).horizontalAdvance(number);
    const qreal contentWidth = 20 + 4 + numberWidth;
    const qreal startX = badge.center().x() - contentWidth / 2;
    painter.drawPixmap(QRectF(startX, badge.center().y() - 10, 20, 20),
                       battle_view::asset(battle_view::positionBadge(position)), QRectF());
    painter.setFont(numberFont);
    painter.setPen(colour);
    painter.drawText(QRectF(startX + 24, badge.top(), numberWidth + 2, badge.height()), Qt::AlignVCenter, number);

    const QString name = account && account->username() ? shownOneLine(*account->username()) : QStringLiteral("-");
    const QFont nameFont = appFont(font_families::teko, 24, 500);
    painter.setFont(nameFont);
    const QRectF nameBox(column.left(), badge.bottom() + 2, column.width(), 30);
    const QString shown = QFontMetricsF(nameFont).elidedText(name, Qt::ElideRight, nameBox.width());
    painter.drawText(nameBox, Qt::AlignVCenter | (alignRight ? Qt::AlignRight : Qt::AlignLeft), shown);
}

}  // namespace kestrova
