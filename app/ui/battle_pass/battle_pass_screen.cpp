/*
 * Builds the battle pass page as a view over a BattlePassState. Each `changed` from the state
 * rebuilds the body, which is a spinner while loading, a failure label when there is no pass, or
 * otherwise the header-and-track column. The missions panel and its dim layer are made once and
 * kept as overlays, raised above whatever body is current and placed by placeOverlays. Two
 * animations drive motion: one eases the track's scroll bar to a target, and the other runs
 * between 0 and 1 to grow or shrink the missions panel. The page paints a shrunken, blurred copy
 * of what lies behind it and keeps that copy until a resize or a backdrop change.
 */
#include "ui/battle_pass/battle_pass_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "theme/borders/shape_border.h"
#include "theme/colors.h"
#include "theme/curves.h"
#include "ui/battle_pass/battle_pass_header.h"
#include "ui/battle_pass/battle_pass_missions.h"
#include "ui/battle_pass/battle_pass_purchase.h"
#include "ui/battle_pass/battle_pass_state.h"
#include "ui/battle_pass/battle_pass_style.h"
#include "ui/battle_pass/battle_pass_track.h"
#include "ui/dashboard/base_app_screen.h"
#include "widgets/battle_pass/reward_item.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/feedback/failure_notice.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/screen_action.h"
#include "widgets/text_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace kestrova {

namespace {

namespace style = battle_pass_style;

const QString kLoadFailed = QStringLiteral("Erro ao carregar os dados do Passe de Batalha.");
const QString kNoPass = QStringLiteral("Não foi possível carregar o Passe de Batalha.");

}  // namespace

