#include "ui/heroes/store_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "core/decode_error.h"
#include "providers/balance_change.h"
#include "router/stack_router.h"
#include "theme/borders/sliced_border.h"
#include "theme/gradient.h"
#include "ui/dashboard/blurred_backdrop.h"
#include "ui/heroes/heroes_style.h"
#include "widgets/animated_flip_counter.h"
#include "widgets/animated_value.h"
#include "widgets/battle_pass/currency_row.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/rive/store_skin_rive.h"
#include "widgets/text_label.h"
#include "widgets/thin_scroll_bar.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"
#include "widgets/vantor_aura/divider.h"

#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace kestrova {

namespace {

namespace style = heroes_style;

constexpr int kHoverMs = 300;
constexpr int kCardStroke = 4;
constexpr int kBannerStroke = 2;
const QRect kIdleSkin(-80, -50, 420, 420);
const QRect kHoveredSkin(-100, -100, 500, 500);
const QString kCatalogueFailed = QStringLiteral("Tivemos um problema ao listar os heróis. Tente novamente.");

// Gold to translucent bronze to white, along the frame.
LinearGradient frameGradient(int middleAlpha) {
    return LinearGradient({hero_colors::bannerGold, withAlpha(hero_colors::bannerBronze, middleAlpha), palette::white},
                          {0, 0.9, 1});
}

QPainterPath slicedPath(const QRectF& box) {
    return VantorAuraSlicedBorder(BorderSide::none(), style::kSlicedCut, style::kSlicedCut, LinearGradient())
        .outerPath(box);
}

QPolygon slicedPolygon(const QRect& box) {
    const int cut = style::kSlicedCut;
    return QPolygon({QPoint(box.left() + cut, box.top()), QPoint(box.right() + 1, box.top()),
                     QPoint(box.right() + 1, box.bottom() + 1 - cut), QPoint(box.right() + 1 - cut, box.bottom() + 1),
                     QPoint(box.left(), box.bottom() + 1), QPoint(box.left(), box.top() + cut)});
}

// The gradient frame drawn over a card or the banner, on top of what they hold.
class SlicedFrame : public QWidget {
public:
    SlicedFrame(int stroke, int middleAlpha, QWidget* parent) : QWidget(parent), _stroke(stroke), _alpha(middleAlpha) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRectF inner = QRectF(rect()).adjusted(_stroke, _stroke, -_stroke, -_stroke);
        VantorAuraSlicedBorder(BorderSide::solid(palette::white, _stroke), style::kSlicedCut, style::kSlicedCut,
                               frameGradient(_alpha))
            .paint(painter, inner);
    }

private:
    int _stroke;
    int _alpha;
};

// A currency picture beside a whole amount that rolls to each new value, or a dash when there is none.
class PriceRow : public QWidget {
public:
    PriceRow(const QString& asset, const std::optional<std::int64_t>& amount, const TextStyle& text, int iconSide,
             QWidget* parent = nullptr)
        : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        auto* icon = new QLabel;
        icon->setPixmap(QPixmap(QStringLiteral(":/") + asset)
                            .scaled(iconSide, iconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        row->addWidget(icon, 0, Qt::AlignVCenter);
        if (amount) {
            auto* counter = new AnimatedFlipCounter(text, kHoverMs);
            counter->setObjectName(QStringLiteral("amount"));
            counter->setValue(*amount);
            counter->finishRoll();
            counter->setMinimumWidth(counter->sizeHint().width());
            row->addWidget(counter, 0, Qt::AlignVCenter);
        } else {
            QLabel* none = textLabel(heroPriceText(std::nullopt), text);
            none->setObjectName(QStringLiteral("amount"));
            row->addWidget(none, 0, Qt::AlignVCenter);
        }
    }
};

// A card below full opacity, drawn from a picture of it taken once and faded, so that repainting
// it because something over or under it changed (a glow in the header, the backdrop) is a copy.
// The picture is taken again whenever `look` differs from the one it was taken at; a card whose look
// cannot be told (a skin still loading, a fade under way) is taken at every repaint.
class KeptFade : public QGraphicsEffect {
public:
    KeptFade(std::function<std::optional<size_t>()> look, QObject* parent)
        : QGraphicsEffect(parent), _look(std::move(look)) {}

