/*
 * Builds the battle pass missions panel and its dim backdrop as children of the page, and refills
 * the panel's scrolling list with one row per mission. The open state lives outside these widgets.
 * The toggle's glyph reads it through the expanded callback on each paint, and both the toggle and
 * a press on the dim layer change it only through setExpanded, so the page decides what opening
 * and closing show. fillMissions may run again and again on the list from buildMissionsPanel,
 * because it empties the layout before adding rows.
 */
#include "ui/battle_pass/battle_pass_missions.h"

#include "core/error_sink.h"
#include "theme/borders/sliced_border.h"
#include "theme/vantor_aura_icons.h"
#include "ui/battle_pass/battle_pass_style.h"
#include "ui/battle_pass/painted_panel.h"
#include "widgets/battle_pass/mission_item.h"
#include "widgets/text_label.h"
#include "widgets/thin_scroll_bar.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace style = battle_pass_style;
namespace colors = battle_pass_colors;

// The missions panel's toggle: its glyph says whether the panel is open.
class GlyphButton : public QAbstractButton {
public:
    explicit GlyphButton(std::function<bool()> expanded, QWidget* parent = nullptr)
        : QAbstractButton(parent), _expanded(std::move(expanded)) {
        setFixedSize(32, 32);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 4-pixel inset leaves a 24 x 24 glyph inside the 32 x 32 button.
        VantorAuraIcons::paint(painter, QRectF(rect()).adjusted(4, 4, -4, -4),
                               _expanded() ? style::kExpandedGlyph : style::kCollapsedGlyph, palette::white);
    }

private:
    std::function<bool()> _expanded;
};

// A layer that runs `onPress` when pressed.
class PressLayer : public QWidget {
public:
    PressLayer(QColor fill, std::function<void()> onPress, QWidget* parent = nullptr)
        : QWidget(parent), _fill(fill), _onPress(std::move(onPress)) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), _fill); }
    void mousePressEvent(QMouseEvent* event) override {
        // Accepting the event keeps the press from reaching the widgets under the layer.
        event->accept();
        guarded(QStringLiteral("battle pass layer"), [this] { _onPress(); });
    }

private:
    QColor _fill;
    std::function<void()> _onPress;
};

}  // namespace

MissionsPanel buildMissionsPanel(QWidget* page, std::function<bool()> expanded,
                                 const std::function<void(bool)>& setExpanded) {
    MissionsPanel parts;
    // Always asks to close, whatever the current state, so a press on the dim area never opens the
    // panel.
    parts.dim = new PressLayer(
        colors::dim, [setExpanded] { setExpanded(false); }, page);
    parts.dim->setObjectName(QStringLiteral("missionsDim"));
    auto* panel = new PaintedPanel(
        [](QPainter& painter, const QRectF& box) {
            // Filled with dialogFill first, then stroked inset by 0.75, half the 1.5 border width,
            // so the stroke lies fully inside the box and over the fill.
            const VantorAuraSlicedBorder border(BorderSide::solid(palette::mint, 1.5), 24, 24,
                                                LinearGradient({palette::mint, palette::badgeStroke}));
            painter.fillPath(border.outerPath(box), palette::dialogFill);
            border.paint(painter, box.adjusted(0.75, 0.75, -0.75, -0.75));
        },
        page);
    panel->setObjectName(QStringLiteral("missionsPanel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(8);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(textLabel(QStringLiteral("Missões"), style::panelTitle()));
    titleRow->addStretch(1);
    auto* toggle = new GlyphButton(expanded);
    toggle->setObjectName(QStringLiteral("missionsToggle"));
    // Flips the value read at the moment of the click. With panel as the context object, the
    // connection ends when the panel is deleted.
    QObject::connect(toggle, &QAbstractButton::clicked, panel,
                     [expanded, setExpanded] { setExpanded(!expanded()); });
    titleRow->addWidget(toggle);
    column->addLayout(titleRow);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Makes the scroll area and its content widget transparent, so the panel's painted fill shows
    // through behind the rows.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    useThinScrollBar(scroll);
    parts.list = new QWidget;
    // The layout installs itself on the list. fillMissions relies on this layout being a
    // QVBoxLayout.
    new QVBoxLayout(parts.list);
    parts.list->layout()->setContentsMargins(0, 0, 0, 0);
    parts.list->layout()->setSpacing(8);
    scroll->setWidget(parts.list);
    column->addWidget(scroll, 1);
    parts.panel = panel;
    return parts;
}

void fillMissions(QWidget* list, const std::vector<BattlePassMission>& missions) {
    QLayout* layout = list->layout();
    // takeAt(0) until null removes every item, including the stretch left by an earlier fill. For
    // the stretch, widget() is null, and deleting null does nothing.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const BattlePassMission& mission : missions)
        layout->addWidget(new MissionItem(mission));
    // The static_cast holds only for a list made by buildMissionsPanel. The closing stretch keeps
    // the rows packed at the top when they are fewer than the height allows.
    static_cast<QVBoxLayout*>(layout)->addStretch(1);
}

}  // namespace kestrova
