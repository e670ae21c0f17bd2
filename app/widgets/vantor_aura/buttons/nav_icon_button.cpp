#include "widgets/vantor_aura/buttons/nav_icon_button.h"

#include "theme/borders/tooltip_border.h"
#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/text_style.h"
#include "theme/vantor_aura_icons.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kestrova {

namespace {
constexpr int kCrossFadeMs = 300;
constexpr qreal kTooltipOffset = -38;
}  // namespace

// The tooltip of a navigation tab, drawn inside the window above everything else.
class NavTooltip : public QWidget {
public:
    NavTooltip(const QString& text, QWidget* window) : QWidget(window), _text(text) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const QFontMetricsF metrics(tabTooltipText().font());
        resize(int(std::ceil(metrics.horizontalAdvance(_text))) + 24 + 2, int(std::ceil(metrics.height())) + 8 + 4);
    }
    const QString& text() const { return _text; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const LinearGradient background(
            {withAlpha(palette::white, 0), withAlpha(palette::white, 50), withAlpha(palette::white, 0)});
        const LinearGradient lines(
            {withAlpha(palette::paleMint, 0), palette::paleMint, withAlpha(palette::paleMint, 0)});
        const TooltipBorder border(background, lines, BorderSide::solid(palette::white, 2),
                                   BorderSide::solid(palette::white, 2));
        const QRectF box = QRectF(rect()).adjusted(0, 1, 0, -1);
        border.paint(painter, box);
        const TextStyle style = tabTooltipText();
        painter.setFont(style.font());
        painter.setPen(*style.color);
        painter.drawText(box.marginsRemoved(QMarginsF(12, 4, 12, 4)), Qt::AlignCenter, _text);
    }

private:
    QString _text;
};

VantorAuraNavIconButton::VantorAuraNavIconButton(Params params, QWidget* parent)
    : VantorAuraButtonBase(parent), _crossFade(new AnimatedValue(0, kCrossFadeMs, easingCurve(Curve::linear), this)) {
    connect(_crossFade, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    setParams(std::move(params));
}

VantorAuraNavIconButton::~VantorAuraNavIconButton() {
    delete _tooltip.data();
}

void VantorAuraNavIconButton::setParams(Params params) {
    _params = std::move(params);
    setToolTip(QString());
    setCallback(_params.onPressed);
    updateGeometry();
    update();
}

QWidget* VantorAuraNavIconButton::tooltipWidget() const {
    return _tooltip && _tooltip->isVisible() ? _tooltip.data() : nullptr;
}

QRectF VantorAuraNavIconButton::buttonRect() const {
    const qreal side = kHoverIconSize + 2 * kPadding;
    return QRectF(width() / 2.0 - side / 2, 0, side, side);
}

QSize VantorAuraNavIconButton::sizeHint() const {
    const qreal side = kHoverIconSize + 2 * kPadding;
    return QSize(int(side), int(std::ceil(side + kMarkerDrop + kMarkerSize / 2)));
}

bool VantorAuraNavIconButton::hitButton(const QPoint& pos) const {
    return buttonRect().contains(QPointF(pos));
}

void VantorAuraNavIconButton::onHover(bool hovered) {
    _crossFade->animateTo(hovered ? 1 : 0);
    _showTooltip(hovered);
    update();
}

void VantorAuraNavIconButton::hideEvent(QHideEvent* event) {
    VantorAuraButtonBase::hideEvent(event);
    _showTooltip(false);
}

void VantorAuraNavIconButton::_showTooltip(bool show) {
    if (!show || _params.tooltip.isEmpty()) {
        if (_tooltip)
            _tooltip->hide();
        return;
    }
    QWidget* top = window();
    if (!_tooltip || _tooltip->parentWidget() != top || _tooltip->text() != _params.tooltip) {
        delete _tooltip.data();
        _tooltip = new NavTooltip(_params.tooltip, top);
    }
    // Centred over the button, its top 38 above the button's centre.
    const QPointF centre = mapTo(top, buttonRect().center().toPoint());
    QPoint at(int(centre.x() - _tooltip->width() / 2.0), int(centre.y() + kTooltipOffset));
    at.setX(qBound(0, at.x(), qMax(0, top->width() - _tooltip->width())));
    at.setY(qMax(0, at.y()));
    _tooltip->move(at);
    _tooltip->show();
    _tooltip->raise();
}

void VantorAuraNavIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = buttonRect();
    const qreal size = iconSize();
    const QRectF iconRect(box.center() - QPointF(size / 2, size / 2), QSizeF(size, size));
    const QColor inherited = palette::white;
    if (_params.isSelected) {
        _params.selectedIcon.paint(painter, iconRect, inherited);
    } else {
        const qreal t = _crossFade->value();
        _params.icon.paint(painter, iconRect, inherited, 1 - t);
        _params.selectedIcon.paint(painter, iconRect, inherited, t);
    }
    if (showsMarker()) {
        const QPointF markerCentre(box.center().x(), box.bottom() + kMarkerDrop);
        VantorAuraIcons::paint(
            painter, QRectF(markerCentre - QPointF(kMarkerSize / 2, kMarkerSize / 2), QSizeF(kMarkerSize, kMarkerSize)),
            VantorAuraIcons::diamond, palette::activeTabMarker);
    }
}

}  // namespace kestrova
