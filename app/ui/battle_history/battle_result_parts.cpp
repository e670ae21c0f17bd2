/*
 * Builds the parts of a battle result dialog: a score header with two ScorePlates around a mark, a
 * metrics grid in a scroll area, a rewards strip of three reward boxes, and a reward details box.
 * Each public builder takes an optional Battle, and some also take the Sides split. When no battle
 * is given they show empty texts, zero amounts or no metric rows. Hover runs from a RewardBox's
 * mouse events through RewardHover, with index 0 or 1 and a point in the box's own coordinates.
 * The caller then asks resultTooltip for the details box of that index.
 */
#include "ui/battle_history/battle_result_parts.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "router/stack_router.h"
#include "theme/borders/dialog_border.h"
#include "theme/gradients.h"
#include "theme/vantor_aura_icons.h"
#include "ui/battle_history/battle_result_style.h"
#include "widgets/elided_label.h"
#include "widgets/glyph_view.h"
#include "widgets/kept_picture.h"
#include "widgets/painted_box.h"
#include "widgets/text_label.h"
#include "widgets/text_link_button.h"
#include "widgets/vantor_aura/buttons/squared_icon_button.h"
#include "widgets/vantor_aura/divider.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace style = battle_result_style;

// One cell of the metrics table, cut to its column: the three columns share the width alike,
// whatever their texts (a long name would take the others' room).
QLabel* tableCell(const QString& text, const TextStyle& textStyle, const QString& name) {
    auto* cell = new ElidedLabel(text);
    applyTextStyle(cell, textStyle, {.alignment = Qt::AlignCenter});
    cell->setObjectName(name);
    // The Ignored horizontal policy keeps the text's width out of the layout's sizing. With the
    // equal column stretch set in resultMetrics, each of the three columns then gets a third of
    // the width.
    cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return cell;
}

// One player's score in its plate, the number as large as the plate lets it be.
class ScorePlate : public QWidget {
public:
    ScorePlate(QString text, bool mine) : _text(std::move(text)), _mine(mine) {
        setFixedSize(style::kScoreBox);
        setObjectName(mine ? QStringLiteral("myScore") : QStringLiteral("opponentScore"));
        // The number is drawn, not a label's: a screen reader reads it from here.
        setAccessibleName(_text);
    }
    const QString& text() const { return _text; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The box is inset by one pixel, so the 2-pixel stroke centred on its edge stays inside
        // the widget.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        const LinearGradient& fill = _mine ? playerScoreBackgroundGradient() : opponentScoreBackgroundGradient();
        const LinearGradient& stroke = _mine ? playerScoreGradient() : opponentScoreGradient();
        painter.setPen(QPen(QBrush(stroke.shaderFor(box)), 2));
        painter.setBrush(QBrush(fill.shaderFor(box)));
        painter.drawRoundedRect(box, 8, 8);
        QFont font = style::scoreFont();
        const QRectF room = box.adjusted(12, 4, -12, -4);
        // Scaled down until the number fits the plate.
        QFontMetricsF metrics(font);
        // The scale is the smaller of the width ratio and the height ratio, capped at 1 so the
        // font never grows. qMax(1.0, …) avoids dividing by zero for empty text. For example, a
        // room 100 wide with a text advance of 200 gives 0.5, so a 48-pixel font becomes 24.
        const qreal scale = qMin(
            1.0, qMin(room.width() / qMax(1.0, metrics.horizontalAdvance(_text)), room.height() / metrics.height()));
        // The int truncation of a very small scale could give 0, so the size is kept at 1 pixel or
        // more.
        font.setPixelSize(qMax(1, int(font.pixelSize() * scale)));
        painter.setFont(font);
        painter.setPen(palette::white);
        // The text is centred in the whole box; the room only decides the scale.
        painter.drawText(box, Qt::AlignCenter, _text);
    }

private:
    QString _text;
    bool _mine;
};

