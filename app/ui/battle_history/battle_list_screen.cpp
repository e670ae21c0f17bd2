/*
 * Shows the player's battle history page: a header with avatar, name and ranking, three summary
 * figures, and a table of battles where clicking a row opens that battle's result dialog. A
 * BattleHistoryState owned by the screen does the reads, and each of its three change signals
 * rebuilds one part. The header and summary are rebuilt by deleting and recreating their widgets.
 * The table is rebuilt by replacing the model's records and choosing between the empty text and
 * the list. BattleRows turns each Battle into text roles, and BattleRowDelegate paints those roles
 * into the same columns the header uses.
 */
#include "ui/battle_history/battle_list_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/formatters.h"
#include "core/shown_text.h"
#include "router/stack_router.h"
#include "theme/vantor_aura_icons.h"
#include "ui/battle_history/battle_history_state.h"
#include "ui/battle_history/battle_list_style.h"
#include "ui/battle_history/battle_result_screen.h"
#include "ui/battle_history/battle_texts.h"
#include "widgets/elided_label.h"
#include "widgets/glyph_view.h"
#include "widgets/list_model.h"
#include "widgets/list_view.h"
#include "widgets/rive/avatar_profile.h"
#include "widgets/scroll_list.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/page_panel.h"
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

// The columns: the fixed game column, then shares of the rest.
const ListColumns& battleColumns() {
    // There are seven columns, one per header title and one per cell the delegate paints. After
    // the fixed game column, the width left is shared 2:1:2:3:1:2 among date, time, result,
    // opponent, score and spoils, so the opponent column gets 3 of the 11 shares.
    static const ListColumns columns({{style::kGameColumn, 0}, {0, 2}, {0, 1}, {0, 2}, {0, 3}, {0, 1}, {0, 2}}, 12,
                                     QMargins(16, 0, 16, 0));
    return columns;
}

class BattleRows : public RecordListModel<Battle> {
public:
    // The names passed to the base constructor are listed in the same order as these roles,
    // counting up from Qt::UserRole.
    enum Role { gameText = Qt::UserRole, gamePicture, dateText, timeText, result, opponent, score, gems, coins };

    explicit BattleRows(QObject* parent)
        : RecordListModel({"game", "gamePicture", "date", "time", "result", "opponent", "score", "gems", "coins"},
                          parent) {}

protected:
    QVariant cell(const Battle& battle, int, int role) const override {
        switch (role) {
            // The plain display role gives the opponent's name, the same as the opponent role.
            case Qt::DisplayRole:
            case opponent:
                return battle.opponentUsername().value_or(QString());
            // With no image, the game text stands. With an image, an empty string tells the
            // delegate to draw the picture instead. The fallback text is returned only when the
            // picture cannot be loaded at the game-picture size.
            case gameText: {
                const battle_texts::GameCell game = battle_texts::gameCell(battle.game());
                if (game.image.isEmpty())
                    return game.text;
                return pictureOf(game.image).isNull() ? game.fallback : QString();
            }
            // This is empty whenever the image is missing or fails to load, so the delegate's
            // choice always matches what gameText returned.
            case gamePicture: {
                const QString image = battle_texts::gameCell(battle.game()).image;
                return pictureOf(image).isNull() ? QString() : image;
            }
            case dateText:
                return battle_texts::historyDate(battle.createdAt());
            case timeText:
                return battle_texts::historyTime(battle.createdAt());
            case result:
                return battle.resultDisplay().value_or(QString());
            case score:
                return battle.score() ? scoreText(*battle.score()) : QString();
            case gems:
                return battle.gems() ? QString::number(*battle.gems()) : QString();
            case coins:
                return battle.coins() ? QString::number(*battle.coins()) : QString();
            default:
                return {};
        }
    }

private:
    // An empty path gives a null pixmap without asking list_paint, and both game roles read that
    // as no picture.
    static QPixmap pictureOf(const QString& path) {
        return path.isEmpty() ? QPixmap() : list_paint::picture(path, QSize(style::kGamePicture, style::kGamePicture));
    }
};

// One battle a row: the whole row opens its result, lit under the pointer.
class BattleRowDelegate : public ListDelegate {
public:
    using ListDelegate::ListDelegate;

