/*
 * Draws a score overlay window and keeps it in step with the main window over the
 * "overlay_channel" method channel. On construction it registers a handler, through which only
 * "updateScore" is accepted, and then invokes "overlayReady". handle() merges the four known
 * fields into _scoreData and asks for the smallest repaint the change needs. Painting splits into
 * two layers: still parts (plate, names, cards, VS box, caps, emblem) drawn through _frame with
 * drawFrame, and on top the two scores, the bar shares, the divider mark and, while hovered, the
 * fading drag and close controls. The mouse handlers start a window drag from the handle and close
 * the window from the close button.
 */
#include "ui/overlay/overlay_app.h"

#include "core/async.h"
#include "core/formatters.h"
#include "core/log.h"
#include "core/shown_text.h"
#include "shell/multi_window.h"
#include "shell/window_manager.h"
#include "theme/borders/custom_border.h"
#include "theme/vantor_aura_icons.h"
#include "ui/overlay/overlay_style.h"
#include "widgets/animated_value.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace kestrova {

namespace style = overlay_style;

namespace {

// The channel name both windows must use for score updates to arrive.
const QString kChannel = QStringLiteral("overlay_channel");

// A missing key or a non-number value reads as 0.
double numberAt(const Json& data, const char* key) {
    const auto found = data.find(key);
    return found != data.end() && found->is_number() ? found->get<double>() : 0.0;
}

// A missing key or a non-string value reads as an empty text.
QString textAt(const Json& data, const char* key) {
    const auto found = data.find(key);
    return found != data.end() && found->is_string() ? jsonText(*found) : QString();
}

// Takes the channel by value, so the coroutine owns its copy across the suspension.
QCoro::Task<> tellMainWindow(WindowChannel channel) {
    try {
        QCoro::Task<Json> telling = channel.invokeMethod(QStringLiteral("overlayReady"));
        co_await std::move(telling);
    } catch (const MethodCallError& error) {
        // No battle is listening: nothing to show until one is.
        logLine(QStringLiteral("overlayReady not delivered: ") + QString::fromUtf8(error.what()));
    }
}

// One line in `box`, aligned left or right; a line too long starts at the left and fades out at
// the right edge.
void drawName(QPainter& painter, const QRectF& box, const QString& text, const QColor& colour, bool alignRight) {
    // The font is fixed here, so every name shares one size and weight whatever its side.
    const QFont font = appFont(font_families::teko, style::kNameSize, 700);
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(text);
    painter.save();
    painter.setFont(font);
    painter.setClipRect(box);
    // A name that fits is aligned to the chosen side. A longer one always starts at the left and
    // is cut by the clip at the box edge.
    if (width <= box.width()) {
        painter.setPen(colour);
        painter.drawText(box, Qt::AlignVCenter | (alignRight ? Qt::AlignRight : Qt::AlignLeft), text);
    } else {
        // Solid over the first 80% of the box width, then fading to fully transparent at the right
        // edge.
        QLinearGradient fade(box.topLeft(), box.topRight());
        fade.setColorAt(0, colour);
        fade.setColorAt(0.8, colour);
        fade.setColorAt(1, withAlpha(colour, 0));
        painter.setPen(QPen(QBrush(fade), 1));
        painter.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, text);
    }
    painter.restore();
}

}  // namespace

