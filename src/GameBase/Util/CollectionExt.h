#pragma once
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"

#include <algorithm>
#include <set>
#include <unordered_set>
#include <vector>

/// Helpers on dictionaries, lists and sets used across the game (global, as extensions are).
struct CollectionExt {
    /// The stored value when the key is present (the dictionary unchanged); else adds and returns `value`.
    template <class Map, class K, class V>
    static typename Map::mapped_type& GetOrAdd(Map& dict, const K& key, V&& value) {
        return dict.try_emplace(key, std::forward<V>(value)).first->second;
    }
    /// Removes and returns the value of a present key; else the value type's default.
    template <class Map, class K> static typename Map::mapped_type Popup(Map& dict, const K& key) {
        auto it = dict.find(key);
        if (it == dict.end()) return typename Map::mapped_type{};
        auto value = std::move(it->second);
        dict.erase(it);
        return value;
    }
    /// False (nothing changed) when the key is present; else adds the entry.
    template <class Map, class K, class V>
    static bool AddIfNotContains(Map& dict, const K& key, V&& value) requires requires {
        typename Map::mapped_type;
    }
    { return dict.try_emplace(key, std::forward<V>(value)).second; }
    /// Appends unless an equal item is already there.
    template <class T> static void AddIfNotContains(std::vector<T>& list, const T& item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T> static bool AddIfNotContains(std::set<T>& set, const T& value) {
        return set.insert(value).second;
    }
    template <class T> static bool AddIfNotContains(std::unordered_set<T>& set, const T& value) {
        return set.insert(value).second;
    }
    /// An element at a uniformly drawn index. The list must not be empty.
    template <class T> static T& Random(std::vector<T>& list) {
        return list[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
    }
    /// A dictionary in list order; a second item with the same key is refused (logged, skipped).
    template <class Map, class T, class Selector>
    static Map ToDict(const std::vector<T>& list, Selector selector) {
        Map dict;
        for (auto& item : list)
            if (!dict.emplace(selector(item), item).second)
                Engine::Log::Error("ToDict: an item with the same key has already been added");
        return dict;
    }
    /// Returns the element at index and removes it. The index must be valid.
    template <class T> static T Pop(std::vector<T>& list, size_t index) {
        T item = std::move(list[index]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        return item;
    }
    template <class T> static bool ContainsIndex(const std::vector<T>& list, long long index) {
        return index >= 0 && index < static_cast<long long>(list.size());
    }
};