    void setOpacity(qreal opacity) {
        if (_opacity == opacity)
            return;
        _opacity = opacity;
        update();
    }
    qreal opacity() const { return _opacity; }
    // How many pictures of the card it has taken.
    int pictures() const { return _pictures; }

protected:
    void draw(QPainter* painter) override {
        const std::optional<size_t> look = _look();
        if (!look || !_keptLook || *look != *_keptLook || _kept.isNull()) {
            _kept = sourcePixmap(Qt::LogicalCoordinates, &_keptAt, QGraphicsEffect::NoPad);
            _keptLook = look;
            ++_pictures;
        }
        painter->save();
        painter->setOpacity(_opacity);
        painter->drawPixmap(_keptAt, _kept);
        painter->restore();
    }
    void sourceChanged(ChangeFlags) override { _kept = QPixmap(); }

private:
    std::function<std::optional<size_t>()> _look;
    qreal _opacity = 1.0;
    QPixmap _kept;
    QPoint _keptAt;
    std::optional<size_t> _keptLook;
    int _pictures = 0;
};

// The skin fades out from half its height to four fifths of it.
QLinearGradient skinFade(QSizeF box) {
    if (box.isEmpty() || !std::isfinite(box.width()))
        box = QSizeF(kIdleSkin.size());
    QLinearGradient fade(0, box.height() * 0.5, 0, box.height() * 0.8);
    fade.setColorAt(0, palette::white);
    fade.setColorAt(1, palette::transparent);
    return fade;
}

// The dialog's price: the shared currency row, or the icon and a dash when the hero has no price there.
QWidget* dialogPrice(const QString& asset, const std::optional<std::int64_t>& price) {
    if (!price) {
        TextStyle dash = vantorAura().displayMedium;
        dash.size = 24;
        dash.color = palette::white;
        return new PriceRow(asset, std::nullopt, dash, 24);
    }
    auto* row = new CurrencyRow(asset, *price);
    row->counter()->setObjectName(QStringLiteral("amount"));
    row->counter()->setMinimumWidth(row->counter()->sizeHint().width());
    return row;
}

QString artboardOf(const Hero& hero) {
    return hero.artboardName() ? *hero.artboardName() : QStringLiteral("Placeholder");
}

VantorAuraElevatedButton* buyButton(const QString& currencyWord, const std::optional<std::int64_t>& price,
                                    const QColor& fill, const QString& icon, std::function<void()> onPressed) {
    VantorAuraElevatedButton::Params params;
    params.child = QStringLiteral("COMPRAR COM\n%1 (%2)").arg(currencyWord, heroPriceText(price));
    params.color = fill;
    params.contrastColor = style::onBuyButton;
    params.fontSize = 18;
    params.icon = ButtonIcon::picture(QPixmap(icon), style::kBuyIcon);
    // The label rests beside the icon; under the pointer it slides left and the icon out.
    params.iconLeft = -6;
    params.iconHoverLeft = 200;
    params.padding = QMargins(8, 4, 8, 4);
    params.size = QSize(178, 64);
    params.maximumSize = params.size;
    params.onPressed = std::move(onPressed);
    auto* button = new VantorAuraElevatedButton(params);
    return button;
}

}  // namespace

std::optional<QColor> heroRarityColour(const std::optional<QString>& rarity) {
    if (!rarity)
        return std::nullopt;
    if (*rarity == QLatin1String("COMMON") || *rarity == QLatin1String("UNCOMMON"))
        return hero_colors::commonCard;
    if (*rarity == QLatin1String("RARE"))
        return hero_colors::rareCard;
    if (*rarity == QLatin1String("EPIC"))
        return hero_colors::epicCard;
    if (*rarity == QLatin1String("LEGENDARY"))
        return hero_colors::legendaryCard;
    return std::nullopt;
}

QString heroPriceText(const std::optional<std::int64_t>& price) {
    return price ? QString::number(*price) : QStringLiteral("—");
}

// --- the card ---

