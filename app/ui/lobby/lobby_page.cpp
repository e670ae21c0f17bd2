#include "ui/lobby/lobby_screen.h"

#include "app.h"
#include "app_services.h"
#include "core/async.h"
#include "core/discord.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "theme/vantor_aura_icons.h"
#include "ui/friends/friend_list_drawer.h"
#include "ui/lobby/lobby_rules.h"
#include "ui/lobby/lobby_style.h"
#include "ui/lobby/lobby_views.h"
#include "widgets/clickable_label.h"
#include "widgets/glyph_view.h"
#include "widgets/link_notice.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/battle_button.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/shelf_button.h"
#include "widgets/vantor_aura/buttons/squared_icon_button.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

// The lobby's page: its parts, where they stand and how they step aside.
namespace kestrova {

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

}  // namespace

void LobbyScreen::buildPage() {
    // In this order, each part over the ones before it.
    buildGameBlock();
    buildControls();
    buildShelves();
    for (QWidget* hiding : {static_cast<QWidget*>(_gameBlock), static_cast<QWidget*>(_ongoing), _bannerBlock, _entryFee,
                            static_cast<QWidget*>(_battleButton), static_cast<QWidget*>(_support)}) {
        auto* effect = new QGraphicsOpacityEffect(hiding);
        effect->setOpacity(1);
        hiding->setGraphicsEffect(effect);
    }
    rebuildGameBlock();
    refresh();
}

void LobbyScreen::buildGameBlock() {
    _loading = textLabel(QStringLiteral("Carregando"), style::plain(16), {.alignment = Qt::AlignCenter}, this);
    _loading->setObjectName(QStringLiteral("loading"));

    // The game, its logo or the chooser's button, and the platform's numbers.
    _gameBlock = new QWidget(this);
    _gameBlock->setObjectName(QStringLiteral("gameBlock"));
    auto* gameColumn = new QVBoxLayout(_gameBlock);
    gameColumn->setContentsMargins(32, 0, 0, 0);
    gameColumn->setSpacing(0);
    VantorAuraElevatedButton::Params select;
    select.color = style::accent;
    select.contrastColor = style::onAccent;
    select.child = QStringLiteral("Selecionar jogo");
    select.onPressed = [this] {
        _isGameListOpen = true;
        refresh();
    };
    _selectGame = new VantorAuraElevatedButton(std::move(select), _gameBlock);
    _selectGame->setObjectName(QStringLiteral("selectGame"));
    gameColumn->addWidget(_selectGame, 0, Qt::AlignLeft);
    gameColumn->addSpacing(40);
    gameColumn->addWidget(numberLine(12, _online, _gameBlock));
    gameColumn->addSpacing(12);
    gameColumn->addWidget(numberLine(16, _queue, _gameBlock));
}

