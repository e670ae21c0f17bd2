#include "ui/store/coin_purchase_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "core/async.h"
#include "core/log.h"
#include "models/decode_error.h"
#include "theme/vantor_aura_icons.h"
#include "ui/store/store_style.h"
#include "widgets/feedback/snack_bar.h"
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

namespace kestrova {

namespace {

namespace style = store_style;

// A pack card: a cut-corner frame over a dark gradient, brighter under the pointer.
class PackCard : public QWidget {
public:
    explicit PackCard(QWidget* parent = nullptr) : QWidget(parent) {
        setFixedSize(style::kPackCard);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void enterEvent(QEnterEvent*) override {
        _hovered = true;
        update();
    }
    void leaveEvent(QEvent*) override {
        _hovered = false;
        update();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(_hovered ? 1.0 : style::kIdleCardOpacity);
        const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
        const qreal cut = style::kPackCut;
        QPainterPath outline;
        outline.moveTo(box.left() + cut, box.top());
        outline.lineTo(box.right(), box.top());
        outline.lineTo(box.right(), box.bottom() - cut);
        outline.lineTo(box.right() - cut, box.bottom());
        outline.lineTo(box.left(), box.bottom());
        outline.lineTo(box.left(), box.top() + cut);
        outline.closeSubpath();
        QLinearGradient fill(box.topLeft(), box.bottomLeft());
        fill.setColorAt(0, style::cardFrom);
        fill.setColorAt(1, style::cardTo);
        painter.fillPath(outline, fill);
        painter.setPen(QPen(style::cardStroke, 4));
        painter.drawPath(outline);
    }

private:
    bool _hovered = false;
};

// The pack's picture, fading out towards its bottom.
QLabel* packPicture() {
    QPixmap picture(QStringLiteral(":/assets/images/coins.png"));
    const int side = 140;
    picture = picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap faded(picture.size());
    faded.fill(Qt::transparent);
    {
        QPainter painter(&faded);
        painter.drawPixmap(0, 0, picture);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient mask(0, 0, 0, faded.height());
        mask.setColorAt(0.5, palette::black);
        mask.setColorAt(0.7, palette::transparent);
        painter.fillRect(faded.rect(), mask);
    }
    auto* label = new QLabel;
    label->setPixmap(faded);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

CoinPurchaseScreen::CoinPurchaseScreen(AppServices& services, StackRouter& router, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      _gemPackRepository(services.api, this),
      _shoppingCartRepository(services.api, this) {
    setObjectName(QStringLiteral("CoinPurchaseRoute"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    outer->addWidget(scroll);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(style::kPageMargin);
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
    scroll->setWidget(content);
    rebuild();

    runDetached(this, fetchGemPacks(), QStringLiteral("coin packs"));
    runDetached(this, fetchShoppingCart(), QStringLiteral("cart"));
}

QWidget* CoinPurchaseScreen::packCard(int index) const {
    QLayoutItem* item = _grid->itemAt(index);
    return item != nullptr ? item->widget() : nullptr;
}

QCoro::Task<> CoinPurchaseScreen::fetchGemPacks() {
    const Liveness alive = _life.liveness();
    try {
        std::vector<GemPack> packs = co_await _gemPackRepository.getGemPacks();
        if (!alive)
            co_return;
        _packs = std::move(packs);
        rebuild();
    } catch (const CustomApiError&) {
        // The HTTP layer has shown it; the page keeps what it had.
    }
}

QCoro::Task<> CoinPurchaseScreen::fetchShoppingCart() {
    const Liveness alive = _life.liveness();
    try {
        const ShoppingCart cart = co_await _shoppingCartRepository.retrieveShoppingCart();
        if (alive)
            applyCart(cart);
    } catch (const CustomApiError&) {
    }
}

QCoro::Task<> CoinPurchaseScreen::changeCart(GemPack pack, bool add) {
    const Liveness alive = _life.liveness();
    const qint64 id = *pack.id();
    _busyPacks.insert(id);
    rebuild();
    std::exception_ptr fault;
    try {
        // Two awaits, not one in each arm of a conditional: GCC 12 destroys such a temporary twice.
        std::optional<ShoppingCart> cart;
        if (add)
            cart = co_await _shoppingCartRepository.addItem(pack);
        else
            cart = co_await _shoppingCartRepository.removeItem(id);
        if (alive)
            applyCart(*cart);
    } catch (const CustomApiError&) {
    } catch (...) {
        fault = std::current_exception();
    }
    if (!alive)
        co_return;
    _busyPacks.remove(id);
    rebuild();
    if (fault)
        std::rethrow_exception(fault);
}

void CoinPurchaseScreen::applyCart(const ShoppingCart& cart) {
    try {
        _contents = CartContents(cart);
    } catch (const DecodeError& error) {
        logLine(QStringLiteral("Carrinho ilegível: ") + error.message());
        throwUnexpectedErrorSnackBar(this);
        return;
    }
    _cart = cart;
    _cartLoaded = true;
    rebuild();
}

void CoinPurchaseScreen::onAddItem(const GemPack& pack) {
    if (!pack.id() || _busyPacks.contains(*pack.id()))
        return;
    runDetached(this, changeCart(pack, true), QStringLiteral("cart item"));
}

void CoinPurchaseScreen::onRemoveItem(const GemPack& pack) {
    if (!pack.id() || _busyPacks.contains(*pack.id()))
        return;
    runDetached(this, changeCart(pack, false), QStringLiteral("cart item"));
}

void CoinPurchaseScreen::goToShoppingCart() {
    runDetached(
        this, [](StackRouter& router) -> QCoro::Task<> { co_await router.push(ShoppingCartRoute()); }(_router),
        QStringLiteral("cart page"));
}

void CoinPurchaseScreen::rebuild() {
    clearLayout(_grid);
    const int columns = 4;
    for (std::size_t i = 0; i < _packs.size(); ++i)
        _grid->addWidget(buildStoreItem(_packs[i]), int(i) / columns, int(i) % columns);
    _continue->setVisible(!_contents.isEmpty());
    Q_EMIT updated();
}

QWidget* CoinPurchaseScreen::buildStoreItem(const GemPack& pack) {
    auto* card = new PackCard;
    card->setObjectName(QStringLiteral("pack%1").arg(pack.id().value_or(0)));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 20, 20, 20);
    column->addWidget(packPicture(), 1);
    column->addWidget(textLabel(QStringLiteral("%1 MOEDAS").arg(pack.amount().value_or(0)), style::packCoins(),
                                {.alignment = Qt::AlignCenter}));
    column->addWidget(buildAddToCart(pack));
    return card;
}

QWidget* CoinPurchaseScreen::buildAddToCart(const GemPack& pack) {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    const int quantity = _contents.quantityOf(pack);
    const bool inCart = quantity > 0;
    const bool busy = pack.id() && _busyPacks.contains(*pack.id());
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
        row->addWidget(iconButton(VantorAuraIcons::minus, "remove", [this, pack] { onRemoveItem(pack); }));
    VantorAuraElevatedButton::Params main;
    main.child = inCart ? QString::number(quantity) : pack.price().value_or(Money()).brl();
    main.color = inCart ? style::packInCart : style::packForSale;
    main.contrastColor = inCart ? style::onPackInCart : style::onPackForSale;
    if (!inCart && !busy)
        main.onPressed = [this, pack] { onAddItem(pack); };
    if (inCart)
        main.onPressed = [] {};
    auto* button = new VantorAuraElevatedButton(main);
    button->setObjectName(QStringLiteral("packButton"));
    button->setEnabled(!busy);
    row->addWidget(button, 1);
    if (inCart)
        row->addWidget(iconButton(VantorAuraIcons::plus, "add", [this, pack] { onAddItem(pack); }));
    return bar;
}

}  // namespace kestrova
