/*
 * Builds the battle pass track. buildTrackPanel puts a horizontal scroll area between two arrow
 * buttons inside a painted panel and fills it with buildTrackContent's widget. That widget is a
 * fixed grid of kCell-wide cells: cell 0 holds each row's badge, paid rewards fill the top row, a
 * LevelBar lies under it, and free rewards take the bottom row under their levels. The rewards,
 * the claiming set and the player's level are read once per build, and presses go back through
 * onClaim and onScroll.
 */
#include "ui/battle_pass/battle_pass_track.h"

#include "theme/borders/sliced_border.h"
#include "ui/battle_pass/arrow_button.h"
#include "ui/battle_pass/battle_pass_style.h"
#include "ui/battle_pass/painted_panel.h"
#include "widgets/battle_pass/reward_item.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace kestrova {

namespace {

namespace style = battle_pass_style;
namespace colors = battle_pass_colors;

// The level bar with a marker per level: green up to the player's level, gold to the next one,
// grey beyond.
class LevelBar : public QWidget {
public:
    LevelBar(std::vector<BattlePassLevel> levels, std::int64_t level, QWidget* parent = nullptr)
        : QWidget(parent), _levels(std::move(levels)), _level(level) {
        // One cell more than the levels, for the badge column, so the bar is as wide as the
        // content it lies in.
        setFixedSize(int(_levels.size() + 1) * style::kCell, style::kBarRowHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal cells = qreal(_levels.size() + 1);
        // Cell k's centre is at (k + 0.5) · kCell, so a and b are the centres of cells _level and
        // _level + 1 as fractions of the width: with 10 levels (11 cells) and level 3, a = 3.5 /
        // 11 ≈ 0.32 and b = 4.5 / 11 ≈ 0.41. The clamps keep both inside the gradient for any
        // level, and max keeps b from coming before a.
        const qreal a = std::clamp((_level + 0.5) / cells, 0.0, 1.0);
        const qreal b = std::max(a, std::clamp((_level + 1.5) / cells, 0.0, 1.0));
        const qreal markerY = style::kMarker / 2.0 + 4;
        QLinearGradient bar(0, 0, width(), 0);
        bar.setColorAt(0, colors::trackDoneFrom);
        bar.setColorAt(a, colors::trackDoneTo);
        // A second stop a millionth further on turns each colour change into a hard edge rather
        // than a blend; min keeps that stop inside 0..1 when a or b already reach the end.
        bar.setColorAt(std::min(1.0, a + 1e-6), colors::trackNextFrom);
        bar.setColorAt(b, colors::trackNextTo);
        bar.setColorAt(std::min(1.0, b + 1e-6), colors::trackAhead);
        bar.setColorAt(1, colors::trackAhead);
        painter.fillRect(QRectF(0, markerY - style::kBarHeight / 2.0, width(), style::kBarHeight), bar);
        // The marker of levels[i] is centred in cell i + 1, which leaves cell 0 to the badges.
        for (std::size_t i = 0; i < _levels.size(); ++i)
            paintMarker(painter, _levels[i], (qreal(i) + 1.5) * style::kCell, markerY);
    }

private:
    void paintMarker(QPainter& painter, const BattlePassLevel& level, qreal centre, qreal markerY) const {
        const QColor outline = level.level() <= _level       ? colors::trackDoneTo
                               : level.level() == _level + 1 ? colors::trackNextTo
                                                             : colors::trackAhead;
        const QRectF marker(centre - style::kMarker / 2.0, markerY - style::kMarker / 2.0, style::kMarker,
                            style::kMarker);
        painter.setPen(QPen(outline, 3));
        painter.setBrush(colors::markerFill);
        painter.drawEllipse(marker);
        painter.setFont(style::markerNumber().font());
        painter.setPen(palette::white);
        painter.drawText(marker, Qt::AlignCenter, QString::number(level.level()));
        painter.setFont(style::markerXp().font());
        painter.setPen(*style::markerXp().color);
        painter.drawText(QRectF(centre - style::kCell / 2.0, marker.bottom() + 4, style::kCell, 18),
                         Qt::AlignHCenter | Qt::AlignTop, QString::number(level.xpToUnlock()) + QStringLiteral(" BP"));
    }

    std::vector<BattlePassLevel> _levels;
    std::int64_t _level;
};

// A row's badge at the start of the track, locked while the row is not the player's.
QWidget* rowBadge(const QString& asset, bool locked) {
    auto* box = new QWidget;
    // Sized like a reward icon, so cellAt centres a badge in its cell just as it centres the
    // tiles.
    box->setFixedSize(RewardIcon::kSide, RewardIcon::kSide);
    auto* picture = new QLabel(box);
    picture->setPixmap(QPixmap(asset).scaledToHeight(84, Qt::SmoothTransformation));
    picture->setGeometry(box->rect());
    picture->setAlignment(Qt::AlignCenter);
    if (locked) {
        auto* lock = new QLabel(box);
        lock->setObjectName(QStringLiteral("paidLock"));
        lock->setPixmap(
            QPixmap(QStringLiteral(":/assets/images/rebranding/Lock_Reward.png")).scaledToHeight(30, Qt::SmoothTransformation));
        lock->setGeometry(box->width() - 34, 2, 32, 32);
    }
    return box;
}

QWidget* buildTrackContent(const TrackContent& what) {
    const BattlePass& pass = what.pass;
    const bool paid = pass.playerProgress().hasPaidPass();
    auto* content = new QWidget;
    const int cells = int(pass.levels().size()) + 1;
    content->setFixedSize(cells * style::kCell, 2 * style::kRowHeight + style::kBarRowHeight);
    // Centres `child` across cell `index` and down a row of kRowHeight starting at `top`: an
    // 80-pixel-wide child in cell 2 lands at x = 224 + 16 = 240.
    const auto cellAt = [content](int index, int top, QWidget* child) {
        child->setParent(content);
        child->move(index * style::kCell + (style::kCell - child->width()) / 2,
                    top + (style::kRowHeight - child->height()) / 2);
    };
    const auto tile = [&what](const BattlePassReward& reward) {
        const qint64 id = reward.id();
        // The callback holds its own copy of onClaim and the id, so it never reaches back into
        // `what` after the build; whether a tile spins is decided here, once.
        auto* item = new RewardItem(
            what.heroes, reward, [onClaim = what.onClaim, id] { onClaim(id); }, what.claiming.contains(id));
        item->setObjectName(QStringLiteral("reward%1").arg(id));
        return item;
    };

    cellAt(0, 0, rowBadge(QStringLiteral(":/assets/images/rebranding/PremiumBadge.png"), !paid));
    int index = 1;
    // Paid rewards take consecutive cells from 1 in the order received, whatever their level.
    for (const BattlePassReward& reward : paidRewardRow(what.rewards))
        cellAt(index++, 0, tile(reward));
    // Given `content` as its parent rather than placed through cellAt; it spans every cell of the
    // middle row.
    auto* bar = new LevelBar(pass.levels(), pass.playerProgress().level(), content);
    bar->move(0, style::kRowHeight);
    const int freeTop = style::kRowHeight + style::kBarRowHeight;
    cellAt(0, freeTop, rowBadge(QStringLiteral(":/assets/images/rebranding/FreeBadge.png"), false));
    index = 1;
    // An empty cell still moves the index on, so each free reward stays under its own level's
    // marker.
    for (const std::optional<BattlePassReward>& reward : freeRewardRow(pass, what.rewards)) {
        if (reward)
            cellAt(index, freeTop, tile(*reward));
        ++index;
    }
    return content;
}

}  // namespace

std::vector<std::optional<BattlePassReward>> freeRewardRow(const BattlePass& pass,
                                                           const std::vector<BattlePassReward>& rewards) {
    std::vector<std::optional<BattlePassReward>> row;
    for (const BattlePassLevel& level : pass.levels()) {
        // Only the first FREE reward at a level is shown; a FREE reward whose level is not among
        // the pass's levels appears nowhere.
        const auto found = std::find_if(rewards.begin(), rewards.end(), [&level](const BattlePassReward& reward) {
            return reward.category() == QLatin1String("FREE") && reward.level() == level.level();
        });
        row.push_back(found != rewards.end() ? std::optional(*found) : std::nullopt);
    }
    return row;
}

std::vector<BattlePassReward> paidRewardRow(const std::vector<BattlePassReward>& rewards) {
    std::vector<BattlePassReward> row;
    // Rewards of any category other than PAID and FREE go in neither row.
    std::copy_if(rewards.begin(), rewards.end(), std::back_inserter(row),
                 [](const BattlePassReward& reward) { return reward.category() == QLatin1String("PAID"); });
    return row;
}

TrackPanel buildTrackPanel(const TrackContent& what) {
    auto* panel = new PaintedPanel([](QPainter& painter, const QRectF& box) {
        painter.fillRect(box, colors::trackPanel);
        // The border is inset by half a pixel so that its one-pixel stroke lands on whole pixels.
        VantorAuraSlicedBorder(BorderSide::solid(palette::badgeStroke, 1), 16, 16,
                               LinearGradient({palette::mint, palette::badgeStroke}))
            .paint(painter, box.adjusted(0.5, 0.5, -0.5, -0.5));
    });
    panel->setObjectName(QStringLiteral("trackPanel"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(8, 12, 8, 4);
    row->setSpacing(4);
    auto* left = new TrackArrowButton(false);
    // The panel is the connection's context, so the arrows stop calling onScroll once the panel is
    // destroyed; each press asks for a shift of 224 pixels one way or the other.
    QObject::connect(left, &QAbstractButton::clicked, panel,
                     [onScroll = what.onScroll] { onScroll(-style::kScrollStep); });
    auto* right = new TrackArrowButton(true);
    QObject::connect(right, &QAbstractButton::clicked, panel,
                     [onScroll = what.onScroll] { onScroll(style::kScrollStep); });
    auto* track = new QScrollArea;
    track->setObjectName(QStringLiteral("rewardsTrack"));
    track->setFrameShape(QFrame::NoFrame);
    track->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    track->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The second selector reaches the content widget inside the viewport, so the panel's own
    // painting shows through.
    track->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    track->horizontalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:horizontal { background: %1; height: 6px; margin: 0; border-radius: 3px; }"
                       "QScrollBar::handle:horizontal { background: %2; border-radius: 3px; min-width: 48px; }"
                       "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }"
                       "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: transparent; }")
            .arg(styleSheetColor(colors::trackAhead), styleSheetColor(palette::mint)));
    QWidget* content = buildTrackContent(what);
    track->setWidget(content);
    // Fixed at the content's 280 pixels plus the scroll bar's hinted height and 4 pixels, so the
    // vertical bar is never needed.
    track->setFixedHeight(content->height() + track->horizontalScrollBar()->sizeHint().height() + 4);
    row->addWidget(left);
    row->addWidget(track, 1);
    row->addWidget(right);
    return {panel, track};
}

}  // namespace kestrova