    int rowHeight(const QModelIndex&) const override { return style::kRowHeight; }
    // There is no gap after the last row, so the list ends flush with it.
    int gapAfter(const QModelIndex& index) const override { return isLast(index) ? 0 : style::kRowGap; }
    // A single zone covers the whole row, so a click anywhere in the row is reported.
    std::vector<ListZone> zones(const QRect& row, const QModelIndex&) const override {
        return {{QStringLiteral("row"), row}};
    }

protected:
    void paintRow(QPainter& painter, const ListRow& row, const QModelIndex& index) const override {
        // The hover fill uses the header's corner radius, so a lit row matches the header's shape.
        if (row.hovered)
            list_paint::roundedFill(painter, row.rect, style::kHeadRadius, style::rowHover);
        // The cells come back in column order, so indices 0 to 6 follow the header titles.
        const std::vector<QRect> cells = battleColumns().cells(row.rect);
        const TextStyle text = style::cell();
        const QString picture = index.data(BattleRows::gamePicture).toString();
        // An empty picture role means gameText holds what to show: either the game's text or its
        // fallback.
        if (picture.isEmpty())
            list_paint::text(painter, cells[0], index.data(BattleRows::gameText).toString(), text);
        else
            list_paint::drawPicture(painter, cells[0], picture, QSize(style::kGamePicture, style::kGamePicture));
        list_paint::text(painter, cells[1], index.data(BattleRows::dateText).toString(), text);
        list_paint::text(painter, cells[2], index.data(BattleRows::timeText).toString(), text);
        list_paint::text(painter, cells[3], index.data(BattleRows::result).toString(), text);
        list_paint::text(painter, cells[4], index.data(BattleRows::opponent).toString(), text);
        list_paint::text(painter, cells[5], index.data(BattleRows::score).toString(), text);
        // The spoils: each picture, then its amount.
        QRect loot = cells[6];
        // Gems are drawn first, then coins. Each picture takes kLootPicture width at the current
        // left edge, then the edge moves past the picture, its amount and two spacings. With
        // picture width p, spacing s and a gem amount drawn w wide, the coin picture starts at
        // left + p + s + w + s.
        for (const auto& [image, amount] :
             {std::pair{QStringLiteral(":/assets/images/gem.png"), int(BattleRows::gems)},
              std::pair{QStringLiteral(":/assets/images/coins.png"), int(BattleRows::coins)}}) {
            list_paint::drawPicture(painter, QRect(loot.left(), loot.top(), style::kLootPicture, loot.height()), image,
                                    QSize(style::kLootPicture, 4 * style::kLootPicture));
            loot.setLeft(loot.left() + style::kLootPicture + style::kLootSpacing);
            // The width the amount's text actually took decides where the next picture starts.
            const int width = list_paint::text(painter, loot, index.data(amount).toString(), text);
            loot.setLeft(loot.left() + width + style::kLootSpacing);
        }
    }
};

}  // namespace

BattleListScreen::BattleListScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), _services(services), _state(new BattleHistoryState(services.api, services.session, this)) {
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
    // Index 0 is the empty text and index 1 is the table view, and rebuildTable relies on that
    // order.
    _table = new QStackedLayout(box);
    _empty = textLabel(QStringLiteral("Você ainda não teve nenhuma batalha"), style::empty(),
                       {.alignment = Qt::AlignCenter});
    _empty->setObjectName(QStringLiteral("emptyHistory"));
    _table->addWidget(_empty);
    auto* tableView = new QWidget;
    auto* tableColumn = new QVBoxLayout(tableView);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(4);
    auto* head = new ListHeader(battleColumns(),
                                {{QStringLiteral("JOGO")},
                                 {QStringLiteral("DATA")},
                                 {QStringLiteral("HORA")},
                                 {QStringLiteral("RESULTADO")},
                                 {QStringLiteral("OPONENTE")},
                                 {QStringLiteral("PONTOS")},
                                 {QStringLiteral("ESPÓLIOS")}},
                                tableHistoryTitle(), style::kHeadHeight);
    head->setObjectName(QStringLiteral("battleHead"));
    head->setBackground([](QPainter& painter, const QRect& rect) {
        list_paint::roundedFill(painter, rect, style::kHeadRadius, withAlpha(style::headFill, style::kHeadAlpha));
    });
    tableColumn->addWidget(head);
    _rowsModel = new BattleRows(this);
    _rowsView = new ListView;
    _rowsView->setObjectName(QStringLiteral("battleRows"));
    _rowsView->setModel(_rowsModel);
    _rowsView->setListDelegate(new BattleRowDelegate(_rowsView));
    // The zone name is ignored because the delegate's only zone is the whole row; openBattle looks
    // the row index up in the model.
    connect(_rowsView, &ListView::zoneClicked, this, [this](int row, const QString&) { openBattle(row); });
    tableColumn->addWidget(_rowsView, 1);
    _table->addWidget(tableView);
    column->addWidget(box, 0, Qt::AlignHCenter);
    column->addStretch(1);

    auto* frame = new SlicedCornerContainer(pagePanelParams(QStringLiteral("Perfil"), content, style::kPanel));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(frame);

    connect(_state, &BattleHistoryState::battlesChanged, this, [this] {
        // The last list stays in the model through a read and a failed one.
        const Loadable<std::vector<Battle>>& battles = _state->battles();
        if (battles.state() == Loadable<std::vector<Battle>>::State::value)
            _rowsModel->setRecords(*battles.value());
        // The table's visible page is chosen again on every battles signal, whether the read
        // started, succeeded or failed.
        rebuildTable();
    });
    connect(_state, &BattleHistoryState::summaryChanged, this, &BattleListScreen::rebuildSummary);
    connect(_state, &BattleHistoryState::accountChanged, this, &BattleListScreen::rebuildHeader);
    // Each part is built once before any read, so the header starts blank, the figures show dashes
    // and the empty text is visible. The connections above are made before start() so that no
    // signal from the reads is missed.
    rebuildHeader();
    rebuildSummary();
    rebuildTable();
    _state->start();
}

