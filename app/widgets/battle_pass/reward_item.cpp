/*
 * Builds one reward tile. RewardItem picks the content, either the currency icon above its amount
 * or a hero's Rive still, and hands it to RewardIcon. RewardIcon fills its gradient background
 * behind the content, and a RewardIconFront child laid over everything calls paintFront to draw
 * the locked shade, the gradient border and the status badge. Status strings are mapped to
 * RewardStatus. While a claim runs, the content is replaced with a spinner. A left click released
 * on an available tile calls the claim callback.
 */
#include "widgets/battle_pass/reward_item.h"

#include "core/error_sink.h"
#include "core/log.h"
#include "theme/battle_pass_colors.h"
#include "theme/gradients.h"
#include "theme/vantor_aura/theme.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/rive/store_skin_rive.h"
#include "widgets/text_label.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace colors = battle_pass_colors;

constexpr int kInset = 4;
constexpr int kBadgeHeight = 32;
constexpr int kBadgeMargin = 5;
constexpr int kCurrencyIconHeight = 38;
constexpr qreal kFrameStroke = 4;
constexpr qreal kFrameRadius = 4;

bool isCurrency(const QString& type) {
    // Only these two types count as currency; every other type takes the hero path.
    return type == QLatin1String("COIN") || type == QLatin1String("GEM");
}

// Coins or gems: the currency's icon above the amount.
QWidget* currencyContent(const BattlePassReward& reward) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(0);
    const QString asset = reward.rewardType() == QLatin1String("COIN")
                              ? QStringLiteral(":/assets/images/rebranding/Coin_KS_Icon.png")
                              : QStringLiteral(":/assets/images/rebranding/Gem_KS_Icon.png");
    auto* icon = new QLabel;
    icon->setPixmap(QPixmap(asset).scaledToHeight(kCurrencyIconHeight, Qt::SmoothTransformation));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    TextStyle amount = vantorAura().displayMedium;
    amount.size = 28;
    amount.weight = 700;
    amount.color = palette::white;
    // A line height of 1.0 keeps the 28 px amount tight under the icon.
    amount.height = 1.0;
    column->addWidget(textLabel(QString::number(reward.rewardAmount()), amount, {.alignment = Qt::AlignCenter}));
    return box;
}

// The border, the locked shade and the badge, drawn over the content.
}  // namespace

// Created last in RewardIcon's constructor, after the content or the spinner, so as the latest
// child it stacks above them. It ignores the mouse, so clicks pass through to the icon.
class RewardIconFront : public QWidget {
public:
    explicit RewardIconFront(RewardIcon* icon) : QWidget(icon), _icon(icon) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, RewardIcon::kSide, RewardIcon::kSide);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        _icon->paintFront(painter);
    }

private:
    RewardIcon* _icon;
};

RewardStatus rewardStatusOf(const QString& status) {
    // Any other string, an empty one included, counts as locked.
    if (status == QStringLiteral("Disponível"))
        return RewardStatus::available;
    if (status == QStringLiteral("Reivindicado"))
        return RewardStatus::obtained;
    return RewardStatus::locked;
}

RewardRarity rewardRarityOf(const QString& rewardType) {
    // Only the HERO type is legendary, which selects the legendary border gradient.
    return rewardType == QLatin1String("HERO") ? RewardRarity::legendary : RewardRarity::common;
}

BorderShape rewardShapeOf(const QString& rewardType) {
    // Currencies get a rounded square frame; every other type gets a circle.
    return isCurrency(rewardType) ? BorderShape::roundedSquare : BorderShape::circle;
}