// The rewards strip's frame, its label set into the top edge.
class RewardsFrame : public QWidget {
public:
    // The top margin of 18 leaves space below the label that sits across the frame's top line.
    RewardsFrame() { setContentsMargins(16, 18, 16, 10); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QString label = QStringLiteral("SALDO DA DISPUTA");
        const QFont font = style::stripLabel().font();
        const QFontMetricsF metrics(font);
        // The frame's top line runs through the label's vertical middle, half its text height
        // below the widget's top.
        const qreal top = metrics.height() / 2;
        const QRectF frame = QRectF(rect()).adjusted(1, top, -1, -1);
        // The label's box adds 8 pixels of clearance on each side of the text, 16 in all.
        const qreal labelWidth = metrics.horizontalAdvance(label) + 16;
        const qreal labelLeft = frame.center().x() - labelWidth / 2;
        painter.setPen(QPen(style::rewardsFrame, 1.5));
        painter.setBrush(Qt::NoBrush);
        // The clip is the whole widget minus the label's box, so the rounded frame's top line
        // breaks where the label sits. The save/restore pair drops that clip again before the
        // label text is drawn.
        painter.save();
        QPainterPath clip;
        clip.addRect(QRectF(rect()));
        QPainterPath gap;
        gap.addRect(QRectF(labelLeft, 0, labelWidth, top * 2));
        painter.setClipPath(clip.subtracted(gap));
        painter.drawRoundedRect(frame, 8, 8);
        painter.restore();
        painter.setFont(font);
        painter.setPen(style::rewardsFrame);
        // The text is drawn in the same rectangle as the gap, so it is centred in the break.
        painter.drawText(QRectF(labelLeft, 0, labelWidth, top * 2), Qt::AlignCenter, label);
    }
};

// A reward that tells where the pointer moves over it.
class RewardBox : public QWidget {
public:
    explicit RewardBox(std::function<void(QWidget*, std::optional<QPoint>)> onHover) : _onHover(std::move(onHover)) {
        // Mouse tracking makes mouseMoveEvent arrive with no button held, so hover is reported on
        // plain movement.
        setMouseTracking(true);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        const QPoint at = event->position().toPoint();
        // A box without a callback ignores movement; the total reward is built that way.
        if (_onHover)
            guarded(QStringLiteral("reward hover"), [&] { _onHover(this, at); });
    }
    void leaveEvent(QEvent*) override {
        // Leaving reports no point, so the receiver can drop the details box.
        if (_onHover)
            guarded(QStringLiteral("reward hover"), [&] { _onHover(this, std::nullopt); });
    }

private:
    std::function<void(QWidget*, std::optional<QPoint>)> _onHover;
};

// The details box of a reward.
PaintedBox* tooltipBox() {
    return new PaintedBox([](QPainter& painter, const QRectF& box) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(style::tooltipFrame, 1));
        painter.setBrush(style::tooltipFill);
        // The half-pixel inset puts the 1-pixel pen on whole pixels, inside the box.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    });
}

// "+ 40" and the gem.
QWidget* gemAmount(qint64 amount) {
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    // The amount follows a plus and a space: 40 shows as "+ 40".
    auto* text = textLabel(QStringLiteral("+ %1").arg(amount), style::rewardAmount());
    text->setObjectName(QStringLiteral("rewardAmount"));
    line->addWidget(text);
    line->addWidget(new GlyphView(VantorAuraIcons::gem, 20, style::gem));
    return box;
}

// A tooltip row: a label on the left, a glyph and a figure on the right.
QHBoxLayout* figureRow(const QString& label, char32_t glyph, const QColor& color, const QString& figure) {
    auto* line = new QHBoxLayout;
    line->setSpacing(4);
    line->addWidget(textLabel(label, style::tooltipLine()));
    line->addStretch(1);
    line->addWidget(new GlyphView(glyph, 14, color));
    auto* value = textLabel(figure, style::tooltipLine());
    // The object name depends on the label text: the "Entrada" row is entryFigure and every other
    // row is rewardFigure.
    value->setObjectName(label == QLatin1String("Entrada") ? QStringLiteral("entryFigure")
                                                           : QStringLiteral("rewardFigure"));
    line->addWidget(value);
    return line;
}

QLabel* doneLabel(bool done) {
    auto* label = textLabel(done ? QStringLiteral("CONCLUÍDA") : QStringLiteral("NÃO CONCLUÍDA"),
                            style::tooltipLine(done ? style::done : style::notDone));
    label->setObjectName(QStringLiteral("doneLabel"));
    return label;
}

QString optionalNumber(const std::optional<std::int64_t>& value) {
    // An absent value gives an empty string, so a missing figure shows blank rather than 0.
    return value ? QString::number(*value) : QString();
}

QWidget* rewardContainer(const QString& label, qint64 amount, int index, const RewardHover& hover) {
    std::function<void(QWidget*, std::optional<QPoint>)> onHover;
    // Only the battle's two rewards have details; the total has none.
    if ((index == 0 || index == 1) && hover)
        onHover = [hover, index](QWidget* box, std::optional<QPoint> at) { hover(index, box, at); };
    auto* reward = new RewardBox(std::move(onHover));
    reward->setObjectName(QStringLiteral("reward%1").arg(index));
    auto* column = new QVBoxLayout(reward);
    column->setContentsMargins(4, 0, 4, 0);
    column->setSpacing(0);
    // The gem amount sits above the reward's label, both centred.
    column->addWidget(gemAmount(amount), 0, Qt::AlignHCenter);
    column->addWidget(textLabel(label, style::rewardLabel()), 0, Qt::AlignHCenter);
    return reward;
}

