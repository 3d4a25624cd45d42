#pragma once
#include <algorithm>
#include <memory>
#include <vector>

namespace GameBase {

/// A minimal free list for plain objects. The pool owns every object it makes; a requested
/// object stays valid until the pool goes away, whether or not it was given back.
/// Request and GiveBack allocate nothing once the pool has made all the objects it will need.
template <class T> class ObjPool {
public:
    /// The most recently returned object, else a new T(). Not reset: the caller clears it.
    T* Request() {
        if (!m_list.empty()) {
            T* obj = m_list.back();
            m_list.pop_back();
            return obj;
        }
        m_owned.push_back(std::make_unique<T>());
        m_list.reserve(m_owned.size());
        return m_owned.back().get();
    }
    /// Adds the object to the free list unless it is already there (or is null).
    void GiveBack(T* obj) {
        if (!obj || std::find(m_list.begin(), m_list.end(), obj) != m_list.end()) return;
        m_list.push_back(obj);
    }
    size_t FreeCount() const { return m_list.size(); }
    size_t CreatedCount() const { return m_owned.size(); }

private:
    std::vector<T*> m_list;
    std::vector<std::unique_ptr<T>> m_owned;
};

} // namespace GameBase
