#include "ui/heroes/select_avatar_and_username_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "core/async.h"
#include "core/log.h"
#include "router/stack_router.h"
#include "theme/vantor_aura_icons.h"
#include "ui/heroes/heroes_style.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/custom_paints/diamond_painter.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/glyph_view.h"
#include "widgets/rive/store_skin_rive.h"
#include "widgets/screen_action.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/alt_elevated_button.h"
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

// A white chevron; hidden arrows keep their slot.
class ChevronButton : public QAbstractButton {
public:
    ChevronButton(bool left, QWidget* parent) : QAbstractButton(parent), _left(left) {
        setFixedSize(style::kArrowSlot, style::kArrowSlot);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(style::arrow, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const qreal half = style::kArrowIcon / 4.0;
        const QPointF centre = QRectF(rect()).center();
        const qreal tip = _left ? -half : half;
        QPolygonF chevron{centre + QPointF(-tip, -2 * half), centre + QPointF(tip, 0),
                          centre + QPointF(-tip, 2 * half)};
        painter.drawPolyline(chevron);
    }

private:
    bool _left;
};

// One owned hero: its picture clipped to the card, two glow lines and the diamond under a chosen card.
class HeroCard : public QWidget {
public:
    HeroCard(RiveAssetCache& heroes, const QString& artboard, bool selected, std::function<void()> onTap,
             QWidget* parent = nullptr)
        : QWidget(parent),
          _picture(QStringLiteral(":/assets/avatars/") + artboard + QStringLiteral("Thumb.png")),
          _selected(selected),
          _onTap(std::move(onTap)) {
        setFixedSize(style::kCardWidth, style::kSelectedCardHeight + style::kMarkerRoom);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        // Without its thumbnail the card shows the hero's own still artboard.
        if (_picture.isNull()) {
            _skin = new StoreSkinRive(heroes, {.artboardName = artboard, .active = false}, this);
            _skin->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        place();
    }

protected:
    void enterEvent(QEnterEvent*) override {
        _hovered = true;
        place();
        update();
    }
    void leaveEvent(QEvent*) override {
        _hovered = false;
        place();
        update();
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        if (_onTap)
            _onTap();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF card = cardRect();
        painter.save();
        painter.setClipRect(card);
        painter.fillRect(card, style::panelFill);
        if (!_picture.isNull()) {
            const qreal side = _hovered ? style::kHoveredPictureSide : style::kPictureSide;
            const QSizeF covered = QSizeF(_picture.size()).scaled(QSizeF(side, side), Qt::KeepAspectRatioByExpanding);
            const QPointF centre = card.center() + QPointF(10, -15);
            painter.drawPixmap(QRectF(centre - QPointF(covered.width() / 2, covered.height() / 2), covered), _picture,
                               QRectF(_picture.rect()));
        }
        painter.restore();
        const QColor accent = _selected ? style::selectedAccent : style::idleAccent;
        painter.setPen(QPen(accent, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(card.adjusted(0.5, 0.5, -0.5, -0.5));
        if (_selected || _hovered) {
            QLinearGradient glow(card.topLeft(), card.topRight());
            glow.setColorAt(0, withAlpha(accent, 21));
            glow.setColorAt(0.5, withAlpha(accent, 210));
            glow.setColorAt(1, withAlpha(accent, 21));
            painter.setPen(QPen(QBrush(glow), 1));
            painter.drawLine(QPointF(card.left(), card.top() + 20), QPointF(card.right(), card.top() + 20));
            painter.drawLine(QPointF(card.left(), card.bottom() - 20), QPointF(card.right(), card.bottom() - 20));
        }
        if (_selected) {
            const qreal side = style::kMarkerSide;
            const QRectF marker(card.center().x() - side / 2, card.bottom() + 5.5, side, side);
            painter.translate(marker.topLeft());
            DiamondPainter(style::selectedAccent).paint(painter, marker.size());
        }
    }

private:
    QRectF cardRect() const {
        const int height = _selected ? style::kSelectedCardHeight : style::kCardHeight;
        return QRectF(0, (style::kSelectedCardHeight - height) / 2.0, width(), height);
    }
    void place() {
        if (_skin != nullptr)
            _skin->setGeometry(cardRect().toRect().adjusted(8, 8, -8, -8));
    }

    QPixmap _picture;
    bool _selected;
    bool _hovered = false;
    std::function<void()> _onTap;
    StoreSkinRive* _skin = nullptr;
};

// Only the arrows move the strip.
class NoWheel : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Wheel; }
};

}  // namespace

SelectAvatarAndUsernameScreen::SelectAvatarAndUsernameScreen(AppServices& services, StackRouter& router,
                                                             QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      _accountRepository(services.api, this, true),
      _avatarRepository(services.api, this),
      _heroRepository(services.api, this, true),
      _action(new ScreenAction(this)) {
    setObjectName(SelectAvatarAndUsernameRoute::kName);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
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
    _strip->setFixedSize(style::kStripWidth, style::kSelectedCardHeight + style::kMarkerRoom);
    _strip->setStyleSheet(QStringLiteral("background: transparent;"));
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

    auto* panel = new SlicedCornerContainer({.title = QStringLiteral("Escolha seu herói"),
                                             .child = content,
                                             .outlinePoints = style::pageOutline(),
                                             .width = SlicedCornerContainer::infinity,
                                             .margin = style::kPanelMargin,
                                             .padding = {},
                                             .backgroundColor = style::panelFill});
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

    _scroll = new QPropertyAnimation(_strip->horizontalScrollBar(), "value", this);
    _scroll->setDuration(style::kScrollMs);
    _scroll->setEasingCurve(QEasingCurve::InOutCubic);
    connect(_strip->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateArrows(); });
    connect(_strip->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateArrows(); });
    connect(_action, &ScreenAction::busyChanged, this, [this] { updateButton(); });