HeroStoreCard::HeroStoreCard(RiveAssetCache& heroes, Hero hero, bool hovered, std::function<void()> onBuy,
                             std::function<void(bool)> onHover, QWidget* parent)
    : QWidget(parent),
      _hero(std::move(hero)),
      _onHover(std::move(onHover)),
      _hover(new AnimatedValue(hovered ? 1 : 0, kHoverMs, easingCurve(Curve::linear), this)) {
    setAttribute(Qt::WA_Hover);
    _fade = new KeptFade([this] { return look(); }, this);
    setGraphicsEffect(_fade);

    _skin = new StoreSkinRive(heroes, {.artboardName = artboardOf(_hero), .active = false}, this);
    _skin->setObjectName(QStringLiteral("skin"));
    _skin->setAttribute(Qt::WA_TransparentForMouseEvents);

    _info = new QWidget(this);
    auto* column = new QVBoxLayout(_info);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(4);
    column->addStretch(1);
    QLabel* name = textLabel(_hero.name().value_or(QString()).toUpper(), style::cardName());
    name->setObjectName(QStringLiteral("name"));
    column->addWidget(name);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* gems =
        new PriceRow(QStringLiteral("assets/images/gem.png"), _hero.priceGems(), style::price(), style::kCurrencyIcon);
    gems->setObjectName(QStringLiteral("gemPrice"));
    auto* coins = new PriceRow(QStringLiteral("assets/images/coins.png"), _hero.priceCoins(), style::price(),
                               style::kCurrencyIcon);
    coins->setObjectName(QStringLiteral("coinPrice"));
    row->addWidget(gems);
    row->addWidget(coins);
    row->addStretch(1);
    const bool owned = _hero.isOwned().value_or(false);
    VantorAuraElevatedButton::Params button;
    button.child = owned ? QStringLiteral("COMPRADO") : QStringLiteral("COMPRAR");
    button.color = owned ? style::ownedButton : style::bannerButton;
    button.contrastColor = palette::white;
    button.fontSize = 18;
    button.padding = QMargins(12, 4, 12, 4);
    if (!owned)
        button.onPressed = std::move(onBuy);
    _button = new VantorAuraElevatedButton(button);
    _button->setObjectName(QStringLiteral("buy"));
    _button->setEnabled(!owned);
    row->addWidget(_button);
    column->addLayout(row);

    _frame = new SlicedFrame(kCardStroke, 25, this);

    connect(_hover, &AnimatedValue::changed, this, [this] { place(); });
    place();
}

std::optional<size_t> HeroStoreCard::look() const {
    // Only a card at rest has a look to keep: its parts change only with its size, its skin's
    // picture and its button's state.
    if (_hover->isRunning() || _skin->showsSpinner() || _button->childLeft().isRunning() ||
        _button->iconLeftValue().isRunning())
        return std::nullopt;
    const QRect skin = _skin->geometry();
    return qHashMulti(0, width(), height(), skin.x(), skin.y(), skin.width(), skin.height(),
                      _skin->animationView()->changes(), _button->isEnabled(), _button->hasFocus(),
                      _button->underMouse());
}

int HeroStoreCard::fadedPictures() const {
    return static_cast<const KeptFade*>(_fade)->pictures();
}

qreal HeroStoreCard::cardOpacity() const {
    return style::kIdleCardOpacity + (1 - style::kIdleCardOpacity) * _hover->value();
}

QRect HeroStoreCard::skinBox() const {
    return _skin->geometry();
}

void HeroStoreCard::finishAnimation() {
    _hover->finish();
    place();
}

void HeroStoreCard::enterEvent(QEnterEvent*) {
    guarded(QStringLiteral("store card"), [&] {
        _hover->animateTo(1);
        if (_onHover)
            _onHover(true);
    });
}

void HeroStoreCard::leaveEvent(QEvent*) {
    guarded(QStringLiteral("store card"), [&] {
        _hover->animateTo(0);
        if (_onHover)
            _onHover(false);
    });
}

