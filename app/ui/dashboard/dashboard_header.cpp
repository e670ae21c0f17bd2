/*
 * Builds the bar across the top of the dashboard: the logo, a row of page tabs, a pill with the
 * gem and coin balances, an identity column (trusted glyph, ranking badge, name and avatar) and
 * the account-menu button. setAccount fills every part from an optional Account and then calls
 * rebuildTabs, which builds the tab buttons again only when their count must change, that is when
 * the trusted flag flips and the pulsing trusted-user tab is added or removed. Tab selection
 * follows the root router's navigationChanged signal, matched by path. The bar's drawing is cached
 * in a pixmap that is remade only when the pixel size changes, and a left press on the header
 * drags the frameless window.
 */
#include "ui/dashboard/dashboard_header.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/shown_text.h"
#include "router/stack_router.h"
#include "shell/window_engine.h"
#include "shell/window_manager.h"
#include "theme/borders/currency_border.h"
#include "theme/borders/custom_border.h"
#include "theme/borders/header_shape_border.h"
#include "theme/colors.h"
#include "theme/curves.h"
#include "theme/gradient.h"
#include "theme/type_scale.h"
#include "theme/vantor_aura/text_style.h"
#include "theme/vantor_aura/theme.h"
#include "theme/vantor_aura_icons.h"
#include "ui/dashboard/header_menu.h"
#include "ui/sign_in/sign_out.h"
#include "widgets/animated_flip_counter.h"
#include "widgets/fading_text.h"
#include "widgets/glyph_view.h"
#include "widgets/in_sight_ticker.h"
#include "widgets/kept_beneath.h"
#include "widgets/kept_picture.h"
#include "widgets/rive/avatar_profile.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/flat_icon_button.h"
#include "widgets/vantor_aura/buttons/nav_icon_button.h"
#include "widgets/vantor_aura/buttons/shiny_button.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <algorithm>
#include <array>
#include <cmath>

namespace kestrova {

namespace {

// The mint used for every "active" mark: selected tab glyphs, the trusted glyph, the ranking
// number and the username.
constexpr QColor kActiveGlyph = palette::mint;
constexpr QColor kPulseColour = palette::opponentName;

// The theme's medium display style at a given size; the counters, ranking and username all take
// their font from it.
TextStyle displayMedium(qreal size) {
    return vantorAura().displayMedium.withSize(size);
}

// The logo; a click leads to the lobby.
class LogoButton : public QWidget {
public:
    // The width keeps the SVG's aspect at a fixed height of 36: a default size of 200 by 50 gives
    // 144 by 36.
    LogoButton(std::function<void()> onClick, QWidget* parent)
        : QWidget(parent), _svg(QStringLiteral(":/assets/images/icons/ks-logo.svg")), _onClick(std::move(onClick)) {
        const QSizeF size = _svg.defaultSize();
        setFixedSize(int(std::round(size.width() * 36.0 / size.height())), 36);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The SVG is rendered through the widget's KeptPicture, which takes the drawing as a
        // callback.
        _picture.paint(*this, painter, [this](QPainter& into) {
            into.setRenderHint(QPainter::Antialiasing);
            _svg.render(&into, QRectF(rect()));
        });
    }
    void mousePressEvent(QMouseEvent* event) override {
        // Other buttons are ignored; the click runs through guarded under the tag "logo".
        if (event->button() == Qt::LeftButton)
            guarded(QStringLiteral("logo"), _onClick);
    }

private:
    QSvgRenderer _svg;
    KeptPicture _picture;
    std::function<void()> _onClick;
};

// A box painted with a shape border, holding a row of children.
class ShapedRow : public QWidget {
public:
    // The layout made here is the widget's only layout; row() depends on that to cast it back.
    ShapedRow(ShapeBorderPtr shape, QMargins padding, int spacing, QWidget* parent)
        : QWidget(parent), _shape(std::move(shape)) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(padding);
        row->setSpacing(spacing);
    }
    // The static_cast holds only because the constructor installed a QHBoxLayout; setting another
    // layout on this widget would break it.
    QHBoxLayout* row() const { return static_cast<QHBoxLayout*>(layout()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The shape fills the whole box first; the row's children are painted over it.
        _shape->paint(painter, QRectF(rect()));
    }

private:
    ShapeBorderPtr _shape;
};

// The trusted-user tab's glow: a radial gradient whose middle colour breathes with the pulse,
// swelling for 2 s and fading for 2 s on an ease-in-out curve. It is drawn anew each time its
// colour has moved by a step the eye can tell, only while it can be seen; nothing else is drawn
// for it.
class PulseHalo : public QWidget {
public:
    static constexpr int kCycleMs = 4000;
    // A change of the middle colour's alpha smaller than this is not worth a frame: a soft glow
    // breathing over 2 s reads as smooth at some five frames a second.
    static constexpr int kVisibleStep = 24;
    // The bounds on the wait between steps: no sooner than 66 ms and no later than 500 ms, however
    // slowly the alpha moves.
    static constexpr int kShortestMs = 66;
    static constexpr int kLongestMs = 500;
    // The most a frame may come sooner than its step asks, to share another frame's wake-up: more
    // than a frame of the banners' 25-a-second slide, so that a slide's frames can carry every one.
    static constexpr int kShareMs = 45;

