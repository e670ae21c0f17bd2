/*
 * Keeps the user's preferences as one JSON object in memory, filled from a file once and written
 * back whole on every change. instance() builds the process-wide store on first use from the
 * default path and loads it; resetInstance() empties the slot so the next call loads again. A
 * missing file leaves the store empty, and an unreadable or non-object file is renamed aside.
 * setValue and remove change a copy, write it through save, and replace the in-memory object only
 * after the write succeeds, so a StorageError leaves memory as it was.
 */
#include "core/services/preferences_store.h"

#include "core/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <memory>

namespace kestrova {

namespace {
// Function-local static, created on first call, holding the single store; resetInstance destroys
// it.
std::unique_ptr<PreferencesStore>& instanceSlot() {
    static std::unique_ptr<PreferencesStore> store;
    return store;
}

// The folder holds the stored account: only its owner may list or enter it, also when an older
// version made it open to others.
void makePrivateFolder(const QString& folder) {
    // The else branch keeps only these owner bits, so group and other access goes while the
    // owner's own bits stay unchanged.
    constexpr QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    constexpr QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const QFileInfo info(folder);
    if (!info.exists()) {
        // Parents first: the mkdir that sets the owner-only mode creates only the last level.
        QDir().mkpath(info.absolutePath());
        QDir().mkdir(folder, owner);
    } else if ((info.permissions() & others) != 0) {
        // Only the others lose access: a folder its owner made read-only stays so.
        QFile::setPermissions(folder, info.permissions() & owner);
    }
}

// With a config location of ~/.config this gives ~/.config/kestrova/preferences.json.
QString defaultPath() {
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/kestrova");
    return folder + QStringLiteral("/preferences.json");
}
}  // namespace

PreferencesStore& PreferencesStore::instance() {
    auto& slot = instanceSlot();
    if (!slot) {
        // The file is loaded before the store enters the slot.
        auto store = std::make_unique<PreferencesStore>(defaultPath());
        store->load();
        slot = std::move(store);
    }
    return *slot;
}

void PreferencesStore::resetInstance() {
    instanceSlot().reset();
}

PreferencesStore::PreferencesStore(QString filePath) : _filePath(std::move(filePath)) {}

void PreferencesStore::load() {
    QFile file(_filePath);
    // A missing file is a first start: the store stays an empty object and nothing is set aside.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        setAside(file.errorString());
        return;
    }
    std::optional<Json> parsed = parseJson(file.readAll());
    file.close();
    // Valid JSON that is an array, number or string is set aside too, since every lookup is by
    // key.
    if (!parsed || !parsed->is_object()) {
        setAside(QStringLiteral("not a JSON object"));
        return;
    }
    _values = std::move(*parsed);
}

void PreferencesStore::setAside(const QString& reason) {
    // Keep what cannot be read for inspection and start afresh rather than never starting.
    const QString aside = _filePath + QStringLiteral(".corrupt");
    // QDir::rename fails when the target exists, so an earlier .corrupt copy is removed first.
    if (QFileInfo(aside).isFile())
        QFile::remove(aside);
    // If the rename fails, the unreadable file stays and the next save overwrites it.
    if (QDir().rename(_filePath, aside))
        logLine(QStringLiteral("Preferences file unreadable (%1), moved to %2").arg(reason, aside));
    else
        logLine(QStringLiteral("Preferences file unreadable (%1), and it cannot be moved to %2; starting with defaults")
                    .arg(reason, aside));
}

void PreferencesStore::save(const Json& values) const {
    makePrivateFolder(QFileInfo(_filePath).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // keeps the old file.
    QSaveFile file(_filePath);
    if (!file.open(QIODevice::WriteOnly))
        throw StorageError("Cannot write the preferences: " + file.errorString().toStdString());
    // A new file would get the umask's mode and a rewritten one would keep its old mode.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const std::string text = values.dump(2);
    file.write(text.data(), qint64(text.size()));
    if (!file.commit())
        throw StorageError("Cannot write the preferences: " + file.errorString().toStdString());
}

std::optional<Json> PreferencesStore::value(const QString& key) const {
    const auto found = _values.find(key.toStdString());
    if (found == _values.end())
        return std::nullopt;
    return *found;
}

// The new object is saved before it replaces _values: on a throw, memory still matches the file.
void PreferencesStore::setValue(const QString& key, const Json& value) {
    Json next = _values;
    next[key.toStdString()] = value;
    save(next);
    _values = std::move(next);
}

bool PreferencesStore::contains(const QString& key) const {
    return _values.contains(key.toStdString());
}

void PreferencesStore::remove(const QString& key) {
    // Removing an absent key writes nothing.
    if (!contains(key))
        return;
    Json next = _values;
    next.erase(key.toStdString());
    save(next);
    _values = std::move(next);
}

}  // namespace kestrova