// The AnimatedValue starts at 0, so the controls begin hidden and fade over kControlFadeMs when
// hovered.
OverlayApp::OverlayApp(WindowEngine& engine, QWidget* parent)
    : QWidget(parent),
      _engine(engine),
      _scoreData(Json::object()),
      _controls(new AnimatedValue(0, style::kControlFadeMs, QEasingCurve::Linear, this)) {
    setObjectName(QStringLiteral("OverlayApp"));
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    // These four keys are the only fields handle() reads, and the kind seeded for each fixes what
    // it accepts: numbers for the scores, strings for the names.
    _scoreData["playerScore"] = 0.0;
    _scoreData["playerUsername"] = "";
    _scoreData["opponentScore"] = 0.0;
    _scoreData["opponentUsername"] = "";
    // Each animation step repaints the whole widget, since the controls' opacity changes.
    connect(_controls, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    registerChannel();
}

OverlayApp::~OverlayApp() = default;

void OverlayApp::registerChannel() {
    WindowChannel channel(_engine, kChannel);
    // The handler holds only a QPointer, so a call that arrives after the overlay is destroyed
    // returns an empty Json instead of touching it.
    channel.setMethodCallHandler(
        [overlay = QPointer<OverlayApp>(this)](const QString& method, const Json& arguments) -> Json {
            return overlay ? overlay->handle(method, arguments) : Json();
        });
    // The handler is set before overlayReady is sent, so an update sent in answer to it has a
    // handler to reach.
    runDetached(this, tellMainWindow(channel), QStringLiteral("overlay"));
}

// Any other method or non-object arguments are logged and ignored. Every path returns an empty
// Json, so callers get no result to read.
Json OverlayApp::handle(const QString& method, const Json& arguments) {
    if (method != QLatin1String("updateScore") || !arguments.is_object()) {
        logLine(QStringLiteral("Ignored overlay call: ") + method);
        return Json();
    }
    bool changed = false;
    bool nameChanged = false;
    QRegion dirty;
    // Only keys already in _scoreData are read; extra keys in `arguments` are ignored.
    for (auto& [key, value] : _scoreData.items()) {
        const auto given = arguments.find(key);
        if (given == arguments.end())
            continue;
        // Scores are numbers and names texts; a value of the wrong kind leaves the old one.
        if (!(value.is_number() ? given->is_number() : given->is_string()))
            continue;
        // Numbers are stored as doubles before the comparison, so every stored score has one
        // number kind for numberAt.
        const Json now = given->is_number() ? Json(given->get<double>()) : *given;
        if (now == value)
            continue;
        changed = true;
        if (now.is_string()) {
            nameChanged = true;
            // Names are painted in the still layer, so a name change must have _frame redraw it.
            _frame.markStale();
        } else {
            // A score change only dirties its own number box; "opponentScore" gives
            // scoreBox(false).
            dirty += scoreBox(key == "playerScore");
        }
        value = now;
    }
    // An update with no new value repaints nothing.
    if (!changed)
        return Json();
    // A new score changes its number and the bar; the plate and the names around them stay. Only
    // where the window keeps alpha is a region cleared before it is painted again: elsewhere the
    // plate would blend over itself in the region alone.
    if (nameChanged || !keepsAlpha())
        update();
    else
        update(dirty + barBand());
    // If both a name and a score changed, the full update covers the score too.
    return Json();
}

double OverlayApp::myScore() const {
    return numberAt(_scoreData, "playerScore");
}

double OverlayApp::opponentScore() const {
    return numberAt(_scoreData, "opponentScore");
}

// Percent shares truncated to whole numbers: 30 and 10 give a total of 40 and {75, 25}, and 1 and
// 2 give {33, 66}. With both at zero the result is {1, 1}, two equal halves.
std::pair<int, int> OverlayApp::getScoreSizes(double mine, double theirs) {
    const double total = mine + theirs;
    if (total == 0)
        return {1, 1};
    return {int(100 * mine / total), int(100 * theirs / total)};
}

// The mine fraction of the total, for example 30 and 10 give 0.75; both at zero put the mark in
// the middle at 0.5.
double OverlayApp::getDividerRatio(double mine, double theirs) {
    const double total = mine + theirs;
    return total == 0 ? 0.5 : mine / total;
}

// A square of kControlBox at the plate's top right corner.
QRectF OverlayApp::closeButtonRect() {
    return {style::kPlate.right() - style::kControlBox, 0, style::kControlBox, style::kControlBox};
}

// The same square, moved left by one box and the gap, so it sits just left of the close button.
QRectF OverlayApp::dragHandleRect() {
    return closeButtonRect().translated(-(style::kControlBox + style::kControlGap), 0);
}

void OverlayApp::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The plate, the names, the cards and the badges stay while the scores change many times a
    // minute over a game that wants every core.
    _frame.paint(*this, painter, [this](QPainter& into) { drawFrame(into); });
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Both scores are drawn in their number boxes, the same boxes handle() dirties for a score
    // change.
    _scores.draw(painter, numberBox(true), scoreText(myScore()), style::kScoreSize, style::scoreText);
    _scores.draw(painter, numberBox(false), scoreText(opponentScore()), style::kScoreSize, style::scoreText);

    // The bar: the shares between its caps, the mark where the scores meet.
    const QRectF bar = barBetweenCaps();
    const auto [mineShare, theirsShare] = getScoreSizes(myScore(), opponentScore());
    const int shares = mineShare + theirsShare;
    const qreal greenWidth = shares > 0 ? bar.width() * mineShare / shares : 0;
    // The widths divide by the sum of the shares rather than by 100, so truncation never leaves a
    // gap. For {33, 66} the parts are 33/99 and 66/99 of the bar.
    const qreal purpleWidth = shares > 0 ? bar.width() * theirsShare / shares : 0;
    painter.fillRect(QRectF(bar.left(), bar.top(), greenWidth, bar.height()), style::playerBar);
    painter.fillRect(QRectF(bar.left() + greenWidth, bar.top(), purpleWidth, bar.height()), style::opponentBar);
    // The mark uses the exact ratio rather than the truncated shares, centred on that point of the
    // bar both across and down.
    const qreal markX = bar.left() + bar.width() * getDividerRatio(myScore(), opponentScore());
    painter.fillRect(QRectF(markX - style::kMark.width() / 2, bar.center().y() - style::kMark.height() / 2,
                            style::kMark.width(), style::kMark.height()),
                     style::mark);

    // At opacity 0 the controls are skipped entirely; during a fade both are painted at the
    // animated opacity.
    if (_controls->value() > 0) {
        painter.save();
        painter.setOpacity(_controls->value());
        for (const auto& [box, glyph] : {std::pair{dragHandleRect(), VantorAuraIcons::dragHandle},
                                         std::pair{closeButtonRect(), VantorAuraIcons::close}}) {
            QPainterPath back;
            back.addRoundedRect(box, style::kControlRadius, style::kControlRadius);
            painter.fillPath(back, style::controlFill());
            // The glyph is centred in its box with equal padding on all sides.
            const qreal pad = (style::kControlBox - style::kControlGlyph) / 2;
            VantorAuraIcons::paint(painter, box.adjusted(pad, pad, -pad, -pad), glyph, style::controlGlyph);
        }
        painter.restore();
    }
}