    // Zero margins let the single nav button fill the halo. The ticker starts at the shortest
    // interval, and step() then adjusts it.
    explicit PulseHalo(QWidget* parent) : QWidget(parent) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        _ticker = new InSightTicker(this, std::chrono::milliseconds(kShortestMs), [this] { step(); });
        _beneath = new KeptBeneath(this);
    }

    // The cycle is folded in two, so the curve runs up over the first 2000 ms and back down over
    // the next: 1000 ms gives phase 0.5, and 3000 ms gives 1.5, which folds back to 0.5, so both
    // get the same value, and 4000 ms wraps to 0.
    static qreal intensityAt(int ms) {
        static const QEasingCurve curve = easingCurve(Curve::easeInOut);
        const qreal phase = (ms % kCycleMs) / (kCycleMs / 2.0);  // 0 to 2: up, then down
        return curve.valueForProgress(phase <= 1.0 ? phase : 2.0 - phase);
    }
    qreal intensity() const { return intensityAt(cycleMs()); }
    bool isPulsing() const { return _ticker->isTicking(); }

private:
    // The glow's alpha at each millisecond of its cycle, worked out once.
    static const std::array<int, kCycleMs>& alphas() {
        // 4000 alphas, one per millisecond, built on first use; the table depends only on
        // intensityAt and pulseAlpha, so it is the same for every halo.
        static const std::array<int, kCycleMs> table = [] {
            std::array<int, kCycleMs> values{};
            for (int ms = 0; ms < kCycleMs; ++ms)
                values[std::size_t(ms)] = DashboardHeader::pulseAlpha(intensityAt(ms));
            return values;
        }();
        return table;
    }

    // Where the pulse stands in its cycle, on the frame clock its ticks follow.
    static int cycleMs() {
        // Taking the frame clock modulo the cycle keeps every halo in step with the same time
        // source its ticker uses.
        return int(std::chrono::duration_cast<std::chrono::milliseconds>(FrameTimer::now()).count() % kCycleMs);
    }