void HeroStoreCard::place() {
    const qreal t = _hover->value();
    auto mix = [t](int from, int to) { return int(std::lround(from + (to - from) * t)); };
    const QRect box(mix(kIdleSkin.x(), kHoveredSkin.x()), mix(kIdleSkin.y(), kHoveredSkin.y()),
                    mix(kIdleSkin.width(), kHoveredSkin.width()), mix(kIdleSkin.height(), kHoveredSkin.height()));
    if (_skin->geometry() != box)
        _skin->setGeometry(box);
    _skin->setOpacityMask(skinFade(QSizeF(box.size())));
    // At full opacity the effect steps aside: drawn directly, the card costs no picture of itself.
    const qreal opacity = cardOpacity();
    static_cast<KeptFade*>(_fade)->setOpacity(opacity);
    _fade->setEnabled(opacity < 1.0);
}

void HeroStoreCard::resizeEvent(QResizeEvent*) {
    _info->setGeometry(rect().adjusted(kCardStroke, kCardStroke, -kCardStroke, -kCardStroke));
    _frame->setGeometry(rect());
    _frame->raise();
    // The skin overflows the card's box; the cut corners clip it too.
    setMask(QRegion(slicedPolygon(rect())));
    place();
}

void HeroStoreCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF inner = QRectF(rect()).adjusted(kCardStroke, kCardStroke, -kCardStroke, -kCardStroke);
    const QPainterPath outline = slicedPath(inner);
    painter.setClipPath(outline);
    if (const std::optional<QColor> colour = heroRarityColour(_hero.rarity()))
        painter.fillPath(outline, *colour);
    static const QPixmap foreground(QStringLiteral(":/assets/images/foreground_store.png"));
    painter.drawPixmap(inner, foreground, QRectF(foreground.rect()));
}

// --- the banner ---

namespace {

class StoreBanner : public QWidget {
public:
    StoreBanner(VantorAuraElevatedButton*& button, std::function<void()> onBuy, QWidget* parent = nullptr)
        : QWidget(parent) {
        setFixedSize(style::kBanner);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(40, 36, 40, 36);
        column->setSpacing(8);
        column->addWidget(textLabel(QStringLiteral("MAIS MOEDAS,\nMAIS VITÓRIAS!"), style::bannerTitle()));
        column->addWidget(textLabel(QStringLiteral("Encha seu cofre agora mesmo"), style::bannerLine()));
        column->addStretch(1);
        VantorAuraElevatedButton::Params params;
        params.child = QStringLiteral("COMPRAR");
        params.color = style::bannerButton;
        params.contrastColor = palette::white;
        params.size = QSize(180, 48);
        params.onPressed = std::move(onBuy);
        button = new VantorAuraElevatedButton(params);
        button->setObjectName(QStringLiteral("bannerBuy"));
        column->addWidget(button, 0, Qt::AlignLeft);
        _frame = new SlicedFrame(kBannerStroke, 128, this);
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        _frame->setGeometry(rect());
        _frame->raise();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF inner = QRectF(rect()).adjusted(kBannerStroke, kBannerStroke, -kBannerStroke, -kBannerStroke);
        const QPainterPath outline = slicedPath(inner);
        painter.setClipPath(outline);
        painter.fillPath(outline, style::bannerFill);
        static const QPixmap picture(QStringLiteral(":/assets/images/banner-mid-cash.png"));
        painter.drawPixmap(inner, picture, QRectF(picture.rect()));
    }

private:
    QWidget* _frame;
};

// The heading between two dividers.
QWidget* headingRow(const QString& text, const TextStyle& textStyle) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(new VantorAuraDivider(style::divider), 1);
    layout->addWidget(textLabel(text, textStyle));
    layout->addWidget(new VantorAuraDivider(style::divider), 1);
    return row;
}

