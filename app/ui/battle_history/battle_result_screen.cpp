#include "ui/battle_history/battle_result_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "router/stack_router.h"
#include "theme/borders/dialog_border.h"
#include "theme/gradients.h"
#include "theme/vantor_aura_icons.h"
#include "ui/battle_history/battle_history_state.h"
#include "ui/battle_history/battle_result_parts.h"
#include "ui/battle_history/battle_result_style.h"
#include "widgets/glyph_view.h"
#include "widgets/kept_picture.h"
#include "widgets/text_label.h"
#include "widgets/text_link_button.h"
#include "widgets/vantor_aura/buttons/squared_icon_button.h"
#include "widgets/vantor_aura/divider.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace style = battle_result_style;

// The dialog's frame, drawn beneath its rows. Inside its cut corners and its edge it is a plain
// opaque fill, a widget of its own: what moves beneath the dialog (the running line of a won
// battle) then repaints around it, not through every row of the dialog.
class DialogPanel : public QWidget {
public:
    DialogPanel() : _fill(new QWidget(this)) {
        _fill->setObjectName(QStringLiteral("resultDialogFill"));
        _fill->setAutoFillBackground(true);
        QPalette colours = _fill->palette();
        colours.setColor(QPalette::Window, palette::dialogFill);
        _fill->setPalette(colours);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        _fill->setGeometry(rect());
        _fill->setMask(fillMask(size()));
        _fill->lower();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        _picture.paint(*this, painter, [this](QPainter& into) {
            into.setRenderHint(QPainter::Antialiasing);
            const DialogBorder border(palette::dialogFill, BorderSide::solid(palette::mint, 1));
            border.paint(into, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        });
    }

private:
    // Inside the frame's line and its cut corners (DialogBorder's shape), the cuts followed in a few
    // steps: a region with a rectangle per row of a slanted edge makes every repaint clipped by it
    // (the running line's, many times a second) allocate and free clip spans by the megabyte. The
    // panel beneath paints the same fill over the few pixels the steps leave out.
    static QRegion fillMask(QSize size) {
        const int l = kEdge, t = kEdge, r = size.width() - kEdge, b = size.height() - kEdge;
        QRegion inside(QRect(QPoint(l, t + kBandHeight), QPoint(r - 1, b - kBandHeight - 1)));
        for (int step = 0; step < kCornerSteps; ++step) {
            // A band of rows along each cut, starting right of the slant at the band's outer edge.
            const int from = kBandHeight * step / kCornerSteps, to = kBandHeight * (step + 1) / kCornerSteps;
            const int inset = (kBandWidth * (kCornerSteps - step) + kCornerSteps - 1) / kCornerSteps;
            inside += QRect(QPoint(l + inset, t + from), QPoint(r - 1, t + to - 1));
            inside += QRect(QPoint(l, b - to), QPoint(r - 1 - inset, b - from - 1));
        }
        return inside;
    }

    // Clear of the frame's soft edges.
    static constexpr int kEdge = 2;
    static constexpr int kCornerSteps = 4;
    static constexpr int kBandWidth = 47 + 2 * kEdge;
    static constexpr int kBandHeight = 24 + 2 * kEdge;
    QWidget* _fill;
    KeptPicture _picture;
};

}  // namespace

void BattleResultScreen::later(const QString& where, std::function<void()> action) {
    QTimer::singleShot(0, this, [where, action = std::move(action)] { guarded(where, action); });
}

BattleResultScreen::Barrier BattleResultScreen::historyBarrier() {
    return Barrier{withAlpha(style::historyBarrier, style::kHistoryBarrierAlpha), true};
}

BattleResultScreen::BattleResultScreen(AppServices& services, QString publicId, std::function<void()> onClose,
                                       Barrier barrier, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _onClose(std::move(onClose)),
      _barrier(barrier),
      _state(new BattleResultState(services.api, services.session, std::move(publicId), this)) {
    setObjectName(BattleResultRoute::kName);
    _panel = new DialogPanel;
    _panel->setParent(this);
    _panel->setObjectName(QStringLiteral("resultDialog"));
    _panel->setFixedWidth(style::kDialog.width());
    auto* column = new QVBoxLayout(_panel);
    column->setContentsMargins(32, 24, 32, 20);
    column->setSpacing(0);

    _close = new VantorAuraSquaredIconButton(
        {.icon = ButtonIcon::of(VantorAuraIcons::close, 20), .hoverColor = {}, .color = {}, .onPressed = [this] {
             later(QStringLiteral("battle result close"), [this] { close(); });
         }});
    _close->setParent(this);
    _close->setObjectName(QStringLiteral("closeButton"));

    rebuild();
    connect(_state, &BattleResultState::battleChanged, this, &BattleResultScreen::rebuild);
    runDetached(_state, _state->fetchBattle(), QStringLiteral("battle result"));
}

BattleResultScreen::~BattleResultScreen() = default;

const QString& BattleResultScreen::publicId() const {
    return _state->publicId();
}

bool BattleResultScreen::isLoading() const {
    return _state->battle().isLoading();
}

const std::optional<Battle>& BattleResultScreen::battle() const {
    return _state->battle().value();
}

QString BattleResultScreen::title() const {
    return battle_texts::resultTitle(isLoading(), battle());
}

void BattleResultScreen::close() {
    if (_onClose) {
        _onClose();
        return;
    }
    closeDialog();
}

void BattleResultScreen::closeDialog() {
    _services.router.popPage(this);
}

void BattleResultScreen::showHelp() {
    StackRouter& router = _services.router;
    router.popPage(this);
    runDetached(&router, router.navigate(AppRouter::dashboardPath(FaqRoute::kName)), QStringLiteral("score help"));
}

void BattleResultScreen::hoverReward(std::optional<int> index, QPoint position) {
    if (index && *index != 0 && *index != 1)
        index.reset();
    _hovered = index;
    _tooltipPosition = index ? position : QPoint();
    buildTooltip();
}

void BattleResultScreen::paintEvent(QPaintEvent*) {
    // A clear barrier draws nothing: a fill of the whole window costs even when it changes nothing.
    if (_barrier.color.alpha() == 0)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), _barrier.color);
}

void BattleResultScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void BattleResultScreen::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // After the click is over: closing takes this view away.
    if (_barrier.closes && !_panel->geometry().contains(event->position().toPoint()))
        later(QStringLiteral("battle result barrier"), [this] { closeDialog(); });
}

void BattleResultScreen::keyPressEvent(QKeyEvent* event) {
    // Escape closes it where a press beside the panel would.
    if (event->key() != Qt::Key_Escape)
        return QWidget::keyPressEvent(event);
    event->accept();
    if (_barrier.closes)
        later(QStringLiteral("battle result escape"), [this] { closeDialog(); });
}

void BattleResultScreen::buildTooltip() {
    if (_tooltip) {
        _tooltip->hide();
        _tooltip->deleteLater();
        _tooltip = nullptr;
    }
    _tooltip = resultTooltip(battle(), _hovered, this);
    _tooltip->show();
    place();
}

void BattleResultScreen::place() {
    // The metrics at their full height when the window has room, else at what is left.
    const int least = _panel->layout()->minimumSize().height();
    const int wanted = least - style::kMetricsMinHeight + style::kMetricsHeight;
    _panel->setFixedHeight(qMax(least, qMin(wanted, height() - 2 * style::kWindowMargin)));
    const QPoint centre = rect().center();
    _panel->move(centre - QPoint(_panel->width() / 2, _panel->height() / 2));
    const QSize closeSize = _close->sizeHint();
    _close->resize(closeSize);
    // Over the dialog's top-right corner, where the designed dialog has it.
    const QPoint corner = _panel->geometry().topRight();
    _close->move(corner + style::kCloseFromCorner - QPoint(closeSize.width() / 2, closeSize.height() / 2));
    _close->raise();
    if (_tooltip) {
        _tooltip->move(_tooltipPosition.x() - _tooltip->width() / 2,
                       _tooltipPosition.y() - style::kTooltipLift - _tooltip->height());
        _tooltip->raise();
    }
}

void BattleResultScreen::rebuild() {
    auto* column = static_cast<QVBoxLayout*>(_panel->layout());
    if (_body) {
        _body->hide();
        _body->deleteLater();
    }
    _body = new QWidget;
    auto* rows = new QVBoxLayout(_body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    const QColor rule = withAlpha(style::divider, style::kDividerAlpha);
    titleRow->addWidget(new VantorAuraDivider(rule), 1);
    auto* titleLabel = textLabel(title(), style::title(), {.alignment = Qt::AlignCenter, .format = Qt::PlainText});
    titleLabel->setObjectName(QStringLiteral("resultTitle"));
    titleRow->addWidget(titleLabel);
    titleRow->addWidget(new VantorAuraDivider(rule), 1);
    rows->addLayout(titleRow);

    // While the battle is asked for, only the title.
    if (isLoading()) {
        rows->addStretch(1);
        column->addWidget(_body);
        _body->show();
        buildTooltip();
        place();
        return;
    }
    const std::optional<Account>& account = _state->account();
    const battle_texts::Sides sides =
        battle() ? battle_texts::splitScores(*battle(), account ? account->id() : std::nullopt) : battle_texts::Sides{};
    rows->addWidget(resultScoreHeader(sides));
    rows->addWidget(resultMetrics(battle(), sides), 1);

    _help = new TextLinkButton({.text = QStringLiteral("Entenda a pontuação"),
                                .style = style::helpLink(),
                                .icon = VantorAuraIcons::help,
                                .onPressed = [this] { later(QStringLiteral("score help"), [this] { showHelp(); }); }});
    _help->setObjectName(QStringLiteral("helpButton"));
    rows->addWidget(_help, 0, Qt::AlignHCenter);
    rows->addWidget(resultRewards(battle(), [this](int index, QWidget* box, std::optional<QPoint> at) {
        if (at)
            hoverReward(index, box->mapTo(this, *at));
        else
            hoverReward(std::nullopt);
    }));
    column->addWidget(_body);
    _body->show();  // now, so that the dialog is measured with it
    buildTooltip();
    place();
}

}  // namespace kestrova
