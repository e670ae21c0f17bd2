#include "core/services/preferences_store.h"

#include "core/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace kestrova {

QString PreferencesStore::defaultFilePath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QStringLiteral("/kestrova");
    return folder + QStringLiteral("/preferences.json");
}

PreferencesStore::PreferencesStore(QString filePath) : _filePath(std::move(filePath)) {}

void PreferencesStore::load() const {
    if (_loaded)
        return;
    QFile file(_filePath);
    if (!file.exists()) {
        _loaded = true;
        return;
    }
    if (!file.open(QIODevice::ReadOnly))
        throw StorageError("Cannot read the preferences: " + file.errorString().toStdString());
    const std::optional<Json> parsed = parseJson(file.readAll());
    if (!parsed || !parsed->is_object()) {
        // Keep the unreadable file for inspection and start afresh rather than never starting.
        const QString aside = _filePath + QStringLiteral(".corrupt");
        QFile::remove(aside);
        file.close();
        QFile::rename(_filePath, aside);
        logLine(QStringLiteral("Preferences file unreadable, moved to ") + aside);
        _loaded = true;
        return;
    }
    _values = *parsed;
    _loaded = true;
}

void PreferencesStore::save(const Json& values) const {
    QDir().mkpath(QFileInfo(_filePath).absolutePath());
    QSaveFile file(_filePath);
    if (!file.open(QIODevice::WriteOnly))
        throw StorageError("Cannot write the preferences: " + file.errorString().toStdString());
    const std::string text = values.dump(2);
    file.write(text.data(), qint64(text.size()));
    if (!file.commit())
        throw StorageError("Cannot write the preferences: " + file.errorString().toStdString());
}

std::optional<Json> PreferencesStore::value(const QString& key) const {
    load();
    const auto found = _values.find(key.toStdString());
    if (found == _values.end())
        return std::nullopt;
    return *found;
}

void PreferencesStore::setValue(const QString& key, const Json& value) {
    load();
    Json next = _values;
    next[key.toStdString()] = value;
    save(next);
    _values = std::move(next);
}

bool PreferencesStore::contains(const QString& key) const {
    load();
    return _values.contains(key.toStdString());
}

void PreferencesStore::remove(const QString& key) {
    if (!contains(key))
        return;
    Json next = _values;
    next.erase(key.toStdString());
    save(next);
    _values = std::move(next);
}

}  // namespace kestrova
