#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Engine {

/// The life of one object as weak references see it: an alive flag and a count of the handles
/// that hold it, packed in one word. Entries come densely from one process-wide slab, so the
/// lives of objects made one after the other share cache lines, and a walk over many objects
/// touches a few MB of lives rather than one heap block each.
class Lifetime {
public:
    bool IsAlive() const { return (m_word.load(std::memory_order_relaxed) & ALIVE) != 0; }
    void Kill() { m_word.fetch_and(~ALIVE, std::memory_order_relaxed); }
    /// Handles holding this entry (for tests and checks).
    uint32_t RefCount() const { return m_word.load(std::memory_order_relaxed) & ~ALIVE; }

private:
    friend class LifePtr;
    friend class LifeSlab;
    static constexpr uint32_t ALIVE = 0x80000000u;

    void AddRef() { m_word.fetch_add(1, std::memory_order_relaxed); }
    /// True when that was the last handle.
    bool Release() { return (m_word.fetch_sub(1, std::memory_order_acq_rel) & ~ALIVE) == 1; }

    std::atomic<uint32_t> m_word{0};
};

/// An owning handle to a slab Lifetime: copies share the entry, which goes back to the slab
/// when the last handle lets go. Safe to copy and drop on any thread.
class LifePtr {
public:
    LifePtr() = default;
    LifePtr(std::nullptr_t) {}
    /// A fresh entry, alive, held by the new handle only.
    static LifePtr Make();

    LifePtr(const LifePtr& other) : m_entry(other.m_entry) {
        if (m_entry) m_entry->AddRef();
    }
    LifePtr(LifePtr&& other) noexcept : m_entry(other.m_entry) { other.m_entry = nullptr; }
    LifePtr& operator=(const LifePtr& other) {
        if (other.m_entry) other.m_entry->AddRef();
        Drop();
        m_entry = other.m_entry;
        return *this;
    }
    LifePtr& operator=(LifePtr&& other) noexcept {
        if (this != &other) {
            Drop();
            m_entry = other.m_entry;
            other.m_entry = nullptr;
        }
        return *this;
    }
    ~LifePtr() { Drop(); }

    Lifetime* get() const { return m_entry; }
    Lifetime* operator->() const { return m_entry; }
    explicit operator bool() const { return m_entry != nullptr; }
    void reset() {
        Drop();
        m_entry = nullptr;
    }
    /// Null or dead both read false.
    bool IsAlive() const { return m_entry && m_entry->IsAlive(); }

private:
    explicit LifePtr(Lifetime* adopted) : m_entry(adopted) {}
    void Drop() {
        if (m_entry && m_entry->Release()) Free(m_entry);
    }
    static void Free(Lifetime* entry);

    Lifetime* m_entry = nullptr;
};

/// Numbers from the slab, for tests and checks.
struct LifeSlabStats {
    size_t entries = 0; ///< ever made (the slab never shrinks)
    size_t free = 0;    ///< waiting on the free list
};
LifeSlabStats GetLifeSlabStats();

} // namespace Engine
