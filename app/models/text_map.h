#pragma once

#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

namespace kestrova {

// A map from text keys to values that keeps the order in which its keys arrived. Two maps are
// equal when they hold the same keys with equal values, whatever the order.
template <class V>
class TextMap {
public:
    using Entry = std::pair<QString, V>;

    TextMap() = default;
    explicit TextMap(std::vector<Entry> entries) : _entries(std::move(entries)) {}

    const std::vector<Entry>& entries() const { return _entries; }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    std::size_t size() const { return _entries.size(); }
    bool isEmpty() const { return _entries.empty(); }

    // The value under `key`, or nullptr.
    const V* value(QStringView key) const {
        for (const Entry& entry : _entries) {
            if (entry.first == key)
                return &entry.second;
        }
        return nullptr;
    }
    bool contains(QStringView key) const { return value(key) != nullptr; }

    bool operator==(const TextMap& other) const {
        if (_entries.size() != other._entries.size())
            return false;
        for (const Entry& entry : _entries) {
            const V* theirs = other.value(entry.first);
            if (!theirs || !(*theirs == entry.second))
                return false;
        }
        return true;
    }

private:
    std::vector<Entry> _entries;
};

}  // namespace kestrova
