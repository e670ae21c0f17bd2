/*
 * Runs the live-match page: a padded column inside a thin-scrollbar scroll area, framed by a
 * sliced-corner panel. The column is rebuilt from scratch each time the InGameState signals a
 * change. It then holds either one not-in-game message or one row per entry of rows(), with
 * dividers between rows. Each row is a label, a stretch and a value label computed from the
 * current Calculator. Rows carry their label as object name and their value label is named
 * "value", which is how rowValue finds the text shown; the other accessors forward to the state
 * and its reads.
 */
#include "ui/lol/in_game_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/string_to_double_converter.h"
#include "ui/lol/in_game_style.h"
#include "ui/lol/lol_link_state.h"
#include "widgets/text_label.h"
#include "widgets/thin_scroll_bar.h"
#include "widgets/vantor_aura/divider.h"
#include "widgets/vantor_aura/page_panel.h"
#include "widgets/vantor_aura/sliced_corner_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrova {

namespace {

// One line of the score list: its label, which also names the row widget, and how to get its text
// from a Calculator.
struct Row {
    QString label;
    std::function<QString(const Calculator&)> value;
};

// The one formatting path for every numeric row, through decimalText.
QString number(double value) {
    return decimalText(value);
}

// The rows in display order, built once on the first call. "Summoner name" and "Total" take the
// calculator's own text; the rest format a double. Labels must stay unique, since rowValue finds a
// row by its label.
const std::vector<Row>& rows() {
    static const std::vector<Row> all{
        {QStringLiteral("Summoner name"), [](const Calculator& c) { return c.summonerName(); }},
        {QStringLiteral("Vitória"), [](const Calculator& c) { return number(c.winScore()); }},
        {QStringLiteral("KDA"), [](const Calculator& c) { return number(c.totalKDAPoints()); }},
        {QStringLiteral("Zero Mortes"), [](const Calculator& c) { return number(c.totalZeroDeathBonusPoints()); }},
        {QStringLiteral("Torres"), [](const Calculator& c) { return number(c.totalTurretPoints()); }},
        {QStringLiteral("Ouro"), [](const Calculator& c) { return number(c.totalGoldPoints()); }},
        {QStringLiteral("Visão"), [](const Calculator& c) { return number(c.totalVisionPoints()); }},
        {QStringLiteral("Baron"), [](const Calculator& c) { return number(c.totalBaronPoints()); }},
        {QStringLiteral("Atakhan"), [](const Calculator& c) { return number(c.totalAtakhanPoints()); }},
        {QStringLiteral("Dragão Ancião"), [](const Calculator& c) { return number(c.totalElderDragonPoints()); }},
        {QStringLiteral("Dragão Elemental"),
         [](const Calculator& c) { return number(c.totalElementalDragonPoints()); }},
        {QStringLiteral("Arauto"), [](const Calculator& c) { return number(c.totalHeraldPoints()); }},
        {QStringLiteral("Vastilarva"), [](const Calculator& c) { return number(c.totalHordePoints()); }},
        {QStringLiteral("Total"), [](const Calculator& c) { return c.score(); }},
    };
    return all;
}

}  // namespace

// The state is parented to the page and goes with it.
InGameScreen::InGameScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), _state(new InGameState(services.api, this)) {
    using namespace in_game_style;
    setObjectName(InGameRoute::kName);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("inGameColumn"));
    _column = new QVBoxLayout(content);
    _column->setContentsMargins(kColumnPadding);
    _column->setSpacing(kRowGap);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    useThinScrollBar(scroll);
    scroll->setWidget(content);

    _panel = new SlicedCornerContainer(pagePanelParams(QStringLiteral("League of Legends"), scroll, kPanel), this);

    // The connect comes before reads start so no change is missed; the closing rebuild draws
    // whatever the state holds before any read completes.
    connect(_state, &InGameState::changed, this, [this] { rebuild(); });
    _state->reads().start();
    rebuild();
}

// The timer goes with the page; a read still under way finds the page gone and drops its reply.
InGameScreen::~InGameScreen() = default;

bool InGameScreen::inGame() const {
    return _state->inGame();
}

bool InGameScreen::isReading() const {
    return _state->reads().isReading();
}

const std::optional<Calculator>& InGameScreen::calculator() const {
    return _state->calculator();
}

QTimer* InGameScreen::readTimer() const {
    return _state->reads().timer();
}

bool InGameScreen::check() {
    return _state->reads().check();
}

void InGameScreen::rebuild() {
    using namespace in_game_style;
    // takeAt(0) returns null once the column is empty, ending the loop. Stretch items carry no
    // widget, so their delete item->widget() deletes a null pointer, which does nothing.
    while (QLayoutItem* item = _column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::optional<Calculator>& calculator = _state->calculator();
    // Both are needed: a match without a calculator, or a calculator outside a match, still shows
    // only the message.
    if (!_state->inGame() || !calculator) {
        QLabel* text = textLabel(QStringLiteral("Você não está em uma partida"), notInGame());
        text->setObjectName(QStringLiteral("notInGame"));
        _column->addWidget(text, 0, Qt::AlignHCenter);
        _column->addStretch(1);
        return;
    }
    // A divider goes between rows, never before the first: the 14 rows get 13 dividers.
    bool first = true;
    for (const Row& row : rows()) {
        if (!first)
            _column->addWidget(new VantorAuraDivider(in_game_style::divider));
        first = false;
        auto* line = new QWidget;
        line->setObjectName(row.label);
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(textLabel(row.label, rowLabel()));
        layout->addStretch(1);
        QLabel* value = textLabel(row.value(*calculator), valueText());
        value->setObjectName(QStringLiteral("value"));
        layout->addWidget(value);
        _column->addWidget(line);
    }
    // The trailing stretch keeps the rows packed at the top of a tall page.
    _column->addStretch(1);
}

// findChild searches the whole subtree by object name. While the not-in-game message shows, no row
// exists, so the result is none.
std::optional<QString> InGameScreen::rowValue(const QString& label) const {
    const auto* line = findChild<QWidget*>(label);
    if (!line)
        return std::nullopt;
    const auto* value = line->findChild<QLabel*>(QStringLiteral("value"));
    return value ? std::optional<QString>(value->text()) : std::nullopt;
}

// The panel is a child outside any layout, so its geometry is set by hand to fill the page.
void InGameScreen::resizeEvent(QResizeEvent*) {
    _panel->setGeometry(rect());
}

}  // namespace kestrova
