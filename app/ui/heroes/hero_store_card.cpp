#include "ui/heroes/hero_store_card.h"

#include "core/error_sink.h"
#include "ui/heroes/heroes_style.h"
#include "ui/heroes/store_parts.h"
#include "widgets/animated_value.h"
#include "widgets/kept_picture.h"
#include "widgets/rive/store_skin_rive.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace kestrova {

namespace {

namespace style = heroes_style;
using store_parts::artboardOf;
using store_parts::kHoverMs;
using store_parts::PriceRow;
using store_parts::SlicedFrame;
using store_parts::slicedPath;
using store_parts::slicedPolygon;

constexpr int kCardStroke = 4;
const QRect kIdleSkin(-80, -50, 420, 420);
const QRect kHoveredSkin(-100, -100, 500, 500);

// A card below full opacity, drawn from a picture of it taken once and faded, so that repainting
// it because something over or under it changed (a glow in the header, the backdrop) is a copy.
// The picture is taken again whenever `look` differs from the one it was taken at; a card whose look
// cannot be told (a skin still loading, a fade under way) is taken at every repaint.
class KeptFade : public QGraphicsEffect {
public:
    KeptFade(std::function<std::optional<size_t>()> look, QObject* parent)
        : QGraphicsEffect(parent), _look(std::move(look)) {}

    void setOpacity(qreal opacity) {
        if (_opacity == opacity)
            return;
        _opacity = opacity;
        update();
    }
    qreal opacity() const { return _opacity; }
    // How many pictures of the card it has taken.
    int pictures() const { return _pictures; }

protected:
    void draw(QPainter* painter) override {
        const std::optional<size_t> look = _look();
        if (!look || !_keptLook || *look != *_keptLook || _kept.isNull()) {
            _kept = sourcePixmap(Qt::LogicalCoordinates, &_keptAt, QGraphicsEffect::NoPad);
            _keptLook = look;
            ++_pictures;
        }
        painter->save();
        painter->setOpacity(_opacity);
        painter->drawPixmap(_keptAt, _kept);
        painter->restore();
    }
    void sourceChanged(ChangeFlags) override { _kept = QPixmap(); }

private:
    std::function<std::optional<size_t>()> _look;
    qreal _opacity = 1.0;
    QPixmap _kept;
    QPoint _keptAt;
    std::optional<size_t> _keptLook;
    int _pictures = 0;
};

// The skin fades out from half its height to four fifths of it.
QLinearGradient skinFade(QSizeF box) {
    if (box.isEmpty() || !std::isfinite(box.width()))
        box = QSizeF(kIdleSkin.size());
    QLinearGradient fade(0, box.height() * 0.5, 0, box.height() * 0.8);
    fade.setColorAt(0, palette::white);
    fade.setColorAt(1, palette::transparent);
    return fade;
}

}  // namespace

std::optional<QColor> heroRarityColour(const std::optional<QString>& rarity) {
    if (!rarity)
        return std::nullopt;
    if (*rarity == QLatin1String("COMMON") || *rarity == QLatin1String("UNCOMMON"))
        return hero_colors::commonCard;
    if (*rarity == QLatin1String("RARE"))
        return hero_colors::rareCard;
    if (*rarity == QLatin1String("EPIC"))
        return hero_colors::epicCard;
    if (*rarity == QLatin1String("LEGENDARY"))
        return hero_colors::legendaryCard;
    return std::nullopt;
}

QString heroPriceText(const std::optional<std::int64_t>& price) {
    return price ? QString::number(*price) : QStringLiteral("—");
}

// --- the card ---

