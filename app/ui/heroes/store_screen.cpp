/*
 * Shows the hero store: a banner that leads to the coin packs, a heading, and a grid of hero cards
 * rebuilt whenever HeroStoreState reports new heroes. A card's press opens one buy dialog on the
 * root router. Its buttons go to the state's buy, followBuying keeps them enabled to match the
 * chosen hero's prices and the running purchase, and the end of a purchase closes the dialog. The
 * dialog pointer is the shared state: it is set while the dialog is shown and cleared when it
 * closes, and the button getters return null without it.
 */
#include "ui/heroes/store_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "router/stack_router.h"
#include "ui/dashboard/blurred_backdrop.h"
#include "ui/heroes/heroes_style.h"
#include "ui/heroes/store_buy_dialog.h"
#include "ui/heroes/store_parts.h"
#include "widgets/feedback/failure_notice.h"
#include "widgets/screen_action.h"
#include "widgets/text_label.h"
#include "widgets/thin_scroll_bar.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace kestrova {

namespace {

namespace style = heroes_style;

constexpr int kBannerStroke = 2;
const QString kCatalogueFailed = QStringLiteral("Tivemos um problema ao listar os heróis. Tente novamente.");

// --- the banner ---

class StoreBanner : public QWidget {
public:
    StoreBanner(VantorAuraElevatedButton*& button, std::function<void()> onBuy, QWidget* parent = nullptr)
        : QWidget(parent) {
        // `button` is an out-parameter: the caller's pointer is set to the banner's buy button.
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
        // Made last and raised on each resize, so it paints over the banner's laid-out children.
        _frame = new store_parts::SlicedFrame(kBannerStroke, 128, this);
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
        // The fill and the picture are clipped to the sliced outline inside the stroke, and the
        // picture is stretched to that inner rectangle.
        const QRectF inner = QRectF(rect()).adjusted(kBannerStroke, kBannerStroke, -kBannerStroke, -kBannerStroke);
        const QPainterPath outline = store_parts::slicedPath(inner);
        painter.setClipPath(outline);
        painter.fillPath(outline, style::bannerFill);
        // Loaded once, on the first paint of any banner.
        static const QPixmap picture(QStringLiteral(":/assets/images/banner-mid-cash.png"));
        painter.drawPixmap(inner, picture, QRectF(picture.rect()));
    }

private:
    QWidget* _frame;
};

// The cards laid out as many across as fit at most 285 wide, each keeping 285 to 322.
class CardGrid : public QWidget {
public:
    explicit CardGrid(const QList<HeroStoreCard*>& cards, QWidget* parent = nullptr) : QWidget(parent), _cards(cards) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    // Rows round up, so 7 cards in 3 columns make 3 rows; the height is the rows times the cell
    // height plus the spacing between rows, and 0 when there are no cards.
    int heightForWidth(int width) const override {
        const Cells cells = cellsFor(width);
        const int rows = int((_cards.size() + cells.columns - 1) / cells.columns);
        return rows == 0 ? 0 : rows * cells.height + (rows - 1) * style::kStoreSpacing;
    }
    QSize sizeHint() const override { return QSize(style::kStoreCard.width(), heightForWidth(width())); }

    // Cells are placed at column times (cell width plus spacing), and the grid's minimum height
    // follows the rows' total so the scroll area's content takes it; it is set only when it
    // changes.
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
        // Columns round up and number at least one, and cells are at least one pixel wide: for a
        // card taken as 285 wide with a spacing of 15, a width of 900 gives ceil(900/300) = 3
        // columns, cells (900 - 30) / 3 = 290 wide and 290 times the card's height over 285,
        // rounded; a width of 610 also gives 3 columns, with cells about 193 wide.
        const int columns = std::max(1, int(std::ceil(qreal(width) / (style::kStoreCard.width() + spacing))));
        const qreal cell = std::max<qreal>(1, (width - spacing * (columns - 1)) / qreal(columns));
        return {columns, cell, int(std::lround(cell * style::kStoreCard.height() / qreal(style::kStoreCard.width())))};
    }

    // Refers to the screen's own card list, so rebuilt cards are laid out without being passed in
    // again.
    const QList<HeroStoreCard*>& _cards;
};

}  // namespace