// The cards laid out as many across as fit at most 285 wide, each keeping 285 to 322.
class CardGrid : public QWidget {
public:
    explicit CardGrid(const QList<HeroStoreCard*>& cards, QWidget* parent = nullptr) : QWidget(parent), _cards(cards) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const Cells cells = cellsFor(width);
        const int rows = int((_cards.size() + cells.columns - 1) / cells.columns);
        return rows == 0 ? 0 : rows * cells.height + (rows - 1) * style::kStoreSpacing;
    }
    QSize sizeHint() const override { return QSize(style::kStoreCard.width(), heightForWidth(width())); }

    void arrange() {
        const Cells cells = cellsFor(width());
        for (qsizetype i = 0; i < _cards.size(); ++i) {
            const int column = int(i % cells.columns), row = int(i / cells.columns);
            _cards[i]->setGeometry(int(column * (cells.width + style::kStoreSpacing)),
                                   row * (cells.height + style::kStoreSpacing), int(cells.width), cells.height);
        }
        const int height = heightForWidth(width());
        if (minimumHeight() != height)
            setMinimumHeight(height);
    }

protected:
    void resizeEvent(QResizeEvent*) override { arrange(); }

private:
    struct Cells {
        int columns;
        qreal width;
        int height;
    };
    static Cells cellsFor(int width) {
        const int spacing = style::kStoreSpacing;
        const int columns = std::max(1, int(std::ceil(qreal(width) / (style::kStoreCard.width() + spacing))));
        const qreal cell = std::max<qreal>(1, (width - spacing * (columns - 1)) / qreal(columns));
        return {columns, cell, int(std::lround(cell * style::kStoreCard.height() / qreal(style::kStoreCard.width())))};
    }

    const QList<HeroStoreCard*>& _cards;
};

}  // namespace

// --- the screen ---