RewardIcon::RewardIcon(QWidget* content, RewardStatus status, const BattlePassReward& reward,
                       std::function<void()> onClaim, bool claiming, QWidget* parent)
    : QWidget(parent),
      _status(status),
      _rarity(rewardRarityOf(reward.rewardType())),
      _shape(rewardShapeOf(reward.rewardType())),
      _onClaim(std::move(onClaim)),
      _claiming(claiming) {
    setFixedSize(kSide, kSide);
    // While claiming, the content is deleted and a spinner fills the tile instead, so no content
    // is kept.
    if (_claiming) {
        delete content;
        _spinner = new CircularProgressIndicator(24, 2.5, vantorAura().primary, this);
        _spinner->setGeometry(rect());
    } else {
        _content = content;
        // Reparenting makes the icon own the content and deletes it along with the icon.
        _content->setParent(this);
        _content->setAttribute(Qt::WA_TransparentForMouseEvents);
        _content->setGeometry(rect().adjusted(kInset, kInset, -kInset, -kInset));
        // The content keeps within the frame's shape.
        const QPainterPath inside = outline().translated(-kInset, -kInset);
        // The outline, shifted by the inset into the content's coordinates, masks the content. The
        // mask is an integer polygon, so its edge is stepped by whole pixels.
        _content->setMask(QRegion(inside.toFillPolygon().toPolygon()));
    }
    new RewardIconFront(this);
    setCursor(isClickable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool RewardIcon::isClickable() const {
    return _status == RewardStatus::available && !_claiming;
}

QString RewardIcon::badge() const {
    switch (_status) {
        case RewardStatus::locked:
            return QStringLiteral("assets/images/rebranding/Lock_Reward.png");
        case RewardStatus::obtained:
            return QStringLiteral("assets/images/rebranding/Obtained_Reward.png");
        case RewardStatus::available:
            break;
    }
    return QString();
}

QPainterPath RewardIcon::outline() const {
    // The half-pixel inset keeps the outline's edges on pixel centres, inside the widget.
    const QRectF inside(0.5, 0.5, kSide - 1, kSide - 1);
    QPainterPath path;
    if (_shape == BorderShape::circle)
        path.addEllipse(inside);
    else
        path.addRoundedRect(inside, kFrameRadius, kFrameRadius);
    return path;
}

void RewardIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // While claiming, only the spinner shows and no background is drawn.
    if (_claiming)
        return;
    QLinearGradient fill(0, 0, 0, kSide);
    fill.setColorAt(0, colors::rewardFrom);
    fill.setColorAt(1, colors::rewardTo);
    painter.fillPath(outline(), fill);
}

void RewardIcon::paintFront(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Only a locked tile that is not claiming is shaded.
    if (!_claiming && _status == RewardStatus::locked)
        painter.fillPath(outline(), colors::lockedShade);
    // An obtained reward uses the obtained border whatever its rarity; otherwise the rarity
    // chooses the gradient.
    const LinearGradient& gradient = _status == RewardStatus::obtained    ? obtainedGradient()
                                     : _rarity == RewardRarity::legendary ? legendaryGradient()
                                                                          : commonGradient();
    GradientBorderPainter(gradient, kFrameStroke, _shape, kFrameRadius).paint(painter, QSizeF(size()));
    const QString asset = badge();
    if (asset.isEmpty())
        return;
    const QPixmap picture =
        QPixmap(QStringLiteral(":/") + asset).scaledToHeight(kBadgeHeight, Qt::SmoothTransformation);
    // The badge sits at the top right corner, 5 px in from both edges.
    painter.drawPixmap(kSide - kBadgeMargin - picture.width(), kBadgeMargin, picture);
}

void RewardIcon::mouseReleaseEvent(QMouseEvent* event) {
    try {
        // A claim needs a left-button release inside the tile, so a press dragged off the tile
        // claims nothing.
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || !isClickable())
            return;
        if (_onClaim)
            _onClaim();
    } catch (...) {
        // An exception from the claim is reported here instead of leaving Qt's event handler.
        reportException(std::current_exception(), QStringLiteral("reward claim"));
    }
}

RewardItem::RewardItem(RiveAssetCache& heroes, const BattlePassReward& reward, std::function<void()> onClaim,
                       bool claiming, QWidget* parent)
    : QWidget(parent) {
    setFixedSize(RewardIcon::kSide, RewardIcon::kSide);
    // A level of 0 gives an empty tile of the same size, with no icon.
    if (reward.level() == 0)
        return;
    QWidget* content = nullptr;
    if (isCurrency(reward.rewardType())) {
        content = currencyContent(reward);
    } else {
        StoreSkinRive::Params still;
        // A reward without a hero gives an empty artboard name.
        still.artboardName = reward.hero() ? reward.hero()->thumbnailName() : QString();
        content = new StoreSkinRive(heroes, still);
    }
    _icon = new RewardIcon(content, rewardStatusOf(reward.status()), reward, std::move(onClaim), claiming, this);
}

}  // namespace kestrova