// Without a native window yet, this reads as no alpha, and handle() repaints everything.
bool OverlayApp::keepsAlpha() const {
    const QWindow* window = this->window()->windowHandle();
    return window != nullptr && window->format().hasAlpha();
}

// The score row split at its centre, minus half the VS box on each side. For a 400-wide row and a
// 60-wide VS box each number gets 170 pixels, and the opponent's starts 30 pixels right of the
// centre.
QRectF OverlayApp::numberBox(bool mine) {
    const QRectF row = scoreRow();
    const qreal inner = style::kVsWidth / 2;
    const qreal width = row.width() / 2 - inner;
    return QRectF(mine ? row.left() : row.center().x() + inner, row.top(), width, row.height());
}

// A number's glyphs are centred in their box and may stand out of it by a few pixels.
QRect OverlayApp::scoreBox(bool mine) {
    // The rectangle is grown by kEdgeRoom on every side, so a partial repaint covers those stray
    // pixels.
    return numberBox(mine).toAlignedRect().adjusted(-kEdgeRoom, -kEdgeRoom, kEdgeRoom, kEdgeRoom);
}

// The bar with its caps and the mark, which stands out of it.
QRect OverlayApp::barBand() const {
    const QRectF row = scoreRow();
    // Spans the widget's full width, from the row's bottom through the bar area, grown up and down
    // by kEdgeRoom.
    return QRectF(0, row.bottom(), width(), style::kBarAreaHeight).toAlignedRect().adjusted(0, -kEdgeRoom, 0, kEdgeRoom);
}

// The bar's shares, between its two square caps.
QRectF OverlayApp::barBetweenCaps() {
    const QRectF row = scoreRow();
    // The bar is inset on each side by kBarInset plus one cap, with the cap square as high as the
    // bar, and centred down the bar area.
    return QRectF(row.left() + style::kBarInset + style::kBarHeight,
                  row.bottom() + (style::kBarAreaHeight - style::kBarHeight) / 2,
                  row.width() - 2 * (style::kBarInset + style::kBarHeight), style::kBarHeight);
}

// Both the score row and the names use the same kContentInset from the plate's edges.
QRectF OverlayApp::scoreRow() {
    const qreal left = style::kPlate.left() + style::kContentInset;
    const qreal right = style::kPlate.right() - style::kContentInset;
    return QRectF(left, style::kScoreRowTop, right - left, style::kScoreRowHeight);
}