StoreScreen::StoreScreen(AppServices& services, StackRouter& router, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      _heroRepository(services.api, this, true) {
    setObjectName(StoreRoute::kName);
    new BlurredBackdrop(style::kStoreBlur, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    useThinScrollBar(scroll);
    outer->addWidget(scroll);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(style::kStoreMargin);
    column->setSpacing(style::kStoreSpacing);
    auto* banner = new StoreBanner(_bannerButton, [this] {
        runDetached(
            this,
            [](StackRouter& router) -> QCoro::Task<> {
                co_await router.navigate(AppRouter::dashboardPath(CoinPurchaseRoute::kName));
            }(_router),
            QStringLiteral("coin packs"));
    });
    banner->setObjectName(QStringLiteral("banner"));
    column->addWidget(banner, 0, Qt::AlignLeft);
    QWidget* heading = headingRow(QStringLiteral("NAVEGUE PELA LOJA"), style::heading());
    heading->setObjectName(QStringLiteral("heading"));
    column->addWidget(heading);
    _grid = new CardGrid(_cards);
    _grid->setObjectName(QStringLiteral("cards"));
    column->addWidget(_grid);
    column->addStretch(1);
    scroll->setWidget(content);

    runDetached(this, fetchHeroes(), QStringLiteral("hero store"));
    runDetached(this, fetchAccount(), QStringLiteral("hero store account"));
}

StoreScreen::~StoreScreen() {
    // The dialog lies on the root router, above the store: it goes too, once the router is done.
    if (!_dialog)
        return;
    const QPointer<DefaultAlertDialog> dialog = _dialog;
    AppRouter* root = &_services.router;
    QTimer::singleShot(0, dialog,
                       [root, dialog] { guarded(QStringLiteral("buy dialog"), [&] { root->popPage(dialog); }); });
}

HeroStoreCard* StoreScreen::card(int index) const {
    return index >= 0 && index < _cards.size() ? _cards[index] : nullptr;
}

DefaultAlertDialog* StoreScreen::buyDialog() const {
    return _dialog;
}
VantorAuraElevatedButton* StoreScreen::coinBuyButton() const {
    return _dialog ? _coinBuy : nullptr;
}
VantorAuraElevatedButton* StoreScreen::gemBuyButton() const {
    return _dialog ? _gemBuy : nullptr;
}
VantorAuraElevatedButton* StoreScreen::closeBuyButton() const {
    return _dialog ? _closeBuy : nullptr;
}

void StoreScreen::resizeEvent(QResizeEvent*) {
    layoutCards();
}

QCoro::Task<> StoreScreen::fetchHeroes() {
    const Liveness alive = _life.liveness();
    bool failed = false;
    try {
        std::vector<Hero> heroes = co_await _heroRepository.getStoreHeroes();
        if (!alive)
            co_return;
        _heroes = std::move(heroes);
        rebuild();
    } catch (const CustomApiError&) {
        failed = true;
    } catch (const DecodeError&) {
        // A catalogue we cannot read is told like a refused one.
        reportException(std::current_exception(), QStringLiteral("hero store"));
        failed = true;
    }
    if (!alive)
        co_return;
    if (failed)
        throwSnackBar(this, kCatalogueFailed, feedback_colors::error, palette::white, std::chrono::seconds(10));
    Q_EMIT heroesLoaded();
}

QCoro::Task<> StoreScreen::fetchAccount() {
    const Liveness alive = _life.liveness();
    UserSession* user = _services.user();
    if (user == nullptr || !user->account().id())
        co_return;
    Account account = co_await user->refresh(this);
    if (alive)
        _account = std::move(account);
}

QCoro::Task<> StoreScreen::openBuyModal(Hero hero) {
    if (_dialog)
        co_return;
    const Liveness alive = _life.liveness();
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* skin = new StoreSkinRive(_services.heroes, {.artboardName = artboardOf(hero), .active = false});
    skin->setObjectName(QStringLiteral("dialogSkin"));
    skin->setFixedSize(style::kDialogSkin, style::kDialogSkin);
    row->addWidget(skin);
    auto* side = new QVBoxLayout;
    side->setSpacing(8);
    side->addStretch(1);
    side->addWidget(textLabel(QStringLiteral("Adquirir herói"), style::dialogText()));
    auto* prices = new QHBoxLayout;
    prices->setSpacing(4);
    QWidget* coins = dialogPrice(QStringLiteral("assets/images/coin.png"), hero.priceCoins());
    coins->setObjectName(QStringLiteral("dialogCoinPrice"));
    QWidget* gems = dialogPrice(QStringLiteral("assets/images/gems.png"), hero.priceGems());
    gems->setObjectName(QStringLiteral("dialogGemPrice"));
    prices->addWidget(coins);
    prices->addWidget(textLabel(QStringLiteral("ou"), style::dialogText()));
    prices->addWidget(gems);
    prices->addStretch(1);
    side->addLayout(prices);
    side->addStretch(1);
    row->addLayout(side, 1);

    const QPointer<StoreScreen> self(this);
    auto buy = [self, hero](const QString& currency) {
        return [self, hero, currency] {
            if (self)
                runDetached(self, self->onBuyHero(hero, currency), QStringLiteral("hero purchase"));
        };
    };
    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(16);
    _coinBuy = buyButton(QStringLiteral("MOEDAS"), hero.priceCoins(), style::coinButton,
                         QStringLiteral(":/assets/images/coins_48.png"), buy(QStringLiteral("coin")));
    _coinBuy->setObjectName(QStringLiteral("coinBuy"));
    _gemBuy = buyButton(QStringLiteral("GEMAS"), hero.priceGems(), style::gemButton,
                        QStringLiteral(":/assets/images/gems_48.png"), buy(QStringLiteral("gem")));
    _gemBuy->setObjectName(QStringLiteral("gemBuy"));
    buttonRow->addWidget(_coinBuy);
    buttonRow->addWidget(_gemBuy);
    VantorAuraElevatedButton::Params close;
    close.child = QStringLiteral("FECHAR");
    close.color = style::closeButton;
    close.contrastColor = palette::white;
    close.size = QSize(160, 44);
    close.onPressed = [self] {
        if (self)
            self->closeBuyModal();
    };
    _closeBuy = new VantorAuraElevatedButton(close);
    _closeBuy->setObjectName(QStringLiteral("closeBuy"));

    auto* title = new QWidget;
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(headingRow(QStringLiteral("COMPRAR ITEM"), style::dialogText()));

    auto* actions = new QWidget;
    auto* actionColumn = new QVBoxLayout(actions);
    actionColumn->setContentsMargins(0, 0, 0, 0);
    actionColumn->setSpacing(16);
    actionColumn->addWidget(buttons);
    actionColumn->addWidget(_closeBuy, 0, Qt::AlignHCenter);

    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(24);
    bodyColumn->addWidget(content);
    bodyColumn->addWidget(actions);

    DefaultAlertDialog::Params params;
    params.size = QSizeF(style::kDialogWidth, 0);
    params.showCloseButton = true;
    params.title = title;
    params.content = body;
    params.padding = style::kDialogPadding;
    // A press outside the frame, or Escape, closes it; not while the purchase runs, as "FECHAR".
    params.onOutside = [self] {
        if (self && !self->_buying)
            self->closeBuyModal();
    };
    auto* dialog = new DefaultAlertDialog(std::move(params));
    dialog->setObjectName(QStringLiteral("buyHeroDialog"));
    _dialog = dialog;
    _dialogHero = hero;
    followBuying();
    const QPointer<DefaultAlertDialog> shownDialog(dialog);
    QCoro::Task<std::optional<QVariant>> shown = _services.router.pushDialog(dialog);
    co_await std::move(shown);
    if (alive && _dialog == shownDialog) {
        _dialog.clear();
        _dialogHero.reset();
    }
}

void StoreScreen::closeBuyModal() {
    // After the click that asked for it: the router may delete the dialog at once.
    QPointer<DefaultAlertDialog> dialog = _dialog;
    if (!dialog)
        return;
    QTimer::singleShot(0, this, [this, dialog] {
        guarded(QStringLiteral("buy dialog"), [&] {
            if (dialog)
                _services.router.popPage(dialog);
        });
    });
}

QCoro::Task<> StoreScreen::onBuyHero(Hero hero, QString currency) {
    if (_buying)
        co_return;
    const Liveness alive = _life.liveness();
    // A purchase that went through is told and reaches the header also when this page has gone.
    AppServices& services = _services;
    const QPointer<QWidget> window = this->window();
    setBuying(true);
    std::exception_ptr fault;
    try {
        if (!hero.id())
            throw CustomApiError(QStringLiteral("Herói sem identificador"));
        QCoro::Task<> purchase = _heroRepository.buyHero(currency, *hero.id());
        co_await paidThenTold(std::move(purchase), services, window,
                              hero.name().value_or(QString()) + QStringLiteral(" comprado com sucesso!"));
        if (alive) {
            if (const UserSession* user = services.user())
                _account = user->account();
            runDetached(this, fetchHeroes(), QStringLiteral("hero store"));
        }
    } catch (...) {
        fault = std::current_exception();
    }
    if (alive) {
        setBuying(false);
        closeBuyModal();
    }
    if (fault)
        std::rethrow_exception(fault);
}

void StoreScreen::setBuying(bool buying) {
    if (_buying == buying)
        return;
    _buying = buying;
    followBuying();
    Q_EMIT buyingChanged(buying);
}

void StoreScreen::followBuying() {
    // A currency the hero has no price in cannot be chosen; nothing can while a purchase runs.
    if (!_dialog || !_dialogHero)
        return;
    if (_coinBuy)
        _coinBuy->setEnabled(!_buying && _dialogHero->priceCoins().has_value());
    if (_gemBuy)
        _gemBuy->setEnabled(!_buying && _dialogHero->priceGems().has_value());
    if (_closeBuy)
        _closeBuy->setEnabled(!_buying);
}

void StoreScreen::onHover(const Hero& hero, bool hovered) {
    if (hovered) {
        if (!_hovered.contains(hero))
            _hovered.append(hero);
    } else {
        _hovered.removeAll(hero);
    }
}

void StoreScreen::rebuild() {
    for (HeroStoreCard* card : std::as_const(_cards)) {
        card->hide();
        card->deleteLater();
    }
    _cards.clear();
    for (const Hero& hero : _heroes) {
        auto* card = new HeroStoreCard(
            _services.heroes, hero, _hovered.contains(hero),
            [this, hero] { runDetached(this, openBuyModal(hero), QStringLiteral("buy dialog")); },
            [this, hero](bool hovered) { onHover(hero, hovered); }, _grid);
        card->setObjectName(QStringLiteral("card%1").arg(_cards.size()));
        card->show();
        _cards.append(card);
    }
    layoutCards();
}

void StoreScreen::layoutCards() {
    static_cast<CardGrid*>(_grid)->arrange();
    _grid->updateGeometry();
}

}  // namespace kestrova
