#include "ui/battle_history/battle_list_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "core/formatters.h"
#include "core/log.h"
#include "router/stack_router.h"
#include "theme/vantor_aura_icons.h"
#include "ui/battle_history/battle_list_style.h"
#include "ui/battle_history/battle_result_screen.h"
#include "ui/battle_history/battle_texts.h"
#include "widgets/elided_label.h"
#include "widgets/glyph_view.h"
#include "widgets/rive/avatar_profile.h"
#include "widgets/scroll_list.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/sliced_corner_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <limits>

namespace kestrova {

namespace {

namespace style = battle_list_style;

// The columns: head and stretch (none: the fixed game column).
struct Column {
    QString head;
    int stretch;
};

const std::vector<Column>& columns() {
    static const std::vector<Column> all{
        {QStringLiteral("JOGO"), 0},      {QStringLiteral("DATA"), 2},     {QStringLiteral("HORA"), 1},
        {QStringLiteral("RESULTADO"), 2}, {QStringLiteral("OPONENTE"), 3}, {QStringLiteral("PONTOS"), 1},
        {QStringLiteral("ESPÓLIOS"), 2},
    };
    return all;
}

void addCell(QHBoxLayout* line, QWidget* cell, int column) {
    if (columns()[column].stretch == 0) {
        cell->setFixedWidth(style::kGameColumn);
        line->addWidget(cell);
        return;
    }
    cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(cell, columns()[column].stretch);
}

QHBoxLayout* rowLine(QWidget* owner) {
    auto* line = new QHBoxLayout(owner);
    line->setContentsMargins(16, 0, 16, 0);
    line->setSpacing(12);
    return line;
}

// The sticky head of the table.
class HeadRow : public QWidget {
public:
    HeadRow() {
        setFixedHeight(40);
        QHBoxLayout* line = rowLine(this);
        for (int c = 0; c < int(columns().size()); ++c)
            addCell(line, textLabel(columns()[c].head, tableHistoryTitle()), c);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(style::headFill, style::kHeadAlpha));
        painter.drawRoundedRect(QRectF(rect()), style::kHeadRadius, style::kHeadRadius);
    }
};

// One battle; a click opens its result.
class BattleRow : public QWidget {
public:
    explicit BattleRow(std::function<void()> onClick) : _onClick(std::move(onClick)) {
        setFixedHeight(style::kRowHeight);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            guarded(QStringLiteral("battle row"), _onClick);
    }
    void paintEvent(QPaintEvent*) override {
        if (!underMouse())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(style::rowHover);
        painter.drawRoundedRect(QRectF(rect()), style::kHeadRadius, style::kHeadRadius);
    }

private:
    std::function<void()> _onClick;
};

QLabel* cellText(const QString& text, const QString& name, bool elide = false) {
    QLabel* label = elide ? new ElidedLabel(text) : new QLabel(text);
    applyTextStyle(label, style::cell(), {.format = Qt::PlainText});
    label->setObjectName(name);
    return label;
}

QWidget* gameCell(const std::optional<QString>& game) {
    const battle_texts::GameCell cell = battle_texts::gameCell(game);
    QLabel* label = cellText(cell.text, QStringLiteral("game"));
    if (!cell.image.isEmpty()) {
        const QPixmap picture(cell.image);
        if (picture.isNull())
            label->setText(cell.fallback);
        else
            label->setPixmap(picture.scaled(style::kGamePicture, style::kGamePicture, Qt::KeepAspectRatio,
                                            Qt::SmoothTransformation));
    }
    return label;
}

QWidget* lootCell(const Battle& battle) {
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    const auto picture = [](const QString& path) {
        auto* view = new QLabel;
        const QPixmap image(path);
        if (!image.isNull())
            view->setPixmap(image.scaledToWidth(style::kLootPicture, Qt::SmoothTransformation));
        view->setFixedWidth(style::kLootPicture);
        return view;
    };
    line->addWidget(picture(QStringLiteral(":/assets/images/gem.png")));
    line->addWidget(cellText(battle.gems() ? QString::number(*battle.gems()) : QString(), QStringLiteral("gems")));
    line->addWidget(picture(QStringLiteral(":/assets/images/coins.png")));
    line->addWidget(cellText(battle.coins() ? QString::number(*battle.coins()) : QString(), QStringLiteral("coins")));
    line->addStretch(1);
    return box;
}

}  // namespace

