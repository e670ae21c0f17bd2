/*
 * Draws the battle page and places its parts: the players' header, both heroes, the score panel,
 * the centre panel, the stake panel, the metrics drawer with its veil, the bottom bar and the link
 * notice. setState takes a BattleViewState. A change in scores alone goes straight to the score
 * panel; anything else runs rebuild, which sends the animated values toward their targets and
 * passes the state to each part. Each tick of an animated value calls arrange, which lays
 * everything out from the current values. paintEvent draws the cached floor, the negotiation's
 * logo and side panels, and the result's running line.
 */
#include "ui/battle/battle_view.h"

#include "app_services.h"
#include "core/discord.h"
#include "settings/global_settings.h"
#include "theme/borders/custom_border.h"
#include "theme/vantor_aura_icons.h"
#include "ui/battle/battle_centre_panel.h"
#include "ui/battle/battle_metrics_drawer.h"
#include "ui/battle/battle_players_header.h"
#include "ui/battle/battle_score_panel.h"
#include "ui/battle/battle_view_pieces.h"
#include "ui/battle/battle_view_style.h"
#include "widgets/animated_value.h"
#include "widgets/in_sight_ticker.h"
#include "widgets/link_notice.h"
#include "widgets/remote_picture.h"
#include "widgets/rive/store_skin_rive.h"
#include "widgets/text_label.h"
#include "widgets/text_link_button.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QSvgRenderer>

