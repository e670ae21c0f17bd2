#pragma once

#include "platform/registry.h"

#include <QString>
#include <QStringList>

#include <qcoro6/qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace kestrova {

// Reads where Steam is installed: the registry in the app, a stand-in in tests.
using SteamPathReader = std::function<platform::RegistryText()>;

// Finds Counter-Strike 2's configuration folder through Steam's installation path and its list of
// library folders. Every outcome is logged; nothing is shown.
class CS2LocatorService {
public:
    // The folder under a library that holds the game's configuration.
    static QString cfgSubfolder();

    // HKEY_CURRENT_USER\Software\Valve\Steam, value "SteamPath".
    static platform::RegistryText readSteamPathFromRegistry();

    // The game's configuration folder, or none.
    static QCoro::Task<std::optional<QString>> findCS2GsiPath(
        SteamPathReader readSteamPath = readSteamPathFromRegistry);

    // The steps, open to tests.
    static std::optional<QString> _getSteamInstallPath(const SteamPathReader& readSteamPath);
    // The Steam path first, then every library the list file names, each once; paths that could
    // lead elsewhere than a local folder (relative, network, device, "..") are left out.
    static QStringList _getSteamLibraryFolders(const QString& steamPath);
    // The library folders a library list names, each once, in their order.
    static QStringList libraryFoldersIn(const QByteArray& listFile);
    // The largest library list read; a larger one is left unread.
    static constexpr qint64 kMaxLibraryListBytes = 1 << 20;
    static std::optional<QString> _findCS2InLibraries(const QStringList& folders);
    // An absolute local path without "..": a drive path ("C:\..."), or "/..." off Windows.
    static bool isLocalLibraryPath(const QString& path);
};

}  // namespace kestrova
