#include "ui/battle/battle_metrics_drawer.h"

#include "theme/borders/custom_border.h"
#include "theme/vantor_aura_icons.h"
#include "ui/battle/battle_view_rules.h"
#include "ui/battle/battle_view_style.h"
#include "widgets/text_label.h"
#include "widgets/thin_scroll_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kestrova {

namespace style = battle_view_style;

BattleMetricsDrawer::BattleMetricsDrawer(std::function<void()> toggle, QWidget* parent)
    : QWidget(parent), _toggle(std::move(toggle)) {
    _shelf = new VantorAuraShelfButton(shelfParams(false), this);
    _shelf->setObjectName(QStringLiteral("showMetrics"));
    _scroll = new QScrollArea(this);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setObjectName(QStringLiteral("metricsScroll"));
    _scroll->setStyleSheet(QStringLiteral("QScrollArea#metricsScroll { background: transparent; }"));
    _scroll->viewport()->setAutoFillBackground(false);
    useThinScrollBar(_scroll);
}

void BattleMetricsDrawer::setOpen(bool open) {
    _shelf->setParams(shelfParams(open));
}

void BattleMetricsDrawer::setGame(const QString& game) {
    if (game == _game && _scroll->widget())
        return;
    _game = game;
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("metrics"));
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(style::kDrawerGap);
    column->addWidget(
        textLabel(battle_view::metricsIntro(game), style::text(16), {.wordWrap = true, .alignment = Qt::AlignLeft}));
    for (const GameMetric& metric : battle_view::metricsOf(game)) {
        auto* block = new QWidget(content);
        block->setAutoFillBackground(true);
        QPalette colours = block->palette();
        colours.setColor(QPalette::Window, style::metricFill);
        block->setPalette(colours);
        auto* rows = new QVBoxLayout(block);
        rows->setContentsMargins(12, 8, 12, 8);
        rows->addLayout(row(metric, style::text(14, 700), block));
        for (const GameMetric& note : metric.subMetrics)
            rows->addLayout(row(note, style::text(14), block));
        column->addWidget(block);
    }
    column->addStretch(1);
    _scroll->setWidget(content);
}

int BattleMetricsDrawer::shelfHeight() const {
    return _shelf->sizeHint().height();
}

void BattleMetricsDrawer::resizeEvent(QResizeEvent*) {
    const QSize shelf = _shelf->sizeHint();
    _shelf->setGeometry(0, 0, shelf.width(), shelf.height());
    const QRectF panel(0, shelf.height(), style::kDrawerPanel.width(), style::kDrawerPanel.height());
    _scroll->setGeometry(QRectF(panel.left() + style::kDrawerPadSide, panel.top() + style::kDrawerPadTop,
                                panel.width() - 2 * style::kDrawerPadSide, panel.height() - style::kDrawerPadTop - 8)
                             .toRect());
}

void BattleMetricsDrawer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF panel(0.5, _shelf->sizeHint().height() + 0.5, style::kDrawerPanel.width() - 1,
                       style::kDrawerPanel.height() - 1);
    VantorAuraCustomBorder(style::kDrawerOutline, BorderSide::solid(palette::white, 1), style::drawerFill)
        .paint(painter, panel);
}

VantorAuraShelfButton::Params BattleMetricsDrawer::shelfParams(bool open) {
    return {[this] {
                if (_toggle)
                    _toggle();
            },
            ButtonIcon::of(VantorAuraIcons::info, 18), QStringLiteral("Ver Métricas"), open};
}

QHBoxLayout* BattleMetricsDrawer::row(const GameMetric& metric, const TextStyle& titleStyle, QWidget* parent) {
    auto* line = new QHBoxLayout;
    line->addWidget(textLabel(metric.title, titleStyle, {.wordWrap = true}, parent), 1, Qt::AlignBottom);
    line->addWidget(textLabel(metric.points, style::text(20, 500, palette::mint), {}, parent), 0, Qt::AlignBottom);
    return line;
}

}  // namespace kestrova