namespace kestrova {

namespace style = battle_view_style;
using battle_view::asset;
using battle_view::darkButton;

// Each of the five animated values starts at 0, so the page opens outside the negotiation, with no
// result and the drawer closed.
BattleView::BattleView(AppServices& services, Actions actions, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _actions(std::move(actions)),
      _raising(new AnimatedValue(0, style::kFadeMs, QEasingCurve::InOutCubic, this)),
      _heroSmall(new AnimatedValue(0, style::kHeroMs, QEasingCurve::InOutCubic, this)),
      _winner(new AnimatedValue(0, style::kFadeMs, QEasingCurve::Linear, this)),
      _loser(new AnimatedValue(0, style::kFadeMs, QEasingCurve::Linear, this)),
      _drawer(new AnimatedValue(0, style::kFadeMs, QEasingCurve::InOutCubic, this)) {
    setObjectName(QStringLiteral("BattleView"));
    // Its floor covers it whole: what lies beneath (the dashboard, the lobby) is not painted again
    // each time a part of the page changes.
    setAttribute(Qt::WA_OpaquePaintEvent);
    _floor.setOpaque(true);
    // Made in their stacking order, bottom first.
    _header = new BattlePlayersHeader(services, this);
    _header->setObjectName(QStringLiteral("playersHeader"));
    buildBottomBar();
    _overlayButton = buildOverlayButton();
    _scorePanel = new BattleScorePanel(this);
    // The centre panel's press runs the compete action only when one was given.
    _centre = new BattleCentrePanel(
        [this] {
            if (_actions.compete)
                _actions.compete();
        },
        this);
    _veil = buildVeil();
    // The drawer's own button toggles it; a press on the veil closes it through eventFilter.
    _metricsDrawer = new BattleMetricsDrawer([this] { setShowMetrics(!_showMetrics); }, this);
    _linkNotice = new LinkNotice(this);

    // The floor, the negotiation's panels and the running line are this view's own drawing; the
    // others only move parts, which repaint themselves.
    for (AnimatedValue* value : {_raising, _winner, _loser})
        connect(value, &AnimatedValue::changed, this, [this] {
            arrange();
            update();
        });
    for (AnimatedValue* value : {_heroSmall, _drawer})
        connect(value, &AnimatedValue::changed, this, &BattleView::arrange);
    // The result's running line moves on its own strip only, and only while it can be seen; the
    // part of the strip under an opaque dialog (the result's) is not drawn again.
    // 25 frames a second, as the banners' slide: the line keeps its speed (it follows the clock),
    // and each frame costs a round trip to the display server besides the drawing.
    _marquee = new InSightTicker(this, std::chrono::milliseconds(40), [this] {
        const QRegion strip = InSightTicker::uncovered(*this, marqueeStrip());
        if (!strip.isEmpty())
            update(strip);
    });
    // The ticker stays off until rebuild sees a win or a loss.
    _marquee->setWanted(false);
    _marqueeLine.start();
    // Built last, once every part exists, so the parts show the starting state and setState can
    // later take its scores-only path.
    rebuild();
}

BattleView::~BattleView() = default;

// --- the parts -------------------------------------------------------------------------------------

void BattleView::buildBottomBar() {
    _bottomBar = new QWidget(this);
    auto* bottom = new QHBoxLayout(_bottomBar);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    auto* support = new QWidget(_bottomBar);
    auto* supportRow = new QHBoxLayout(support);
    supportRow->setContentsMargins(0, 0, 0, 0);
    supportRow->setSpacing(4);
    supportRow->addWidget(textLabel(QStringLiteral("Problemas com a partida?"), style::text(14)));
    TextLinkButton::Params link;
    link.text = QStringLiteral("Entre em contato");
    link.style = style::text(14, 700);
    link.underline = true;
    link.onPressed = [] { openDiscord(); };
    auto* contact = new TextLinkButton(link, support);
    contact->setObjectName(QStringLiteral("contact"));
    supportRow->addWidget(contact);
    auto* glyph = new QLabel(support);
    glyph->setPixmap(
        VantorAuraIcons::pixmap(VantorAuraIcons::supportServer, 20, style::supportGlyph, devicePixelRatioF()));
    supportRow->addWidget(glyph);
    supportRow->addStretch(1);
    // The support row's stretch of 1 and the trailing stretch of 1 split the spare width equally,
    // so the fixed-width abandon button sits between them.
    bottom->addWidget(support, 1);
    auto* abandon = darkButton(QStringLiteral("ABANDONAR"), 20, VantorAuraIcons::leave, [this] {
        if (_actions.abandon)
            _actions.abandon();
    });
    abandon->setObjectName(QStringLiteral("abandon"));
    abandon->setFixedWidth(style::kAbandonWidth);
    _abandon = abandon;
    bottom->addWidget(_abandon);
    bottom->addStretch(1);
}

QWidget* BattleView::buildOverlayButton() {
    auto* overlay = darkButton(QStringLiteral("ABRIR OVERLAY"), 16, std::nullopt, [this] {
        if (_actions.openOverlay)
            _actions.openOverlay();
    });
    overlay->setObjectName(QStringLiteral("openOverlay"));
    // Parented to the view so arrange can place it over the page by its own geometry.
    overlay->setParent(this);
    return overlay;
}

QWidget* BattleView::buildVeil() {
    auto* veil = new QWidget(this);
    veil->setObjectName(QStringLiteral("veil"));
    // An auto-filled background paints the palette's Window colour, which is the veil colour set
    // just below.
    veil->setAutoFillBackground(true);
    QPalette veilColours = veil->palette();
    veilColours.setColor(QPalette::Window, style::veil());
    veil->setPalette(veilColours);
    // The view filters the veil's events, so a press anywhere on it closes the metrics drawer.
    veil->installEventFilter(this);
    // Hidden until placeDrawer shows it together with the open drawer.
    veil->hide();
    return veil;
}

// --- the state -------------------------------------------------------------------------------------

namespace {

// `state` with the scores of `scores`' players: a player's score only the score panel draws.
BattleViewState withScoresOf(BattleViewState state, const BattleViewState& scores) {
    // Only the score field is copied. When either side has no player, the player is left as it is,
    // so a player appearing or vanishing still counts as a difference.
    const auto take = [](std::optional<BattlePlayer>& player, const std::optional<BattlePlayer>& from) {
        if (!player || !from)
            return;
        BattlePlayer::Fields fields = player->fields();
        fields.score = from->fields().score;
        player = BattlePlayer(std::move(fields));
    };
    take(state.myPlayer, scores.myPlayer);
    take(state.opponent, scores.opponent);
    return state;
}

bool onlyScoresDiffer(const BattleViewState& a, const BattleViewState& b) {
    // `b` with `a`'s scores put in equals `a` exactly when the two states differ in nothing but
    // the scores.
    return a == withScoresOf(b, a);
}

}  // namespace

void BattleView::setState(BattleViewState state) {
    // A score moves the numbers and the bar; nothing else on the page is laid out again for it.
    const bool scoresOnly = _built && _builtAnimated == _services.settings.isAnimationEnabled &&
                            _builtWithOverlay == _services.settings.isGameOverlayActive &&
                            onlyScoresDiffer(_state, state);
    // The old state is compared before it is replaced; either path leaves _state holding the new
    // one.
    _state = std::move(state);
    if (scoresOnly) {
        _scorePanel->setState(_state);
        return;
    }
    rebuild();
}

void BattleView::setStakePanel(QWidget* panel) {
    _stakePanel = panel;
    if (panel) {
        // Reparented onto the view and stacked under the veil, so the open metrics drawer's veil
        // covers it. A null panel only lays the page out again.
        panel->setParent(this);
        panel->stackUnder(_veil);
        panel->show();
    }
    arrange();
}

void BattleView::setShowMetrics(bool show) {
    _showMetrics = show;
    _metricsDrawer->setOpen(show);
    _drawer->animateTo(show ? 1 : 0);
    arrange();
}

void BattleView::finishAnimations() {
    // Each value jumps to its target, then one layout and one repaint show the end state.
    for (AnimatedValue* value : {_raising, _heroSmall, _winner, _loser, _drawer})
        value->finish();
    arrange();
    update();
}

void BattleView::rebuild() {
    // The raising stage drives both the stake panel's rise and the heroes' shrink, over different
    // durations.
    const bool raising = _state.stage == BattleViewState::Stage::raising;
    _raising->animateTo(raising ? 1 : 0);
    _heroSmall->animateTo(raising ? 1 : 0);
    _winner->animateTo(_state.isWinner ? 1 : 0);
    _loser->animateTo(_state.isLoser ? 1 : 0);
    _marquee->setWanted(_state.isWinner || _state.isLoser);
    _header->setState(_state);
    _scorePanel->setState(_state);
    _centre->setState(_state);
    // The centre panel shows only while the game is being played.
    _centre->setVisible(_state.stage == BattleViewState::Stage::playing);
    _abandon->setVisible(!raising);
    // The overlay button needs both the overlay setting and a page outside the negotiation.
    _overlayButton->setVisible(!raising && _services.settings.isGameOverlayActive);
    _metricsDrawer->setGame(_state.game);
    _linkNotice->setLink(_state.link);
    rebuildHeroes();
    arrange();
    _built = true;
    // These record the settings this build used, for setState's scores-only test.
    _builtAnimated = _services.settings.isAnimationEnabled;
    _builtWithOverlay = _services.settings.isGameOverlayActive;
}

void BattleView::rebuildHeroes() {
    const bool animated = _services.settings.isAnimationEnabled;
    QString mine;
    if (animated) {
        // Animated heroes use an artboard name: the equipped hero's artboard, or "Villager" when
        // there is none. Still heroes use the avatar image, or nothing.
        const auto hero =
            _state.account && _state.account->equippedHero() ? _state.account->equippedHero()->hero() : std::nullopt;
        mine = hero && hero->artboardName() ? *hero->artboardName() : QStringLiteral("Villager");
    } else if (_state.account && _state.account->avatarImage()) {
        mine = battle_view::stillImage(*_state.account->avatarImage());
    }
    QString theirs;
    if (animated)
        theirs = _state.opponentArtboard.value_or(QString());
    else if (_state.opponentImage)
        theirs = battle_view::stillImage(*_state.opponentImage);
    // The mode prefix makes a switch of the animation setting rebuild a hero even when the name
    // stays the same.
    const QString mineKey = (animated ? QStringLiteral("rive:") : QStringLiteral("image:")) + mine;
    const QString theirsKey = (animated ? QStringLiteral("rive:") : QStringLiteral("image:")) + theirs;
    if (mineKey != _myHeroKey) {
        // The old widget is deleted before the new one is made; the new one may be null, and then
        // placeHeroes skips it.
        delete _myHero;
        _myHero = makeHero(mine, animated, false);
        if (_myHero)
            _myHero->setObjectName(QStringLiteral("myHero"));
        _myHeroKey = mineKey;
    }
    if (theirsKey != _opponentHeroKey) {
        delete _opponentHero;
        _opponentHero = makeHero(theirs, animated, true);
        if (_opponentHero)
            _opponentHero->setObjectName(QStringLiteral("opponentHero"));
        _opponentHeroKey = theirsKey;
    }
}

QWidget* BattleView::makeHero(const QString& name, bool animated, bool mirrored) {
    if (name.isEmpty())
        return nullptr;
    QWidget* view = nullptr;
    if (animated) {
        view = new StoreSkinRive(_services.heroes, {name, true, QStringLiteral("State Machine 1"), {}}, this);
    } else {
        // A bundled asset or an address from the back end; anything else stays empty.
        view = new RemotePicture(name, style::kStillHeroHeight, mirrored, this);
    }
    // Heroes let clicks through and sit under the bottom bar, so they never cover its buttons.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->stackUnder(_bottomBar);
    view->show();
    return view;
}

// --- the places ------------------------------------------------------------------------------------

void BattleView::resizeEvent(QResizeEvent*) {
    arrange();
}

void BattleView::arrange() {
    const int w = width();
    const int h = height();
    const qreal raising = _raising->value();
    _header->setGeometry(0, 0, w, style::kTopBarHeight);
    // The header stays until the rise is complete, and hides only once the value reaches 1.
    _header->setVisible(raising < 1);

    placeHeroes();

    const QSize abandon = _abandon->sizeHint();
    // The bar is at least 40 px tall, or taller if the abandon button asks for more.
    const int barHeight = std::max(abandon.height(), 40);
    _bottomBar->setGeometry(style::kBottomSide, h - style::kBottomGap - barHeight, w - 2 * style::kBottomSide,
                            barHeight);
    const QSize overlay = _overlayButton->sizeHint();
    _overlayButton->setGeometry((w - overlay.width()) / 2, 25, overlay.width(), overlay.height());

    _scorePanel->setGeometry(0, h - style::kScorePanelBottom - style::kScorePanelHeight, w, style::kScorePanelHeight);
    // The score panel fades out as the negotiation rises, and is fully clear at 1.
    _scorePanel->setOpacity(1 - raising);

    const int centreHeight = _centre->preferredHeight();
    // Centred, but never down over the "VS" badge, where a short window would put the reward.
    const int vsTop = h - style::kScorePanelBottom - style::kVsBottom - style::kVs.height();
    // Example: with centreHeight 200, h 600 and vsTop 350, the centred top 200 gives way to 150.
    // The result is never above 0.
    const int centreTop = std::max(0, std::min((h - centreHeight) / 2, vsTop - centreHeight));
    _centre->setGeometry((w - style::kCentrePanel.width()) / 2, centreTop, style::kCentrePanel.width(), centreHeight);

    placeStakePanel(w, h, raising);
    placeDrawer(w, h);
    const QSize notice = _linkNotice->sizeHint();
    _linkNotice->setGeometry((w - notice.width()) / 2, style::kLinkNoticeTop, notice.width(), notice.height());
}

void BattleView::placeHeroes() {
    const qreal t = _heroSmall->value();
    // Both the size and the bottom gap move linearly from large to small as t goes from 0 to 1,
    // and a t of 0.5 lies halfway. The top places each hero's bottom edge `bottom` pixels above
    // the window's bottom.
    const qreal size = style::kHeroLarge + (style::kHeroSmall - style::kHeroLarge) * t;
    const qreal bottom = style::kHeroLargeBottom + (style::kHeroSmallBottom - style::kHeroLargeBottom) * t;
    const int top = int(height() - bottom - size);
    if (_myHero)
        _myHero->setGeometry(0, top, int(size), int(size));
    if (_opponentHero)
        _opponentHero->setGeometry(int(width() - size), top, int(size), int(size));
}

void BattleView::placeStakePanel(int w, int h, qreal raising) {
    if (!_stakePanel)
        return;
    // Within its own limits: a content change must not move a fixed panel under the pointer.
    const QSize panel =
        _stakePanel->sizeHint().expandedTo(_stakePanel->minimumSize()).boundedTo(_stakePanel->maximumSize());
    // Out of sight below the window while the negotiation is not on.
    const qreal shownTop = h - style::kScorePanelBottom - panel.height();
    // At raising 0 the panel's top is two window heights down; at 1 its bottom sits
    // kScorePanelBottom above the window's bottom, and values between interpolate linearly.
    const qreal hiddenTop = h + h;
    _stakePanel->setGeometry(
        QRectF((w - panel.width()) / 2.0, hiddenTop + (shownTop - hiddenTop) * raising, panel.width(), panel.height())
            .toRect());
    // Usable from the moment the negotiation starts, while it still rises into place, and gone
    // with it: a panel on its way out takes no more clicks.
    _stakePanel->setVisible(_raising->target() > 0);
}

void BattleView::placeDrawer(int w, int h) {
    // The veil covers the whole view whenever the metrics are shown.
    _veil->setGeometry(rect());
    _veil->setVisible(_showMetrics);
    const int shelf = _metricsDrawer->shelfHeight();
    const int drawerHeight = shelf + style::kDrawerPanel.height();
    // Closed, only the shelf button shows at the bottom edge.
    const qreal bottomOffset = -601 * (1 - _drawer->value());
    _metricsDrawer->setGeometry(w - style::kDrawerRight - style::kDrawerPanel.width(),
                                int(h - drawerHeight - bottomOffset), style::kDrawerPanel.width(), drawerHeight);
}

QRect BattleView::marqueeStrip() const {
    // The strip is the only area the ticker repaints, and paintEvent draws the running line into
    // this same rectangle.
    return QRect(0, height() - style::kMarqueeBottom - style::kMarqueeHeight, width(), style::kMarqueeHeight);
}

// --- the drawing -----------------------------------------------------------------------------------

void BattleView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintFloor(painter);
    const qreal raising = _raising->value();
    // The negotiation's drawing is skipped entirely while raising is 0.
    if (raising > 0)
        paintNegotiation(painter, raising);
    // The result's running line.
    const bool won = _winner->value() > 0;
    // The winner's value takes precedence whenever it is above 0; otherwise the loser's opacity
    // drives the running line.
    const qreal resultOpacity = won ? _winner->value() : _loser->value();
    if (resultOpacity > 0)
        _marqueeLine.paint(painter, QRectF(marqueeStrip()), width(), devicePixelRatioF(), won, resultOpacity);
}

void BattleView::paintFloor(QPainter& painter) {
    // The floor and the result's background, kept while the result's fade stands still.
    const QPair<qreal, qreal> result(_winner->value(), _loser->value());
    // The cache is marked stale whenever either result opacity changes, so it redraws on every
    // frame of a fade and is reused while both stand still.
    if (result != _floorFor) {
        _floor.markStale();
        _floorFor = result;
    }
    _floor.paint(*this, painter, [this](QPainter& into) {
        into.setRenderHint(QPainter::SmoothPixmapTransform);
        // Each cover image fills the view by expanding, centred, with the overflow cropped. A zero
        // opacity or a missing asset draws nothing.
        const auto cover = [&](const QString& name, qreal opacity) {
            if (opacity <= 0)
                return;
            const QPixmap image = asset(name);
            if (image.isNull())
                return;
            const QSizeF scaled = QSizeF(image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
            into.setOpacity(opacity);
            into.drawPixmap(QRectF(QPointF((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled),
                            image, QRectF(image.rect()));
            into.setOpacity(1);
        };
        // The solid fill comes first, so the opaque view is covered even when no image loads.
        into.fillRect(rect(), palette::background);
        cover(QStringLiteral("assets/images/rebranding/platform.png"), 1);
        cover(QStringLiteral("assets/images/bg-winner.png"), _winner->value());
        cover(QStringLiteral("assets/images/bg-loser.png"), _loser->value());
    });
}

// The logo in the top bar and the side panels, rising with the stake negotiation.
void BattleView::paintNegotiation(QPainter& painter, qreal raising) {
    // The logo is loaded on every paint while the negotiation shows; an invalid file is left out
    // and the side panels are still drawn.
    QSvgRenderer logo(QStringLiteral(":/assets/images/icons/ks-logo.svg"));
    if (logo.isValid()) {
        const QSizeF natural = logo.defaultSize();
        // The width follows the SVG's aspect ratio at kLogoHeight; a natural height of 0 gives a
        // width of 0.
        const qreal logoWidth = natural.height() > 0 ? natural.width() * style::kLogoHeight / natural.height() : 0;
        painter.setOpacity(raising);
        logo.render(&painter, QRectF((width() - logoWidth) / 2, (style::kTopBarHeight - style::kLogoHeight) / 2.0,
                                     logoWidth, style::kLogoHeight));
        painter.setOpacity(1);
    }
    // The side panels start 80 px lower and rise to kSidePanelTop as raising reaches 1.
    const qreal top = style::kSidePanelTop + (1 - raising) * 80;
    // The outline points are fractions of the box; one shape cuts the top-left corner, and its
    // mirror cuts the top-right one.
    const QList<QPointF> cut{{0.08, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.05}};
    const QList<QPointF> cutMirrored{{0, 0}, {0.92, 0}, {1, 0.05}, {1, 1}, {0, 1}};
    const auto panel = [&](qreal left, const QColor& colour, const QList<QPointF>& outline) {
        const QRectF box(left, top, style::kSidePanel.width(), style::kSidePanel.height());
        QLinearGradient fill(box.topLeft(), box.bottomLeft());
        // The fill fades from alpha 40 at the top to 0 at the bottom, and the border gradient
        // fades from 77 to 0.
        fill.setColorAt(0, withAlpha(colour, 40));
        fill.setColorAt(1, withAlpha(colour, 0));
        painter.setOpacity(raising);
        battle_view::drawShape(painter, box, outline, QBrush(fill));
        const LinearGradient side({withAlpha(colour, 77), withAlpha(colour, 0)}, {}, Alignment{0, -1}, Alignment{0, 1});
        VantorAuraCustomBorder(outline, BorderSide::solid(palette::white, style::kSidePanelSide), std::nullopt, side)
            .paint(painter, box);
        painter.setOpacity(1);
    };
    panel(style::kSidePanelInset, style::playerSide, cut);
    panel(width() - style::kSidePanelInset - style::kSidePanel.width(), style::opponentSide, cutMirrored);
}

bool BattleView::eventFilter(QObject* watched, QEvent* event) {
    // A press on the veil closes the drawer and is consumed, so it never reaches anything beneath.
    if (watched == _veil && event->type() == QEvent::MouseButtonPress) {
        setShowMetrics(false);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kestrova
