#include "widgets/vantor_aura/sliced_corner_container.h"

#include "theme/borders/custom_border.h"
#include "theme/colors.h"
#include "theme/vantor_aura/theme.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/divider.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace kestrova {

namespace {

constexpr int kSideWidth = 1;

// The title between two dividers on a glow of the page's background that hides the panel's edge.
class TitleHeader : public QWidget {
public:
    TitleHeader(const QString& title, QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        const QColor dividerColor = withAlpha(palette::white, 0x3D);
        column->addWidget(new VantorAuraDivider(dividerColor, SlicedCornerContainer::kDividerWidth), 0,
                          Qt::AlignHCenter);
        QLabel* label =
            textLabel(title, vantorAura().displayMedium.withSize(32).withWeight(500).withColor(palette::white),
                      {.alignment = Qt::AlignHCenter});
        column->addWidget(label, 0, Qt::AlignHCenter);
        column->addWidget(new VantorAuraDivider(dividerColor, SlicedCornerContainer::kDividerWidth), 0,
                          Qt::AlignHCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The glow is an ellipse fitted to the box, so it fades out before every edge: a circle as
        // wide as the box would fill it to its top and bottom and leave a hard-edged dark band
        // across whatever lies behind the title.
        QRadialGradient glow(QPointF(0, 0), 1);
        glow.setColorAt(0, palette::background);
        glow.setColorAt(0.3, palette::background);
        glow.setColorAt(0.55, withAlpha(palette::background, 0));
        glow.setColorAt(1, withAlpha(palette::background, 0));
        QBrush brush(glow);
        const QRectF box(rect());
        brush.setTransform(
            QTransform::fromTranslate(box.center().x(), box.center().y()).scale(box.width() / 2, box.height() / 2));
        QPainter painter(this);
        painter.fillRect(box, brush);
    }
};

}  // namespace

const QList<QPointF>& SlicedCornerContainer::defaultOutline() {
    static const QList<QPointF> points{{0, 0}, {0.9453, 0}, {1, 0.1014}, {1, 1}, {0.06, 1}, {0, 0.8889}};
    return points;
}

SlicedCornerContainer::SlicedCornerContainer(Params params, QWidget* parent)
    : QWidget(parent), _params(std::move(params)), _child(_params.child) {
    if (_child)
        _child->setParent(this);
    _header = new TitleHeader(_params.title, this);
    _header->setObjectName(QStringLiteral("titleHeader"));
    _header->raise();
    if (_params.width && !std::isfinite(*_params.width))
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    else
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    layoutChildren();
}

int SlicedCornerContainer::contentTopInset() const {
    return _params.margin.top() + kSideWidth + _params.padding.top();
}

int SlicedCornerContainer::overflowTop() const {
    return qMax(0, kTitleRise - contentTopInset());
}

int SlicedCornerContainer::titleReach() const {
    // To the lower divider's rule, across its middle; the glow below it may lie over the content.
    const int rule = _header->sizeHint().height() - int(VantorAuraDivider::kHeight / 2);
    return qMax(0, rule - kTitleRise);
}

QRect SlicedCornerContainer::panelRect() const {
    return QRect(QPoint(0, overflowTop()), QPoint(width() - 1, height() - 1)).marginsRemoved(_params.margin);
}

QRect SlicedCornerContainer::contentRect() const {
    const QMargins side(kSideWidth, kSideWidth, kSideWidth, kSideWidth);
    return panelRect().marginsRemoved(side).marginsRemoved(_params.padding);
}

QSize SlicedCornerContainer::sizeHint() const {
    const QMargins insets = _params.margin + _params.padding + QMargins(kSideWidth, kSideWidth, kSideWidth, kSideWidth);
    const int horizontal = insets.left() + insets.right();
    const int vertical = insets.top() + insets.bottom() + overflowTop();
    QSize content(0, 0);
    if (_child) {
        // As a layout would take it: the hint within the child's own limits.
        content = _child->sizeHint().expandedTo(QSize(0, 0));
        content = content.expandedTo(_child->minimumSize()).boundedTo(_child->maximumSize());
    }
    int totalWidth = content.width() + horizontal;
    if (_params.width && std::isfinite(*_params.width))
        totalWidth = int(std::round(*_params.width)) + _params.margin.left() + _params.margin.right();
    if (_child && _child->hasHeightForWidth())
        content.setHeight(_child->heightForWidth(totalWidth - horizontal));
    return QSize(totalWidth, content.height() + vertical);
}

void SlicedCornerContainer::layoutChildren() {
    const QRect content = contentRect();
    if (_child)
        _child->setGeometry(content);
    const int headerHeight = _header->sizeHint().height();
    _header->setGeometry(content.center().x() + 1 - kHeaderWidth / 2, content.top() - kTitleRise, kHeaderWidth,
                         headerHeight);
}

void SlicedCornerContainer::resizeEvent(QResizeEvent*) {
    layoutChildren();
}

bool SlicedCornerContainer::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        layoutChildren();
    }
    return QWidget::event(event);
}

void SlicedCornerContainer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const VantorAuraCustomBorder outline(_params.outlinePoints, BorderSide::solid(palette::white, kSideWidth),
                                         _params.backgroundColor);
    // The line is centred on the outline; half a line in, so that none of it falls outside the view.
    const qreal half = kSideWidth / 2.0;
    outline.paint(painter, QRectF(panelRect()).adjusted(half, half, -half, -half));
}

}  // namespace kestrova
