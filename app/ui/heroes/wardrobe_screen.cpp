#include "ui/heroes/wardrobe_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "core/async.h"
#include "core/log.h"
#include "router/stack_router.h"
#include "theme/gradients.h"
#include "ui/heroes/heroes_style.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/custom_paints/gradient_border_painter.h"
#include "widgets/feedback/failure_notice.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/rive/store_skin_rive.h"
#include "widgets/screen_action.h"
#include "widgets/scroll_list.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/divider.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace style = heroes_style;

// The right-hand panel: its top-left corner cut.
class WardrobePanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        const QList<QPointF>& points = style::wardrobeOutline();
        outline.moveTo(points[0].x() * width(), points[0].y() * height());
        for (qsizetype i = 1; i < points.size(); ++i)
            outline.lineTo(points[i].x() * width(), points[i].y() * height());
        outline.closeSubpath();
        painter.fillPath(outline, style::wardrobePanel);
    }
};

// One owned hero: a gradient frame (green equipped, gold selected, grey otherwise) over a fill that
// darkens while a change is pending.
class InventoryItemCustom : public QWidget {
public:
    InventoryItemCustom(RiveAssetCache& heroes, const AccountHero& entry, bool selected, bool unsaved, bool equipped,
                        std::function<void()> onTap, QWidget* parent = nullptr)
        : QWidget(parent), _selected(selected), _unsaved(unsaved), _equipped(equipped), _onTap(std::move(onTap)) {
        // A 250 tile fitted into its square cell of the three-column grid.
        const int cell = (style::kPanelWidth - 2 * style::kPanelSide - 2 * style::kTileGap) / 3;
        setFixedSize(std::min(cell, int(style::kTile)), std::min(cell, int(style::kTile)));
        setCursor(Qt::PointingHandCursor);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(8, 8, 8, 8);
        const std::optional<Hero>& hero = entry.hero();
        if (hero && hero->artboardName()) {
            auto* skin = new StoreSkinRive(heroes, {.artboardName = *hero->artboardName(), .active = false});
            skin->setObjectName(*hero->artboardName());
            skin->setAttribute(Qt::WA_TransparentForMouseEvents);
            layout->addWidget(skin);
        } else {
            auto* spinner = new CircularProgressIndicator(24, 2, palette::white);
            spinner->setObjectName(QStringLiteral("tileSpinner"));
            layout->addWidget(spinner, 0, Qt::AlignCenter);
        }
    }

protected:
    void mouseReleaseEvent(QMouseEvent*) override {
        if (_onTap)
            _onTap();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF inner(0, 0, width() - 1, height() - 1);
        QPainterPath clip;
        clip.addRoundedRect(inner, style::kTileRadius, style::kTileRadius);
        QLinearGradient fill(inner.topLeft(), inner.bottomLeft());
        if (_unsaved) {
            fill.setColorAt(0, withAlpha(hero_colors::tileFillTop, int(0.095 * 255)));
            fill.setColorAt(1, hero_colors::tileFillDark);
        } else {
            fill.setColorAt(0, withAlpha(hero_colors::tileFillTop, 0));
            fill.setColorAt(1, hero_colors::tileFillGreen);
        }
        painter.fillPath(clip, fill);
        const LinearGradient& frame = _equipped   ? obtainedGradient()
                                      : _selected ? selectedGradient()
                                                  : commonGradient();
        GradientBorderPainter(frame, style::kTileStroke, BorderShape::roundedSquare, style::kTileRadius)
            .paint(painter, QSizeF(size()));
    }

private:
    bool _selected;
    bool _unsaved;
    bool _equipped;
    std::function<void()> _onTap;
};

// Where the equipped hero stands in the inventory; the first entry when it is not there.
int equippedPosition(const WardrobeData& data) {
    const auto& equipped = data.account.equippedHero();
    if (!equipped || !equipped->hero() || !equipped->hero()->id())
        return 0;
    for (std::size_t i = 0; i < data.inventory.size(); ++i)
        if (data.inventory[i].hero() && data.inventory[i].hero()->id() == equipped->hero()->id())
            return int(i);
    return 0;
}

