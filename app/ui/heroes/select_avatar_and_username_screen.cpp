/*
 * Builds the first page of the hero choice. A sliced-corner panel shows a spinner until the state
 * has loaded. Then it shows a scroll strip of HeroChoiceCard widgets between two chevrons, with a
 * choose button below. SelectAvatarAndUsernameState holds the data: the screen reacts to its
 * loaded, loadFailed and submitFailed signals and calls its select and submit. Each card moves its
 * zoom, glow, height and diamond through its own AnimatedValues and repaints itself on every step.
 * A successful submit replaces the router's whole stack with the lobby, plus the profile when the
 * account still has no username.
 */
#include "ui/heroes/select_avatar_and_username_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "core/async.h"
#include "router/stack_router.h"
#include "theme/curves.h"
#include "theme/vantor_aura_icons.h"
#include "ui/heroes/heroes_style.h"
#include "widgets/animated_value.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/custom_paints/diamond_painter.h"
#include "widgets/feedback/failure_notice.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/glyph_view.h"
#include "widgets/rive/hero_thumbnail.h"
#include "widgets/rive/store_skin_rive.h"
#include "widgets/screen_action.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/alt_elevated_button.h"
#include "widgets/vantor_aura/page_panel.h"
#include "widgets/vantor_aura/sliced_corner_container.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace style = heroes_style;