HeroStoreCard::HeroStoreCard(RiveAssetCache& heroes, Hero hero, bool hovered, std::function<void()> onBuy,
                             std::function<void(bool)> onHover, QWidget* parent)
    : QWidget(parent),
      _hero(std::move(hero)),
      _onHover(std::move(onHover)),
      _hover(new AnimatedValue(hovered ? 1 : 0, kHoverMs, easingCurve(Curve::linear), this)) {
    setAttribute(Qt::WA_Hover);
    _fade = new KeptFade([this] { return look(); }, this);
    setGraphicsEffect(_fade);

    _skin = new StoreSkinRive(heroes, {.artboardName = artboardOf(_hero), .active = false}, this);
    _skin->setObjectName(QStringLiteral("skin"));
    _skin->setAttribute(Qt::WA_TransparentForMouseEvents);

    _info = new QWidget(this);
    auto* column = new QVBoxLayout(_info);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(4);
    column->addStretch(1);
    QLabel* name = textLabel(_hero.name().value_or(QString()).toUpper(), style::cardName());
    name->setObjectName(QStringLiteral("name"));
    column->addWidget(name);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* gems =
        new PriceRow(QStringLiteral("assets/images/gem.png"), _hero.priceGems(), style::price(), style::kCurrencyIcon);
    gems->setObjectName(QStringLiteral("gemPrice"));
    auto* coins = new PriceRow(QStringLiteral("assets/images/coins.png"), _hero.priceCoins(), style::price(),
                               style::kCurrencyIcon);
    coins->setObjectName(QStringLiteral("coinPrice"));
    row->addWidget(gems);
    row->addWidget(coins);
    row->addStretch(1);
    const bool owned = _hero.isOwned().value_or(false);
    VantorAuraElevatedButton::Params button;
    button.child = owned ? QStringLiteral("COMPRADO") : QStringLiteral("COMPRAR");
    button.color = owned ? style::ownedButton : style::bannerButton;
    button.contrastColor = palette::white;
    button.fontSize = 18;
    button.padding = QMargins(12, 4, 12, 4);
    if (!owned)
        button.onPressed = std::move(onBuy);
    _button = new VantorAuraElevatedButton(button);
    _button->setObjectName(QStringLiteral("buy"));
    _button->setEnabled(!owned);
    row->addWidget(_button);
    column->addLayout(row);

    _frame = new SlicedFrame(kCardStroke, 25, this);

    connect(_hover, &AnimatedValue::changed, this, [this] { place(); });
    place();
}

std::optional<size_t> HeroStoreCard::look() const {
    // Only a card at rest has a look to keep: its parts change only with its size, its skin's
    // picture, its button's state and the part of it in sight (its skin draws only that part, so
    // a picture taken while the page hid some of the card lacks the rest once it scrolls in).
    if (_hover->isRunning() || _skin->showsSpinner() || _button->childLeft().isRunning() ||
        _button->iconLeftValue().isRunning())
        return std::nullopt;
    const QRect skin = _skin->geometry();
    const QRect inSight = KeptPicture::partInSight(*this);
    return qHashMulti(0, width(), height(), skin.x(), skin.y(), skin.width(), skin.height(),
                      _skin->animationView()->changes(), _button->isEnabled(), _button->hasFocus(),
                      _button->underMouse(), inSight.x(), inSight.y(), inSight.width(), inSight.height());
}

int HeroStoreCard::fadedPictures() const {
    return static_cast<const KeptFade*>(_fade)->pictures();
}

qreal HeroStoreCard::cardOpacity() const {
    return style::kIdleCardOpacity + (1 - style::kIdleCardOpacity) * _hover->value();
}

QRect HeroStoreCard::skinBox() const {
    return _skin->geometry();
}

void HeroStoreCard::finishAnimation() {
    _hover->finish();
    place();
}

void HeroStoreCard::enterEvent(QEnterEvent*) {
    guarded(QStringLiteral("store card"), [&] {
        _hover->animateTo(1);
        if (_onHover)
            _onHover(true);
    });
}

void HeroStoreCard::leaveEvent(QEvent*) {
    guarded(QStringLiteral("store card"), [&] {
        _hover->animateTo(0);
        if (_onHover)
            _onHover(false);
    });
}

void HeroStoreCard::place() {
    const qreal t = _hover->value();
    auto mix = [t](int from, int to) { return int(std::lround(from + (to - from) * t)); };
    const QRect box(mix(kIdleSkin.x(), kHoveredSkin.x()), mix(kIdleSkin.y(), kHoveredSkin.y()),
                    mix(kIdleSkin.width(), kHoveredSkin.width()), mix(kIdleSkin.height(), kHoveredSkin.height()));
    if (_skin->geometry() != box)
        _skin->setGeometry(box);
    _skin->setOpacityMask(skinFade(QSizeF(box.size())));
    // At full opacity the effect steps aside: drawn directly, the card costs no picture of itself.
    const qreal opacity = cardOpacity();
    static_cast<KeptFade*>(_fade)->setOpacity(opacity);
    _fade->setEnabled(opacity < 1.0);
}

void HeroStoreCard::resizeEvent(QResizeEvent*) {
    _info->setGeometry(rect().adjusted(kCardStroke, kCardStroke, -kCardStroke, -kCardStroke));
    _frame->setGeometry(rect());
    _frame->raise();
    // The skin overflows the card's box; the cut corners clip it too.
    setMask(QRegion(slicedPolygon(rect())));
    place();
}

void HeroStoreCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF inner = QRectF(rect()).adjusted(kCardStroke, kCardStroke, -kCardStroke, -kCardStroke);
    const QPainterPath outline = slicedPath(inner);
    painter.setClipPath(outline);
    if (const std::optional<QColor> colour = heroRarityColour(_hero.rarity()))
        painter.fillPath(outline, *colour);
    static const QPixmap foreground(QStringLiteral(":/assets/images/foreground_store.png"));
    painter.drawPixmap(inner, foreground, QRectF(foreground.rect()));
}

}  // namespace kestrova
