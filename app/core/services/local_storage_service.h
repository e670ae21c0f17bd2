#pragma once

#include "core/services/preferences_store.h"

#include <QString>
#include <QStringList>

#include <type_traits>

namespace kestrova {

// Typed access to a preferences store. A stored value of another type than the one asked for
// fails the call with StorageError.
class LocalStorageService {
public:
    explicit LocalStorageService(PreferencesStore& store) : _store(store) {}

    PreferencesStore& setInstance() const { return _store; }

    // Absent: 0, 0.0, false, an empty list or "".
    template <typename T>
    T getValue(const QString& key) const;

    template <typename T>
    bool setValue(const QString& key, const T& value) const;

    bool contains(const QString& key) const { return _store.contains(key); }
    bool remove(const QString& key) const {
        _store.remove(key);
        return true;
    }

private:
    [[noreturn]] static void wrongType(const QString& key, const char* expected);

    PreferencesStore& _store;
};

template <typename T>
T LocalStorageService::getValue(const QString& key) const {
    const std::optional<Json> stored = setInstance().value(key);
    if constexpr (std::is_same_v<T, bool>) {
        if (!stored)
            return false;
        if (!stored->is_boolean())
            wrongType(key, "bool");
        return stored->get<bool>();
    } else if constexpr (std::is_same_v<T, double>) {
        if (!stored)
            return 0.0;
        if (!stored->is_number())
            wrongType(key, "double");
        return stored->get<double>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!stored)
            return 0;
        if (!stored->is_number_integer())
            wrongType(key, "int");
        return stored->get<T>();
    } else if constexpr (std::is_same_v<T, QStringList>) {
        if (!stored)
            return {};
        if (!stored->is_array())
            wrongType(key, "List<String>");
        QStringList list;
        for (const Json& item : *stored) {
            if (!item.is_string())
                wrongType(key, "List<String>");
            list.append(jsonText(item));
        }
        return list;
    } else {
        static_assert(std::is_same_v<T, QString>, "preferences hold double, int, bool, text or a list of texts");
        if (!stored)
            return QString();
        if (!stored->is_string())
            wrongType(key, "String");
        return jsonText(*stored);
    }
}

template <typename T>
bool LocalStorageService::setValue(const QString& key, const T& value) const {
    if constexpr (std::is_same_v<T, QStringList>) {
        Json list = Json::array();
        for (const QString& item : value)
            list.push_back(item.toStdString());
        setInstance().setValue(key, list);
    } else if constexpr (std::is_same_v<T, QString>) {
        setInstance().setValue(key, value.toStdString());
    } else {
        static_assert(std::is_arithmetic_v<T>, "preferences hold double, int, bool, text or a list of texts");
        setInstance().setValue(key, value);
    }
    return true;
}

}  // namespace kestrova
