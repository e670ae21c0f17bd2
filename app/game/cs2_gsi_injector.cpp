/*
 * Writes Counter-Strike 2's game-state integration file. configText fills the {port} and {token}
 * placeholders of a fixed template. injectConfig checks that the target folder exists, hands the
 * bytes to platform::replaceFile, and turns any failure into a GsiConfigError with a readable
 * message. On success it logs the port.
 */
#include "game/cs2_gsi_injector.h"

#include "core/log.h"
#include "platform/file_replace.h"

#include <QDir>
#include <QFileInfo>

namespace kestrova {

namespace {

// The game's own layout: values two columns after the longest key of each block.
constexpr char kTemplate[] =
    "\"Kestrova_GSI\"\n"
    "{\n"
    "    \"uri\" \"http://127.0.0.1:{port}/gsi\"\n"
    "    \"timeout\" \"5.0\"\n"
    "    \"buffer\"  \"0.1\"\n"
    "    \"throttle\" \"0.1\"\n"
    "    \"heartbeat\" \"30.0\"\n"
    "    \"auth\"\n"
    "    {\n"
    "        \"token\" \"{token}\"\n"
    "    }\n"
    "    \"data\"\n"
    "    {\n"
    "        \"provider\"            \"1\"\n"
    "        \"map\"                 \"1\"\n"
    "        \"round\"               \"1\"\n"
    "        \"player_id\"           \"1\"\n"
    "        \"player_state\"        \"1\"\n"
    "        \"player_match_stats\"  \"1\"\n"
    "    }\n"
    "}\n";

}  // namespace

QByteArray CS2GsiInjector::configText(int port, const QString& token) {
    QByteArray text(kTemplate);
    // replace() swaps every occurrence. The token goes in verbatim, so quotes or backslashes in it
    // would break the quoted value; the manager's storedToken rejects such tokens.
    text.replace("{port}", QByteArray::number(port));
    text.replace("{token}", token.toUtf8());
    return text;
}

QCoro::Task<> CS2GsiInjector::injectConfig(const QString& folder, int port, const QString& token) {
    // Checked first so the error names the missing folder rather than a failed write.
    if (!QFileInfo(folder).isDir())
        throw GsiConfigError("a pasta " + QDir::toNativeSeparators(folder).toStdString() + " não existe");
    // Never through a link planted at the name: that would write the token wherever it points.
    const std::string failure = platform::replaceFile(QDir::toNativeSeparators(folder).toStdString(), kFileName,
                                                      configText(port, token).toStdString());
    // replaceFile reports success with an empty string and failure with its reason.
    if (!failure.empty())
        throw GsiConfigError(
            "não foi possível gravar " +
            QDir::toNativeSeparators(folder + QLatin1Char('/') + QLatin1String(kFileName)).toStdString() + ": " +
            failure);
    logLine(QStringLiteral("GSI Config injetado na porta %1").arg(port));
    // No await happens, so the task finishes as soon as it is awaited.
    co_return;
}

}  // namespace kestrova