void matchTooltip(const std::optional<Battle>& battle, QVBoxLayout* column) {
    // The battle counts as done only when its result is exactly "WON"; no battle counts as not
    // done.
    const bool won = battle && battle->result() == QStringLiteral("WON");
    column->addWidget(doneLabel(won));
    const qint64 coins = battle ? battle->coins().value_or(0) : 0;
    column->addLayout(
        figureRow(QStringLiteral("Entrada"), VantorAuraIcons::entryFeeCoin, style::coin, QString::number(-coins)));
    column->addLayout(figureRow(QStringLiteral("Recompensa"), VantorAuraIcons::gem, style::gem,
                                battle ? optionalNumber(battle->gems()) : QString()));
}

void extraMissionTooltip(const std::optional<Battle>& battle, QVBoxLayout* column) {
    const std::optional<SelectedExtraMission> mission =
        battle ? battle->selectedExtraMission() : std::optional<SelectedExtraMission>();
    // With no battle, or a battle without a selected mission, only the "Missão não selecionada"
    // line is shown.
    if (!mission) {
        auto* none = textLabel(QStringLiteral("Missão não selecionada"), style::tooltipLine(style::metricLabel));
        none->setObjectName(QStringLiteral("noMission"));
        column->addWidget(none);
        return;
    }
    auto* head = new QHBoxLayout;
    // The name is shown as plain text, so markup in the mission's text is not interpreted as rich
    // text.
    auto* name = textLabel(mission->name().value_or(QString()), style::tooltipLine(), {.format = Qt::PlainText});
    name->setObjectName(QStringLiteral("missionName"));
    // Stretch 1 lets the name take the spare width and pushes the done label to the right.
    head->addWidget(name, 1);
    // An absent win flag shows as not done.
    head->addWidget(doneLabel(mission->win().value_or(false)));
    column->addLayout(head);
    auto* description = textLabel(mission->description().value_or(QString()), style::tooltipNote(),
                                  {.wordWrap = true, .format = Qt::PlainText});
    description->setObjectName(QStringLiteral("missionDescription"));
    column->addWidget(description);
    column->addLayout(figureRow(QStringLiteral("Entrada"), VantorAuraIcons::entryFeeCoin, style::coin,
                                optionalNumber(mission->stakeCoins())));
    column->addLayout(figureRow(QStringLiteral("Recompensa"), VantorAuraIcons::gem, style::gem,
                                optionalNumber(mission->rewardGems())));
}

}  // namespace

QWidget* resultScoreHeader(const battle_texts::Sides& sides) {
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(style::kScoreGap);
    line->addStretch(1);
    line->addWidget(new ScorePlate(battle_texts::sideText(sides.mine, "score"), true));
    // The mark is loaded from the Qt resources. If the pixmap is null, a bronze versus glyph of
    // size 56 is drawn in its place.
    const QPixmap mark(QStringLiteral(":/assets/images/ks-score.png"));
    if (!mark.isNull()) {
        auto* picture = new QLabel;
        // The mark is fitted into a kScoreMark square, keeping its aspect ratio.
        picture->setPixmap(
            mark.scaled(style::kScoreMark, style::kScoreMark, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        line->addWidget(picture);
    } else {
        line->addWidget(new GlyphView(VantorAuraIcons::versusMark, 56, palette::bronze));
    }
    line->addWidget(new ScorePlate(battle_texts::sideText(sides.theirs, "score"), false));
    line->addStretch(1);
    return box;
}

QWidget* resultMetrics(const std::optional<Battle>& battle, const battle_texts::Sides& sides) {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("metrics"));
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 8, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    // Row 0 holds the headings: the player's name, "Métricas" and the opponent's name. The metric
    // rows start at row 1.
    grid->addWidget(tableCell(battle_texts::sideText(sides.mine, "account__username"), style::nameHead(style::myName),
                              QStringLiteral("myNameHead")),
                    0, 0);
    grid->addWidget(tableCell(QStringLiteral("Métricas"), style::metricHead(), QStringLiteral("metricsHead")), 0, 1);
    grid->addWidget(tableCell(battle_texts::sideText(sides.theirs, "account__username"),
                              style::nameHead(style::opponentName), QStringLiteral("opponentNameHead")),
                    0, 2);
    const std::vector<battle_texts::MetricRow> metricRows =
        battle ? battle_texts::metricRows(*battle, sides) : std::vector<battle_texts::MetricRow>{};
    int rowIndex = 1;
    for (const battle_texts::MetricRow& metric : metricRows) {
        // Each cell's object name is the side prefix plus the metric's label, for example "mine:"
        // followed by the label.
        grid->addWidget(tableCell(metric.mine, style::cell(palette::white), QStringLiteral("mine:") + metric.label),
                        rowIndex, 0);
        grid->addWidget(
            tableCell(metric.label, style::cell(style::metricLabel), QStringLiteral("label:") + metric.label), rowIndex,
            1);
        grid->addWidget(tableCell(metric.theirs, style::cell(palette::white), QStringLiteral("theirs:") + metric.label),
                        rowIndex, 2);
        ++rowIndex;
    }
    // The stretch on the row after the last metric keeps the rows at the top when they are shorter
    // than the scroll area. With 3 metrics it lands on row 4.
    grid->setRowStretch(rowIndex, 1);
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("metricsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget follows the viewport's width, and the cells elide instead of scrolling
    // sideways.
    scroll->setWidgetResizable(true);
    // As tall as designed where the window lets it be.
    scroll->setMinimumHeight(style::kMetricsMinHeight);
    scroll->setMaximumHeight(style::kMetricsHeight);
    // The Expanding vertical policy lets the area take the dialog's spare height, but only between
    // kMetricsMinHeight and kMetricsHeight.
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The translucent background and the unfilled viewport let the dialog's fill show through.
    scroll->setAttribute(Qt::WA_TranslucentBackground);
    scroll->viewport()->setAutoFillBackground(false);
    // The bar and its track show even when everything fits.
    scroll->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: %1; width: 4px; margin: 0; }"
                       "QScrollBar::handle:vertical { background: %2; min-height: 24px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
            .arg(styleSheetColor(withAlpha(palette::white, 0x22)), styleSheetColor(withAlpha(palette::white, 0x88))));
    scroll->setWidget(content);
    content->setAutoFillBackground(false);  // the scroll area turned it on
    return scroll;
}