BattleListScreen::BattleListScreen(AppServices& services, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _battleRepository(services.api, QPointer<QObject>(this)),
      _accounts(services.api, QPointer<QObject>(this), true) {
    setObjectName(BattleListRoute::kName);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    // The player on the left, the summary figures on the right.
    auto* top = new QHBoxLayout;
    _header = new QVBoxLayout;
    top->addLayout(_header);
    top->addStretch(1);
    _summaryRow = new QVBoxLayout;
    top->addLayout(_summaryRow);
    column->addLayout(top);
    column->addWidget(textLabel(QStringLiteral("Histórico de batalha"), style::heading()));

    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("battleTable"));
    box->setFixedSize(style::kTable);
    _table = new QStackedLayout(box);
    _empty = textLabel(QStringLiteral("Você ainda não teve nenhuma batalha"), style::empty(),
                       {.alignment = Qt::AlignCenter});
    _empty->setObjectName(QStringLiteral("emptyHistory"));
    _table->addWidget(_empty);
    auto* tableView = new QWidget;
    auto* tableColumn = new QVBoxLayout(tableView);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(4);
    tableColumn->addWidget(new HeadRow);
    auto* scroll = transparentScrollArea();
    scroll->setObjectName(QStringLiteral("battleRows"));
    auto* rowsView = new QWidget;
    _rows = new QVBoxLayout(rowsView);
    _rows->setContentsMargins(0, 0, 0, 0);
    _rows->setSpacing(2);
    setTransparentWidget(scroll, rowsView);
    tableColumn->addWidget(scroll, 1);
    _table->addWidget(tableView);
    column->addWidget(box, 0, Qt::AlignHCenter);
    column->addStretch(1);

    SlicedCornerContainer::Params panel;
    panel.title = QStringLiteral("Perfil");
    panel.child = content;
    panel.width = std::numeric_limits<qreal>::infinity();
    panel.margin = style::kPanelMargin;
    panel.padding = style::kPanelPadding;
    panel.backgroundColor = style::panel;
    auto* frame = new SlicedCornerContainer(panel);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(frame);

    rebuildHeader();
    rebuildSummary();
    rebuildTable();
    runDetached(this, fetchBattles(), QStringLiteral("battle history"));
    runDetached(this, fetchBattleSummary(), QStringLiteral("battle summary"));
    runDetached(this, fetchLocalAccount(), QStringLiteral("battle history account"));
}

BattleListScreen::~BattleListScreen() = default;

