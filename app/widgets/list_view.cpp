/*
 * Routes the pointer and keyboard for a list whose rows a ListDelegate paints, with no widget per
 * row. Three spots (hovered, pressed, focused) each hold a row and a zone name; moving one
 * repaints the row it leaves and the row it reaches, and painting reads them back through
 * activeZone and pressedZone. A click is a left press and release on the same enabled zone, or
 * Space or Enter on the focused button, and ends in zoneClicked. Each paint gathers the drawn and
 * the turning rows reported through notePainted, and the single-shot timer then repaints the
 * turning ones, so turning stops once none is drawn. ListHeader lays its titles out with the same
 * ListColumns, over the rows' viewport width only.
 */
#include "widgets/list_view.h"

#include "core/error_sink.h"
#include "widgets/thin_scroll_bar.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolTip>

namespace kestrova {

namespace {
// As often as the app's spinners turn.
constexpr int kFrameMs = 16;
// A wheel notch moves three of these, as in the app's other scrolling views.
constexpr int kScrollStep = 20;
}  // namespace

ListView::ListView(QWidget* parent) : QListView(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setLayoutMode(QListView::SinglePass);
    setResizeMode(QListView::Adjust);
    setAutoScroll(false);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    useThinScrollBar(this);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_Hover);
    _clock.start();
    // Single shot: paintEvent starts it again only when a drawn row turned, so one frame follows
    // each paint that had a spinner.
    _turning = new QTimer(this);
    _turning->setObjectName(QStringLiteral("turning"));
    _turning->setSingleShot(true);
    _turning->setInterval(kFrameMs);
    connect(_turning, &QTimer::timeout, this, [this] {
        // Copied, as the repaints it asks for clear and refill _animated.
        const QList<int> rows = _animated;
        for (int row : rows)
            updateRow(row);
    });
}

void ListView::setListDelegate(ListDelegate* delegate) {
    _delegate = delegate;
    setItemDelegate(delegate);
}

// A fitting list never scrolls itself and keeps a fixed height, taken from _rowsHeight, which
// updateGeometries keeps equal to the contents' height.
void ListView::setFitsRows(bool fits) {
    _fitsRows = fits;
    setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Preferred, fits ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    updateGeometry();
}

QSize ListView::sizeHint() const {
    if (!_fitsRows)
        return QListView::sizeHint();
    // The rows' height plus the insets above and below: rows of 300 with insets of 8 and 8 ask for
    // 316.
    const QMargins margins = viewportMargins();
    return QSize(QListView::sizeHint().width(), _rowsHeight + margins.top() + margins.bottom());
}

QSize ListView::minimumSizeHint() const {
    return _fitsRows ? QSize(QListView::minimumSizeHint().width(), sizeHint().height()) : QListView::minimumSizeHint();
}

QRect ListView::rowRect(int row) const {
    if (model() == nullptr || _delegate == nullptr || row < 0 || row >= model()->rowCount())
        return {};
    const QModelIndex index = model()->index(row, 0);
    // visualRect is the whole slot with its gaps; rowIn strips them. The empty rect for a row that
    // isn't there is what callers test with isNull.
    return _delegate->rowIn(visualRect(index), index);
}

std::vector<ListZone> ListView::zonesOf(int row) const {
    const QRect rect = rowRect(row);
    if (rect.isNull())
        return {};
    return _delegate->zones(rect, model()->index(row, 0));
}

std::optional<ListZone> ListView::zone(int row, const QString& name) const {
    for (ListZone& each : zonesOf(row))
        if (each.name == name)
            return std::move(each);
    return std::nullopt;
}

// The pointer wins over the keyboard. The focused zone counts only while the view holds focus, so
// it stays stored but unshown after focus leaves.
QString ListView::activeZone(int row) const {
    if (_hovered.row == row && !_hovered.zone.isEmpty())
        return _hovered.zone;
    if (_focused.row == row && hasFocus())
        return _focused.zone;
    return {};
}

QString ListView::pressedZone(int row) const {
    return _pressed.row == row ? _pressed.zone : QString();
}

qreal ListView::phase(int cycleMs) const {
    // Elapsed 1250 ms in a 1000 ms cycle gives 0.25; a cycle of 0 or less gives 0.
    return cycleMs > 0 ? qreal(_clock.elapsed() % cycleMs) / cycleMs : 0;
}

// Const with mutable lists, so a delegate's const paint can report each row it draws.
void ListView::notePainted(int row, bool animates) const {
    _painted.append(row);
    if (animates)
        _animated.append(row);
}

// After a model reset the stored rows may no longer exist, so the spots go with them.
void ListView::reset() {
    QListView::reset();
    forgetSpots();
}

