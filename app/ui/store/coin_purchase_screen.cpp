#include "ui/store/coin_purchase_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/clock.h"
#include "theme/borders/sliced_border.h"
#include "theme/curves.h"
#include "theme/vantor_aura_icons.h"
#include "ui/store/coin_order_state.h"
#include "ui/store/store_style.h"
#include "widgets/animated_value.h"
#include "widgets/feedback/failure_notice.h"
#include "widgets/remote_picture.h"
#include "widgets/rive/hero_thumbnail.h"
#include "widgets/scroll_list.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/shiny_button.h"
#include "widgets/vantor_aura/divider.h"

#include <QEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace kestrova {

namespace {

namespace style = store_style;

// The pack's picture faded out downwards: whole over its top half, gone from seven tenths down.
QImage fadedDownwards(const QImage& picture) {
    QImage faded = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&faded);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    QLinearGradient mask(0, 0, 0, faded.height());
    mask.setColorAt(style::kPictureFadeFrom, palette::black);
    mask.setColorAt(style::kPictureFadeTo, palette::transparent);
    painter.fillRect(faded.rect(), mask);
    return faded;
}

QPainterPath packOutline(const QRectF& box) {
    return VantorAuraSlicedBorder(BorderSide::none(), style::kPackCut, style::kPackCut, LinearGradient())
        .outerPath(box);
}

}  // namespace

CoinPackCard::CoinPackCard(RiveAssetCache& heroes, const GemPack& pack, QWidget* parent)
    : QWidget(parent),
      _heroes(heroes),
      _image(new RemoteImage(pack.imageUrl().value_or(QString()), this)),
      _hover(new AnimatedValue(0, style::kHoverMs, easingCurve(Curve::linear), this)) {
    setObjectName(QStringLiteral("pack%1").arg(pack.id().value_or(0)));
    setFixedSize(style::kPackCard);
    setAttribute(Qt::WA_Hover);
    connect(_hover, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(_image, &RemoteImage::loaded, this, [this] { takePicture(); });
    connect(_image, &RemoteImage::decodedChanged, this, [this] { takePicture(); });
    takePicture();
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(20, 20, 20, 20);
    _column->addStretch(1);
    _column->addWidget(textLabel(QStringLiteral("%1 MOEDAS").arg(pack.amount().value_or(0)), style::packCoins(),
                                 {.alignment = Qt::AlignCenter}));
}

void CoinPackCard::setBar(QWidget* bar) {
    if (_bar != nullptr) {
        // Its button may be the one being clicked.
        _bar->hide();
        _bar->deleteLater();
    }
    _bar = bar;
    _column->addWidget(bar);
}

bool CoinPackCard::showsPlaceholder() const {
    return _placeholder;
}

void CoinPackCard::takePicture() {
    if (_image->state() == RemoteImage::State::shown) {
        // Decoded at the widest it is drawn (hovered), and only as much of its height as the card
        // can show at its narrowest.
        const PictureCut cut = picture_cut::top(_image->sourceSize(), int(std::ceil(style::kHoveredPictureWidth)),
                                                qreal(style::kPackCard.height()) / style::kPackCard.width());
        // Read on a worker: this comes again when it is there.
        _image->request(cut);
        if (!_image->decoded().isNull() && _image->decodedCut() == cut) {
            _faded = fadedDownwards(_image->decoded());
            _placeholder = false;
            update();
            return;
        }
    }
    if (_faded.isNull()) {
        // Until the pack's own picture comes, and instead of one that never does.
        const QImage placeholder = heroThumbnail(_heroes, QStringLiteral("Placeholder"), style::kPackCard.width());
        if (!placeholder.isNull())
            _faded = fadedDownwards(placeholder);
    }
    update();
}

QRectF CoinPackCard::pictureRect() const {
    if (_faded.isNull())
        return {};
    const qreal t = _hover->value();
    const qreal width = style::kPackCard.width() + (style::kHoveredPictureWidth - style::kPackCard.width()) * t;
    const QPointF at = style::kHoveredPictureShift * t;
    return QRectF(at, QSizeF(width, width * _faded.height() / _faded.width()));
}

qreal CoinPackCard::opacity() const {
    return style::kIdleCardOpacity + (1 - style::kIdleCardOpacity) * _hover->value();
}

void CoinPackCard::enterEvent(QEnterEvent*) {
    _hover->animateTo(1);
}

void CoinPackCard::leaveEvent(QEvent*) {
    _hover->animateTo(0);
}

void CoinPackCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(opacity());
    const qreal stroke = style::kPackStroke;
    const QRectF inner = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    const QPainterPath outline = packOutline(inner);
    painter.save();
    painter.setClipPath(outline);
    static const QPixmap foreground(QStringLiteral(":/assets/images/foreground_store.png"));
    painter.fillPath(outline, style::cardTo);
    painter.drawPixmap(inner, foreground, QRectF(foreground.rect()));
    if (!_faded.isNull())
        painter.drawImage(pictureRect(), _faded);
    painter.restore();
    VantorAuraSlicedBorder(BorderSide::solid(palette::white, stroke), style::kPackCut, style::kPackCut,
                           style::packFrame())
        .paint(painter, inner);
}