QCoro::Task<> BattleListScreen::fetchBattles() {
    const Liveness alive = _life.liveness();
    _battlesLoading = true;
    rebuildTable();
    std::exception_ptr failure;
    try {
        std::vector<Battle> battles = co_await _battleRepository.list();
        if (alive)
            _battles = std::move(battles);
    } catch (const CustomApiError& error) {
        logLine(QString::fromUtf8(error.what()));
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive) {
        _battlesLoading = false;
        rebuildTable();
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> BattleListScreen::fetchBattleSummary() {
    const Liveness alive = _life.liveness();
    _summaryLoading = true;
    rebuildSummary();
    std::exception_ptr failure;
    try {
        BattleSummary summary = co_await _battleRepository.getSummary();
        if (alive)
            _summary = std::move(summary);
    } catch (const CustomApiError& error) {
        logLine(QString::fromUtf8(error.what()));
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive) {
        _summaryLoading = false;
        rebuildSummary();
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> BattleListScreen::fetchLocalAccount() {
    const Liveness alive = _life.liveness();
    std::optional<Account> stored = co_await _services.session.getCurrentUser();
    if (!alive || !stored)
        co_return;
    _account = std::move(stored);
    rebuildHeader();
    co_await fetchAccount();
}

QCoro::Task<> BattleListScreen::fetchAccount() {
    if (!_account || !_account->id())
        co_return;
    const Liveness alive = _life.liveness();
    try {
        Account fresh = co_await _accounts.getAccount(*_account->id());
        if (!alive)
            co_return;
        _account = std::move(fresh);
        rebuildHeader();
    } catch (const CustomApiError& error) {
        logLine(QString::fromUtf8(error.what()));
    }
}

void BattleListScreen::openBattle(int row) {
    if (row < 0 || row >= int(_battles.size()))
        return;
    auto* dialog = new BattleResultScreen(_services, _battles[row].publicId().value_or(QString()), {},
                                          BattleResultScreen::historyBarrier());
    runDetached(
        this, _services.router.pushDialog(dialog), [](const std::optional<QVariant>&) {},
        QStringLiteral("battle result"));
}

void BattleListScreen::rebuildHeader() {
    clearLayout(_header);
    if (!_account)
        return;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("playerHeader"));
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(24);
    line->addWidget(new AvatarProfile(_services.heroes, {.equippedHero = _account->equippedHero(),
                                                         .frameSize = style::kAvatarFrame,
                                                         .heroSize = style::kAvatarHero,
                                                         .flip = false}));
    auto* name =
        textLabel(_account->username().value_or(QStringLiteral("-")), style::username(), {.format = Qt::PlainText});
    name->setObjectName(QStringLiteral("username"));
    line->addWidget(name);
    const std::optional<qint64> position = _account->rankingPosition();
    auto* glyph =
        new GlyphView(VantorAuraIcons::leaguesFilled, style::kRankGlyph, battle_texts::rankingColor(position));
    glyph->setObjectName(QStringLiteral("rankingGlyph"));
    line->addWidget(glyph);
    auto* place = textLabel(position ? QString::number(*position) : QStringLiteral("-"), style::ranking());
    place->setObjectName(QStringLiteral("rankingPosition"));
    line->addWidget(place);
    line->addStretch(1);
    _header->addWidget(box);
}

QWidget* BattleListScreen::summaryBlock(const QString& value, const QString& label, const QString& name) {
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* figure = textLabel(value, style::summaryValue(), {.alignment = Qt::AlignHCenter});
    figure->setObjectName(name);
    column->addWidget(figure);
    column->addWidget(textLabel(label, style::summaryLabel(), {.alignment = Qt::AlignHCenter}));
    return block;
}

void BattleListScreen::rebuildSummary() {
    clearLayout(_summaryRow);
    const bool known = !_summaryLoading && _summary;
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    // Clear of the panel's cut top-right corner.
    line->setContentsMargins(0, 24, 48, 0);
    line->setSpacing(56);
    line->addWidget(summaryBlock(known ? battle_texts::countText(_summary->battlesCount()) : QStringLiteral("-"),
                                 QStringLiteral("Partidas"), QStringLiteral("battlesCount")));
    line->addWidget(summaryBlock(known ? battle_texts::countText(_summary->victories()) : QStringLiteral("-"),
                                 QStringLiteral("Vitórias"), QStringLiteral("victories")));
    line->addWidget(summaryBlock(known ? battle_texts::winRateText(_summary->winRate()) : QStringLiteral("-"),
                                 QStringLiteral("% de Vitórias"), QStringLiteral("winRate")));
    _summaryRow->addWidget(box);
}

void BattleListScreen::rebuildTable() {
    clearLayout(_rows);
    if (_battlesLoading || _battles.empty()) {
        _table->setCurrentWidget(_empty);
        return;
    }
    for (int i = 0; i < int(_battles.size()); ++i) {
        const Battle& battle = _battles[i];
        auto* row = new BattleRow([this, i] { openBattle(i); });
        row->setObjectName(QStringLiteral("battleRow%1").arg(i));
        QHBoxLayout* line = rowLine(row);
        addCell(line, gameCell(battle.game()), 0);
        addCell(line, cellText(battle_texts::historyDate(battle.createdAt()), QStringLiteral("date")), 1);
        addCell(line, cellText(battle_texts::historyTime(battle.createdAt()), QStringLiteral("time")), 2);
        addCell(line, cellText(battle.resultDisplay().value_or(QString()), QStringLiteral("result")), 3);
        addCell(line, cellText(battle.opponentUsername().value_or(QString()), QStringLiteral("opponent"), true), 4);
        addCell(line, cellText(battle.score() ? scoreText(*battle.score()) : QString(), QStringLiteral("score")), 5);
        addCell(line, lootCell(battle), 6);
        _rows->addWidget(row);
    }
    _rows->addStretch(1);
    _table->setCurrentIndex(1);
}

}  // namespace kestrova