// Everything but the scores, the bar's shares and the controls: none of it overlaps them.
void OverlayApp::drawFrame(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF plate = style::kPlate;
    const VantorAuraCustomBorder plateBorder(style::kPlateOutline, BorderSide::solid(palette::white, style::kPlateSide),
                                             style::plateFill(), style::plateSide(), style::kPlateRadius);
    plateBorder.paint(painter, plate);

    // The names sit either side of the centre with a kNamesGap between them; the player's name is
    // right-aligned towards the centre and the opponent's left-aligned from it.
    const qreal centre = plate.center().x();
    const qreal left = plate.left() + style::kContentInset;
    const qreal right = plate.right() - style::kContentInset;
    const qreal half = style::kNamesGap / 2;
    drawName(painter, QRectF(left, style::kNamesTop, centre - half - left, style::kNamesHeight),
             shownOneLine(textAt(_scoreData, "playerUsername")), style::playerName, true);
    drawName(painter, QRectF(centre + half, style::kNamesTop, right - centre - half, style::kNamesHeight),
             shownOneLine(textAt(_scoreData, "opponentUsername")), style::opponentName, false);

    const QRectF row = scoreRow();
    // The cards split the row in half with no gap, under the VS box drawn after them.
    const QRectF mineBox(row.left(), row.top(), row.width() / 2, row.height());
    const QRectF theirsBox(row.center().x(), row.top(), row.width() / 2, row.height());
    drawScoreCard(painter, mineBox, style::kPlayerCard, playerScoreBackgroundGradient(), playerScoreGradient(),
                  style::kCardSide, style::kCardRadius);
    drawScoreCard(painter, theirsBox, style::kOpponentCard, opponentScoreBackgroundGradient(), opponentScoreGradient(),
                  style::kCardSide, style::kCardRadius);

    const QRectF vsBox(centre - style::kVsWidth / 2, row.top(), style::kVsWidth, row.height());
    const VantorAuraCustomBorder vs(style::kVsOutline, BorderSide::solid(palette::white, 1), style::vsFill,
                                    vsGradient(), style::kVsRadius);
    vs.paint(painter, vsBox);
    // "VS" goes through the same score drawer as the numbers, at its own size.
    _scores.draw(painter, vsBox, QStringLiteral("VS"), style::kVsSize, style::scoreText);

    const QRectF bar = barBetweenCaps();
    // The caps are square, one bar height each, fixed just outside the shares' left and right
    // ends.
    VantorAuraCustomBorder(style::kPlayerCap, BorderSide::none(), style::playerBar)
        .paint(painter, QRectF(bar.left() - style::kBarHeight, bar.top(), style::kBarHeight, style::kBarHeight));
    VantorAuraCustomBorder(style::kOpponentCap, BorderSide::none(), style::opponentBar)
        .paint(painter, QRectF(bar.right(), bar.top(), style::kBarHeight, style::kBarHeight));

    // The emblem is centred across the plate at kEmblemTop.
    const QRectF emblem(centre - style::kEmblemSize / 2, style::kEmblemTop, style::kEmblemSize, style::kEmblemSize);
    VantorAuraIcons::paint(painter, emblem, VantorAuraIcons::versusMark, style::emblem);
}

// A repeat of the same state does nothing, so the fade is not restarted on every mouse move.
void OverlayApp::setHovered(bool hovered) {
    if (_hovered == hovered)
        return;
    _hovered = hovered;
    _controls->animateTo(hovered ? 1 : 0);
}

void OverlayApp::enterEvent(QEnterEvent*) {
    setHovered(true);
}

void OverlayApp::leaveEvent(QEvent*) {
    setHovered(false);
    unsetCursor();
}

// Each move also marks the overlay hovered and sets the cursor to match the control under the
// pointer.
void OverlayApp::mouseMoveEvent(QMouseEvent* event) {
    setHovered(true);
    const QPointF at = event->position();
    if (dragHandleRect().contains(at))
        setCursor(Qt::SizeAllCursor);
    else if (closeButtonRect().contains(at))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void OverlayApp::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    // Remembered so a release counts as a close only when the press was also on the button.
    _closePressed = closeButtonRect().contains(at);
    if (dragHandleRect().contains(at)) {
        // The drag is started only if the engine provides a WindowManager; without one the press
        // does nothing.
        if (auto* window = _engine.service<WindowManager>())
            window->startDragging();
    }
}

void OverlayApp::mouseReleaseEvent(QMouseEvent* event) {
    // The close fires only when both the press and the release fall inside the close button.
    const bool tapped = _closePressed && closeButtonRect().contains(event->position());
    _closePressed = false;
    if (!tapped)
        return;
    // Through the window's own method, as the main window closes it.
    QCoro::Task<Json> closing = WindowController(_engine.windowId()).invokeMethod(QStringLiteral("window_close"));
    // The reply is ignored; the task runs detached, tied to this widget.
    runDetached(
        this, std::move(closing), [](const Json&) {}, QStringLiteral("overlay close"));
}

}  // namespace kestrova
