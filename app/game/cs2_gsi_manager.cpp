/*
 * Keeps one loopback port and token in preferences for Counter-Strike 2's game-state posts.
 * ensureSetup reads the stored pair, which only counts when it passes storedPort and storedToken.
 * It replaces the pair when either is missing or the port is taken, sets the process-wide restart
 * flag, and asks the OS to reserve the port. It then locates the game's cfg folder and writes the
 * integration file there. Every exception is caught and logged.
 */
#include "game/cs2_gsi_manager.h"

#include "core/log.h"
#include "game/cs2_gsi_injector.h"
#include "core/services/preferences_store.h"
#include "platform/child_process.h"

#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QUuid>

#include <qcoro6/qcoro/qcorotimer.h>

#include <chrono>
#include <optional>

namespace kestrova {

namespace {

// Process-wide and touched without a lock: ensureSetup sets it, and needsCs2Restart and
// clearNeedsCs2Restart read and reset it.
bool gNeedsCs2Restart = false;

// A stored port we can bind; anything else counts as none stored.
std::optional<int> storedPort(const PreferencesStore& preferences) {
    const std::optional<Json> value = preferences.value(QString::fromLatin1(CS2GsiManager::kPortKey));
    // Only JSON integers count: 30000.5 or the string "30000" count as no port.
    if (!value || !value->is_number_integer())
        return std::nullopt;
    const auto port = value->get<std::int64_t>();
    if (port < 1 || port > 65535)
        return std::nullopt;
    return int(port);
}

// A stored token that the integration file can carry; anything else counts as none stored.
std::optional<QString> storedToken(const PreferencesStore& preferences) {
    const std::optional<Json> value = preferences.value(QString::fromLatin1(CS2GsiManager::kTokenKey));
    if (!value || !value->is_string())
        return std::nullopt;
    const QString token = jsonText(*value);
    if (token.isEmpty())
        return std::nullopt;
    // The token is placed between quotes in the config file. A quote, backslash, control character
    // or DEL would break it, so such a token is treated as absent and a new pair is made.
    for (const QChar c : token) {
        if (c == u'"' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return std::nullopt;
    }
    return token;
}

}  // namespace

bool CS2GsiManager::needsCs2Restart() {
    return gNeedsCs2Restart;
}

void CS2GsiManager::clearNeedsCs2Restart() {
    gNeedsCs2Restart = false;
}

QCoro::Task<bool> CS2GsiManager::_isPortFree(int port) {
    if (port < 1 || port > 65535)
        co_return false;
    QTcpServer probe;
    // Binding the loopback address for a moment tests the port. The probe closes at once, so the
    // real server can bind it.
    const bool free = probe.listen(QHostAddress::LocalHost, quint16(port));
    probe.close();
    co_return free;
}

QCoro::Task<int> CS2GsiManager::_generateSafePort() {
    for (;;) {
        // bounded(15000) yields 0 to 14999, so candidates run from 30000 to 44999; the loop
        // repeats until one binds.
        const int candidate = kFirstPort + int(QRandomGenerator::system()->bounded(kPortCount));
        const bool free = co_await _isPortFree(candidate);
        if (free)
            co_return candidate;
    }
}

QCoro::Task<> CS2GsiManager::_tryReservePortInWindows(int port) {
    const platform::ChildProcess netsh(platform::kPortExclusionProgram, platform::portExclusionArguments(port));
    if (!netsh.started()) {
        logLine(QStringLiteral("GSI Manager: Erro netsh: ") + QString::fromStdString(netsh.error()) + QLatin1Char('.'));
        co_return;
    }
    std::optional<int> code;
    // exitCode() stays empty while netsh runs, so this polls every 50 ms without blocking the
    // event loop.
    while (!(code = netsh.exitCode()))
        co_await QCoro::sleepFor(std::chrono::milliseconds(50));
    // A failed reservation is not an error: the port is still used, and only success is logged.
    if (*code == 0)
        logLine(QStringLiteral("GSI Manager: Sucesso bônus! Porta reservada no SO."));
}

QCoro::Task<GsiCredentials> CS2GsiManager::getSavedCredentials(PreferencesStore& preferences) {
    GsiCredentials credentials;
    // Nothing is checked here beyond the stored values themselves; a missing port reads as 30000
    // and a missing token as empty.
    credentials.port = storedPort(preferences).value_or(kFirstPort);
    credentials.token = storedToken(preferences).value_or(QString());
    co_return credentials;
}

QCoro::Task<> CS2GsiManager::ensureSetup(PreferencesStore& preferences, SteamPathReader readSteamPath) {
    try {
        std::optional<int> port = storedPort(preferences);
        std::optional<QString> token = storedToken(preferences);
        // Port and token are always replaced together, even when only one was missing.
        bool newPair = !port || !token;
        if (!newPair)
            newPair = !(co_await _isPortFree(*port));
        if (newPair) {
            port = co_await _generateSafePort();
            // A UUID without braces uses only hex digits and hyphens, so it passes storedToken on
            // the next run.
            token = QUuid::createUuid().toString(QUuid::WithoutBraces);
            preferences.setValue(QString::fromLatin1(kPortKey), Json(*port));
            preferences.setValue(QString::fromLatin1(kTokenKey), jsonFrom(*token));
            logLine(QStringLiteral("GSI Manager: Nova porta segura gerada -> %1").arg(*port));
            gNeedsCs2Restart = true;
            co_await _tryReservePortInWindows(*port);
        }
        auto locate = CS2LocatorService::findCS2GsiPath(readSteamPath);
        const std::optional<QString> folder = co_await std::move(locate);
        // When the game is not found nothing is written, but the new pair stays stored.
        if (folder)
            co_await CS2GsiInjector::injectConfig(*folder, *port, *token);
    } catch (const std::exception& error) {
        logLine(QStringLiteral("GSI Manager: Erro na configuração do CS2: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        logLine(QStringLiteral("GSI Manager: Erro na configuração do CS2."));
    }
}

}  // namespace kestrova