std::optional<std::int64_t> equippedEntryId(const std::optional<Account>& account) {
    if (!account || !account->equippedHero())
        return std::nullopt;
    return account->equippedHero()->id();
}

}  // namespace

WardrobeScreen::WardrobeScreen(AppServices& services, StackRouter& router, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      _state(new WardrobeState(services.api, services.session, QPointer<QObject>(this), this)),
      _action(new ScreenAction(this, &_state->equipping())) {
    setObjectName(WardrobeRoute::kName);
    _spinner = new CircularProgressIndicator(32, 3, palette::white, this);

    _preview = new StoreSkinRive(services.heroes, {}, this);
    _preview->setObjectName(QStringLiteral("preview"));
    _preview->hide();

    _panel = new WardrobePanel(this);
    _panel->setObjectName(QStringLiteral("panel"));
    auto* panelColumn = new QVBoxLayout(_panel);
    panelColumn->setContentsMargins(style::kPanelSide, 24, style::kPanelSide, 0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, style::kGridBottom);
    column->setSpacing(0);
    column->addWidget(new VantorAuraDivider(palette::white));
    column->addWidget(
        textLabel(QStringLiteral("Seu inventário"), style::wardrobeTitle(), {.alignment = Qt::AlignCenter}));
    column->addWidget(new VantorAuraDivider(palette::white));
    column->addSpacing(7);
    column->addWidget(textLabel(QStringLiteral("Heróis"), style::wardrobeHeading()));
    _tiles = new QWidget;
    _grid = new QGridLayout(_tiles);
    _grid->setContentsMargins(0, 0, 0, 0);
    _grid->setSpacing(style::kTileGap);
    column->addWidget(_tiles);
    column->addStretch(1);
    scroll->setWidget(content);
    panelColumn->addWidget(scroll, 1);

    auto* bar = new QWidget;
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(0, 8, 0, 24);
    buttons->setSpacing(16);
    VantorAuraElevatedButton::Params cancel;
    cancel.child = QStringLiteral("Cancelar alterações");
    cancel.color = style::cancelFill;
    cancel.contrastColor = palette::white;
    cancel.onPressed = [this] {
        runDetached(
            this,
            [](StackRouter& router) -> QCoro::Task<> {
                co_await router.navigate(AppRouter::dashboardPath(LobbyRoute::kName));
            }(_router),
            QStringLiteral("wardrobe cancel"));
    };
    _cancel = new VantorAuraElevatedButton(cancel);
    _cancel->setObjectName(QStringLiteral("cancel"));
    _save = new VantorAuraElevatedButton({.color = style::saveFill, .contrastColor = style::onSave});
    _save->setObjectName(QStringLiteral("save"));
    buttons->addWidget(_cancel, 1);
    buttons->addWidget(_save, 1);
    panelColumn->addWidget(bar);
    _panel->hide();

    connect(_action, &ScreenAction::busyChanged, this, [this] { rebuild(); });
    rebuild();
    connect(_state, &WardrobeState::read, this, &WardrobeScreen::takeData);
    connect(_state, &WardrobeState::equipped, this, [this](const AccountHero& entry, const Account& account) {
        _account = account;
        rebuild();
        const QString name = entry.hero() && entry.hero()->name() ? *entry.hero()->name() : QString();
        throwSnackBar(this, name + QStringLiteral(" equipado com sucesso!"), feedback_colors::success, palette::white,
                      style::kEquippedSnack);
    });
    connect(_state, &WardrobeState::equipFailed, this, [this](const Failure& failure) {
        // The bar reads the error's own message: the HTTP client has shown the back end's detail.
        Failure told = failure;
        if (failure.error)
            told.text = QString::fromUtf8(failure.error->what());
        tellFailure(this, told, {.lead = QStringLiteral("Falha ao equipar: ")});
    });
    runDetached(this, _state->load(), QStringLiteral("wardrobe"));
}

bool WardrobeScreen::hasUnsavedChange() const {
    if (_inventory.empty() || _selected < 0 || _selected >= int(_inventory.size()))
        return false;
    const std::optional<std::int64_t> equipped = equippedEntryId(_account);
    return !equipped || _inventory[std::size_t(_selected)].id() != equipped;
}

bool WardrobeScreen::isEquipped(int index) const {
    const std::optional<std::int64_t> equipped = equippedEntryId(_account);
    return equipped && index >= 0 && index < int(_inventory.size()) && _inventory[std::size_t(index)].id() == equipped;
}

QWidget* WardrobeScreen::tile(int index) const {
    QLayoutItem* item = _grid->itemAt(index);
    return item != nullptr ? item->widget() : nullptr;
}

void WardrobeScreen::resizeEvent(QResizeEvent*) {
    _spinner->adjustSize();
    _spinner->move((width() - _spinner->width()) / 2, (height() - _spinner->height()) / 2);
    _panel->setGeometry(width() - style::kPanelWidth, style::kPanelTop, style::kPanelWidth,
                        height() - style::kPanelTop);
    // Where the dashboard frame keeps its own figure on this page, hidden.
    _preview->setGeometry(style::kPreviewFromBottomLeft.x(),
                          height() - style::kPreviewFromBottomLeft.y() - style::kPreview.height(),
                          style::kPreview.width(), style::kPreview.height());
}

void WardrobeScreen::takeData() {
    _loading = false;
    const Loadable<WardrobeData>& data = _state->data();
    if (const std::optional<Failure>& failure = data.failure()) {
        logLine(QStringLiteral("Wardrobe not loaded: ") + failure->text);
        tellFailure(this, *failure, {.text = QStringLiteral("Tivemos um problema ao carregar os dados.")});
    } else {
        _inventory = data.value()->inventory;
        _catalogue = data.value()->catalogue;
        _account = data.value()->account;
        _selected = equippedPosition(*data.value());
    }
    rebuild();
    Q_EMIT loaded();
}

void WardrobeScreen::onEquipVisual(int index) {
    _selected = index;
    rebuild();
}

QCoro::Task<> WardrobeScreen::onSaveEquipped() {
    if (_inventory.empty() || _action->isBusy())
        co_return;
    if (_selected < 0 || _selected >= int(_inventory.size()))
        co_return;
    const AccountHero entry = _inventory[std::size_t(_selected)];
    if (!entry.id()) {
        throwSnackBar(this, QStringLiteral("Erro: Herói selecionado é inválido."), feedback_colors::error,
                      palette::white);
        co_return;
    }
    const Liveness alive = _action->liveness();
    QCoro::Task<> equipping = _state->equip(entry);
    co_await std::move(equipping);
    if (alive)
        Q_EMIT saved();
}

void WardrobeScreen::rebuild() {
    _spinner->setVisible(_loading);
    _panel->setVisible(!_loading);
    clearLayout(_grid);
    const bool unsaved = hasUnsavedChange();
    for (std::size_t i = 0; i < _inventory.size(); ++i) {
        const int index = int(i);
        auto* tile = new InventoryItemCustom(_services.heroes, _inventory[i], index == _selected, unsaved,
                                             isEquipped(index), [this, index] { onEquipVisual(index); });
        tile->setObjectName(QStringLiteral("tile%1").arg(index));
        _grid->addWidget(tile, index / 3, index % 3);
    }
    // The preview: the selected hero, animated, where the frame's own figure stood.
    const bool inside = _selected >= 0 && _selected < int(_inventory.size());
    const std::optional<Hero> hero = inside ? _inventory[std::size_t(_selected)].hero() : std::nullopt;
    const bool previewed = !_loading && hero && hero->artboardName();
    if (previewed && _preview->params().artboardName != *hero->artboardName())
        _preview->setParams({.artboardName = *hero->artboardName(),
                             .active = true,
                             .stateMachineName = QStringLiteral("State Machine 1"),
                             .onInit = {}});
    _preview->setVisible(previewed);
    // A save is disabled while its request runs.
    const bool busy = _action->isBusy();
    VantorAuraElevatedButton::Params save = _save->params();
    save.child = unsaved ? QStringLiteral("Salvar") : QStringLiteral("Salvo");
    save.onPressed = {};
    if (unsaved && !busy)
        save.onPressed = [this] { runDetached(this, onSaveEquipped(), QStringLiteral("equip")); };
    _save->setParams(save);
    _save->setEnabled(unsaved && !busy);
}

}  // namespace kestrova