CoinPurchaseScreen::CoinPurchaseScreen(AppServices& services, StackRouter& router, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      // First of the children: it goes before the widgets it tells about.
      _state(new CoinOrderState(services.api, services.session, Clock::system(), this)) {
    setObjectName(QStringLiteral("CoinPurchaseRoute"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QScrollArea* scroll = transparentScrollArea();
    outer->addWidget(scroll);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(style::kPacksMargin);
    column->setSpacing(24);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(new VantorAuraDivider(style::divider), 1);
    titleRow->addWidget(textLabel(QStringLiteral("Compre moedas"), style::pageTitle()));
    titleRow->addWidget(new VantorAuraDivider(style::divider), 1);
    column->addLayout(titleRow);
    _gridHost = new QWidget;
    _grid = new QGridLayout(_gridHost);
    _grid->setSpacing(style::kPackSpacing);
    _grid->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_gridHost, 0, Qt::AlignHCenter);
    VantorAuraElevatedButton::Params next;
    next.child = QStringLiteral("CONTINUAR");
    next.color = style::packInCart;
    next.contrastColor = style::onPackInCart;
    next.onPressed = [this] { goToShoppingCart(); };
    _continue = new VantorAuraElevatedButton(next);
    _continue->setObjectName(QStringLiteral("continue"));
    column->addWidget(_continue, 0, Qt::AlignHCenter);
    column->addStretch(1);
    setTransparentWidget(scroll, content);
    rebuild();

    connect(_state, &CoinOrderState::packsChanged, this, &CoinPurchaseScreen::rebuild);
    connect(_state, &CoinOrderState::cartChanged, this, &CoinPurchaseScreen::rebuild);
    connect(_state, &CoinOrderState::cartUnreadable, this,
            [this](const Failure& failure) { tellFailure(this, failure); });
    // A failed read is the HTTP client's to tell; the page keeps what it had.
    runDetached(this, _state->loadPacks(), QStringLiteral("coin packs"));
    runDetached(this, _state->loadCart(), QStringLiteral("cart"));
}

const std::vector<GemPack>& CoinPurchaseScreen::packs() const {
    static const std::vector<GemPack> none;
    return _state->packs().value() ? *_state->packs().value() : none;
}

const CartContents& CoinPurchaseScreen::contents() const {
    return _state->contents();
}

CoinPackCard* CoinPurchaseScreen::packCard(int index) const {
    return index >= 0 && index < int(_cards.size()) ? _cards[std::size_t(index)] : nullptr;
}

void CoinPurchaseScreen::changeCart(const GemPack& pack, bool add) {
    runDetached(this, _state->changeCart(pack, add), QStringLiteral("cart item"));
}

void CoinPurchaseScreen::goToShoppingCart() {
    runDetached(
        this,
        [](StackRouter& router) -> QCoro::Task<> {
            QCoro::Task<std::optional<QVariant>> toCart = router.push(ShoppingCartRoute());
            co_await std::move(toCart);
        }(_router),
        QStringLiteral("cart page"));
}

void CoinPurchaseScreen::rebuild() {
    // The cards stay while the packs do (their pictures are fetched once); a cart change only
    // swaps their controls.
    const std::vector<GemPack>& all = packs();
    bool samePacks = _cards.size() == all.size();
    for (std::size_t i = 0; samePacks && i < all.size(); ++i)
        samePacks = _cards[i]->property("packId").toLongLong() == all[i].id().value_or(0);
    if (!samePacks) {
        clearLayout(_grid);
        _cards.clear();
        const int columns = 4;
        for (std::size_t i = 0; i < all.size(); ++i) {
            CoinPackCard* card = buildStoreItem(all[i]);
            _cards.push_back(card);
            _grid->addWidget(card, int(i) / columns, int(i) % columns);
        }
    }
    for (std::size_t i = 0; i < all.size(); ++i)
        _cards[i]->setBar(buildAddToCart(all[i]));
    _continue->setVisible(!contents().isEmpty());
    Q_EMIT updated();
}

CoinPackCard* CoinPurchaseScreen::buildStoreItem(const GemPack& pack) {
    auto* card = new CoinPackCard(_services.heroes, pack);
    card->setProperty("packId", qint64(pack.id().value_or(0)));
    return card;
}

QWidget* CoinPurchaseScreen::buildAddToCart(const GemPack& pack) {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    const int quantity = contents().quantityOf(pack);
    const bool inCart = quantity > 0;
    const bool busy = pack.id() && _state->busyPacks().contains(*pack.id());
    const auto iconButton = [&](char32_t glyph, const char* name, std::function<void()> action) {
        VantorAuraShiningIconButton::Params params;
        params.icon = ButtonIcon::of(glyph, style::kControlIcon);
        params.iconSize = style::kControlIcon;
        params.glowColor = style::glow;
        if (!busy)
            params.onPressed = std::move(action);
        auto* button = new VantorAuraShiningIconButton(params);
        button->setObjectName(QString::fromLatin1(name));
        button->setEnabled(!busy);
        return button;
    };
    if (inCart)
        row->addWidget(iconButton(VantorAuraIcons::minus, "remove", [this, pack] { changeCart(pack, false); }));
    VantorAuraElevatedButton::Params main;
    main.child = inCart ? QString::number(quantity) : pack.price().value_or(Money()).brl();
    main.color = inCart ? style::packInCart : style::packForSale;
    main.contrastColor = inCart ? style::onPackInCart : style::onPackForSale;
    if (!inCart && !busy)
        main.onPressed = [this, pack] { changeCart(pack, true); };
    if (inCart)
        main.onPressed = [] {};
    auto* button = new VantorAuraElevatedButton(main);
    button->setObjectName(QStringLiteral("packButton"));
    button->setEnabled(!busy);
    row->addWidget(button, 1);
    if (inCart)
        row->addWidget(iconButton(VantorAuraIcons::plus, "add", [this, pack] { changeCart(pack, true); }));
    return bar;
}

}  // namespace kestrova
