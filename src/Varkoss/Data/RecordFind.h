#pragma once
#include <vector>

namespace Varkoss {

/// The linear look-ups the tables share: the first record of a list, in list order, whose
/// field matches. Results point into the table and live as long as it does.
class RecordFind {
public:
    template <class T> static const T* ByID(const std::vector<T>& list, int id) {
        for (const T& record : list)
            if (record.id == id) return &record;
        return nullptr;
    }
    template <class T> static T* ByID(std::vector<T>& list, int id) {
        for (T& record : list)
            if (record.id == id) return &record;
        return nullptr;
    }
    template <class T> static const T* ByLevel(const std::vector<T>& list, int level) {
        for (const T& record : list)
            if (record.level == level) return &record;
        return nullptr;
    }
    /// The element at a 0-based position, or null outside the list.
    template <class T> static const T* AtIndex(const std::vector<T>& list, long long index) {
        if (index < 0 || index >= static_cast<long long>(list.size())) return nullptr;
        return &list[static_cast<size_t>(index)];
    }
};

} // namespace Varkoss