// _state is declared before _purchase, so the state exists by the time its purchase action is
// handed to the ScreenAction; both are children of the page.
BattlePassScreen::BattlePassScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), _services(services), _state(new BattlePassState(services.api, services.session, this)),
      _purchase(new ScreenAction(this, &_state->purchase())) {
    setObjectName(QStringLiteral("BattlePassRoute"));
    _scroll = new QVariantAnimation(this);
    _scroll->setDuration(style::kScrollMs);
    _scroll->setEasingCurve(easingCurve(Curve::easeInOut));
    // The value is also kept in _trackOffset, so a rebuild that swaps in a new track can restore
    // it; with no track the value is only stored.
    connect(_scroll, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _trackOffset = value.toInt();
        if (_track != nullptr)
            _track->horizontalScrollBar()->setValue(_trackOffset);
    });
    // The value 0 means collapsed and 1 means expanded; toggling flips the direction rather than
    // the ends, and each frame moves the overlays.
    _missionsSize = new QVariantAnimation(this);
    _missionsSize->setDuration(style::kMissionsMs);
    _missionsSize->setStartValue(0.0);
    _missionsSize->setEndValue(1.0);
    connect(_missionsSize, &QVariantAnimation::valueChanged, this, [this] { placeOverlays(); });

    connect(_state, &BattlePassState::changed, this, &BattlePassScreen::rebuild);
    connect(_state, &BattlePassState::missionsExpandedChanged, this, &BattlePassScreen::missionsExpandedChanged);
    connect(_state, &BattlePassState::loadFailed, this,
            [this](const Failure& failure) { tellFailure(this, failure, {.text = kLoadFailed}); });
    connect(_state, &BattlePassState::claimFailed, this, [this](qint64, const Failure& failure) {
        tellFailure(this, failure, {.text = BattlePassState::claimFailureText(failure)});
    });
    connect(_state, &BattlePassState::purchaseFailed, this, [this](const Failure& failure, const QString& currency) {
        // _dialog is a QPointer, so it reads null once the dialog is destroyed, and the toast then
        // falls back to the page.
        tellPurchaseFailure(_dialog ? static_cast<QWidget*>(_dialog) : this, failure, currency);
    });
    connect(_state, &BattlePassState::purchaseEnded, this, [this](bool bought) {
        // A failed purchase leaves the dialog open for another try; only a successful one closes
        // it.
        if (!bought)
            return;
        finishWhenGone(_state->purchase(), _dialog);
        closePurchaseDialog();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Builds the first body and the missions panel before any read starts.
    rebuild();
    _state->start();
}

BattlePassScreen::~BattlePassScreen() {
    // Not now: the page may be going with the frame that the router's change would redraw.
    if (_dialog) {
        StackRouter* root = &_services.router;
        // The router is the timer's context and the dialog travels as a QPointer copy, so the pop
        // is dropped if the router goes first and skipped if the dialog is already destroyed.
        QTimer::singleShot(0, root, [root, dialog = _dialog] {
            if (dialog)
                root->popPage(dialog);
        });
    }
}

RewardItem* BattlePassScreen::rewardItem(qint64 rewardId) const {
    // Tiles are found by object name within the current body only; for example, reward 17 is
    // "reward17". A replaced body is unparented at once, so its tiles are never returned.
    return _body != nullptr ? _body->findChild<RewardItem*>(QStringLiteral("reward%1").arg(rewardId)) : nullptr;
}

void BattlePassScreen::openPurchaseDialog() {
    // A second call while the dialog is open does nothing, and so does a call before any pass has
    // loaded.
    if (_dialog || _state->pass() == nullptr)
        return;
    PurchaseDialogActions actions;
    // Each action holds the page as a QPointer because the dialog lives in the router and may call
    // back after the page has gone.
    actions.onBuy = [self = QPointer<BattlePassScreen>(this)](const QString& currency) {
        if (self)
            runDetached(self->_state, self->_state->buy(currency, paymentWord(self->window())),
                        QStringLiteral("battle pass purchase"));
    };
    actions.onClose = [self = QPointer<BattlePassScreen>(this)] {
        if (self)
            QTimer::singleShot(0, self, [self] { self->closePurchaseDialog(); });
    };
    // Not while the purchase runs.
    actions.onOutside = [self = QPointer<BattlePassScreen>(this)] {
        if (self && !self->_state->isPurchasing())
            self->closePurchaseDialog();
    };
    _dialog = buildPurchaseDialog(*_state->pass(), *_purchase, actions);
    // The push's result is ignored; _dialog is cleared only by closePurchaseDialog or by the
    // dialog's destruction.
    runDetached(
        this, _services.router.pushDialog(_dialog), [](const std::optional<QVariant>&) {},
        QStringLiteral("battle pass purchase dialog"));
}

void BattlePassScreen::closePurchaseDialog() {
    if (_dialog)
        _services.router.popPage(_dialog);
    // Cleared even when the dialog has already gone, so openPurchaseDialog can open a new one.
    _dialog = nullptr;
}

void BattlePassScreen::scrollRewards(int delta) {
    if (_track == nullptr)
        return;
    QScrollBar* bar = _track->horizontalScrollBar();
    const int from = bar->value();
    // The target is clamped to the bar's range: from 300 with a delta of 500 and a maximum of 600
    // gives 600. Stopping first makes a repeated press start from wherever the running scroll has
    // reached.
    const int to = std::clamp(from + delta, bar->minimum(), bar->maximum());
    _scroll->stop();
    _scroll->setStartValue(from);
    _scroll->setEndValue(to);
    _scroll->start();
}

void BattlePassScreen::setMissionsExpanded(bool expanded) {
    _state->setMissionsExpanded(expanded);
}

void BattlePassScreen::missionsExpandedChanged(bool expanded) {
    _missionsSize->stop();
    // The direction alone decides whether the panel heads to full size (1) or to collapsed (0);
    // the rebuild that follows refreshes the dim layer's visibility.
    _missionsSize->setDirection(expanded ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    _missionsSize->start();
    rebuild();
}

void BattlePassScreen::rebuild() {
    // The old track's position is saved before the pointers are dropped, and it is restored once
    // the new track has been laid out.
    if (_track != nullptr)
        _trackOffset = _track->horizontalScrollBar()->value();
    // The loading and failure bodies have none of these parts, so the pointers are cleared before
    // the new body is chosen.
    _track = nullptr;
    _passHeader = nullptr;
    _trackPanel = nullptr;
    _trackInset = nullptr;
    QWidget* next = nullptr;
    if (_state->isLoading()) {
        next = new CircularProgressIndicator(40, 4, palette::white);
        next->setObjectName(QStringLiteral("loading"));
    } else if (_state->pass() == nullptr) {
        next = textLabel(kNoPass, style::failure(), {.alignment = Qt::AlignCenter});
        next->setObjectName(QStringLiteral("loadFailed"));
    } else {
        next = buildPassView();
    }
    if (_body != nullptr) {
        // replaceWidget hands back the layout item that held the old body; the item is deleted
        // here and the widget is disposed of below.
        delete layout()->replaceWidget(_body, next);
        // Later: a tile of the old view may be the one whose click got us here. Out of the page
        // at once, so that nothing finds it meanwhile.
        _body->hide();
        _body->setParent(nullptr);
        _body->deleteLater();
    } else {
        layout()->addWidget(next);
    }
    _body = next;
    // Only the pass view has a track.
    if (_track != nullptr) {
        _trackInset->setFixedWidth(trackInset());
        // Laid out now so that the track keeps its place across a rebuild.
        _body->resize(size());
        _body->layout()->activate();
        _track->widget()->adjustSize();
        QScrollBar* bar = _track->horizontalScrollBar();
        // The range comes from the content and viewport widths, so 2000 px of content in a 900 px
        // viewport gives 0 to 1100. Setting it here keeps setValue from being clamped against a
        // range not yet updated for the new content.
        bar->setRange(0, std::max(0, _track->widget()->width() - _track->viewport()->width()));
        bar->setValue(_trackOffset);
    }
    showMissionsPanel();
    placeOverlays();
}

QWidget* BattlePassScreen::buildPassView() {
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("passView"));
    auto* outer = new QHBoxLayout(view);
    outer->setContentsMargins(style::kPassMargins);
    auto* column = new QVBoxLayout;
    column->setSpacing(style::kPassSpacing);
    _passHeader = buildPassHeader(*_state->pass(), _state->season().value(), [this] { openPurchaseDialog(); });
    column->addWidget(_passHeader);
    // Where the page is too short for the missions panel's room below the track, the track keeps
    // clear of the collapsed panel beside it instead (placeOverlays).
    auto* trackRow = new QHBoxLayout;
    trackRow->setContentsMargins(0, 0, 0, 0);
    trackRow->setSpacing(0);
    // A spacer whose width is set by trackInset, pushing the track to the right. It starts at 0
    // and is set after layout in rebuild and again on every placeOverlays.
    _trackInset = new QWidget;
    _trackInset->setFixedWidth(0);
    trackRow->addWidget(_trackInset);
    const TrackPanel track = buildTrackPanel({
        .pass = *_state->pass(),
        .rewards = _state->rewards(),
        .claiming = _state->claimingRewardIds(),
        .heroes = _services.heroes,
        .onClaim = [state = _state](qint64 id) { runDetached(state, state->claim(id), QStringLiteral("reward claim")); },
        .onScroll = [this](int delta) { scrollRewards(delta); },
    });
    _trackPanel = track.panel;
    _track = track.track;
    trackRow->addWidget(_trackPanel, 1);
    column->addLayout(trackRow);
    column->addStretch(1);
    // The holder caps the column at kColumnWidth. The zero-stretch spacers on both sides then
    // share the leftover width, which centres the column as trackInset assumes.
    auto* holder = new QWidget;
    holder->setMaximumWidth(style::kColumnWidth);
    holder->setLayout(column);
    column->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(0);
    outer->addWidget(holder, 1);
    outer->addStretch(0);
    return view;
}

void BattlePassScreen::showMissionsPanel() {
    // The panel shows only once a pass has loaded.
    const bool show = !_state->isLoading() && _state->pass() != nullptr;
    // Built once, as children of the page rather than of the body, so they survive rebuilds; only
    // the list is refilled each time.
    if (_missionsPanel == nullptr) {
        const MissionsPanel parts = buildMissionsPanel(
            this, [state = _state] { return state->missionsExpanded(); },
            [this](bool expanded) { setMissionsExpanded(expanded); });
        _dim = parts.dim;
        _missionsPanel = parts.panel;
        _missionsList = parts.list;
    }
    fillMissions(_missionsList, _state->missions());
    _missionsPanel->setVisible(show);
    _dim->setVisible(show && _state->missionsExpanded());
    // A newly added body stacks above its siblings, so the dim layer and then the panel are raised
    // again on every rebuild.
    _dim->raise();
    _missionsPanel->raise();
}

void BattlePassScreen::placeOverlays() {
    if (_missionsPanel == nullptr)
        return;
    // Before the animation has ever run, its value is invalid and the expanded flag decides. With
    // a 100×80 collapsed size, a 400×500 expanded size and t = 0.5, the size is 250×290. Only the
    // height is capped, to the page height less both margins.
    const qreal t = _missionsSize->currentValue().isValid() ? _missionsSize->currentValue().toReal()
                                                            : (_state->missionsExpanded() ? 1.0 : 0.0);
    const QSize small = style::kMissionsCollapsed;
    const QSize large = style::kMissionsExpanded;
    const QSize now(
        int(small.width() + (large.width() - small.width()) * t),
        std::min(height() - 2 * style::kMissionsMargin, int(small.height() + (large.height() - small.height()) * t)));
    // The panel is anchored at the bottom-left margin; max keeps the height from going negative on
    // a very short page.
    _missionsPanel->setGeometry(style::kMissionsMargin, height() - style::kMissionsMargin - now.height(), now.width(),
                                std::max(now.height(), 0));
    _dim->setGeometry(rect());
    if (_trackInset != nullptr)
        _trackInset->setFixedWidth(trackInset());
}

int BattlePassScreen::trackInset() const {
    // The track's bottom is estimated from size hints: top margin, header, spacing and track
    // panel. If that bottom plus kMissionsGap stays above the collapsed panel's top, no inset is
    // needed. Otherwise the track starts right of the panel. For example, a 1200 px page with 40
    // px side margins and a 1000 px cap has its column at 100; a 24 px margin, a 200 px collapsed
    // width and a 16 px gap need 240, so the inset is 140.
    if (_passHeader == nullptr || _trackPanel == nullptr)
        return 0;
    const QMargins margins = style::kPassMargins;
    const int trackBottom =
        margins.top() + _passHeader->sizeHint().height() + style::kPassSpacing + _trackPanel->sizeHint().height();
    const int collapsedTop = height() - style::kMissionsMargin - style::kMissionsCollapsed.height();
    if (trackBottom + style::kMissionsGap <= collapsedTop)
        return 0;
    const int columnWidth = std::min(width() - margins.left() - margins.right(), style::kColumnWidth);
    const int columnLeft = (width() - columnWidth) / 2;
    const int clear = style::kMissionsMargin + style::kMissionsCollapsed.width() + style::kMissionsGap;
    return std::max(0, clear - columnLeft);
}

void BattlePassScreen::resizeEvent(QResizeEvent*) {
    // The cached backdrop matches the old size, so it is dropped.
    _backdrop = QImage();
    placeOverlays();
}

void BattlePassScreen::paintEvent(QPaintEvent*) {
    // What lies behind the page, blurred: the dashboard's frame with its hero as it stands still,
    // made again only when the frame changes; the plain background without a frame.
    if (_frame == nullptr) {
        // The frame is searched among the ancestors lazily, because the route constructs the page
        // without a parent.
        for (QWidget* above = parentWidget(); above != nullptr && _frame == nullptr; above = above->parentWidget())
            _frame = qobject_cast<BaseAppScreen*>(above);
        if (_frame != nullptr)
            connect(_frame, &BaseAppScreen::backdropChanged, this, [this] {
                _backdrop = QImage();
                update();
            });
    }
    if (_backdrop.isNull() && window() != nullptr)
        _backdrop = blurredBackdrop();
    if (_backdrop.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The frame fills the window; the page may sit anywhere in it.
    const QWidget* under = _frame != nullptr ? static_cast<const QWidget*>(_frame.data()) : window();
    // The page's top-left in the frame's coordinates: a page at (300, 80) draws the image from
    // (−300, −80), stretched to the frame's full size.
    const QPoint offset = mapTo(under, QPoint(0, 0));
    painter.drawImage(QRectF(-offset, QSizeF(under->size())), _backdrop);
}

QImage BattlePassScreen::blurredBackdrop() {
    QImage behind;
    if (_frame != nullptr) {
        behind = _frame->stillBackdrop();
    } else {
        // Without a frame, the lobby background is scaled to cover the window and centred, so the
        // overflow is cropped evenly on both sides.
        const QImage background(QStringLiteral(":/assets/images/bg-lobby.png"));
        if (!background.isNull()) {
            behind = QImage(window()->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
            behind.fill(Qt::transparent);
            QPainter p(&behind);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            const QSizeF cover = QSizeF(background.size()).scaled(QSizeF(behind.size()), Qt::KeepAspectRatioByExpanding);
            p.drawImage(
                QRectF(QPointF((behind.width() - cover.width()) / 2, (behind.height() - cover.height()) / 2), cover),
                background);
        }
    }
    if (behind.isNull())
        return {};
    // Blurring a quarter-size copy with a quarter of the radius costs less, and paintEvent
    // stretches it back: a 1600×900 backdrop becomes 400×225. expandedTo keeps a tiny window from
    // giving an empty size.
    constexpr int kShrink = 4;
    QImage small = behind
                       .scaled((behind.size() / kShrink).expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio,
                               Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    blurImage(small, style::kPageBlur / kShrink);
    return small;
}

}  // namespace kestrova