// A white chevron that fades in and out; hidden arrows keep their slot.
class ChevronButton : public QAbstractButton {
public:
    // Starts hidden and disabled; updateArrows gives it its first state.
    ChevronButton(bool left, QWidget* parent)
        : QAbstractButton(parent),
          _left(left),
          _fade(new AnimatedValue(0, style::kArrowFadeMs, easingCurve(Curve::linear), this)) {
        setFixedSize(style::kArrowSlot, style::kArrowSlot);
        setCursor(Qt::PointingHandCursor);
        QSizePolicy policy = sizePolicy();
        // Keeps its 48 px slot when hidden, so hiding one arrow never shifts the strip sideways.
        policy.setRetainSizeWhenHidden(true);
        setSizePolicy(policy);
        setVisible(false);
        setEnabled(false);
        connect(_fade, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
        // Gone once faded out: it takes no clicks.
        connect(_fade, &AnimatedValue::settled, this, [this] { setVisible(_fade->target() > 0); });
    }

    AnimatedValue* fade() const { return _fade; }

    // Enabled follows `shown` at once, so an arrow that is fading out takes no clicks. It is made
    // visible before a fade-in starts, or the fade could not be seen. Without animation, the fade
    // value and the visibility are set together.
    void setShown(bool shown, bool animate) {
        setEnabled(shown);
        if (shown)
            setVisible(true);
        if (animate) {
            _fade->animateTo(shown ? 1 : 0);
            return;
        }
        _fade->jumpTo(shown ? 1 : 0);
        setVisible(shown);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(_fade->value());
        painter.setPen(QPen(style::arrow, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // With the 32 px icon, half = 8: the chevron is 32 px tall and 16 px wide. For the left
        // arrow tip = -8, so the apex (-8, 0) points left of the centre and the ends sit at (+8,
        // ±16).
        const qreal half = style::kArrowIcon / 4.0;
        const QPointF centre = QRectF(rect()).center();
        const qreal tip = _left ? -half : half;
        QPolygonF chevron{centre + QPointF(-tip, -2 * half), centre + QPointF(tip, 0),
                          centre + QPointF(-tip, 2 * half)};
        painter.drawPolyline(chevron);
    }

private:
    bool _left;
    AnimatedValue* _fade;
};

// Only the arrows move the strip.
class NoWheel : public QObject {
public:
    using QObject::QObject;

protected:
    // Swallows only wheel events on the strip's viewport; every other event passes.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Wheel; }
};

}  // namespace

HeroChoiceCard::HeroChoiceCard(RiveAssetCache& heroes, const QString& artboard, bool selected,
                               std::function<void()> onTap, QWidget* parent)
    : QWidget(parent),
      _picture(heroThumbnail(heroes, artboard, style::kHoveredPictureSide)),
      _selected(selected),
      _onTap(std::move(onTap)),
      _zoom(new AnimatedValue(0, style::kZoomMs, easingCurve(Curve::easeOutBack), this)),
      _glow(new AnimatedValue(selected ? 1 : 0, style::kGlowMs, easingCurve(Curve::easeInOutBack), this)),
      _markerFade(new AnimatedValue(selected ? 1 : 0, style::kMarkerFadeMs, easingCurve(Curve::linear), this)),
      _markerMove(new AnimatedValue(selected ? 1 : 0, style::kMarkerMoveMs, easingCurve(Curve::linear), this)),
      _grow(new AnimatedValue(selected ? 1 : 0, style::kGrowMs, easingCurve(Curve::easeOut), this)) {
    // Always the full chosen height plus the marker room, so the growing card and its diamond stay
    // inside a fixed widget.
    setFixedSize(style::kCardWidth, style::kSelectedCardHeight + style::kMarkerRoom);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // A hero missing from the file: its own view heals it with a newer file, or shows a spinner.
    if (_picture.isNull()) {
        _skin = new StoreSkinRive(heroes, {.artboardName = artboard, .active = false}, this);
        // Lets clicks pass through the skin to the card's mouseReleaseEvent.
        _skin->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // On every animation step, the fallback skin is placed again to follow the card's height, and
    // only this card repaints.
    for (AnimatedValue* part : animations())
        connect(part, &AnimatedValue::changed, this, [this] {
            place();
            update();
        });
    place();
}

QList<AnimatedValue*> HeroChoiceCard::animations() const {
    return {_zoom, _glow, _markerFade, _markerMove, _grow};
}

void HeroChoiceCard::setSelected(bool selected) {
    // The early return keeps a repeated call from restarting the animations.
    if (_selected == selected)
        return;
    _selected = selected;
    // The glow stays lit while the card is hovered, even after it loses the choice.
    _glow->animateTo(_selected || _hovered ? 1 : 0);
    _markerFade->animateTo(_selected ? 1 : 0);
    _markerMove->animateTo(_selected ? 1 : 0);
    _grow->animateTo(_selected ? 1 : 0);
}

void HeroChoiceCard::setHovered(bool hovered) {
    if (_hovered == hovered)
        return;
    _hovered = hovered;
    // Hover drives only the zoom and the glow; height and marker follow the choice alone.
    _zoom->animateTo(_hovered ? 1 : 0);
    _glow->animateTo(_selected || _hovered ? 1 : 0);
}

qreal HeroChoiceCard::pictureSide() const {
    // Linear between the two sides: at a zoom value of 0.5 the side is 600 + 30 * 0.5 = 615 px.
    return style::kPictureSide + (style::kHoveredPictureSide - style::kPictureSide) * _zoom->value();
}

qreal HeroChoiceCard::cardHeight() const {
    return style::kCardHeight + (style::kSelectedCardHeight - style::kCardHeight) * _grow->value();
}

qreal HeroChoiceCard::glowInset() const {
    // Value 0 gives -60 (outside the card, clipped away), value 1 gives 20, and value 0.5 gives
    // -20.
    return style::kGlowOutside + (style::kGlowInside - style::kGlowOutside) * _glow->value();
}

qreal HeroChoiceCard::markerOpacity() const {
    // Clamped so the painter always gets an opacity between 0 and 1.
    return std::clamp(_markerFade->value(), 0.0, 1.0);
}

qreal HeroChoiceCard::markerDrop() const {
    return style::kMarkerDropIdle + (style::kMarkerDropChosen - style::kMarkerDropIdle) * _markerMove->value();
}

void HeroChoiceCard::enterEvent(QEnterEvent*) {
    setHovered(true);
}

void HeroChoiceCard::leaveEvent(QEvent*) {
    setHovered(false);
}

// A release with any mouse button counts as a tap.
void HeroChoiceCard::mouseReleaseEvent(QMouseEvent*) {
    if (_onTap)
        _onTap();
}

void HeroChoiceCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF card = cardRect();
    painter.save();
    // The clip cuts the picture, which is larger than the card, and hides glow lines that sit
    // outside it.
    painter.setClipRect(card);
    painter.fillRect(card, style::kPanel.fill);
    if (!_picture.isNull()) {
        const qreal side = pictureSide();
        // The picture is centred on the card, moved 10 px right and 15 px up.
        const QPointF centre = card.center() + style::kPictureShift;
        painter.drawImage(QRectF(centre - QPointF(side / 2, side / 2), QSizeF(side, side)), _picture);
    }
    const QColor accent = _selected ? style::selectedAccent : style::idleAccent;
    // The glow lines slide in from outside the card, so they are clipped to it.
    const qreal inset = glowInset();
    QLinearGradient glow(card.topLeft(), card.topRight());
    glow.setColorAt(0, withAlpha(accent, 21));
    glow.setColorAt(0.5, withAlpha(accent, 210));
    glow.setColorAt(1, withAlpha(accent, 21));
    painter.setPen(QPen(QBrush(glow), 1));
    painter.drawLine(QPointF(card.left(), card.top() + inset), QPointF(card.right(), card.top() + inset));
    painter.drawLine(QPointF(card.left(), card.bottom() - inset), QPointF(card.right(), card.bottom() - inset));
    // Restoring lifts the clip before the border and the diamond are drawn, because the diamond
    // lies below the card.
    painter.restore();
    painter.setPen(QPen(accent, 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset keeps the 1 px border on pixels inside the card.
    painter.drawRect(card.adjusted(0.5, 0.5, -0.5, -0.5));
    if (markerOpacity() > 0) {
        const qreal side = style::kMarkerSide;
        // The diamond is centred under the card, markerDrop below its bottom edge.
        const QRectF marker(card.center().x() - side / 2, card.bottom() + markerDrop(), side, side);
        painter.setOpacity(markerOpacity());
        painter.translate(marker.topLeft());
        DiamondPainter(style::selectedAccent).paint(painter, marker.size());
    }
}

QRectF HeroChoiceCard::cardRect() const {
    const qreal height = cardHeight();
    // The card is centred in the 410 px band: at 350 px tall, its top is at (410 - 350) / 2 = 30.
    return QRectF(0, (style::kSelectedCardHeight - height) / 2.0, width(), height);
}

void HeroChoiceCard::place() {
    // The fallback skin stays 8 px inside the card as the card grows.
    if (_skin != nullptr)
        _skin->setGeometry(cardRect().toRect().adjusted(8, 8, -8, -8));
}

SelectAvatarAndUsernameScreen::SelectAvatarAndUsernameScreen(AppServices& services, StackRouter& router,
                                                             QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      _state(new SelectAvatarAndUsernameState(services.api, services.session, QPointer<QObject>(this), this)),
      _action(new ScreenAction(this, &_state->submitting())) {
    setObjectName(SelectAvatarAndUsernameRoute::kName);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    // The column first shows the spinner; the body joins it later and stays hidden until
    // showChoice.
    column->setContentsMargins(0, style::kCarouselTop, 0, 24);
    column->setSpacing(24);
    _spinner = new CircularProgressIndicator(32, 3, palette::white);
    column->addWidget(_spinner, 1, Qt::AlignCenter);

    _body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(_body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(24);
    auto* row = new QHBoxLayout;
    row->setSpacing(style::kArrowGap);
    auto* left = new ChevronButton(true, _body);
    left->setObjectName(QStringLiteral("leftArrow"));
    connect(left, &QAbstractButton::clicked, this, [this] { onArrowClick(false); });
    _left = left;
    auto* right = new ChevronButton(false, _body);
    right->setObjectName(QStringLiteral("rightArrow"));
    connect(right, &QAbstractButton::clicked, this, [this] { onArrowClick(true); });
    _right = right;
    _strip = new QScrollArea;
    _strip->setObjectName(QStringLiteral("strip"));
    _strip->setFrameShape(QFrame::NoFrame);
    _strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // As tall as one card widget, so vertical scrolling never happens.
    _strip->setFixedSize(style::kStripWidth, style::kSelectedCardHeight + style::kMarkerRoom);
    _strip->setStyleSheet(QStringLiteral("background: transparent;"));
    // Parented to the strip, so the filter lives exactly as long as the strip.
    _strip->viewport()->installEventFilter(new NoWheel(_strip));
    _cards = new QWidget;
    _strip->setWidget(_cards);
    row->addStretch(1);
    row->addWidget(_left);
    row->addWidget(_strip);
    row->addWidget(_right);
    row->addStretch(1);
    bodyColumn->addLayout(row);
    _choose = new VantorAuraAltElevatedButton({.onPressed = {}, .size = style::kChooseButton, .text = {}});
    _choose->setObjectName(QStringLiteral("choose"));
    bodyColumn->addWidget(_choose, 0, Qt::AlignHCenter);
    bodyColumn->addStretch(1);
    column->addWidget(_body, 1);
    _body->hide();

    auto* panel =
        new SlicedCornerContainer(pagePanelParams(QStringLiteral("Escolha seu herói"), content, style::kPanel));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);

    // The hint sits in the panel's lower right corner, over the page.
    auto* hint = new QWidget(this);
    hint->setObjectName(QStringLiteral("hint"));
    auto* hintRow = new QHBoxLayout(hint);
    hintRow->setContentsMargins(0, 0, 0, 0);
    hintRow->setSpacing(8);
    hintRow->addWidget(new GlyphView(VantorAuraIcons::info, 13, style::hint), 0, Qt::AlignTop);
    hintRow->addWidget(textLabel(QStringLiteral("Após escolher seu herói, você poderá trocá-lo\nou comprar itens de "
                                                "customização na nossa loja."),
                                 style::hintText()));
    hint->adjustSize();
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    _hint = hint;

    // Arrow scrolling animates the scroll bar's value property directly.
    _scroll = new QPropertyAnimation(_strip->horizontalScrollBar(), "value", this);
    _scroll->setDuration(style::kScrollMs);
    _scroll->setEasingCurve(easingCurve(Curve::easeInOut));
    connect(_strip->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateArrows(); });
    // A change of range, as when rebuildCards changes the strip's width, can also show or hide an
    // arrow.
    connect(_strip->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateArrows(); });
    connect(_action, &ScreenAction::busyChanged, this, [this] { updateButton(); });

    // Both are set before loading, while isLoading() is true, so the arrows start in place without
    // a fade.
    updateButton();
    updateArrows();
    connect(_state, &SelectAvatarAndUsernameState::loaded, this, &SelectAvatarAndUsernameScreen::showChoice);
    connect(_state, &SelectAvatarAndUsernameState::loadFailed, this, [this](const Failure& failure) {
        // The back end's first field error, or the page's own words.
        const std::optional<CustomApiError>& error = failure.error;
        // When the failure carries field errors, the text of the first one is shown.
        const QString text = error && error->fieldErrors && !error->fieldErrors->empty()
                                 ? error->fieldErrors->front().second
                                 : QStringLiteral("Erro ao carregar dados");
        tellFailure(this, failure, {.text = text});
    });
    connect(_state, &SelectAvatarAndUsernameState::submitFailed, this, [this](const Failure& failure) {
        // A refusal the client has told; a reply that could not be read is ours to tell.
        if (failure.kind == Failure::Kind::unreadable)
            _action->showUnexpectedFailure();
    });
    // The stored account is read first. The catalogue load then runs detached, bound to the state,
    // under the label "heroes".
    _state->readStoredAccount();
    runDetached(_state, _state->load(), QStringLiteral("heroes"));
}

SelectAvatarAndUsernameScreen::~SelectAvatarAndUsernameScreen() = default;

HeroChoiceCard* SelectAvatarAndUsernameScreen::card(int carouselIndex) const {
    // Old cards wait for deleteLater and may still hold the same index. They are hidden at once,
    // so only the live card matches.
    const QList<HeroChoiceCard*> cards = _cards->findChildren<HeroChoiceCard*>(QString(), Qt::FindDirectChildrenOnly);
    for (HeroChoiceCard* card : cards)
        if (card->property("carouselIndex").toInt() == carouselIndex && !card->isHidden())
            return card;
    return nullptr;
}

void SelectAvatarAndUsernameScreen::resizeEvent(QResizeEvent*) {
    // The hint sits 72 px in from the page's right and bottom edges. It is raised because the
    // panel, a later child in the layout, would otherwise cover it.
    _hint->adjustSize();
    _hint->move(width() - style::kHintInset - _hint->width(), height() - style::kHintInset - _hint->height());
    _hint->raise();
}


void SelectAvatarAndUsernameScreen::showChoice() {
    _spinner->hide();
    _body->show();
    rebuildCards();
    Q_EMIT loaded();
}

void SelectAvatarAndUsernameScreen::rebuildCards() {
    // Hidden at once so card() skips them. Their deletion is deferred to the event loop, which
    // matters when a card's own tap leads here.
    for (QWidget* old : _cards->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        old->hide();
        old->deleteLater();
    }
    const int slotHeight = style::kSelectedCardHeight + style::kMarkerRoom;
    const int count = int(entries().size());
    // Width is count * 355 - 20. For example, 4 cards give 1400 px, and 0 cards give max(0, -20) =
    // 0.
    _cards->setFixedSize(std::max(0, count * style::kCardStep - style::kCardGap), slotHeight);
    for (int i = 0; i < count; ++i) {
        const auto& [entryPosition, owned] = entries()[std::size_t(i)];
        // A copy: a lambda may not capture a structured binding (not every compiler allows it).
        const auto position = entryPosition;
        auto* card = new HeroChoiceCard(
            _services.heroes, *owned.hero()->artboardName(), selectedPosition() == position,
            [this, position] { selectItem(position); }, _cards);
        card->setObjectName(QStringLiteral("heroCard%1").arg(i));
        card->setProperty("carouselIndex", i);
        card->move(i * style::kCardStep, 0);
        card->show();
    }
    // Called again because the new width changes the scroll range.
    updateArrows();
    Q_EMIT changed();
}

void SelectAvatarAndUsernameScreen::updateArrows() {
    const QScrollBar* bar = _strip->horizontalScrollBar();
    // A 1 px tolerance at both ends.
    const bool atStart = bar->value() <= 1;
    const bool atEnd = bar->value() >= bar->maximum() - 1;
    // The strip shows three cards, so the right arrow needs more than three entries. The left
    // arrow depends only on the scroll offset.
    const bool many = entries().size() > 3;
    // They fade once the carousel shows; before that they take their first state at once.
    const bool animate = !isLoading();
    static_cast<ChevronButton*>(_left)->setShown(!atStart, animate);
    static_cast<ChevronButton*>(_right)->setShown(many && !atEnd, animate);
}

void SelectAvatarAndUsernameScreen::updateButton() {
    const bool busy = _action->isBusy();
    VantorAuraAltElevatedButton::Params params;
    params.size = style::kChooseButton;
    params.text = busy ? QStringLiteral("CARREGANDO") : QStringLiteral("ESCOLHER");
    params.textStyle = style::chooseLabel();
    // While busy, the button has no handler, reads "CARREGANDO" and is disabled.
    if (!busy)
        params.onPressed = [this] { runDetached(this, submit(), QStringLiteral("hero choice")); };
    _choose->setParams(params);
    _choose->setEnabled(!busy);
}

void SelectAvatarAndUsernameScreen::onArrowClick(bool forward) {
    QScrollBar* bar = _strip->horizontalScrollBar();
    // A click during a scroll counts from where that scroll is heading, so quick clicks add up.
    // Mid-flight toward 355, a second click aims at 710, clamped to the maximum. The new animation
    // starts from the bar's current value, so the strip never jumps.
    const int from = _scroll->state() == QAbstractAnimation::Running ? _scroll->endValue().toInt() : bar->value();
    const int to = std::clamp(from + (forward ? style::kCardStep : -style::kCardStep), 0, bar->maximum());
    _scroll->stop();
    _scroll->setStartValue(bar->value());
    _scroll->setEndValue(to);
    _scroll->start();
}

void SelectAvatarAndUsernameScreen::selectItem(int ownedPosition) {
    // When the state refuses the position, the cards and the signal stay as they were.
    if (!_state->select(ownedPosition))
        return;
    // The cards stay: the choice moves from one to the other.
    for (std::size_t i = 0; i < entries().size(); ++i)
        if (HeroChoiceCard* shown = card(int(i)))
            shown->setSelected(entries()[i].first == selectedPosition());
    Q_EMIT changed();
}

QCoro::Task<> SelectAvatarAndUsernameScreen::submit() {
    // A second press while the choice is being sent does nothing.
    if (_action->isBusy())
        co_return;
    const std::optional<Account>& account = workingAccount();
    // Without a chosen avatar, nothing is sent; a snack bar asks for a hero.
    if (!account || !account->avatarId()) {
        throwSnackBar(this, QStringLiteral("Selecione um dos personagens"), feedback_colors::error, palette::white);
        co_return;
    }
    // Taken before the await, so the code after it can tell whether the action still exists.
    const Liveness alive = _action->liveness();
    QCoro::Task<std::optional<Account>> choosing = _state->submit();
    std::optional<Account> chosen;
    try {
        chosen = co_await std::move(choosing);
    } catch (...) {
        // A fault of ours: told in general words, then reported.
        if (alive)
            _action->showUnexpectedFailure();
        throw;
    }
    // No account came back, or the action has gone: the page stays as it is.
    if (!chosen || !alive)
        co_return;
    // Still without a username the lobby would send the player straight back here: the profile,
    // where usernames are set, opens above it.
    std::vector<PageRouteInfo> stack{LobbyRoute()};
    if (!chosen->username() || chosen->username()->trimmed().isEmpty())
        stack.push_back(ProfileRoute());
    // The whole stack becomes the lobby, with the profile on top when one was added.
    QCoro::Task<> going = _router.replaceAll(std::move(stack));
    co_await std::move(going);
}

}  // namespace kestrova