void ListView::forgetSpots() {
    const int count = model() != nullptr ? model()->rowCount() : 0;
    _hovered = {};
    _pressed = {};
    // The keyboard stays where it was when that button is still there.
    if (_focused.row >= count || !zone(_focused.row, _focused.zone))
        _focused = {};
    viewport()->unsetCursor();
}

// Gives row -1 off every row, and the row with an empty zone over a row but none of its zones.
ListView::Spot ListView::spotAt(const QPoint& point) const {
    if (_delegate == nullptr)
        return {};
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return {};
    const QRect row = rowRect(index.row());
    // The gap between rows belongs to none.
    if (!row.contains(point))
        return {};
    const std::optional<ListZone> zone = _delegate->zoneAt(row, index, point);
    return {index.row(), zone ? zone->name : QString()};
}

void ListView::updateRow(int row) {
    if (model() != nullptr && row >= 0 && row < model()->rowCount())
        viewport()->update(visualRect(model()->index(row, 0)));
}

void ListView::moveSpot(Spot& spot, Spot to) {
    // Equal spots repaint nothing; updateRow ignores row -1, so leaving or reaching no row is
    // harmless.
    if (to == spot)
        return;
    const int before = spot.row;
    spot = std::move(to);
    updateRow(before);
    updateRow(spot.row);
}

void ListView::setHovered(Spot spot) {
    if (spot.zone.isEmpty())
        viewport()->unsetCursor();
    else
        viewport()->setCursor(Qt::PointingHandCursor);
    moveSpot(_hovered, std::move(spot));
}

void ListView::setPressed(Spot spot) {
    moveSpot(_pressed, std::move(spot));
}

void ListView::setFocused(Spot spot) {
    moveSpot(_focused, std::move(spot));
}

// The search runs from `from.row`, clamped into the list, to either end of it. In that row only,
// it starts just past `from.zone`; when the name is not found it starts at the row's first zone
// (forward) or last (backward). From the default spot going forward, row 0 is searched from its
// first zone; from {4, empty} going backward, row 4 is searched from its last zone.
ListView::Spot ListView::nextFocusable(Spot from, bool forward) const {
    if (model() == nullptr || _delegate == nullptr)
        return {};
    const int count = model()->rowCount();
    if (count == 0)
        return {};
    const int step = forward ? 1 : -1;
    for (int row = std::clamp(from.row, 0, count - 1); row >= 0 && row < count; row += step) {
        const std::vector<ListZone> zones = zonesOf(row);
        int start = forward ? 0 : int(zones.size()) - 1;
        if (row == from.row)
            for (int i = 0; i < int(zones.size()); ++i)
                if (zones[std::size_t(i)].name == from.zone)
                    start = i + step;
        for (int i = start; i >= 0 && i < int(zones.size()); i += step) {
            const ListZone& zone = zones[std::size_t(i)];
            if (zone.focusable && zone.enabled)
                return {row, zone.name};
        }
    }
    return {};
}

void ListView::click(Spot spot) {
    // Looked up again at click time, so a zone that went away or was disabled since the press is
    // not clicked.
    const std::optional<ListZone> target = zone(spot.row, spot.zone);
    if (!target || !target->enabled)
        return;
    guarded(QStringLiteral("list row"), [&] { Q_EMIT zoneClicked(spot.row, spot.zone); });
}

bool ListView::viewportEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
            setHovered(spotAt(static_cast<QHoverEvent*>(event)->position().toPoint()));
            break;
        case QEvent::HoverLeave:
        case QEvent::Leave:
            setHovered({});
            break;
        case QEvent::Resize:
            // The viewport's width is the rows' width; an aligned ListHeader repaints on this.
            Q_EMIT rowWidthChanged();
            break;
        case QEvent::ToolTip: {
            const auto* help = static_cast<QHelpEvent*>(event);
            const Spot spot = spotAt(help->pos());
            const std::optional<ListZone> target = zone(spot.row, spot.zone);
            // A tip guesses whether it is markup; made a paragraph of escaped text, it is shown as written.
            if (target && !target->toolTip.isEmpty())
                QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(target->toolTip), viewport(),
                                   target->rect);
            else
                QToolTip::hideText();
            // Taken here, so the base view shows no tip of its own for the row.
            return true;
        }
        default:
            break;
    }
    return QListView::viewportEvent(event);
}

void ListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const Spot spot = spotAt(event->position().toPoint());
        const std::optional<ListZone> target = zone(spot.row, spot.zone);
        // A press on no zone or a disabled one clears the pressed spot, so its release clicks
        // nothing.
        setPressed(target && target->enabled ? spot : Spot{});
    }
    QListView::mousePressEvent(event);
}

void ListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A second press, as a button takes it: the release after it clicks again.
    mousePressEvent(event);
}

void ListView::mouseReleaseEvent(QMouseEvent* event) {
    const Spot pressed = _pressed;
    // Cleared before the click, so the row repaints unpressed even when the release lands
    // elsewhere.
    setPressed({});
    QListView::mouseReleaseEvent(event);
    // Only a release over the very row and zone that were pressed clicks.
    if (event->button() == Qt::LeftButton && pressed.row >= 0 && spotAt(event->position().toPoint()) == pressed)
        click(pressed);
}

void ListView::mouseMoveEvent(QMouseEvent* event) {
    setHovered(spotAt(event->position().toPoint()));
    QListView::mouseMoveEvent(event);
}

void ListView::keyPressEvent(QKeyEvent* event) {
    const bool press = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Without a focused button the keys go to the base view.
    if (press && _focused.row >= 0) {
        event->accept();
        click(_focused);
        return;
    }
    QListView::keyPressEvent(event);
}

bool ListView::focusNextPrevChild(bool next) {
    if (hasFocus()) {
        // Tab moves between buttons inside the view; past the last (or before the first) focus
        // leaves the view.
        const Spot spot = nextFocusable(_focused, next);
        if (spot.row >= 0) {
            setFocused(spot);
            scrollTo(model()->index(spot.row, 0));
            return true;
        }
    }
    setFocused({});
    // QWidget's own, so focus passes to the next widget in the chain.
    return QWidget::focusNextPrevChild(next);
}

void ListView::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    const bool backwards = event->reason() == Qt::BacktabFocusReason;
    // Tab enters at the first button and Backtab at the last; any other way in keeps the button
    // held before, or picks the first when none was.
    if (event->reason() == Qt::TabFocusReason || backwards || _focused.row < 0) {
        const int count = model() != nullptr ? model()->rowCount() : 0;
        // With 5 rows, Backtab searches backward from {4, empty}, so row 4's last zone is tried
        // first.
        const Spot first = nextFocusable(backwards ? Spot{count - 1, {}} : Spot{}, !backwards);
        setFocused(first);
        if (first.row >= 0)
            scrollTo(model()->index(first.row, 0));
        // Rows without a button to press pass the keyboard on.
        else if (event->reason() == Qt::TabFocusReason || backwards)
            QWidget::focusNextPrevChild(!backwards);
    }
}

void ListView::focusOutEvent(QFocusEvent* event) {
    QListView::focusOutEvent(event);
    // activeZone checks hasFocus, so the focused row must repaint to drop its highlight.
    updateRow(_focused.row);
}

void ListView::paintEvent(QPaintEvent* event) {
    // The base paint calls the delegate for each row in sight, which refills both lists.
    _painted.clear();
    _animated.clear();
    QListView::paintEvent(event);
    if (!_animated.isEmpty())
        _turning->start();
}

void ListView::updateGeometries() {
    QListView::updateGeometries();
    // Set after the base call so this step is the one kept.
    verticalScrollBar()->setSingleStep(kScrollStep);
    // Compared first so the layout is asked again only when the height really changed.
    if (_fitsRows && contentsSize().height() != _rowsHeight) {
        _rowsHeight = contentsSize().height();
        updateGeometry();
    }
}

// --- header ---------------------------------------------------------------------------------------

ListHeader::ListHeader(ListColumns columns, std::vector<Head> heads, TextStyle style, int height, QWidget* parent)
    : QWidget(parent), _columns(std::move(columns)), _heads(std::move(heads)), _style(std::move(style)) {
    setFixedHeight(height);
}

void ListHeader::alignWith(ListView* rows) {
    _rows = rows;
    // _rows is a QPointer: once the view is deleted the header lays titles over its own full
    // width.
    connect(rows, &ListView::rowWidthChanged, this, qOverload<>(&QWidget::update));
    update();
}

void ListHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (_background)
        _background(painter, rect());
    QRect titles = rect();
    // Clipped to the rows' viewport so titles sit over the rows' columns and not over the scroll
    // bar: a header 400 wide over a viewport 388 wide lays its cells out over 388.
    if (_rows)
        titles.setWidth(std::min(titles.width(), _rows->viewport()->width()));
    const std::vector<QRect> cells = _columns.cells(titles);
    // Heads or cells past the shorter of the two counts are skipped; `indent` moves a title's
    // start right inside its cell.
    for (std::size_t i = 0; i < cells.size() && i < _heads.size(); ++i)
        list_paint::text(painter, cells[i].adjusted(_heads[i].indent, 0, 0, 0), _heads[i].text, _style,
                         _heads[i].alignment);
}

}  // namespace kestrova