    updateButton();
    updateArrows();
    runDetached(this, readStoredAccount(), QStringLiteral("stored account"));
    runDetached(this, fetchInitialData(), QStringLiteral("heroes"));
}

SelectAvatarAndUsernameScreen::~SelectAvatarAndUsernameScreen() = default;

bool SelectAvatarAndUsernameScreen::isSubmitting() const {
    return _action->isBusy();
}

QWidget* SelectAvatarAndUsernameScreen::card(int carouselIndex) const {
    const QList<QWidget*> cards = _cards->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* card : cards)
        if (card->property("carouselIndex").toInt() == carouselIndex && !card->isHidden())
            return card;
    return nullptr;
}

void SelectAvatarAndUsernameScreen::resizeEvent(QResizeEvent*) {
    _hint->adjustSize();
    _hint->move(width() - style::kHintInset - _hint->width(), height() - style::kHintInset - _hint->height());
    _hint->raise();
}

QCoro::Task<> SelectAvatarAndUsernameScreen::readStoredAccount() {
    const Liveness alive = _action->liveness();
    std::optional<Account> stored;
    try {
        stored = co_await _services.session.getCurrentUser();
    } catch (const std::exception& error) {
        logLine(QStringLiteral("Stored account unreadable: ") + QString::fromUtf8(error.what()));
    }
    if (!alive)
        co_return;
    // A card chosen meanwhile wrote its avatar into nothing; the account keeps the stored one.
    _account = std::move(stored);
}

QCoro::Task<> SelectAvatarAndUsernameScreen::fetchInitialData() {
    const Liveness alive = _action->liveness();
    QCoro::Task<std::vector<Avatar>> avatarsCall = _avatarRepository.getAvatars();
    QCoro::Task<std::vector<AccountHero>> ownedCall = _heroRepository.getInventory();
    std::optional<CustomApiError> refused;
    std::exception_ptr fault;
    std::vector<Avatar> avatars;
    std::vector<AccountHero> owned;
    bool both = true;
    // Both requests are under way before either is awaited.
    try {
        avatars = co_await std::move(avatarsCall);
    } catch (const CustomApiError& error) {
        refused = error;
        both = false;
    } catch (...) {
        fault = std::current_exception();
        both = false;
    }
    try {
        owned = co_await std::move(ownedCall);
    } catch (const CustomApiError& error) {
        if (!refused)
            refused = error;
        both = false;
    } catch (...) {
        if (!fault)
            fault = std::current_exception();
        both = false;
    }
    if (!alive)
        co_return;
    if (both) {
        _avatars = std::move(avatars);
        _owned = std::move(owned);
        _entries.clear();
        for (std::size_t i = 0; i < _owned.size(); ++i) {
            const std::optional<Hero>& hero = _owned[i].hero();
            if (hero && hero->artboardName())
                _entries.emplace_back(int(i), _owned[i]);
        }
    } else if (refused) {
        const QString text = refused->fieldErrors && !refused->fieldErrors->empty()
                                 ? refused->fieldErrors->front().second
                                 : QStringLiteral("Erro ao carregar dados");
        throwSnackBar(this, text, feedback_colors::error, palette::white);
    }
    _loading = false;
    _spinner->hide();
    _body->show();
    rebuildCards();
    Q_EMIT loaded();
    if (fault)
        std::rethrow_exception(fault);
}

