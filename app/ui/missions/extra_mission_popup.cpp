/*
 * A full-window widget that dims what lies beneath it and draws the extra-missions panel centred
 * on it, passing the player's taps to its ExtraMissionState. The state's changed signal refreshes
 * the panel and is re-emitted; acceptFailed shows a failure bar; closed is re-emitted and then
 * runs the opener's close callback. When the offer has no missions no panel is made, and the state
 * is closed on the next pass of the event loop.
 */
#include "ui/missions/extra_mission_popup.h"

#include "core/async.h"
#include "core/error_sink.h"
#include "theme/borders/dialog_border.h"
#include "ui/missions/extra_mission_style.h"
#include "ui/missions/extra_mission_views.h"
#include "widgets/feedback/failure_notice.h"

#include <QPainter>
#include <QTimer>

namespace kestrova {

namespace style = extra_mission_style;

ExtraMissionPopup::ExtraMissionPopup(ApiClientFactory& api, QString battleId, qint64 coins, const Json& offer,
                                     std::function<void()> close, Clock& clock, QWidget* parent)
    : QWidget(parent),
      _close(std::move(close)),
      _state(new ExtraMissionState(api, std::move(battleId), offer, clock, this)) {
    setObjectName(QStringLiteral("extraMissionPopup"));
    connect(_state, &ExtraMissionState::changed, this, &ExtraMissionPopup::refresh);
    connect(_state, &ExtraMissionState::acceptFailed, this, &ExtraMissionPopup::acceptFailed);
    connect(_state, &ExtraMissionState::closed, this, &ExtraMissionPopup::stateClosed);
    if (!_state->offer().hasMissions()) {
        // Closed before anything shows; after the opener has put it up, so that it can be popped.
        QTimer::singleShot(0, this, [this] { guarded(QStringLiteral("extra missions"), [this] { _state->close(); }); });
        // Returns with _panel still null, so resize, paint and refresh all do nothing for this
        // popup.
        return;
    }
    _panel = new ExtraMissionPanel(*_state, coins, this);
    refresh();
}

ExtraMissionPopup::~ExtraMissionPopup() = default;

QRect ExtraMissionPopup::panelRect() const {
    // An empty rectangle when no panel was made.
    return _panel ? _panel->geometry() : QRect();
}

void ExtraMissionPopup::resizeEvent(QResizeEvent*) {
    // Recentred on each resize; the panel keeps its own size.
    if (_panel)
        _panel->move((width() - _panel->width()) / 2, (height() - _panel->height()) / 2);
}

void ExtraMissionPopup::paintEvent(QPaintEvent*) {
    if (!_panel)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The barrier colour covers the whole popup, and the border is painted on the popup behind the
    // panel child, at the panel's own rectangle.
    painter.fillRect(rect(), palette::barrier);
    DialogBorder(style::panelFill, BorderSide::solid(style::outline, 1)).paint(painter, QRectF(_panel->geometry()));
}

void ExtraMissionPopup::refresh() {
    if (!_panel)
        return;
    _panel->refresh();
    Q_EMIT changed();
}

void ExtraMissionPopup::choosePreset(int index) {
    _state->choosePreset(index);
}

void ExtraMissionPopup::focusTypedStake() {
    _state->focusTypedStake();
}

void ExtraMissionPopup::chooseMission(int index) {
    _state->chooseMission(index);
}

void ExtraMissionPopup::acceptMission() {
    // Not awaited; accept itself returns at once while an acceptance is on its way, after the
    // offer has ended, or when the choice may not be sent.
    runDetached(this, _state->accept(), QStringLiteral("extra mission acceptance"));
}

void ExtraMissionPopup::dismiss() {
    _state->close();
}

void ExtraMissionPopup::acceptFailed(const Failure& failure) {
    // The popup's own bar (white on its red, four seconds) says the back end's word, else its own.
    const bool worded = failure.error && failure.error->detail;
    tellFailure(this, failure,
                {.text = worded ? std::nullopt : std::optional(QStringLiteral("Erro ao aceitar missão")),
                 .background = style::failure,
                 .duration = std::chrono::seconds(4)});
}

void ExtraMissionPopup::stateClosed() {
    // Last: the opener may delete the popup.
    Q_EMIT closed();
    // _close may be empty, in which case only the closed signal reports the end.
    if (_close)
        _close();
}

std::function<QWidget*(QString, qint64, Json, std::function<void()>)> extraMissionsDialog(ApiClientFactory& api,
                                                                                          Clock* clock) {
    // The factory is captured by reference, so it must outlive every maker and popup built from
    // it; a null clock means each popup uses the system clock.
    return [&api, clock](QString battleId, qint64 coins, Json offer, std::function<void()> close) -> QWidget* {
        return new ExtraMissionPopup(api, std::move(battleId), coins, offer, std::move(close),
                                     clock ? *clock : Clock::system());
    };
}

}  // namespace kestrova