QWidget* resultRewards(const std::optional<Battle>& battle, const RewardHover& onHover) {
    // The extra mission's gems come from gemsEarned and the battle's from gems, with absent values
    // as 0. The total is their sum: 15 and 40 show as "+ 55".
    const qint64 mission = battle ? battle->gemsEarned().value_or(0) : 0;
    const qint64 won = battle ? battle->gems().value_or(0) : 0;
    auto* frame = new RewardsFrame;
    frame->setObjectName(QStringLiteral("rewards"));
    auto* column = new QVBoxLayout(frame);
    column->setSpacing(4);
    auto* line = new QHBoxLayout;
    // Equal stretches before, between and after the items spread the three rewards and the two
    // signs evenly.
    line->addStretch(1);
    // Indexes 0 and 1 are the two hoverable rewards, matching RewardHover and resultTooltip; index
    // 2 gets no callback.
    line->addWidget(rewardContainer(QStringLiteral("MISSÃO EXTRA"), mission, 0, onHover));
    line->addStretch(1);
    line->addWidget(textLabel(QStringLiteral("+"), style::rewardAmount()));
    line->addStretch(1);
    line->addWidget(rewardContainer(QStringLiteral("VITÓRIA NO X1"), won, 1, onHover));
    line->addStretch(1);
    line->addWidget(textLabel(QStringLiteral("="), style::rewardAmount()));
    line->addStretch(1);
    line->addWidget(rewardContainer(QStringLiteral("TOTAL GANHO"), mission + won, 2, onHover));
    line->addStretch(1);
    column->addLayout(line);
    column->addWidget(textLabel(QStringLiteral("Passe o mouse para ver os detalhes"), style::hint()), 0,
                      Qt::AlignHCenter);
    return frame;
}

// A box is returned for any value of hovered. For none, or for an index other than 0 or 1, it has
// an empty title and no rows.
QWidget* resultTooltip(const std::optional<Battle>& battle, std::optional<int> hovered, QWidget* parent) {
    auto* box = tooltipBox();
    // The box is a child of parent rather than part of a layout, so it floats over the dialog
    // where the caller moves it.
    box->setParent(parent);
    box->setObjectName(QStringLiteral("rewardTooltip"));
    // The size is fixed whatever the content, so the caller can place the box from its known width
    // and height.
    box->setFixedSize(style::kTooltip);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(4);
    const QString heading = hovered == 0   ? QStringLiteral("MISSÃO EXTRA")
                            : hovered == 1 ? QStringLiteral("VITÓRIA NO X1")
                                            : QString();
    auto* titleLabel = textLabel(heading, style::tooltipTitle());
    titleLabel->setObjectName(QStringLiteral("tooltipTitle"));
    column->addWidget(titleLabel);
    if (hovered == 0)
        extraMissionTooltip(battle, column);
    else if (hovered == 1)
        matchTooltip(battle, column);
    // The trailing stretch keeps the rows at the top of the fixed box.
    column->addStretch(1);
    return box;
}

}  // namespace kestrova
