/*
 * Shows a copper-filled frame with a hero animation, or a spinner, in a box hanging kHeroDrop
 * below it. setParams rebuilds that child only when what it shows changes; the view is the union
 * of frame and hero box, centred, and resizeEvent places the child in the hero box.
 */
#include "widgets/rive/avatar_profile.h"

#include "theme/borders/avatar_border.h"
#include "theme/colors.h"
#include "theme/gradients.h"
#include "theme/vantor_aura/theme.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/rive/store_skin_rive.h"

#include <QPainter>

#include <cmath>

namespace kestrova {

namespace {
// The spinner keeps this size whatever heroSize is, centred in the hero box.
constexpr qreal kSpinnerSize = 40;
constexpr qreal kSpinnerStroke = 2;
}  // namespace

AvatarProfile::AvatarProfile(RiveAssetCache& heroes, Params params, QWidget* parent)
    : QWidget(parent), _heroes(heroes) {
    setParams(std::move(params));
}

void AvatarProfile::setParams(Params params) {
    std::optional<QString> artboard;
    if (params.equippedHero && params.equippedHero->hero())
        artboard = params.equippedHero->hero()->artboardName();
    // The hero's own artboard first, then the fallback; an empty name counts as none, which shows
    // the spinner.
    if ((!artboard || artboard->isEmpty()) && !params.fallbackArtboard.isEmpty())
        artboard = params.fallbackArtboard;
    if (artboard && artboard->isEmpty())
        artboard.reset();
    // The battle page hands the same accounts over at every score: the hero stays as it is.
    const bool same = (_skin != nullptr || _spinner != nullptr) && artboard == _artboard &&
                      params.flip == _params.flip && params.frameSize == _params.frameSize &&
                      params.heroSize == _params.heroSize;
    _params = std::move(params);
    if (same)
        return;
    _artboard = artboard;
    delete _skin;
    _skin = nullptr;
    delete _spinner;
    _spinner = nullptr;
    if (artboard) {
        _skin = new StoreSkinRive(_heroes, {*artboard, false, std::nullopt, {}}, this);
        _skin->animationView()->setMirrored(_params.flip);
    } else {
        _spinner = new CircularProgressIndicator(kSpinnerSize, kSpinnerStroke, vantorAura().primary, this);
    }
    // A child made while the view is visible stays hidden until shown.
    if (isVisible()) {
        (_skin != nullptr ? static_cast<QWidget*>(_skin) : _spinner)->show();
    }
    updateGeometry();
    resize(sizeHint());
    // Called directly because resize sends no event when the size is unchanged, and the new child
    // still needs its place.
    resizeEvent(nullptr);
    update();
}

QRectF AvatarProfile::bounds() const {
    const QSizeF frame = _params.frameSize;
    const qreal hero = _params.heroSize;
    const QRectF frameBox(QPointF(0, 0), frame);
    // With frame 80 × 90 and hero 120 the hero box is (-20, -12, 120, 120), so the union is 120 ×
    // 120.
    const QRectF heroBox((frame.width() - hero) / 2, frame.height() + kHeroDrop - hero, hero, hero);
    return frameBox.united(heroBox);
}

QRectF AvatarProfile::frameRect() const {
    const QRectF all = bounds();
    // Centres the union and moves its top-left there: in a 120 × 120 view the frame lands at (20,
    // 12).
    const QPointF offset((width() - all.width()) / 2 - all.left(), (height() - all.height()) / 2 - all.top());
    return QRectF(offset, _params.frameSize);
}

QRectF AvatarProfile::heroRect() const {
    const QRectF frame = frameRect();
    const qreal hero = _params.heroSize;
    return QRectF(frame.center().x() - hero / 2, frame.bottom() + kHeroDrop - hero, hero, hero);
}

QSize AvatarProfile::sizeHint() const {
    const QRectF all = bounds();
    return QSize(int(std::ceil(all.width())), int(std::ceil(all.height())));
}

void AvatarProfile::resizeEvent(QResizeEvent*) {
    if (_skin)
        _skin->setGeometry(heroRect().toAlignedRect());
    if (_spinner) {
        const QPointF centre = heroRect().center();
        _spinner->setGeometry(
            QRectF(centre - QPointF(kSpinnerSize / 2, kSpinnerSize / 2), QSizeF(kSpinnerSize, kSpinnerSize))
                .toAlignedRect());
    }
}

void AvatarProfile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = frameRect();
    const VantorAuraAvatarBorder border(copperGradient(), BorderSide::solid(palette::white, kFrameSide));
    // The gradient fills the border's outer shape before the border paints over it.
    painter.fillPath(border.outerPath(frame), QBrush(copperGradient().shaderFor(frame)));
    border.paint(painter, frame);
}

}  // namespace kestrova
