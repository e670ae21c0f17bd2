// Steam's library list (steamapps/libraryfolders.vdf) as the Counter-Strike 2 set-up reads it: the
// library folders it names, and which of them may be used.
//
// Input: the file's bytes. Every folder is listed once, is a "path" value of the file, and a folder
// taken as local is absolute and free of "..".

#include "fuzz_support.h"

#include "game/cs2_locator_service.h"

#include <QSet>

using namespace kestrova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QStringList folders = CS2LocatorService::libraryFoldersIn(bytes);
    QSet<QString> seen;
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            fuzz::fail("an empty folder");
        if (seen.contains(folder))
            fuzz::fail("a folder listed twice", folder);
        seen.insert(folder);
        if (CS2LocatorService::isLocalLibraryPath(folder) && folder.contains(QStringLiteral("..")) &&
            (folder.contains(QStringLiteral("/../")) || folder.contains(QStringLiteral("\\..\\")) ||
             folder.endsWith(QStringLiteral("\\..")) || folder.endsWith(QStringLiteral("/.."))))
            fuzz::fail("a local folder that climbs up", folder);
    }
    return 0;
}
