#pragma once
#include <cstddef>
#include <functional>

namespace Varkoss {

/// One bag entry of the profile: an item id that is not a currency and how many are held.
struct SavedItemData {
    int id = 0;
    int num = 0;

    /// Entries are the same item when their ids match (the count is not compared).
    bool operator==(const SavedItemData& other) const { return id == other.id; }

    template <class V> void VisitFields(V& v) {
        v("id", id);
        v("num", num);
    }
};

} // namespace Varkoss

template <> struct std::hash<Varkoss::SavedItemData> {
    size_t operator()(const Varkoss::SavedItemData& item) const noexcept { return std::hash<int>{}(item.id); }
};