    void step() {
        // Repaints only when the table's alpha differs from the one last drawn, so ticks that land
        // on the same alpha cost no paint.
        const int now = cycleMs();
        const int alpha = alphas()[std::size_t(now)];
        // Its own box only, over what lies beneath as last painted; the paint follows in the same
        // turn of the event loop, without a wake-up of its own.
        if (alpha != _drawnAlpha)
            _beneath->update();
        int ahead = kShortestMs;
        // Looks ahead one millisecond at a time until the alpha would differ by at least
        // kVisibleStep or the wait reaches kLongestMs. On a steep stretch of the breath the first
        // look at 66 ms already differs by 24 or more and the wait stays 66; near the top or
        // bottom, where alpha barely moves, it grows toward 500. The allowed early margin is half
        // the wait but at most kShareMs: 33 ms for a 66 ms wait, 45 ms for 500.
        while (ahead < kLongestMs && std::abs(alphas()[std::size_t((now + ahead) % kCycleMs)] - alpha) < kVisibleStep)
            ++ahead;
        // A frame somewhat sooner shows a smaller step of the same breath: taken when another
        // decoration's frame wakes the program anyway (a banner sliding), it costs no wake-up.
        _ticker->setInterval(std::chrono::milliseconds(ahead),
                             std::chrono::milliseconds(std::min(kShareMs, ahead / 2)));
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        // The glow at full strength is drawn once; each step copies it with the pulse's opacity.
        // Its stops fade from and to transparent, so a weaker middle colour is the same picture
        // made fainter.
        QPainter painter(this);
        // The halo repaints only its own box, so what lay beneath, as last painted, is put back
        // first and the faded glow goes over it.
        _beneath->paint(painter, event->region());
        // Kept so that step() can tell whether the next alpha differs from what is on screen.
        _drawnAlpha = DashboardHeader::pulseAlpha(intensity());
        painter.setOpacity(_drawnAlpha / 255.0);
        _glow.paint(*this, painter, [this](QPainter& into) {
            const QRectF box(rect());
            // The radius is half the shorter side; transparent at the centre and the rim with the
            // pulse colour at 0.55, the glow reads as a soft ring.
            const qreal radius = std::min(box.width(), box.height()) / 2;
            QRadialGradient gradient(box.center(), radius);
            gradient.setColorAt(0, palette::transparent);
            gradient.setColorAt(0.55, kPulseColour);
            gradient.setColorAt(1, palette::transparent);
            into.setRenderHint(QPainter::Antialiasing);
            into.setPen(Qt::NoPen);
            into.setBrush(gradient);
            into.drawEllipse(box.center(), radius, radius);
        });
    }

private:
    InSightTicker* _ticker;
    KeptBeneath* _beneath;
    KeptPicture _glow;
    int _drawnAlpha = -1;
};

// The label serves as the button's tooltip and object name; page yields the path used to decide
// selection, and route builds what navigation pushes.
struct Tab {
    const char* label;
    char32_t idle;
    char32_t active;
    RouteName page;
    std::function<PageRouteInfo()> route;
};

// The address of a dashboard page.
QString pageAt(RouteName page) {
    // Every tab path and menu path comes from here, so refreshSelection and navigateTo compare
    // paths built the same way.
    return AppRouter::dashboardPath(page);
}

// The table's order is the tabs' order from left to right; it has seven entries, and an untrusted
// account gets an eighth.
const std::vector<Tab>& tabTable() {
    static const std::vector<Tab> tabs = {
        {"LOBBY", VantorAuraIcons::lobby, VantorAuraIcons::lobbyFilled, LobbyRoute::kName,
         [] { return PageRouteInfo(LobbyRoute()); }},
        {"LOJA", VantorAuraIcons::store, VantorAuraIcons::storeFilled, StoreRoute::kName,
         [] { return PageRouteInfo(StoreRoute()); }},
        {"PASSE DE BATALHA", VantorAuraIcons::battlePass, VantorAuraIcons::battlePassFilled, BattlePassRoute::kName,
         [] { return PageRouteInfo(BattlePassRoute()); }},
        {"INVENTÁRIO", VantorAuraIcons::inventory, VantorAuraIcons::inventoryFilled, WardrobeRoute::kName,
         [] { return PageRouteInfo(WardrobeRoute()); }},
        {"LIGAS", VantorAuraIcons::leagues, VantorAuraIcons::leaguesFilled, LeagueListRoute::kName,
         [] { return PageRouteInfo(LeagueListRoute()); }},
        {"RANKING", VantorAuraIcons::ranking, VantorAuraIcons::rankingFilled, RankingRoute::kName,
         [] { return PageRouteInfo(RankingRoute()); }},
        {"BANCO", VantorAuraIcons::bank, VantorAuraIcons::bankFilled, TransactionsRoute::kName,
         [] { return PageRouteInfo(TransactionsRoute()); }},
    };
    return tabs;
}

}  // namespace

