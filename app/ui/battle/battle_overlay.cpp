#include "ui/battle/battle_overlay.h"

#include "core/async.h"
#include "core/log.h"
#include "settings/global_settings.h"
#include "shell/window_engine.h"

#include <QPointer>

namespace kestrova {

namespace {

const QString kChannel = QStringLiteral("overlay_channel");
const QString kOverlayArgument = QStringLiteral(R"({"type":"overlay"})");

// A call sent without waiting: its failure (no overlay listening, the window gone) is only logged.
QCoro::Task<> sendWithoutWaiting(QCoro::Task<Json> call, QString what) {
    try {
        co_await std::move(call);
    } catch (const MethodCallError& error) {
        logLine(what + QStringLiteral(" not delivered: ") + QString::fromUtf8(error.what()));
    }
}

bool isOverlayArgument(const QString& text) {
    const std::optional<Json> argument = parseJson(text);
    if (!argument || !argument->is_object())
        return false;
    const auto type = argument->find("type");
    return type != argument->end() && type->is_string() && type->get<std::string>() == "overlay";
}

}  // namespace

BattleOverlay::BattleOverlay(WindowEngine& engine, const GlobalSettings& settings, QObject* parent)
    : QObject(parent), _engine(&engine), _settings(settings) {}

BattleOverlay::~BattleOverlay() {
    // A later battle registers its own; until then nothing answers for this one.
    if (_registered && _engine)
        WindowChannel(*_engine, kChannel).setMethodCallHandler(nullptr);
}

void BattleOverlay::registerChannel() {
    if (!_engine)
        return;
    _registered = true;
    WindowChannel(*_engine, kChannel)
        .setMethodCallHandler([self = QPointer<BattleOverlay>(this)](const QString& method, const Json&) -> Json {
            // The overlay says only that it is ready; nothing else it could send is acted on.
            if (method != QLatin1String("overlayReady")) {
                logLine(QStringLiteral("Ignored overlay call: ") + method);
                return Json();
            }
            return self ? self->overlayWindowHandler() : Json();
        });
}

Json BattleOverlay::overlayWindowHandler() {
    if (const std::optional<WindowController> window = getOverlayWindow())
        runDetached(this, showAndUpdate(*window), QStringLiteral("overlay"));
    return Json();
}

QCoro::Task<> BattleOverlay::showAndUpdate(WindowController window) {
    const QPointer<BattleOverlay> alive(this);
    try {
        co_await window.show();
    } catch (const MethodCallError& error) {
        logLine(QStringLiteral("overlay not shown: ") + QString::fromUtf8(error.what()));
        co_return;
    }
    if (alive)
        sendScores();
}

QCoro::Task<> BattleOverlay::openOverlay() {
    if (!_settings.isGameOverlayActive)
        co_return;
    if (const std::optional<WindowController> window = getOverlayWindow()) {
        QCoro::Task<Json> focusing = window->invokeMethod(QStringLiteral("window_focus"));
        co_await std::move(focusing);
        co_return;
    }
    if (auto* windows = _engine ? _engine->service<MultiWindowService>() : nullptr)
        windows->createWindow(kOverlayArgument);
}

void BattleOverlay::updateOverlayScore(const OverlayScores& scores) {
    _scores = scores;
    // With no overlay open there is nobody to tell: the next one asks when it is ready.
    if (getOverlayWindow())
        sendScores();
}

void BattleOverlay::sendScores() {
    if (!_settings.isGameOverlayActive || !_engine)
        return;
    const Json scores = _scores.toJson();
    QCoro::Task<Json> call = WindowChannel(*_engine, kChannel).invokeMethod(QStringLiteral("updateScore"), scores);
    runDetached(this, sendWithoutWaiting(std::move(call), QStringLiteral("updateScore")), QStringLiteral("overlay"));
}

void BattleOverlay::closeOverlay() {
    const std::optional<WindowController> window = getOverlayWindow();
    if (!window)
        return;
    QCoro::Task<Json> call = window->invokeMethod(QStringLiteral("window_close"));
    runDetached(this, sendWithoutWaiting(std::move(call), QStringLiteral("window_close")), QStringLiteral("overlay"));
}

std::optional<WindowController> BattleOverlay::getOverlayWindow() const {
    const auto* windows = _engine ? _engine->service<MultiWindowService>() : nullptr;
    if (windows == nullptr)
        return std::nullopt;
    for (const WindowInfo& info : windows->subWindows()) {
        // A window's argument stays what it was made with: it is read once, not at every score.
        auto known = _isOverlay.find(info.id);
        if (known == _isOverlay.end() || known->first != info.argument)
            known = _isOverlay.insert(info.id, {info.argument, isOverlayArgument(info.argument)});
        if (known->second)
            return WindowController(info.id);
    }
    return std::nullopt;
}

}  // namespace kestrova