// --- the screen ---

StoreScreen::StoreScreen(AppServices& services, StackRouter& router, QWidget* parent)
    : QWidget(parent), _services(services), _router(router), _state(new HeroStoreState(services.api, services.session, this)) {
    setObjectName(StoreRoute::kName);
    new BlurredBackdrop(style::kStoreBlur, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    _scroll = scroll;
    // Resizable, so the content takes the viewport's width, which the grid uses to pick its
    // columns.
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
        // The coroutine lambda is invoked at once and gets the router as a parameter, which the
        // coroutine frame keeps; captures of the temporary lambda would not outlive its first
        // suspension.
        runDetached(
            this,
            [](StackRouter& router) -> QCoro::Task<> {
                co_await router.navigate(AppRouter::dashboardPath(CoinPurchaseRoute::kName));
            }(_router),
            QStringLiteral("coin packs"));
    });
    banner->setObjectName(QStringLiteral("banner"));
    column->addWidget(banner, 0, Qt::AlignLeft);
    QWidget* heading = store_parts::headingRow(QStringLiteral("NAVEGUE PELA LOJA"), style::heading());
    heading->setObjectName(QStringLiteral("heading"));
    column->addWidget(heading);
    _grid = new CardGrid(_cards);
    _grid->setObjectName(QStringLiteral("cards"));
    column->addWidget(_grid);
    column->addStretch(1);
    scroll->setWidget(content);

    connect(_state, &HeroStoreState::heroesChanged, this, [this] { rebuild(); });
    connect(_state, &HeroStoreState::catalogueFailed, this, [this](const Failure& failure) {
        tellFailure(this, failure, {.text = kCatalogueFailed, .duration = std::chrono::seconds(10)});
    });
    connect(_state, &HeroStoreState::heroesLoaded, this, &StoreScreen::heroesLoaded);
    connect(_state, &HeroStoreState::buyingChanged, this, [this](bool buying) {
        followBuying();
        Q_EMIT buyingChanged(buying);
    });
    connect(_state, &HeroStoreState::purchaseEnded, this, [this](bool bought) {
        // A purchase that went through is handed with the dialog to finishWhenGone; the dialog is
        // closed whether or not the purchase went through.
        if (bought)
            finishWhenGone(_state->purchase(), _dialog);
        closeBuyModal();
    });
    // Started only after the connections are made, so no signal of the first load is missed.
    _state->start();
}

StoreScreen::~StoreScreen() {
    // The dialog lies on the root router, above the store: it goes too, once the router is done.
    if (!_dialog)
        return;
    // The dialog is the timer's context, so the pop does not run if the dialog is deleted first;
    // root is a plain pointer because this screen is gone by then.
    const QPointer<DefaultAlertDialog> dialog = _dialog;
    AppRouter* root = &_services.router;
    QTimer::singleShot(0, dialog,
                       [root, dialog] { guarded(QStringLiteral("buy dialog"), [&] { root->popPage(dialog); }); });
}

HeroStoreCard* StoreScreen::card(int index) const {
    // Null outside the cards' range.
    return index >= 0 && index < _cards.size() ? _cards[index] : nullptr;
}

DefaultAlertDialog* StoreScreen::buyDialog() const {
    return _dialog;
}
VantorAuraElevatedButton* StoreScreen::coinBuyButton() const {
    // The button pointers stay set after the dialog closes, so they are given out only while
    // _dialog is set.
    return _dialog ? _coinBuy : nullptr;
}
VantorAuraElevatedButton* StoreScreen::gemBuyButton() const {
    return _dialog ? _gemBuy : nullptr;
}
VantorAuraElevatedButton* StoreScreen::closeBuyButton() const {
    return _dialog ? _closeBuy : nullptr;
}

void StoreScreen::resizeEvent(QResizeEvent*) {
    // The cards are laid out again on each resize of the screen.
    layoutCards();
}

