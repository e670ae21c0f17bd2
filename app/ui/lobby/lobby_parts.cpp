#include "ui/lobby/lobby_parts.h"

#include "core/log.h"
#include "theme/vantor_aura_icons.h"
#include "ui/lobby/lobby_rules.h"
#include "ui/lobby/lobby_style.h"
#include "ui/lobby/lobby_views.h"
#include "widgets/clickable_label.h"
#include "widgets/feedback/failure_notice.h"
#include "widgets/feedback/toast.h"
#include "widgets/glyph_view.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/battle_button.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrova {

namespace lobby_parts {

namespace style = lobby_style;

namespace {

// A line of the platform's numbers: the live-status glyph and a text.
QWidget* numberLine(qreal glyphSize, QLabel*& label, QWidget* parent) {
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new GlyphView(VantorAuraIcons::liveStatus, glyphSize, style::accent, line), 0, Qt::AlignVCenter);
    label = textLabel(QString(), style::plain(14), {}, line);
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addStretch();
    return line;
}

}  // namespace

VantorAuraShelfButton::Params gamesShelf(std::function<void()> onPressed, bool open) {
    return {.onPressed = std::move(onPressed),
            .icon = ButtonIcon::of(VantorAuraIcons::games),
            .label = QStringLiteral("Jogos"),
            .open = open};
}

VantorAuraShelfButton::Params socialShelf(std::function<void()> onPressed, bool open) {
    return {.onPressed = std::move(onPressed),
            .icon = ButtonIcon::of(VantorAuraIcons::social),
            .label = QStringLiteral("Social"),
            .open = open};
}

GameBlock gameBlock(const std::function<void()>& choose, QWidget* parent) {
    GameBlock parts;
    parts.block = new QWidget(parent);
    parts.block->setObjectName(QStringLiteral("gameBlock"));
    auto* gameColumn = new QVBoxLayout(parts.block);
    gameColumn->setContentsMargins(32, 0, 0, 0);
    gameColumn->setSpacing(0);
    VantorAuraElevatedButton::Params select;
    select.color = style::accent;
    select.contrastColor = style::onAccent;
    select.child = QStringLiteral("Selecionar jogo");
    select.onPressed = choose;
    parts.selectGame = new VantorAuraElevatedButton(std::move(select), parts.block);
    parts.selectGame->setObjectName(QStringLiteral("selectGame"));
    gameColumn->addWidget(parts.selectGame, 0, Qt::AlignLeft);
    gameColumn->addSpacing(40);
    gameColumn->addWidget(numberLine(12, parts.online, parts.block));
    gameColumn->addSpacing(12);
    gameColumn->addWidget(numberLine(16, parts.queue, parts.block));
    return parts;
}

void showGame(GameBlock& parts, const QString& game, const std::function<void()>& choose) {
    auto* column = static_cast<QVBoxLayout*>(parts.block->layout());
    delete parts.logo;
    parts.logo = nullptr;
    parts.selectGame->setVisible(game.isEmpty());
    if (game.isEmpty())
        return;
    QPixmap logo;
    try {
        // Read apart from the pictures Qt keeps by file name: only the scaled copy is kept.
        logo = QPixmap::fromImage(QImageReader(lobby::gameImage(game)).read());
    } catch (const std::exception& error) {
        logLine(QString::fromUtf8(error.what()));
    }
    if (!logo.isNull())
        logo = logo.scaledToWidth(style::kGameLogoWidth, Qt::SmoothTransformation);
    auto* gameLogo = new ClickableLabel({.what = QStringLiteral("game logo"), .onClick = choose}, parts.block);
    gameLogo->setPixmap(logo);
    parts.logo = gameLogo;
    parts.logo->setObjectName(QStringLiteral("gameLogo"));
    column->insertWidget(0, parts.logo, 0, Qt::AlignLeft);
    // Shown now rather than on the layout's next turn, so the block's size counts the logo when
    // it is placed right after.
    parts.logo->show();
}

