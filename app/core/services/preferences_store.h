#pragma once

#include "core/json.h"

#include <QString>

#include <optional>
#include <stdexcept>

namespace kestrova {

class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The key-value preferences of the user: one JSON object in the app's config folder, loaded once
// and written whole and atomically on every change, so a crash never leaves half a file. Folder
// and file are private to the user. A file that cannot be read is set aside and the store starts
// empty.
class PreferencesStore {
public:
    // The process's store, loaded at first use; a failed load is retried by the next call.
    static PreferencesStore& instance();

    explicit PreferencesStore(QString filePath);

    const QString& filePath() const { return _filePath; }
    std::optional<Json> value(const QString& key) const;
    // Throws StorageError when the file cannot be written; memory keeps the old value then.
    void setValue(const QString& key, const Json& value);
    bool contains(const QString& key) const;
    void remove(const QString& key);

    // Forgets the process's store so that the next use loads the file again.
    static void resetInstance();

private:
    void load();
    void setAside(const QString& reason);
    void save(const Json& values) const;

    QString _filePath;
    Json _values = Json::object();
};

}  // namespace kestrova