// Balances and identity must be built before the event filters are installed, since the loop uses
// the widgets they create, and setAccount comes last because it writes into all of them and builds
// the tabs.
DashboardHeader::DashboardHeader(AppServices& services, StackRouter& dashboard, QWidget* parent)
    : QWidget(parent), _services(services), _dashboard(dashboard) {
    setObjectName(QStringLiteral("DashboardHeader"));
    setFixedHeight(kTopMargin + kBarHeight);

    auto* bar = new QHBoxLayout(this);
    // The top margin leaves the space above the drawn bar; the layout holds the widgets inside the
    // bar's own height.
    bar->setContentsMargins(40, kTopMargin, 20, 0);
    bar->setSpacing(32);
    // The logo goes through navigateTo, which does nothing when the lobby path is already active.
    bar->addWidget(
        new LogoButton([this] { runDetached(this, navigateTo(pageAt(LobbyRoute::kName)), QStringLiteral("logo")); },
                       this),
        0, Qt::AlignVCenter);
    auto* tabs = new QWidget(this);
    _tabRow = new QHBoxLayout(tabs);
    _tabRow->setContentsMargins(0, 0, 0, 0);
    _tabRow->setSpacing(24);
    bar->addWidget(tabs, 0, Qt::AlignVCenter);
    // The stretch pushes the balances, the identity and the menu button to the right edge.
    bar->addStretch(1);
    _balances = buildBalances();
    _balances->setObjectName(QStringLiteral("balances"));
    bar->addWidget(_balances, 0, Qt::AlignVCenter);
    _identity = buildIdentity();
    bar->addWidget(_identity, 0, Qt::AlignVCenter);
    // The name follows its place and the balances wherever the row puts them.
    for (QWidget* watched : {_balances, _identity, _usernameSlot, static_cast<QWidget*>(_avatar)})
        watched->installEventFilter(this);
    auto* menu = new VantorAuraShiningIconButton({.iconSize = 32,
                                                  .icon = ButtonIcon::of(VantorAuraIcons::accountMenu, 32),
                                                  .color = palette::lightIcon,
                                                  .onPressed = [this] { openMenu(); },
                                                  .glowColor = palette::shiningGlow},
                                                 this);
    menu->setObjectName(QStringLiteral("accountMenuButton"));
    bar->addWidget(menu, 0, Qt::AlignVCenter);

    // Any navigation anywhere in the root router can change which tab is selected.
    connect(&root(), &StackRouter::navigationChanged, this, &DashboardHeader::refreshSelection);
    // With no account the header shows zero balances and "-" for ranking and name, and it gets
    // eight tabs, since "not trusted" adds the trusted-user tab.
    setAccount(std::nullopt);
}

DashboardHeader::~DashboardHeader() = default;

// Paths are matched and navigated on the root router, while navigateHeader replaces the stack of
// the dashboard router held here.
StackRouter& DashboardHeader::root() const {
    return _dashboard.root();
}

qreal DashboardHeader::pulseIntensity() const {
    // Returns 0 when there is no halo, which is the case for a trusted account. The cast holds
    // because only a PulseHalo is ever stored in _trustedHalo.
    return _trustedHalo ? static_cast<const PulseHalo*>(_trustedHalo)->intensity() : 0.0;
}

bool DashboardHeader::isPulsing() const {
    return _trustedHalo && static_cast<const PulseHalo*>(_trustedHalo)->isPulsing();
}

// Maps 0 to 1 onto 0 to 255: 0.5 gives 128, and 1.0 gives 256, which is capped at 255.
int DashboardHeader::pulseAlpha(qreal intensity) {
    return std::min(255, int(std::floor(intensity * 256)));
}

QColor DashboardHeader::trophyColor(const std::optional<Account>& account) {
    // A missing account or ranking counts as 999, so it falls in the "over 10" case and shows
    // mint.
    const qint64 position = account && account->rankingPosition() ? *account->rankingPosition() : 999;
    if (position == 1)
        return palette::goldYellow;
    if (position == 2)
        return palette::lightIcon;
    if (position == 3)
        return palette::bronze;
    // Positions 4 to 10 fall through to blue, as do 0 and negatives.
    if (position > 10)
        return palette::mint;
    return palette::placeBlue;
}