QScrollArea* ongoingArea(QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setObjectName(QStringLiteral("ongoingBattles"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setStyleSheet(QStringLiteral("background: transparent;"));
    return area;
}

void fillOngoing(QScrollArea* area, const std::vector<Json>& matches) {
    auto* list = new QWidget;
    list->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(style::kOngoingGap);
    for (const Json& match : matches) {
        const lobby::OngoingBattle battle = lobby::ongoingBattleOf(match);
        column->addWidget(new OngoingBattleBox(battle.opponentName, battle.opponentScore, battle.playerScore, list), 0,
                          Qt::AlignLeft);
    }
    column->addStretch();
    area->setWidget(list);
    // It scrolls only from three entries on.
    area->setVerticalScrollBarPolicy(matches.size() >= 3 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

QWidget* entryFee(QWidget* parent) {
    auto* fee = new QWidget(parent);
    fee->setObjectName(QStringLiteral("entryFee"));
    auto* feeRow = new QHBoxLayout(fee);
    feeRow->setContentsMargins(12, 4, 12, 4);
    feeRow->setSpacing(8);
    feeRow->addWidget(textLabel(QStringLiteral("Ingresso"), style::plain(14)));
    auto* coin = new QLabel(fee);
    coin->setPixmap(QPixmap(QStringLiteral(":/assets/images/coin.png"))
                        .scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    feeRow->addWidget(coin);
    feeRow->addWidget(textLabel(QStringLiteral("100"), style::plain(16)));
    fee->setFixedSize(fee->sizeHint());
    return fee;
}

QWidget* gameChooser(QWidget* parent) {
    auto* chooser = new QWidget(parent);
    chooser->setObjectName(QStringLiteral("gameChooser"));
    chooser->setAutoFillBackground(true);
    QPalette chooserPalette = chooser->palette();
    chooserPalette.setColor(QPalette::Window, style::panel);
    chooser->setPalette(chooserPalette);
    auto* chooserLayout = new QVBoxLayout(chooser);
    chooserLayout->setContentsMargins(0, 0, 0, 0);
    return chooser;
}

void tellReadFailure(QWidget* view, LobbyState::Read read, const Failure& failure) {
    switch (read) {
    case LobbyState::Read::appVersion:
        tellFailure(view, failure, {.text = QStringLiteral("Não foi possível obter a última versão válida.")});
        break;
    case LobbyState::Read::account:
        tellFailure(view, failure, {.text = QStringLiteral("Erro ao atualizar os dados da conta")});
        break;
    case LobbyState::Read::messages:
        tellFailure(view, failure, {.text = QStringLiteral("Erro ao obter dados de mensagens")});
        break;
    case LobbyState::Read::banners:
        tellFailure(view, failure,
                    {.text = QStringLiteral("Erro ao obter banners"), .background = feedback_colors::softError});
        break;
    }
}

void toast(QWidget* view, const QString& title, const QString& description,
           std::optional<std::chrono::milliseconds> autoClose) {
    NotificationOptions options;
    options.autoCloseDuration = autoClose;
    options.description = textLabel(description, style::plain(14), {.wordWrap = true});
    throwNotification(view, title, std::move(options));
}

Places places(const Sizes& sizes, bool hidden, bool queued, bool gameListOpen) {
    Places at;
    const int w = sizes.page.width();
    const int h = sizes.page.height();
    // The game block and the battles under way on the left, the banners on the right.
    const QSize game = sizes.gameBlock.expandedTo(QSize(style::kGameBlockWidth, 0));
    at.gameBlock = QRect(hidden ? style::kGameBlockHiddenLeft : 0, h - style::kGameBlockBottom - game.height(),
                         game.width(), game.height());
    // The list stands above the game block (its logo may be taller than the design's room) and
    // below the header; it scrolls within what is left.
    const int listBottom =
        std::min(h - style::kOngoingBottom, h - style::kGameBlockBottom - game.height() - style::kOngoingAboveGame);
    int listHeight = 0;
    if (sizes.ongoingList)
        listHeight = std::clamp(*sizes.ongoingList, 0,
                                std::min(style::kOngoingMaxHeight, std::max(0, listBottom - style::kOngoingTop)));
    at.ongoing =
        QRect(hidden ? style::kOngoingHiddenLeft : 0, listBottom - listHeight, style::kOngoingWidth, listHeight);
    const QSize banners = sizes.banners;
    at.banners = QRect(w - (hidden ? style::kBannersHiddenRight : style::kBannersRight) - banners.width(),
                       h - style::kBannersBottom - banners.height(), banners.width(), banners.height());

    // The entry fee, the battle button, the status line, support and the shelves along the bottom.
    const QSize fee = sizes.entryFee;
    const int feeBottom = hidden ? 0 : queued ? style::kEntryFeeQueuedBottom : style::kEntryFeeBottom;
    at.entryFee = QRect((w - fee.width()) / 2, h - feeBottom - fee.height(), fee.width(), fee.height());
    // The button's column (its face and, while queued, "CANCELAR") stands on its bottom distance.
    const QSize button = sizes.battleButton;
    const int column = VantorAuraBattleButton::kFaceSize.height() +
                       (queued ? VantorAuraBattleButton::kCancelGap + VantorAuraBattleButton::kCancelSize.height() : 0);
    const int buttonBottom = hidden ? 0 : queued ? style::kBattleButtonQueuedBottom : style::kBattleButtonBottom;
    at.battleButton = QRect((w - button.width()) / 2, h - buttonBottom - column - VantorAuraBattleButton::kTopRoom,
                            button.width(), button.height());
    at.status = QRect(0, h - 18, w, 18);
    const QSize support = sizes.support;
    const int supportInset = hidden ? 0 : style::kSupportBottom;
    at.support = QRect(w - (hidden ? 0 : style::kSupportRight) - support.width(), h - supportInset - support.height(),
                       support.width(), support.height());
    const int chooser = gameListOpen ? style::kChooserHeight : 0;
    at.chooser = QRect(0, h - chooser, w, chooser);
    const QSize social = sizes.socialShelf;
    // Beside "Social" rather than under it: at their own left edges the two would overlap.
    const QSize games = sizes.gamesShelf;
    at.gamesShelf = QRect(style::kSocialShelfLeft + social.width() + style::kShelfGap, h - chooser - games.height(),
                          games.width(), games.height());
    at.socialShelf = QRect(style::kSocialShelfLeft, h - social.height(), social.width(), social.height());
    return at;
}

}  // namespace lobby_parts

PartMotion::PartMotion(int durationMs, QObject* parent) : QObject(parent), _durationMs(durationMs) {}

void PartMotion::place(QWidget* widget, QRect target, bool animate) {
    QPropertyAnimation*& move = _moves[widget];
    if (move == nullptr) {
        move = new QPropertyAnimation(widget, "geometry", this);
        move->setDuration(_durationMs);
        move->setEasingCurve(QEasingCurve::InOutCubic);
    }
    const QRect heading = move->state() == QAbstractAnimation::Running ? move->endValue().toRect() : widget->geometry();
    if (heading == target && (move->state() == QAbstractAnimation::Running || widget->geometry() == target))
        return;
    move->stop();
    if (!animate) {
        widget->setGeometry(target);
        return;
    }
    move->setStartValue(widget->geometry());
    move->setEndValue(target);
    move->start();
}

void PartMotion::fade(QWidget* widget, bool hidden, bool animate) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (effect == nullptr)
        return;
    QPropertyAnimation*& animation = _fades[widget];
    if (animation == nullptr) {
        animation = new QPropertyAnimation(effect, "opacity", this);
        animation->setDuration(_durationMs);
    }
    const qreal target = hidden ? 0 : 1;
    const qreal heading =
        animation->state() == QAbstractAnimation::Running ? animation->endValue().toReal() : effect->opacity();
    if (qFuzzyCompare(heading + 1, target + 1))
        return;
    animation->stop();
    widget->setAttribute(Qt::WA_TransparentForMouseEvents, hidden);
    if (!animate) {
        effect->setOpacity(target);
        return;
    }
    animation->setStartValue(effect->opacity());
    animation->setEndValue(target);
    animation->start();
}

void PartMotion::finish() {
    for (QPropertyAnimation* animation : _moves)
        if (animation->state() == QAbstractAnimation::Running)
            animation->setCurrentTime(animation->duration());
    for (QPropertyAnimation* animation : _fades)
        if (animation->state() == QAbstractAnimation::Running)
            animation->setCurrentTime(animation->duration());
}

}  // namespace kestrova