BattleListScreen::~BattleListScreen() = default;

const std::optional<BattleSummary>& BattleListScreen::summary() const {
    return _state->summary().value();
}

const std::optional<Account>& BattleListScreen::account() const {
    return _state->account().value();
}

bool BattleListScreen::isLoadingBattles() const {
    return _state->battles().isLoading();
}

bool BattleListScreen::isLoadingSummary() const {
    return _state->summary().isLoading();
}

void BattleListScreen::openBattle(int row) {
    const Battle* battle = _rowsModel->recordAt(row);
    // A row index outside the model gives no record, and nothing opens.
    if (battle == nullptr)
        return;
    // A battle without a public id passes an empty string as the dialog's id.
    auto* dialog = new BattleResultScreen(_services, battle->publicId().value_or(QString()), {},
                                          BattleResultScreen::historyBarrier());
    // The dialog's result is ignored; the push only runs detached, tied to this screen.
    runDetached(
        this, _services.router.pushDialog(dialog), [](const std::optional<QVariant>&) {},
        QStringLiteral("battle result"));
}

void BattleListScreen::rebuildHeader() {
    // The header is rebuilt from scratch on each account signal, and it stays empty while no
    // account is held.
    clearLayout(_header);
    const std::optional<Account>& account = _state->account().value();
    if (!account)
        return;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("playerHeader"));
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(24);
    line->addWidget(new AvatarProfile(_services.heroes, {.equippedHero = account->equippedHero(),
                                                         .frameSize = style::kAvatarFrame,
                                                         .heroSize = style::kAvatarHero,
                                                         .flip = false}));
    // A long name gives way to the summary beside it.
    auto* name = new ElidedLabel(account->username() ? shownOneLine(*account->username()) : QStringLiteral("-"));
    applyTextStyle(name, style::username(), {.format = Qt::PlainText});
    name->setObjectName(QStringLiteral("username"));
    line->addWidget(name);
    // A missing position still shows the glyph, coloured by rankingColor for an absent value, with
    // a dash beside it.
    const std::optional<qint64> position = account->rankingPosition();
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
    // The figure label gets the object name, rather than the block, so each value can be found by
    // its name.
    figure->setObjectName(name);
    column->addWidget(figure);
    column->addWidget(textLabel(label, style::summaryLabel(), {.alignment = Qt::AlignHCenter}));
    return block;
}

void BattleListScreen::rebuildSummary() {
    clearLayout(_summaryRow);
    const std::optional<BattleSummary>& summary = _state->summary().value();
    // Dashes show while a read runs, even when an earlier summary is held, and also when no
    // summary has arrived.
    const bool known = !_state->summary().isLoading() && summary;
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    // Clear of the panel's cut top-right corner.
    line->setContentsMargins(0, 24, 48, 0);
    line->setSpacing(56);
    line->addWidget(summaryBlock(known ? battle_texts::countText(summary->battlesCount()) : QStringLiteral("-"),
                                 QStringLiteral("Partidas"), QStringLiteral("battlesCount")));
    line->addWidget(summaryBlock(known ? battle_texts::countText(summary->victories()) : QStringLiteral("-"),
                                 QStringLiteral("Vitórias"), QStringLiteral("victories")));
    line->addWidget(summaryBlock(known ? battle_texts::winRateText(summary->winRate()) : QStringLiteral("-"),
                                 QStringLiteral("% de Vitórias"), QStringLiteral("winRate")));
    _summaryRow->addWidget(box);
}

void BattleListScreen::rebuildTable() {
    // While a read runs the last list waits behind the empty text.
    if (_state->battles().isLoading() || _rowsModel->records().empty())
        _table->setCurrentWidget(_empty);
    else
        _table->setCurrentIndex(1);
}

}  // namespace kestrova