QCoro::Task<> StoreScreen::openBuyModal(Hero hero) {
    // One dialog at a time: a press while one is shown does nothing.
    if (_dialog)
        co_return;
    const Liveness alive = _life.liveness();
    // The actions hold a QPointer and do nothing once the screen is gone.
    const QPointer<StoreScreen> self(this);
    StoreBuyActions actions;
    actions.buy = [self, hero](const QString& currency) {
        if (self)
            runDetached(self, self->onBuyHero(hero, currency), QStringLiteral("hero purchase"));
    };
    actions.close = [self] {
        if (self)
            self->closeBuyModal();
    };
    // Outside presses and Escape are ignored while a purchase runs.
    actions.outside = [self] {
        if (self && !self->isBuying())
            self->closeBuyModal();
    };
    const StoreBuyDialog made = buildStoreBuyDialog(_services.heroes, hero, std::move(actions));
    _dialog = made.dialog;
    _coinBuy = made.coinBuy;
    _gemBuy = made.gemBuy;
    _closeBuy = made.closeBuy;
    // The hero is chosen before followBuying, which reads it to enable the buttons.
    _state->choose(hero);
    followBuying();
    const QPointer<DefaultAlertDialog> shownDialog(made.dialog);
    QCoro::Task<std::optional<QVariant>> shown = _services.router.pushDialog(made.dialog);
    // Resumes once the router has closed the dialog.
    co_await std::move(shown);
    // Cleared only while the screen lives and the dialog is still the one shown here, so no other
    // dialog's state is cleared.
    if (alive && _dialog == shownDialog) {
        _dialog.clear();
        _state->choose(std::nullopt);
    }
}

void StoreScreen::closeBuyModal() {
    // After the click that asked for it: the router may delete the dialog at once.
    QPointer<DefaultAlertDialog> dialog = _dialog;
    if (!dialog)
        return;
    // With this screen as the context the pop is dropped if the screen is deleted first; the
    // dialog pointer is checked again because the dialog may be gone by then.
    QTimer::singleShot(0, this, [this, dialog] {
        guarded(QStringLiteral("buy dialog"), [&] {
            if (dialog)
                _services.router.popPage(dialog);
        });
    });
}

QCoro::Task<> StoreScreen::onBuyHero(Hero hero, QString currency) {
    // A purchase that went through is told and reaches the header also when this page has gone.
    QCoro::Task<> buying = _state->buy(std::move(hero), std::move(currency), paymentWord(window()));
    co_await std::move(buying);
}

void StoreScreen::followBuying() {
    // A currency the hero has no price in cannot be chosen; nothing can while a purchase runs.
    const std::optional<Hero>& hero = _state->chosen();
    if (!_dialog || !hero)
        return;
    const bool buying = _state->isBuying();
    if (_coinBuy)
        _coinBuy->setEnabled(!buying && hero->priceCoins().has_value());
    if (_gemBuy)
        _gemBuy->setEnabled(!buying && hero->priceGems().has_value());
    if (_closeBuy)
        _closeBuy->setEnabled(!buying);
}

void StoreScreen::rebuild() {
    // Old cards are hidden at once and deleted on a later turn of the event loop.
    for (HeroStoreCard* card : std::as_const(_cards)) {
        card->hide();
        card->deleteLater();
    }
    _cards.clear();
    for (const Hero& hero : _state->heroes()) {
        auto* card = new HeroStoreCard(
            _services.heroes, hero, _state->hoveredHeroes().contains(hero),
            [this, hero] { runDetached(this, openBuyModal(hero), QStringLiteral("buy dialog")); },
            [this, hero](bool hovered) { _state->setHovered(hero, hovered); }, _grid);
        // Named card0, card1 and so on by its index, taken before it is appended.
        card->setObjectName(QStringLiteral("card%1").arg(_cards.size()));
        // Shown explicitly, because a child added to an already shown parent outside a layout
        // would otherwise stay hidden.
        card->show();
        _cards.append(card);
    }
    layoutCards();
}

void StoreScreen::layoutCards() {
    // _grid is only ever the CardGrid made in the constructor.
    static_cast<CardGrid*>(_grid)->arrange();
    _grid->updateGeometry();
    // The scroll area would learn of the new height two posted events later, after the new cards'
    // first paint (their artwork's, which may take long): until then the last rows lie cut off
    // below the content's old bottom. It sizes the content now.
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(_scroll, &request);
}

}  // namespace kestrova
