#include "ui/lol/in_game_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "core/string_to_double_converter.h"
#include "core/decode_error.h"
#include "ui/lol/in_game_style.h"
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

struct Row {
    QString label;
    std::function<QString(const Calculator&)> value;
};

QString number(double value) {
    return decimalText(value);
}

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

InGameScreen::InGameScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), _repository(services.api, this), _timer(new QTimer(this)) {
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

    _timer->setInterval(kReadInterval);
    connect(_timer, &QTimer::timeout, this, [this] { guarded(QStringLiteral("InGameScreen"), [this] { check(); }); });
    _timer->start();
    rebuild();
}

// The timer goes with the page; a read still under way finds the page gone and drops its reply.
InGameScreen::~InGameScreen() = default;

bool InGameScreen::check() {
    if (_read.isLoading())
        return false;
    runDetached(this, read(), QStringLiteral("InGameScreen"));
    return true;
}

QCoro::Task<> InGameScreen::read() {
    const bool taken = co_await _read.load(_repository.getAccount());
    if (!taken)
        co_return;
    if (const std::optional<Failure>& failure = _read.failure()) {
        if (failure->kind == Failure::Kind::unreadable) {
            // The page stays as it was; the next tick reads again.
            logLine(QStringLiteral("Documento do jogo ilegível: ") + failure->text);
            co_return;
        }
        _inGame = false;
        logLine(QString::fromUtf8(failure->error->what()));
        rebuild();
        co_return;
    }
    const LOLGameData& document = *_read.value();
    std::optional<Calculator> calculator;
    try {
        calculator.emplace(document);
    } catch (const DecodeError& error) {
        logLine(QStringLiteral("Documento do jogo ilegível: ") + error.message());
        co_return;
    }
    _inGame = true;
    _calculator = std::move(calculator);
    _document = document;
    logLine(_document->toString());
    rebuild();
}

void InGameScreen::rebuild() {
    using namespace in_game_style;
    while (QLayoutItem* item = _column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!_inGame || !_calculator) {
        QLabel* text = textLabel(QStringLiteral("Você não está em uma partida"), notInGame());
        text->setObjectName(QStringLiteral("notInGame"));
        _column->addWidget(text, 0, Qt::AlignHCenter);
        _column->addStretch(1);
        return;
    }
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
        QLabel* value = textLabel(row.value(*_calculator), valueText());
        value->setObjectName(QStringLiteral("value"));
        layout->addWidget(value);
        _column->addWidget(line);
    }
    _column->addStretch(1);
}

std::optional<QString> InGameScreen::rowValue(const QString& label) const {
    const auto* line = findChild<QWidget*>(label);
    if (!line)
        return std::nullopt;
    const auto* value = line->findChild<QLabel*>(QStringLiteral("value"));
    return value ? std::optional<QString>(value->text()) : std::nullopt;
}

void InGameScreen::resizeEvent(QResizeEvent*) {
    _panel->setGeometry(rect());
}

}  // namespace kestrova