void SelectAvatarAndUsernameScreen::rebuildCards() {
    for (QWidget* old : _cards->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        old->hide();
        old->deleteLater();
    }
    const int slotHeight = style::kSelectedCardHeight + style::kMarkerRoom;
    const int count = int(_entries.size());
    _cards->setFixedSize(std::max(0, count * style::kCardStep - style::kCardGap), slotHeight);
    for (int i = 0; i < count; ++i) {
        const auto& [entryPosition, owned] = _entries[std::size_t(i)];
        // A copy: a lambda may not capture a structured binding (not every compiler allows it).
        const auto position = entryPosition;
        auto* card = new HeroCard(
            _services.heroes, *owned.hero()->artboardName(), _selected == position,
            [this, position] { selectItem(position); }, _cards);
        card->setObjectName(QStringLiteral("heroCard%1").arg(i));
        card->setProperty("carouselIndex", i);
        card->move(i * style::kCardStep, 0);
        card->show();
    }
    updateArrows();
    Q_EMIT changed();
}

void SelectAvatarAndUsernameScreen::updateArrows() {
    const QScrollBar* bar = _strip->horizontalScrollBar();
    const bool atStart = bar->value() <= 1;
    const bool atEnd = bar->value() >= bar->maximum() - 1;
    const bool many = _entries.size() > 3;
    // A hidden arrow keeps its slot, so the strip stays centred.
    auto show = [](QWidget* arrow, bool visible) {
        arrow->setEnabled(visible);
        QSizePolicy policy = arrow->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        arrow->setSizePolicy(policy);
        arrow->setVisible(visible);
    };
    show(_left, !atStart);
    show(_right, many && !atEnd);
}

void SelectAvatarAndUsernameScreen::updateButton() {
    const bool busy = _action->isBusy();
    VantorAuraAltElevatedButton::Params params;
    params.size = style::kChooseButton;
    params.text = busy ? QStringLiteral("CARREGANDO") : QStringLiteral("ESCOLHER");
    params.textStyle = style::chooseLabel();
    if (!busy)
        params.onPressed = [this] { runDetached(this, submit(), QStringLiteral("hero choice")); };
    _choose->setParams(params);
    _choose->setEnabled(!busy);
}

void SelectAvatarAndUsernameScreen::onArrowClick(bool forward) {
    QScrollBar* bar = _strip->horizontalScrollBar();
    const int from = _scroll->state() == QAbstractAnimation::Running ? _scroll->endValue().toInt() : bar->value();
    const int to = std::clamp(from + (forward ? style::kCardStep : -style::kCardStep), 0, bar->maximum());
    _scroll->stop();
    _scroll->setStartValue(bar->value());
    _scroll->setEndValue(to);
    _scroll->start();
}

void SelectAvatarAndUsernameScreen::selectItem(int ownedPosition) {
    if (_action->isBusy())
        return;
    if (ownedPosition < 0 || ownedPosition >= int(_avatars.size()) || ownedPosition >= int(_owned.size()))
        return;
    _selected = ownedPosition;
    if (_account)
        _account = _account->copyWith({.avatarId = _avatars[std::size_t(ownedPosition)].id()});
    rebuildCards();
}

QCoro::Task<> SelectAvatarAndUsernameScreen::submit() {
    if (_action->isBusy())
        co_return;
    if (!_account || !_account->avatarId()) {
        throwSnackBar(this, QStringLiteral("Selecione um dos personagens"), feedback_colors::error, palette::white);
        co_return;
    }
    const Liveness alive = _action->liveness();
    const Account sent = *_account;
    const std::optional<ApiOutcome<Account>> updated =
        co_await _action->run(_accountRepository.selectAvatarAndSetUsername(sent));
    if (!updated || !updated->value)
        co_return;
    const Account account = *updated->value;
    try {
        co_await _services.session.setUser(account);
    } catch (const std::exception& error) {
        logLine(QStringLiteral("The account could not be stored: ") + QString::fromUtf8(error.what()));
    }
    // Nothing chosen (an account that had its avatar already): no hero to equip.
    if (_selected >= 0 && _selected < int(_owned.size()) && _owned[std::size_t(_selected)].id()) {
        const AccountHero chosen = _owned[std::size_t(_selected)];
        const std::optional<ApiOutcome<std::monostate>> equipped =
            co_await _action->run(_heroRepository.equipHero(*chosen.id()));
        if (!equipped || !equipped->value)
            co_return;
        co_await _services.session.updateEquippedHero(chosen);
    }
    if (!alive)
        co_return;
    // Still without a username the lobby would send the player straight back here: the profile,
    // where usernames are set, opens above it.
    std::vector<PageRouteInfo> stack{LobbyRoute()};
    if (!account.username() || account.username()->trimmed().isEmpty())
        stack.push_back(ProfileRoute());
    co_await _router.replaceAll(std::move(stack));
}

}  // namespace kestrova