QWidget* DashboardHeader::buildBalances() {
    const QList<LinearGradient> gradients = {
        LinearGradient({withAlpha(palette::gemGlow, 0x64), withAlpha(palette::gemGlow, 0)}),
        LinearGradient({withAlpha(palette::goldYellow, 0), withAlpha(palette::goldYellow, 0x64)}),
    };
    auto* pill = new ShapedRow(std::make_shared<CurrencyBorder>(gradients), QMargins(16, 4, 6, 4), 12, this);
    pill->setFixedHeight(40);
    // Builds one picture-and-counter pair and writes the counter into the member passed by
    // reference. Gems are added before coins, so they sit to their left.
    const auto balance = [pill](const QString& picture, AnimatedFlipCounter*& counter) {
        auto* box = new QWidget(pill);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        auto* image = new QLabel(box);
        image->setPixmap(QPixmap(picture).scaled(28, 28, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        row->addWidget(image);
        counter = new AnimatedFlipCounter(displayMedium(28).withColor(palette::white), box);
        counter->setFixedSize(50, 32);
        row->addWidget(counter);
        pill->row()->addWidget(box);
    };
    balance(QStringLiteral(":/assets/images/gems.png"), _gems);
    balance(QStringLiteral(":/assets/images/coins.png"), _coins);
    _gems->setObjectName(QStringLiteral("gemCounter"));
    _coins->setObjectName(QStringLiteral("coinCounter"));
    // The plus button sits at the pill's right end and goes to the coin purchase page through
    // navigateTo.
    _buyCoins = new VantorAuraFlatIconButton(
        {.icon = ButtonIcon::of(VantorAuraIcons::plus),
         .hoverColor = palette::background,
         .onPressed = [this]() -> QCoro::Task<> { co_await navigateTo(pageAt(CoinPurchaseRoute::kName)); },
         .color = palette::goldYellow},
        pill);
    _buyCoins->setObjectName(QStringLiteral("buyCoinsButton"));
    pill->row()->addWidget(_buyCoins);
    return pill;
}

// A fixed 165 px column: the first line holds the trusted glyph and the ranking badge, the second
// line the username slot, and the avatar sits to the right.
QWidget* DashboardHeader::buildIdentity() {
    auto* identity = new QWidget(this);
    identity->setFixedWidth(165);
    auto* row = new QHBoxLayout(identity);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    row->addLayout(column, 1);

    auto* firstLine = new QHBoxLayout;
    firstLine->setSpacing(4);
    firstLine->addStretch(1);
    // It starts visible, but the constructor's setAccount(nullopt) hides it until a trusted
    // account arrives.
    _trustedGlyph = new GlyphView(VantorAuraIcons::trustedUser, 20, kActiveGlyph, identity);
    firstLine->addWidget(_trustedGlyph, 0, Qt::AlignVCenter);
    const LinearGradient badgeStroke({withAlpha(palette::badgeStroke, 0), palette::badgeStroke}, {},
                                     Alignment::topCenter(), Alignment::bottomCenter());
    auto* badge = new ShapedRow(std::make_shared<VantorAuraCustomBorder>(QList<QPointF>{{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                                                                         BorderSide::solid(palette::paleMint, 1),
                                                                         std::nullopt, badgeStroke, 12),
                                QMargins(4, 0, 8, 0), 4, identity);
    _trophy = new GlyphView(VantorAuraIcons::leaguesFilled, 18, trophyColor(std::nullopt), badge);
    badge->row()->addWidget(_trophy, 0, Qt::AlignVCenter);
    TextStyle rankingStyle = displayMedium(20);
    rankingStyle.letterSpacing = 0.8;
    _ranking = textLabel(QStringLiteral("-"), rankingStyle.withColor(kActiveGlyph), {}, badge);
    _ranking->setObjectName(QStringLiteral("rankingPosition"));
    badge->row()->addWidget(_ranking, 0, Qt::AlignVCenter);
    firstLine->addWidget(badge, 0, Qt::AlignVCenter);
    column->addStretch(1);
    column->addLayout(firstLine);
    column->addStretch(1);

    // The name is a child of the header, not of the identity column, so it can reach left past the
    // column's 165 px. The 90 px slot only reserves its line in the layout, and placeUsername puts
    // the name over it.
    _username = new FadingText(displayMedium(24), kActiveGlyph, 90, this);
    _username->setSmallestSize(type_scale::title);
    _username->setObjectName(QStringLiteral("username"));
    _usernameSlot = new QWidget(identity);
    _usernameSlot->setObjectName(QStringLiteral("usernameSlot"));
    _usernameSlot->setFixedSize(90, _username->height());
    column->addWidget(_usernameSlot, 0, Qt::AlignRight);
    column->addStretch(1);

    _avatar = new AvatarProfile(
        _services.heroes, {.equippedHero = std::nullopt, .frameSize = QSizeF(68, 51), .heroSize = 96, .flip = true},
        identity);
    _avatar->setObjectName(QStringLiteral("avatar"));
    row->addWidget(_avatar, 0, Qt::AlignVCenter);
    return identity;
}

// Moving or resizing any of the four widgets changes the room between balances and avatar, so the
// name is placed again.
bool DashboardHeader::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == _balances || watched == _identity || watched == _usernameSlot || watched == _avatar) &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeUsername();
    return QWidget::eventFilter(watched, event);
}

// The name stands on its line of the identity column and takes the whole room between the
// balances and the avatar's frame, short of the frame's side and glow (the avatar's box reaches
// further left than the frame it draws); a name longer than that room is drawn smaller before it
// starts to fade.
void DashboardHeader::placeUsername() {
    constexpr int kClearOfBalances = 6;
    constexpr int kClearOfPortrait = int(AvatarProfile::kFrameSide) + 4;
    const QRect slot(_usernameSlot->mapTo(this, QPoint(0, 0)), _usernameSlot->size());
    // The name may start left of its slot, up to 6 px past the balances. With the slot at 760 and
    // the balances ending at 700, it starts at 707.
    const int left = std::min(slot.left(), _balances->geometry().right() + 1 + kClearOfBalances);
    const int portrait = _avatar->mapTo(this, _avatar->frameRect().topLeft().toPoint()).x();
    // The right edge is the frame's left edge minus kClearOfPortrait, but never left of `left`, so
    // the width is never negative.
    const int right = std::max(left, portrait - kClearOfPortrait);
    _username->setFixedWidth(right - left);
    _username->move(left, slot.top());
    // The name is a sibling of the identity column, so it must be raised to be drawn above it.
    _username->raise();
}

// Each field falls back on its own: a missing account or a missing value gives 0 for the balances
// and "-" for the ranking and the name. The avatar's fallback artboard is set only when there is
// an account and is otherwise empty.
void DashboardHeader::setAccount(std::optional<Account> account) {
    _account = std::move(account);
    _gems->setValue(_account && _account->gemAmount() ? *_account->gemAmount() : 0);
    _coins->setValue(_account && _account->coinAmount() ? *_account->coinAmount() : 0);
    const bool trusted = _account && _account->isTrusted().value_or(false);
    _trustedGlyph->setVisible(trusted);
    static_cast<GlyphView*>(_trophy)->setColor(trophyColor(_account));
    _ranking->setText(_account && _account->rankingPosition() ? QString::number(*_account->rankingPosition())
                                                              : QStringLiteral("-"));
    const QString name = _account && _account->username() ? shownOneLine(*_account->username()) : QStringLiteral("-");
    _username->setText(name);
    _avatar->setParams(
        {.equippedHero = _account ? _account->equippedHero() : std::nullopt,
         .frameSize = QSizeF(68, 51),
         .heroSize = 96,
         .flip = true,
         .fallbackArtboard = _account ? QString::fromLatin1(AvatarProfile::kPlaceholderArtboard) : QString()});
    // The trusted flag may have changed, which changes the number of tabs.
    rebuildTabs();
}

// The wanted count differs from the current one only when the trusted flag has flipped. Otherwise
// the buttons are kept and only their selection is refreshed.
void DashboardHeader::rebuildTabs() {
    const bool trusted = _account && _account->isTrusted().value_or(false);
    const int wanted = int(tabTable().size()) + (trusted ? 0 : 1);
    if (_tabs.size() == wanted) {
        refreshSelection();
        return;
    }
    // deleteLater defers destruction to the event loop, while the lists are cleared at once.
    // Deleting the halo also takes its trusted button with it.
    for (VantorAuraNavIconButton* tab : std::as_const(_tabs))
        tab->deleteLater();
    if (_trustedHalo)
        _trustedHalo->deleteLater();
    _trustedHalo = nullptr;
    _tabs.clear();
    _tabPaths.clear();
    QWidget* row = _tabRow->parentWidget();
    for (const Tab& tab : tabTable()) {
        // The route factory is copied into the press handler, which builds a fresh route on each
        // press.
        const std::function<PageRouteInfo()> make = tab.route;
        // The idle glyph takes the button's default colour; the active one is mint.
        ButtonIcon active = ButtonIcon::of(tab.active, 32);
        active.color = kActiveGlyph;
        auto* button = new VantorAuraNavIconButton(
            {.onPressed = [this, make] { runDetached(this, navigateHeader(make()), QStringLiteral("tab")); },
             .tooltip = QString::fromUtf8(tab.label),
             .isSelected = false,
             .selectedIcon = active,
             .icon = ButtonIcon::of(tab.idle, 32)},
            row);
        button->setObjectName(QString::fromUtf8(tab.label));
        _tabRow->addWidget(button, 0, Qt::AlignVCenter);
        _tabs.append(button);
        // _tabPaths runs in parallel with _tabs, index for index, and refreshSelection relies on
        // that.
        _tabPaths.append(pageAt(tab.page));
    }
    // Only an untrusted account gets the trusted-user tab, wrapped in a PulseHalo. Its idle glyph
    // is mint rather than the default colour, and it turns accent green when selected.
    if (!trusted) {
        _trustedHalo = new PulseHalo(row);
        ButtonIcon idle = ButtonIcon::of(VantorAuraIcons::trustedUser, 32);
        idle.color = kActiveGlyph;
        ButtonIcon active = ButtonIcon::of(VantorAuraIcons::trustedUser, 32);
        active.color = palette::accentGreen;
        auto* button = new VantorAuraNavIconButton(
            {.onPressed = [this] { runDetached(this, navigateHeader(TrustedUserRoute()), QStringLiteral("tab")); },
             .tooltip = QStringLiteral("TRUSTED USER"),
             .isSelected = false,
             .selectedIcon = active,
             .icon = idle},
            _trustedHalo);
        button->setObjectName(QStringLiteral("TRUSTED USER"));
        // The halo's layout has no margins, so the button fills the glowing box.
        _trustedHalo->layout()->addWidget(button);
        _tabRow->addWidget(_trustedHalo, 0, Qt::AlignVCenter);
        _tabs.append(button);
        _tabPaths.append(pageAt(TrustedUserRoute::kName));
    }
    refreshSelection();
}

// setParams is called only for tabs whose selection actually changed, so a navigation touches one
// or two buttons at most.
void DashboardHeader::refreshSelection() {
    for (qsizetype i = 0; i < _tabs.size(); ++i) {
        VantorAuraNavIconButton::Params params = _tabs[i]->params();
        const bool selected = root().isPathActive(_tabPaths[i]);
        if (params.isSelected != selected) {
            params.isSelected = selected;
            _tabs[i]->setParams(params);
        }
    }
}

// Walks down to the deepest router whose active child has a top page. When that top page is
// already the requested route, nothing happens; otherwise the dashboard stack becomes the lobby
// followed by the route, so going back from a tab always lands on the lobby.
QCoro::Task<> DashboardHeader::navigateHeader(PageRouteInfo route) {
    const StackRouter* innermost = &root();
    while (innermost->activeChild() != nullptr && innermost->activeChild()->top() != nullptr)
        innermost = innermost->activeChild();
    if (innermost->top() != nullptr && innermost->top()->def->name == route.name)
        co_return;
    // For the lobby itself the stack is only the lobby, with no duplicate pushed on top.
    std::vector<PageRouteInfo> stack{LobbyRoute()};
    if (route.name != LobbyRoute::kName)
        stack.push_back(route);
    co_await _dashboard.replaceAll(std::move(stack));
}

// Unlike navigateHeader, this navigates the root by path and leaves the dashboard stack as the
// router builds it.
QCoro::Task<> DashboardHeader::navigateTo(QString path) {
    if (root().isPathActive(path))
        co_return;
    co_await root().navigate(path);
}

void DashboardHeader::openMenu() {
    // Each entry pairs a label with a page path. The callback takes an empty path as sign-out and
    // sends any other path to navigateTo.
    auto* menu =
        new HeaderMenu(root(),
                       {
                           {QStringLiteral("GERENCIAR CONTA"), pageAt(ProfileRoute::kName)},
                           {QStringLiteral("HISTÓRICO DE PARTIDAS"), pageAt(BattleListRoute::kName)},
                           {QStringLiteral("INDIQUE E GANHE"), pageAt(ReferralRoute::kName)},
                           {QStringLiteral("CONFIGURAÇÕES"), pageAt(SettingsRoute::kName)},
                           {QStringLiteral("FAQ"), pageAt(FaqRoute::kName)},
                           {QStringLiteral("TERMOS DE USO"), pageAt(UseTermsRoute::kName)},
                           {QStringLiteral("POLÍTICAS DE PRIVACIDADE"), pageAt(PrivacyPolicyRoute::kName)},
                       },
                       [this](const QString& path) {
                           if (path.isEmpty())
                               runDetached(this, signOut(_services.session, this, &root()), QStringLiteral("sign-out"));
                           else
                               runDetached(this, navigateTo(path), QStringLiteral("menu"));
                       });
    // The dialog's result is ignored; choices arrive through the callback above.
    runDetached(
        this, root().pushDialog(menu), [](const std::optional<QVariant>&) {}, QStringLiteral("menu"));
}

void DashboardHeader::paintEvent(QPaintEvent*) {
    // The bar and its blurred shadow cost a blur per paint; they change only with the width.
    const qreal ratio = devicePixelRatioF();
    // Comparing in device pixels also remakes the cache when the window moves to a screen with
    // another pixel ratio.
    if (_backdrop.size() != size() * ratio) {
        _backdrop = QPixmap(size() * ratio);
        _backdrop.setDevicePixelRatio(ratio);
        _backdrop.fill(Qt::transparent);
        QPainter backdrop(&_backdrop);
        paintBar(backdrop);
    }
    QPainter painter(this);
    // Only the bar comes from the cache; the child widgets paint themselves over it.
    painter.drawPixmap(0, 0, _backdrop);
}

void DashboardHeader::paintBar(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    // The bar starts below kTopMargin, so the blurred shadow has room inside the header's height.
    const QRectF bar(0, kTopMargin, width(), kBarHeight);
    const QPainterPath outline = HeaderShapeBorder::outline(bar);
    // The bar's shadow, soft and dark beneath it; the header keeps it drawn in its backdrop.
    strokeBlurred(painter, outline, QPen(palette::background, 24), 20, false);
    const LinearGradient stroke({palette::headerGlowStart, withAlpha(palette::white, 0x32)}, {}, Alignment::topCenter(),
                                Alignment::bottomCenter());
    // The bar shape is drawn with a gradient fill and a 2 px white solid border, over the shadow.
    HeaderShapeBorder(stroke, BorderSide::solid(palette::white, 2)).paint(painter, bar);
}

void DashboardHeader::mousePressEvent(QMouseEvent* event) {
    // The frameless window is moved by dragging its header.
    if (event->button() != Qt::LeftButton)
        return;
    // Looks only among the window's direct children for the engine. If there is no engine or no
    // WindowManager, the press does nothing.
    if (WindowEngine* engine = window()->findChild<WindowEngine*>(QString(), Qt::FindDirectChildrenOnly))
        if (auto* manager = engine->service<WindowManager>())
            manager->startDragging();
}

}  // namespace kestrova
