#pragma once
#include <cstdint>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace Engine {

/// One instance of each type for one runtime: made on first use, destroyed with the runtime after
/// its scene, last made first. It holds what would otherwise be process-wide (per-run singletons,
/// caches of loaded settings), so that a new runtime starts clean.
class RuntimeLocals {
public:
    RuntimeLocals() = default;
    RuntimeLocals(const RuntimeLocals&) = delete;
    RuntimeLocals& operator=(const RuntimeLocals&) = delete;
    ~RuntimeLocals() { Clear(); }

    /// The instance of T, made with its default constructor when there is none.
    template <class T> T& GetOrMake() {
        if (T* found = Find<T>()) return *found;
        auto slot = std::make_unique<Slot<T>>();
        T& value = slot->value;
        m_slots.emplace_back(std::type_index(typeid(T)), std::move(slot));
        return value;
    }
    /// The instance of T, or null.
    template <class T> T* Find() const {
        for (const auto& [type, slot] : m_slots)
            if (type == std::type_index(typeid(T))) return &static_cast<Slot<T>*>(slot.get())->value;
        return nullptr;
    }
    /// Destroys the instance of T, if any.
    template <class T> void Drop() {
        for (auto it = m_slots.begin(); it != m_slots.end(); ++it)
            if (it->first == std::type_index(typeid(T))) {
                std::unique_ptr<SlotBase> gone = std::move(it->second);
                m_slots.erase(it);
                return;
            }
    }
    /// Destroys every instance, last made first. An instance made while another goes is destroyed too.
    void Clear() {
        while (!m_slots.empty()) {
            std::unique_ptr<SlotBase> last = std::move(m_slots.back().second);
            m_slots.pop_back();
            last.reset();
        }
    }

private:
    struct SlotBase {
        virtual ~SlotBase() = default;
    };
    template <class T> struct Slot : SlotBase { T value{}; };
    std::vector<std::pair<std::type_index, std::unique_ptr<SlotBase>>> m_slots;
};

} // namespace Engine
