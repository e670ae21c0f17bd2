#include "ui/missions/extra_mission_popup.h"

#include "core/api/loadable.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "core/decode_error.h"
#include "repo/mission_repo.h"
#include "theme/borders/dialog_border.h"
#include "ui/missions/extra_mission_style.h"
#include "widgets/feedback/snack_bar.h"

#include <QPainter>
#include <QTimer>

namespace kestrova {

namespace style = extra_mission_style;

namespace {

ExtraMissionOffer readOffer(const Json& offer) {
    try {
        return ExtraMissionOffer(offer);
    } catch (const DecodeError& error) {
        // An offer that cannot be read is no offer: the dialog goes as one without missions does.
        logLine(QStringLiteral("Extra missions offer not readable: ") + error.message());
        return ExtraMissionOffer(Json::object());
    }
}

}  // namespace

ExtraMissionPopup::ExtraMissionPopup(ApiClientFactory& api, QString battleId, qint64 coins, const Json& offer,
                                     std::function<void()> close, Clock& clock, QWidget* parent)
    : QWidget(parent), _battleId(std::move(battleId)), _close(std::move(close)), _offer(readOffer(offer)) {
    setObjectName(QStringLiteral("extraMissionPopup"));
    // Its own client, whose failures are also shown for the dialog.
    _missionRepository = std::make_unique<MissionRepository>(api, this, true);
    _timer = clock.periodic(std::chrono::seconds(1), [this] { tick(); });
    if (!_offer.hasMissions()) {
        // Closed before anything shows; after the opener has put it up, so that it can be popped.
        QTimer::singleShot(0, this, [this] { guarded(QStringLiteral("extra missions"), [this] { finish(); }); });
        return;
    }
    buildViews(coins);
    refresh();
}

ExtraMissionPopup::~ExtraMissionPopup() = default;

QRect ExtraMissionPopup::panelRect() const {
    return _panel ? _panel->geometry() : QRect();
}

void ExtraMissionPopup::resizeEvent(QResizeEvent*) {
    if (_panel)
        _panel->move((width() - _panel->width()) / 2, (height() - _panel->height()) / 2);
}

void ExtraMissionPopup::paintEvent(QPaintEvent*) {
    if (!_panel)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette::barrier);
    DialogBorder(style::panelFill, BorderSide::solid(style::outline, 1)).paint(painter, QRectF(_panel->geometry()));
}

void ExtraMissionPopup::choosePreset(int index) {
    _offer.choosePreset(index);
    refresh();
}

void ExtraMissionPopup::focusTypedStake() {
    _offer.focusTypedStake();
    refresh();
}

void ExtraMissionPopup::chooseMission(int index) {
    _offer.chooseMission(index);
    refresh();
}

void ExtraMissionPopup::dismiss() {
    finish();
}

void ExtraMissionPopup::tick() {
    if (_closed)
        return;
    if (_remainingSeconds < 1) {
        finish();
        return;
    }
    --_remainingSeconds;
    refresh();
}

void ExtraMissionPopup::finish() {
    if (_closed)
        return;
    _closed = true;
    _timer.reset();
    Q_EMIT closed();
    if (_close)
        _close();
}

void ExtraMissionPopup::acceptMission() {
    if (_isAccepting || _closed || !_offer.canAccept())
        return;
    const PlayerMission& mission = _offer.missions()[std::size_t(*_offer.selectedMission())];
    if (!mission.id())
        return;
    _isAccepting = true;
    refresh();
    runDetached(this, sendChoice(), QStringLiteral("extra mission acceptance"));
}

QCoro::Task<> ExtraMissionPopup::sendChoice() {
    const PlayerMission& mission = _offer.missions()[std::size_t(*_offer.selectedMission())];
    const qint64 missionId = *mission.id();
    const qint64 stake = *_offer.selectedStake();
    const Liveness alive = _lifeline.liveness();
    try {
        co_await _missionRepository->acceptMission(_battleId, missionId, stake);
    } catch (...) {
        // The popup's own bar (white on its red, four seconds) says the back end's word.
        const std::optional<Failure> failure = Failure::of(std::current_exception());
        if (!failure || !failure->error)
            throw;
        if (!alive || _closed)
            co_return;
        throwSnackBar(this, failure->error->detail.value_or(QStringLiteral("Erro ao aceitar missão")), style::failure,
                      palette::white, std::chrono::seconds(4));
        _isAccepting = false;
        refresh();
        co_return;
    }
    if (!alive)
        co_return;
    _isAccepting = false;
    finish();
}

std::function<QWidget*(QString, qint64, Json, std::function<void()>)> extraMissionsDialog(ApiClientFactory& api,
                                                                                          Clock* clock) {
    return [&api, clock](QString battleId, qint64 coins, Json offer, std::function<void()> close) -> QWidget* {
        return new ExtraMissionPopup(api, std::move(battleId), coins, offer, std::move(close),
                                     clock ? *clock : Clock::system());
    };
}

}  // namespace kestrova
