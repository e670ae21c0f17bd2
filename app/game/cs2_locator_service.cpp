/*
 * Finds Counter-Strike 2's cfg folder. It reads Steam's install path through the given reader and
 * lists candidate libraries: that path first, then each distinct "path" entry of
 * libraryfolders.vdf. It keeps only absolute local paths without "..", then returns the first
 * library holding the game's cfg subfolder. Each step logs what it found or what failed.
 */
#include "game/cs2_locator_service.h"

#include "core/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace kestrova {

namespace {

QString joined(const QString& folder, const QString& relative) {
    // The relative part is converted to native separators, so callers may write it with "/".
    return folder + QDir::separator() + QDir::toNativeSeparators(relative);
}

}  // namespace

QString CS2LocatorService::cfgSubfolder() {
    return QDir::toNativeSeparators(QStringLiteral("steamapps/common/Counter-Strike Global Offensive/game/csgo/cfg"));
}

platform::RegistryText CS2LocatorService::readSteamPathFromRegistry() {
    return platform::readUserText("Software\\Valve\\Steam", "SteamPath");
}

std::optional<QString> CS2LocatorService::_getSteamInstallPath(const SteamPathReader& readSteamPath) {
    const platform::RegistryText read = readSteamPath();
    // The error is only logged: a text read alongside it is still used.
    if (!read.error.empty())
        logLine(QStringLiteral("Erro ao ler registro do Windows: ") + QString::fromStdString(read.error));
    if (!read.text || read.text->empty())
        return std::nullopt;
    return QDir::toNativeSeparators(QString::fromStdString(*read.text));
}

bool CS2LocatorService::isLocalLibraryPath(const QString& path) {
    // Matches a drive root such as "D:\Games" or "D:/Games"; a network path such as
    // "\\server\share" does not match.
    static const QRegularExpression drivePath(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    bool absolute = drivePath.match(path).hasMatch();
#ifndef Q_OS_WIN
    // Off Windows "/home/user/Steam" is accepted, but a path starting with "//" is not.
    absolute = absolute || (path.startsWith(QLatin1Char('/')) && !path.startsWith(QStringLiteral("//")));
#endif
    if (!absolute)
        return false;
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    // Splitting on both separators rejects any ".." component, such as "C:\Steam\..\Windows",
    // while a name like "..." passes.
    return !path.split(separators).contains(QStringLiteral(".."));
}

QStringList CS2LocatorService::libraryFoldersIn(const QByteArray& listFile) {
    const QString text = QString::fromUtf8(listFile);
    // Captures the quoted value after each "path" key; a value containing a quote is not matched.
    static const QRegularExpression pathEntry(QStringLiteral("\"path\"\\s+\"([^\"]+)\""));
    QStringList folders;
    QSet<QString> seen;
    for (auto match = pathEntry.globalMatch(text); match.hasNext();) {
        QString folder = match.next().captured(1);
        // The file escapes backslashes, so "D:\\SteamLibrary" becomes "D:\SteamLibrary".
        folder.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        // The first occurrence keeps its place and later repeats are dropped.
        if (!seen.contains(folder)) {
            seen.insert(folder);
            folders.append(folder);
        }
    }
    return folders;
}

QStringList CS2LocatorService::_getSteamLibraryFolders(const QString& steamPath) {
    QStringList folders{steamPath};
    QFile list(joined(steamPath, QStringLiteral("steamapps/libraryfolders.vdf")));
    // A missing list file is not an error: only the Steam path is searched.
    if (list.exists() && !list.open(QIODevice::ReadOnly)) {
        logLine(QStringLiteral("Erro ao ler a lista de bibliotecas da Steam: ") + list.errorString());
    } else if (list.isOpen() && list.size() > kMaxLibraryListBytes) {
        // Steam writes a few kilobytes here; a list this big is not Steam's, and reading it would
        // hold the window up.
        logLine(QStringLiteral("Lista de bibliotecas da Steam ignorada: %1 bytes").arg(list.size()));
    } else if (list.isOpen()) {
        // The read stops at the same limit as the size check. An entry equal to the Steam path is
        // skipped because that path already leads the list.
        for (const QString& folder : libraryFoldersIn(list.read(kMaxLibraryListBytes)))
            if (folder != steamPath)
                folders.append(folder);
    }
    QStringList usable;
    for (const QString& folder : folders) {
        // The Steam path is filtered too, so a relative or network install path yields no
        // libraries.
        if (isLocalLibraryPath(folder))
            usable.append(folder);
    }
    return usable;
}

std::optional<QString> CS2LocatorService::_findCS2InLibraries(const QStringList& folders) {
    for (const QString& folder : folders) {
        const QString candidate = folder + QDir::separator() + cfgSubfolder();
        // Libraries are tried in list order, so the Steam install wins over other libraries.
        if (QFileInfo(candidate).isDir()) {
            logLine(QStringLiteral("Pasta CFG do CS2 encontrada em: ") + candidate);
            return candidate;
        }
    }
    logLine(QStringLiteral("CS2 não encontrado em nenhuma biblioteca da Steam."));
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> CS2LocatorService::findCS2GsiPath(SteamPathReader readSteamPath) {
    const std::optional<QString> steamPath = _getSteamInstallPath(readSteamPath);
    if (!steamPath) {
        logLine(QStringLiteral("Steam não encontrada no registro do Windows."));
        co_return std::nullopt;
    }
    // Nothing here suspends; the whole search runs when the task is awaited.
    co_return _findCS2InLibraries(_getSteamLibraryFolders(*steamPath));
}

}  // namespace kestrova