void LobbyScreen::buildControls() {
    // The player's battles still under way.
    _ongoing = new QScrollArea(this);
    _ongoing->setObjectName(QStringLiteral("ongoingBattles"));
    _ongoing->setFrameShape(QFrame::NoFrame);
    _ongoing->setWidgetResizable(true);
    _ongoing->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _ongoing->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _ongoing->setStyleSheet(QStringLiteral("background: transparent;"));

    // The banners, with the empty area under them.
    _bannerBlock = new QWidget(this);
    _banners = new BannerCarousel(
        _clock, [this](const QString& path) { openOutsidePath(_services.router, this, path); }, _bannerBlock);

    // The entry fee.
    _entryFee = new QWidget(this);
    _entryFee->setObjectName(QStringLiteral("entryFee"));
    auto* feeRow = new QHBoxLayout(_entryFee);
    feeRow->setContentsMargins(12, 4, 12, 4);
    feeRow->setSpacing(8);
    feeRow->addWidget(textLabel(QStringLiteral("Ingresso"), style::plain(14)));
    auto* coin = new QLabel(_entryFee);
    coin->setPixmap(QPixmap(QStringLiteral(":/assets/images/coin.png"))
                        .scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    feeRow->addWidget(coin);
    feeRow->addWidget(textLabel(QStringLiteral("100"), style::plain(16)));
    _entryFee->setFixedSize(_entryFee->sizeHint());

    _battleButton = new VantorAuraBattleButton({.onPressed = [this] { pressBattleButton(); },
                                                .onCancel = [this] { exitQueue(); },
                                                .status = _state->battleStatus(),
                                                .label = _state->battleButtonText(),
                                                .labelStyle = style::battleLabel()},
                                               _clock, this);

    _status = textLabel(QString(), style::plain(12), {.alignment = Qt::AlignCenter}, this);
    _status->setObjectName(QStringLiteral("connectionStatus"));
    // A lost link shows where the player looks, not only in the status line at the bottom.
    auto* watch = new LinkWatch(_services.webSocket, _clock, this);
    _linkNotice = new LinkNotice(this);
    _linkNotice->follow(*watch);
    connect(watch, &LinkWatch::changed, this, &LobbyScreen::placeLinkNotice);

    _support = new VantorAuraSquaredIconButton({.icon = ButtonIcon::of(VantorAuraIcons::supportServer),
                                                .hoverColor = std::nullopt,
                                                .color = std::nullopt,
                                                .onPressed = [] { openDiscord(); }},
                                               this);
    _support->setObjectName(QStringLiteral("supportButton"));
}

void LobbyScreen::buildShelves() {
    // The game chooser and the friends panel fold out from the bottom edge.
    _chooser = new QWidget(this);
    _chooser->setObjectName(QStringLiteral("gameChooser"));
    _chooser->setAutoFillBackground(true);
    QPalette chooserPalette = _chooser->palette();
    chooserPalette.setColor(QPalette::Window, style::panel);
    _chooser->setPalette(chooserPalette);
    auto* chooserLayout = new QVBoxLayout(_chooser);
    chooserLayout->setContentsMargins(0, 0, 0, 0);

    _gamesShelf = new VantorAuraShelfButton(gamesShelf([this] { openGameTab(); }, false), this);
    _gamesShelf->setObjectName(QStringLiteral("gamesShelf"));
    _socialShelf = new VantorAuraShelfButton(socialShelf([this] { openFriendsMenu(); }, false), this);
    _socialShelf->setObjectName(QStringLiteral("socialShelf"));
}

void LobbyScreen::rebuildGameBlock() {
    auto* column = static_cast<QVBoxLayout*>(_gameBlock->layout());
    delete _gameLogo;
    _gameLogo = nullptr;
    const QString& game = _services.settings.currentGame;
    _selectGame->setVisible(game.isEmpty());
    if (game.isEmpty())
        return;
    QPixmap logo;
    try {
        logo = QPixmap(lobby::gameImage(game));
    } catch (const std::exception& error) {
        logLine(QString::fromUtf8(error.what()));
    }
    if (!logo.isNull())
        logo = logo.scaledToWidth(style::kGameLogoWidth, Qt::SmoothTransformation);
    auto* gameLogo = new ClickableLabel({.what = QStringLiteral("game logo"),
                                         .onClick =
                                             [this] {
                                                 _isGameListOpen = true;
                                                 refresh();
                                             }},
                                        _gameBlock);
    gameLogo->setPixmap(logo);
    _gameLogo = gameLogo;
    _gameLogo->setObjectName(QStringLiteral("gameLogo"));
    column->insertWidget(0, _gameLogo, 0, Qt::AlignLeft);
    // Shown now rather than on the layout's next turn, so the block's size counts the logo when
    // it is placed right after.
    _gameLogo->show();
}

void LobbyScreen::rebuildOngoing() {
    auto* list = new QWidget;
    list->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(style::kOngoingGap);
    const std::vector<Json>& matches = _state->matches();
    for (const Json& match : matches) {
        const lobby::OngoingBattle battle = lobby::ongoingBattleOf(match);
        column->addWidget(new OngoingBattleBox(battle.opponentName, battle.opponentScore, battle.playerScore, list), 0,
                          Qt::AlignLeft);
    }
    column->addStretch();
    _ongoing->setWidget(list);
    // It scrolls only from three entries on.
    _ongoing->setVerticalScrollBarPolicy(matches.size() >= 3 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void LobbyScreen::openGameTab() {
    _isGameListOpen = !_isGameListOpen;
    refresh();
}

void LobbyScreen::openFriendsMenu() {
    if (_isFriendsMenuOpen) {
        if (_friendsLayer)
            _friendsLayer->close();
        return;
    }
    // The friends panel is a layer over the page, so that it stands over the other panels and a
    // challenge from it can close it before the battle page opens.
    auto* layer = new FriendListLayer(_services, _router);
    layer->setObjectName(QStringLiteral("friendsLayer"));
    // "Social" stands on the panel's top edge while it is open, and closes it.
    auto* handle = new VantorAuraShelfButton(socialShelf([this] { openFriendsMenu(); }, true));
    handle->setObjectName(QStringLiteral("socialShelfOpen"));
    layer->setHandle(handle);
    _friendsLayer = layer;
    _isFriendsMenuOpen = true;
    refresh();
    runDetached(
        this, _router.root().pushDialog(layer),
        [this](const std::optional<QVariant>&) {
            _isFriendsMenuOpen = false;
            refresh();
        },
        QStringLiteral("friends panel"));
}

void LobbyScreen::onSelectGame() {
    exitQueue();
    _isGameListOpen = false;
    rebuildGameBlock();
    refresh();
}

void LobbyScreen::refresh() {
    const bool loading = isLoading();
    _loading->setVisible(loading);
    for (QWidget* part :
         {_gameBlock, static_cast<QWidget*>(_ongoing), _bannerBlock, _entryFee, static_cast<QWidget*>(_battleButton),
          static_cast<QWidget*>(_status), static_cast<QWidget*>(_support), static_cast<QWidget*>(_gamesShelf),
          static_cast<QWidget*>(_socialShelf), _chooser})
        part->setVisible(!loading);
    _online->setText(lobby::onlineUsersText(onlineUsers()));
    _queue->setText(QStringLiteral("Fila média ") + lobby::queueTimeText(queueTime()));
    _status->setText(QStringLiteral("Status: ") + labelOf(_services.webSocket.status()));
    if (loading)
        return;
    _ongoing->setVisible(!_state->matches().empty());
    auto params = _battleButton->params();
    params.status = _state->battleStatus();
    params.label = _state->battleButtonText();
    _battleButton->setParams(std::move(params));
    _gamesShelf->setParams(gamesShelf([this] { openGameTab(); }, _isGameListOpen));
    _socialShelf->setParams(socialShelf([this] { openFriendsMenu(); }, _isFriendsMenuOpen));
    // The chooser holds its drawer only while it is open.
    if (_isGameListOpen && _gameList == nullptr) {
        GlobalSettings& settings = _services.settings;
        _gameList = new GameListDrawer(
            settings.currentGame, [&settings] { settings.saveSettings(); }, [this] { onSelectGame(); }, _chooser);
        _chooser->layout()->addWidget(_gameList);
    } else if (!_isGameListOpen && _gameList != nullptr) {
        _gameList->deleteLater();
        _gameList = nullptr;
    }
    relayout(isVisible());
}

void LobbyScreen::place(QWidget* widget, QRect target, bool animate) {
    QPropertyAnimation*& move = _moves[widget];
    if (move == nullptr) {
        move = new QPropertyAnimation(widget, "geometry", this);
        move->setDuration(style::kSlideMs);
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

void LobbyScreen::fade(QWidget* widget, bool hidden, bool animate) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (effect == nullptr)
        return;
    QPropertyAnimation*& animation = _fades[widget];
    if (animation == nullptr) {
        animation = new QPropertyAnimation(effect, "opacity", this);
        animation->setDuration(style::kSlideMs);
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

void LobbyScreen::relayout(bool animate) {
    _loading->setGeometry(rect());
    placeSideParts(animate);
    placeBottomParts(animate);
    for (QWidget* hiding : {_gameBlock, static_cast<QWidget*>(_ongoing), _bannerBlock, _entryFee,
                            static_cast<QWidget*>(_battleButton), static_cast<QWidget*>(_support)})
        fade(hiding, hideGUI(), animate);
    _chooser->raise();
    _gamesShelf->raise();
    _socialShelf->raise();
    _status->raise();
    placeLinkNotice();
}

void LobbyScreen::placeLinkNotice() {
    const QSize notice = _linkNotice->sizeHint();
    _linkNotice->setGeometry((width() - notice.width()) / 2, style::kLinkNoticeTop, notice.width(), notice.height());
    _linkNotice->raise();
}

// The game block and the battles under way on the left, the banners on the right.
void LobbyScreen::placeSideParts(bool animate) {
    const int w = width();
    const int h = height();
    const bool hidden = hideGUI();
    const QSize game = _gameBlock->sizeHint().expandedTo(QSize(style::kGameBlockWidth, 0));
    place(_gameBlock,
          QRect(hidden ? style::kGameBlockHiddenLeft : 0, h - style::kGameBlockBottom - game.height(), game.width(),
                game.height()),
          animate);
    // The list stands above the game block (its logo may be taller than the design's room) and
    // below the header; it scrolls within what is left.
    const int listBottom =
        std::min(h - style::kOngoingBottom, h - style::kGameBlockBottom - game.height() - style::kOngoingAboveGame);
    int listHeight = 0;
    if (_ongoing->widget() != nullptr)
        listHeight = std::clamp(_ongoing->widget()->sizeHint().height(), 0,
                                std::min(style::kOngoingMaxHeight, std::max(0, listBottom - style::kOngoingTop)));
    place(_ongoing,
          QRect(hidden ? style::kOngoingHiddenLeft : 0, listBottom - listHeight, style::kOngoingWidth, listHeight),
          animate);
    const QSize banners = _banners->sizeHint();
    _bannerBlock->setFixedSize(banners);
    place(_bannerBlock,
          QRect(w - (hidden ? style::kBannersHiddenRight : style::kBannersRight) - banners.width(),
                h - style::kBannersBottom - banners.height(), banners.width(), banners.height()),
          animate);
}

// The entry fee, the battle button, the status line, support and the shelves along the bottom.
void LobbyScreen::placeBottomParts(bool animate) {
    const int w = width();
    const int h = height();
    const bool hidden = hideGUI();
    const bool queued = _state->isInQueue();
    const QSize fee = _entryFee->size();
    const int feeBottom = hidden ? 0 : queued ? style::kEntryFeeQueuedBottom : style::kEntryFeeBottom;
    place(_entryFee, QRect((w - fee.width()) / 2, h - feeBottom - fee.height(), fee.width(), fee.height()), animate);

    // The button's column (its face and, while queued, "CANCELAR") stands on its bottom distance.
    const QSize button = _battleButton->size();
    const int column = VantorAuraBattleButton::kFaceSize.height() +
                       (queued ? VantorAuraBattleButton::kCancelGap + VantorAuraBattleButton::kCancelSize.height() : 0);
    const int buttonBottom = hidden ? 0 : queued ? style::kBattleButtonQueuedBottom : style::kBattleButtonBottom;
    place(_battleButton,
          QRect((w - button.width()) / 2, h - buttonBottom - column - VantorAuraBattleButton::kTopRoom, button.width(),
                button.height()),
          animate);
    _status->setGeometry(0, h - 18, w, 18);
    const QSize support = _support->sizeHint();
    const int supportInset = hidden ? 0 : style::kSupportBottom;
    place(_support,
          QRect(w - (hidden ? 0 : style::kSupportRight) - support.width(), h - supportInset - support.height(),
                support.width(), support.height()),
          animate);

    const int chooser = _isGameListOpen ? style::kChooserHeight : 0;
    place(_chooser, QRect(0, h - chooser, w, chooser), animate);
    const QSize social = _socialShelf->sizeHint();
    // Beside "Social" rather than under it: at their own left edges the two would overlap.
    const QSize games = _gamesShelf->sizeHint();
    place(_gamesShelf,
          QRect(style::kSocialShelfLeft + social.width() + style::kShelfGap, h - chooser - games.height(),
                games.width(), games.height()),
          animate);
    place(_socialShelf, QRect(style::kSocialShelfLeft, h - social.height(), social.width(), social.height()), animate);
}

void LobbyScreen::finishAnimations() {
    for (QPropertyAnimation* animation : _moves)
        if (animation->state() == QAbstractAnimation::Running)
            animation->setCurrentTime(animation->duration());
    for (QPropertyAnimation* animation : _fades)
        if (animation->state() == QAbstractAnimation::Running)
            animation->setCurrentTime(animation->duration());
    _battleButton->finishAnimations();
}

void LobbyScreen::resizeEvent(QResizeEvent*) {
    relayout(false);
}

}  // namespace kestrova
